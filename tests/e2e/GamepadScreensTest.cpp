// The game's own screens worked with a gamepad alone, headless: each pad button is written as
// the input line of the key or mouse action GamepadInput makes of it in play.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "app/TMainForm.h"
#include "platform/window/GamepadInput.h"
#include "platform/window/HeadlessPlatform.h"
#include "system/SaveLoadScreen.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

// Where the pointer rests: the pad's B is the right button there.
constexpr char kPointer[] = "10 10";

// The input line of button pressed `when` ("+20"), as the pad delivers it in play.
std::string PadLine(const std::string& when, SDL_GameControllerButton button) {
  static constexpr std::pair<int, const char*> kKeyNames[] = {
      {kKeyEnter, "Enter"}, {kKeyEscape, "Escape"}, {kKeyUp, "Up"},
      {kKeyDown, "Down"},   {kKeyLeft, "Left"},     {kKeyRight, "Right"}};
  const GamepadAction action = GamepadInput::ActionFor(button);
  switch (action.kind) {
    case GamepadAction::Kind::kKey:
      for (const auto& [key, name] : kKeyNames) {
        if (key == action.key) return when + " key " + name + "\n";
      }
      return "";
    case GamepadAction::Kind::kRightButton: return when + " rclick " + kPointer + "\n";
    case GamepadAction::Kind::kWheelUp: return when + " wheel up\n";
    default: return "";
  }
}

// What a frame shows: 'T' the title menu (its sky is light blue at the top), 'S' the save and
// load screen, 'O' another screen over the title (dark at the top).
char Shown(const std::uint32_t* pixels) {
  if (SaveLoadScreenOpen()) return 'S';
  const std::uint32_t sky = pixels[5 * 800 + 400];
  return (sky & 0xFF) > 150 ? 'T' : 'O';
}

// From the title menu the D-pad highlights the load entry and A opens the load screen, where the
// D-pad moves between the slots; B leaves it. The D-pad goes on to the options entry, A opens the
// option screen and B leaves it too: the title menu shows again.
TEST(GamepadScreensTest, ThePadReachesAndLeavesTheLoadAndOptionScreens) {
  testing::TempFolder game;
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
    std::filesystem::copy_file(kGame / file, game.File(file));
  }
  std::string input = std::string("wait move ") + kPointer + "\n";
  input += PadLine("+40", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  input += PadLine("+20", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  input += PadLine("+20", SDL_CONTROLLER_BUTTON_A);
  input += PadLine("+40", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  input += PadLine("+20", SDL_CONTROLLER_BUTTON_B);
  input += PadLine("+40", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  input += PadLine("+20", SDL_CONTROLLER_BUTTON_A);
  input += PadLine("+80", SDL_CONTROLLER_BUTTON_B);
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessOptions options;
  options.frameLimit = 330;
  HeadlessPlatform platform(options);
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
  std::string shown;
  platform.SetFrameObserver([&](int, const std::uint32_t* pixels, int, int) {
    shown += Shown(pixels);
  });
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra-gdi");
  {
    TMainForm mainForm(platform, form);
    EXPECT_TRUE(mainForm.Run());
  }
  std::filesystem::current_path(startFolder);
  const std::size_t load = shown.find("SSSSSSSSSS");
  ASSERT_NE(load, std::string::npos) << shown;
  const std::size_t titleAgain = shown.find("TTTTTTTTTT", load);
  ASSERT_NE(titleAgain, std::string::npos) << "B did not leave the load screen: " << shown;
  const std::size_t option = shown.find("OOOOOOOOOO", titleAgain);
  ASSERT_NE(option, std::string::npos) << "A did not open the option screen: " << shown;
  EXPECT_EQ(shown.find('S', option), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 10), "TTTTTTTTTT") << "B did not leave it: " << shown;
}

}  // namespace
}  // namespace halcyra
