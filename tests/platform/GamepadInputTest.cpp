/*
 * Checks which game action each controller button stands for, then drives GamepadInput with an SDL
 * virtual controller and records the key, mouse, wheel and play-mode calls that reach an event
 * sink. The second test must start the SDL game-controller subsystem before attaching the device,
 * and must pump the device's arrival before pressing buttons, so that the controller is already
 * open when their events come.
 */
#include "platform/window/GamepadInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/IgnoredEvents.h"

namespace halcyra {
namespace {

using Kind = GamepadAction::Kind;

TEST(GamepadInputTest, EachButtonStandsForAKeyOrMouseAction) {
  struct Case {
    SDL_GameControllerButton button;
    GamepadAction action;
  };
  // B and Start both give the right mouse button; Guide and an invalid button expect a
  // default-constructed action, the value meaning no action.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {Kind::kKey, kKeyEnter}},
      {SDL_CONTROLLER_BUTTON_B, {Kind::kRightButton, kKeyNone}},
      {SDL_CONTROLLER_BUTTON_X, {Kind::kKey, kKeyEscape}},
      {SDL_CONTROLLER_BUTTON_Y, {Kind::kWheelUp, kKeyNone}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {Kind::kKey, kKeyUp}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Kind::kKey, kKeyDown}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Kind::kKey, kKeyLeft}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Kind::kKey, kKeyRight}},
      {SDL_CONTROLLER_BUTTON_START, {Kind::kRightButton, kKeyNone}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {Kind::kToggleSkip, kKeyNone}},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {Kind::kToggleAuto, kKeyNone}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}},
      {SDL_CONTROLLER_BUTTON_INVALID, {}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(GamepadInput::ActionFor(c.button) == c.action) << static_cast<int>(c.button);
  }
}

// Records what the gamepad delivered, as text.
class RecordingSink : public IgnoredEvents {
 public:
  // Only the key code and its direction are logged; the two trailing flags are ignored.
  void OnKey(int key, bool down, bool, bool) override {
    log.push_back("key " + std::to_string(key) + (down ? " down" : " up"));
  }
  // The position is logged so the test can see B's click land where Handle was told the pointer
  // is.
  void OnMouseButton(MouseButton button, bool down, int x, int y) override {
    log.push_back(std::string(button == MouseButton::kRight ? "right" : "other") +
                  (down ? " down " : " up ") + std::to_string(x) + "," + std::to_string(y));
  }
  void OnWheel(bool up) override { log.push_back(up ? "wheel up" : "wheel down"); }
  // Each toggle is one entry with no up or down, so a press and release of a shoulder should log
  // it once.
  void OnPlayModeToggle(bool skip) override { log.push_back(skip ? "skip" : "auto"); }
  std::vector<std::string> log;
};

// A virtual controller plugged in while the game runs is opened, and its buttons advance (A),
// cancel (B, at the pointer), move through choices (the D-pad) and switch auto mode (the right
// shoulder, on pressing only); pulled out, it is closed.
TEST(GamepadInputTest, AVirtualControllerPluggedInDrivesTheGame) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  // Full axis and button counts and no hats, typed as a game controller, so GamepadInput opens it
  // like a real pad.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(device);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  GamepadInput gamepads;
  RecordingSink sink;
  // SDL_JoystickUpdate turns changed virtual button states into queued events; each is then handed
  // to Handle with the pointer at 120,340.
  const auto pump = [&] {
    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) gamepads.Handle(event, sink, 120, 340);
  };
  pump();  // the device arrives and is opened
  for (const SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}) {
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    pump();
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    pump();
  }
  // 13 and 40 are the codes delivered for Enter and Down; the right shoulder adds only "auto",
  // nothing for its release.
  const std::vector<std::string> expected = {
      "key 13 down", "key 13 up", "right down 120,340", "right up 120,340", "key 40 down",
      "key 40 up", "auto"};
  EXPECT_EQ(sink.log, expected);
  SDL_JoystickClose(joystick);
  // Detaching and pumping delivers the removal, which closes the controller; CloseAll releases
  // whatever is left before the subsystem quits.
  SDL_JoystickDetachVirtual(device);
  pump();
  gamepads.CloseAll();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace halcyra
