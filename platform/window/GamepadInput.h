// Gamepads through SDL's game controller API, plugged in and out while the game runs: each
// button stands for a key or a mouse action of the game (A the Enter key, B the right button, X
// Escape, Y the wheel up, the D-pad the arrow keys, Start the right button); the left shoulder
// switches skip mode, the right one auto mode. In a popup menu, a message box or a dialog the
// pad works it as the keyboard does (ForMenus).
#pragma once

#include <vector>

#include "platform/Platform.h"

union SDL_Event;
struct _SDL_GameController;

namespace halcyra {

// What one gamepad button does.
struct GamepadAction {
  enum class Kind { kNone, kKey, kRightButton, kWheelUp, kToggleSkip, kToggleAuto };
  Kind kind = Kind::kNone;
  int key = kKeyNone;  // kKey: the platform key code
  bool operator==(const GamepadAction&) const = default;
};

class GamepadInput {
 public:
  GamepadInput() = default;
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  // The action of an SDL game controller button (an SDL_GameControllerButton value); kNone for
  // buttons the game does not use.
  static GamepadAction ActionFor(int sdlButton);
  // The SDL key code a button stands for while a menu, box or dialog is open: the D-pad the
  // arrow keys (move the highlight), A Space (take the highlighted item, button or control), B
  // Escape (close, cancel), Start Enter (a box's focused button, a dialog's default one), the
  // shoulders Page Up and Page Down (a dialog's pages); SDLK_UNKNOWN for the others.
  static int MenuKeyFor(int sdlButton);

  // Opens every controller attached now; later ones come as device events to Handle. Needs
  // SDL's game controller subsystem; without it nothing opens.
  void OpenAttached();
  // Takes a controller's event: a device plugged in is opened and one pulled out closed, a
  // button is delivered to sink as its key or mouse action (the mouse at the game pixel
  // pointerX, pointerY). False for events of anything else.
  bool Handle(const SDL_Event& event, PlatformEvents& sink, int pointerX, int pointerY);
  // The event an open menu, box or dialog takes for event, in taken: a controller's button its
  // key's event (MenuKeyFor), any other event of no controller itself. False when there is none:
  // a device plugged in or out (opened or closed here), a button of no key.
  bool ForMenus(const SDL_Event& event, SDL_Event& taken);
  // Closes every open controller (before SDL shuts down).
  void CloseAll();

 private:
  void Open(int deviceIndex);
  void Close(int instanceId);

  std::vector<_SDL_GameController*> controllers_;
};

}  // namespace halcyra
