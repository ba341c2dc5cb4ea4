/*
 * Turns SDL game controller events into the engine's input. During play, Handle maps buttons to
 * key, right-click, wheel and play-mode calls on a PlatformEvents sink. For the menus, ForMenus
 * rewrites the buttons as keyboard events. Both keep controllers_, the open controller handles, in
 * step with attach and removal events, and the destructor closes any still open. OpenAttached
 * opens the controllers already present, but only once SDL's game controller subsystem has been
 * started.
 */
#include "platform/window/GamepadInput.h"

#include <SDL.h>

#include <algorithm>

namespace halcyra {

GamepadInput::~GamepadInput() { CloseAll(); }

GamepadAction GamepadInput::ActionFor(int sdlButton) {
  using Kind = GamepadAction::Kind;
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return {Kind::kKey, kKeyEnter};
    // B and Start both give a right click, and Y gives one wheel step up.
    case SDL_CONTROLLER_BUTTON_B: return {Kind::kRightButton, kKeyNone};
    case SDL_CONTROLLER_BUTTON_X: return {Kind::kKey, kKeyEscape};
    case SDL_CONTROLLER_BUTTON_Y: return {Kind::kWheelUp, kKeyNone};
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return {Kind::kKey, kKeyUp};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return {Kind::kKey, kKeyDown};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return {Kind::kKey, kKeyLeft};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return {Kind::kKey, kKeyRight};
    case SDL_CONTROLLER_BUTTON_START: return {Kind::kRightButton, kKeyNone};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return {Kind::kToggleSkip, kKeyNone};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return {Kind::kToggleAuto, kKeyNone};
    // Any other button gives a default-constructed action.
    default: return {};
  }
}

int GamepadInput::MenuKeyFor(int sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return SDLK_SPACE;
    case SDL_CONTROLLER_BUTTON_B: return SDLK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_START: return SDLK_RETURN;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return SDLK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return SDLK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDLK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDLK_RIGHT;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return SDLK_PAGEUP;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return SDLK_PAGEDOWN;
    // SDLK_UNKNOWN makes ForMenus drop the button event.
    default: return SDLK_UNKNOWN;
  }
}

void GamepadInput::OpenAttached() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) Open(i);
}

void GamepadInput::Open(int deviceIndex) {
  // deviceIndex is a position in SDL's current device list. The instance ID compared below names
  // the device itself, so one device is never opened twice, for example once by OpenAttached and
  // again by an added event.
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* open : controllers_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) return;
  }
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller != nullptr) controllers_.push_back(controller);
}

// instanceId comes from a removed event, which carries the instance ID rather than a device index.
// An ID that is not open is ignored.
void GamepadInput::Close(int instanceId) {
  const auto pulled = std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId;
  });
  if (pulled == controllers_.end()) return;
  SDL_GameControllerClose(*pulled);
  controllers_.erase(pulled);
}

void GamepadInput::CloseAll() {
  for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
}

bool GamepadInput::Handle(const SDL_Event& event, PlatformEvents& sink, int pointerX,
                          int pointerY) {
  // True means a controller event was used up; any other event is left to the caller.
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: break;
    default: return false;
  }
  const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
  const GamepadAction action = ActionFor(event.cbutton.button);
  switch (action.kind) {
    // A release passes down as false, so a key or the right button is let go together with the pad
    // button.
    case GamepadAction::Kind::kKey: sink.OnKey(action.key, down, false, false); break;
    case GamepadAction::Kind::kRightButton:
      sink.OnMouseButton(MouseButton::kRight, down, pointerX, pointerY);
      break;
    case GamepadAction::Kind::kWheelUp:
      // The wheel step and the play-mode toggles act on the press alone, and their release is
      // swallowed.
      if (down) sink.OnWheel(true);
      break;
    case GamepadAction::Kind::kToggleSkip:
    case GamepadAction::Kind::kToggleAuto:
      if (down) sink.OnPlayModeToggle(action.kind == GamepadAction::Kind::kToggleSkip);
      break;
    case GamepadAction::Kind::kNone: break;
  }
  return true;
}

bool GamepadInput::ForMenus(const SDL_Event& event, SDL_Event& taken) {
  switch (event.type) {
    // Attach and removal give the menus nothing (false); events that do not come from a controller
    // pass through unchanged.
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return false;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: break;
    default: taken = event; return true;
  }
  const SDL_Keycode key = MenuKeyFor(event.cbutton.button);
  if (key == SDLK_UNKNOWN) return false;
  const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
  // ImGui reads a key by its scan code, the game's own handlers by its key code: both are set.
  taken = SDL_Event{};
  taken.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  taken.key.timestamp = event.cbutton.timestamp;
  taken.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  taken.key.keysym.sym = key;
  taken.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return true;
}

}  // namespace halcyra
