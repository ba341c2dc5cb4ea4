// What the four extras screens (gallery, recollection, music room, voice room) share: the
// unlock tables, the extras tabs that switch between them, the return button, the completion
// digits, hovering with highlighted cells, the fades between the extras and what they open, and
// the frame loop that presents every frame and tells the platform it waits after each input, so
// that headless input drives the screens as it drives the title menu.
//
// Sprite slots: 130 the screen's background, 131..134 the extras tabs (the current screen's in
// cell 2), 136 the return button, 140..229 the screen's own (ExtrasScreen.cpp lists them).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "system/ExtrasTables.h"

namespace halcyra {

class CDIBSprite;
class CScript;
struct Engine;

// What a screen's loop ends with: the next screen, or leaving the extras.
enum ExtrasChoice : int {
  kExtrasStay = 0,
  kExtrasGallery = 1,
  kExtrasRecollection = 2,
  kExtrasMusic = 3,
  kExtrasVoice = 4,
  kExtrasReturn = 5,  // the return button
  kExtrasCancel = 6,  // the cancel input
  kExtrasClosing = 7, // the program closes
};

// Starts the extras' own music, "wav\\bgm12.wav", looping on the music channel; a game without
// it is told once a run.
void PlayExtrasTheme(CScript& script);

// The completion shown as three digits: unlocked × 100 ÷ total (0 when there is nothing).
int CompletionPercent(int unlocked, int total);

class ExtrasScreen {
 public:
  static constexpr int kBackgroundSlot = 130;
  static constexpr int kFirstTabSlot = 131;
  static constexpr int kReturnSlot = 136;
  static constexpr int kFirstOwnSlot = 130;
  static constexpr int kLastOwnSlot = 229;
  static constexpr int kCurrentCell = 2;
  static constexpr int kLockedCell = 0;
  static constexpr int kUnlockedCell = 1;
  static constexpr int kHighlightedCell = 2;

  ExtrasScreen(CScript& script, const ExtrasTables& tables);

  CScript& Script() { return script_; }
  Engine& GetEngine() { return engine_; }
  const ExtrasTables& Tables() const { return tables_; }
  CDIBSprite& Sprite(int slot);

  // The global flag is set, or the debug switch unlocks everything.
  bool Unlocked(int flag) const;

  // Clears the screen's slots and draws background, the tabs with screen's tab current (1..4)
  // and the return button at (x, y).
  void DrawFrame(std::string_view background, int screen, int returnX, int returnY);
  // A button: picture at (x, y), stopped on cell 0.
  void LoadButton(int slot, std::string_view picture, int x, int y);
  // percent as "%3d" in digits of "cg\\_OmCgNo.psd" (cell = digit) in slots 190..192 at
  // (435, 538), (466, 538), (497, 538); a leading space leaves its digit out.
  void DrawCompletion(int percent);
  void ReleaseSlots(int first, int last);
  // An item of a sheet picture whose cells are the locked, unlocked and highlighted looks of a
  // whole screen: the width x height piece at (x, y) of each cell, placed there in slot, on
  // cell 1 when unlocked, else 0. False when the sheet holds no picture.
  bool CutItem(int slot, CDIBSprite& sheet, int x, int y, int width, int height, bool unlocked);

  // The highest slot of first..last under the pointer, or -1.
  int SlotUnderPointer(int first, int last);
  // One frame of the loop: the events, then the frame. False when the program closes.
  bool NextFrame();
  // The screen fades to black, or from black to what the slots show now, as the title menu
  // does; a click cuts the fade short. Between the two nothing is presented, so the slots can
  // change unseen. False when the program closes meanwhile.
  bool FadeOut();
  bool FadeIn();
  // The next RunLoop fades in before its first frame: the screen it draws comes out of black.
  void FadeInOnNextLoop() { fadeInPending_ = true; }
  // True once: the pointer moved since the last call.
  bool PointerMoved();
  // After an input was carried out the platform hears that the screen waits again.
  void InputDone();
  // The tabs, the return button and the cancel input as the latched input gives them, taking
  // the click; kExtrasStay when none applies. current is the screen's own number.
  int CommonChoice(int current);
  // Cells 0 for every shown button of first..last but those at kCurrentCell, 1 for hovered.
  void HighlightButtons(int first, int last, int hovered);
  // Hovering: the buttons from the tabs up to firstItem - 1 as HighlightButtons does, and the
  // items firstItem..lastItem that selectable accepts on their unlocked or highlighted cell.
  // hovered is the slot under the pointer. True when the pointer moved.
  bool TrackPointer(int& hovered, int firstItem, int lastItem, const std::function<bool(int slot)>& selectable);
  // The screen's loop: trackPointer then a frame, then readInput (an ExtrasChoice) until it
  // chooses something; the platform hears after each input that the screen waits again.
  int RunLoop(const std::function<bool()>& trackPointer, const std::function<int()>& readInput);

 private:
  CScript& script_;
  Engine& engine_;
  const ExtrasTables& tables_;
  int mouseX_ = -1;
  int mouseY_ = -1;
  bool fadeInPending_ = false;
};

}  // namespace halcyra
