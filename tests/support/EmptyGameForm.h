// A main window on the headless platform, started up as the program starts it but without its
// frame loop, on a game folder of its own: a title script that waits and empty archives. Tests
// call the window's handlers and look at the engine it made.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace halcyra::testing {

class EmptyGameForm {
 public:
  EmptyGameForm();
  // Closes the window and leaves the game folder, which start-up entered.
  ~EmptyGameForm();
  EmptyGameForm(const EmptyGameForm&) = delete;
  EmptyGameForm& operator=(const EmptyGameForm&) = delete;

  // A fresh platform reading input and a fresh window on it, in debug mode or not; the window
  // before is closed first. A bad input script fails the test.
  void Start(bool debug, const std::string& input = "");
  void Close();

  TMainForm& Form() { return *form_; }
  HeadlessPlatform& Platform() { return *platform_; }
  const TempFolder& Game() const { return game_; }
  // The texts of the message boxes shown so far, in UTF-8.
  std::vector<std::string> BoxTexts() const;

 private:
  const std::filesystem::path startFolder_ = std::filesystem::current_path();
  TempFolder game_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<TMainForm> form_;
};

}  // namespace halcyra::testing
