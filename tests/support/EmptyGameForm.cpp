/*
 * Keeps a game folder holding a waiting title script and three empty archives. Start builds a
 * fresh headless platform and main window on it and runs only start-up. Close drops the window and
 * returns to the folder the object was made in, and the destructor calls Close.
 */
#include "tests/support/EmptyGameForm.h"

#include <gtest/gtest.h>

#include "platform/text/ShiftJis.h"

namespace halcyra::testing {
namespace {

const std::string kEmptyArchive(16, '\0');  // an indexed archive of 0 entries

}  // namespace

EmptyGameForm::EmptyGameForm() {
  game_.Write("scr/open.scr", "N\r\nwait 100000\r\n");
  for (const char* archive : {"scr.dat", "cg.dat", "wav.dat"}) game_.Write(archive, kEmptyArchive);
}

EmptyGameForm::~EmptyGameForm() { Close(); }

void EmptyGameForm::Start(bool debug, const std::string& input) {
  // Closing first also puts the working folder back, since start-up enters the game folder.
  Close();
  platform_ = std::make_unique<HeadlessPlatform>();
  std::string error;
  ASSERT_TRUE(platform_->LoadInputScript(input, error)) << error;
  ASSERT_TRUE(platform_->OpenWindow(TMainForm::kClientWidth, TMainForm::kClientHeight));
  MainFormOptions options;
  options.forceSoftware = true;
  options.executablePath = game_.File("halcyra");
  if (debug) options.arguments = {"OpenDebugMode"};
  form_ = std::make_unique<TMainForm>(*platform_, options);
  form_->StartUp();
}

void EmptyGameForm::Close() {
  form_.reset();
  // Safe to call with no window started; it still restores the folder the object began in.
  std::filesystem::current_path(startFolder_);
}

std::vector<std::string> EmptyGameForm::BoxTexts() const {
  std::vector<std::string> texts;
  for (const MessageBoxRecord& box : platform_->MessageBoxes()) {
    texts.push_back(ShiftJisToUtf8(box.request.text));
  }
  return texts;
}

}  // namespace halcyra::testing
