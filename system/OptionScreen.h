// The in-game option screen: three pages of check marks, sliders and buttons over the game's
// pictures, reached from the icon bar's option icon and the title menu's options entry.
//
// Page 1: window or full screen, keep running inactive, dim read text, skip and next-choice
// stop at unread text; sliders for the text speed, the window's opacity, the read text's
// brightness and outline, the auto and skip waits; the hero's name; buttons for the font dialog,
// the return to the title, the end and the hero-name dialog. Page 2: the four sound switches
// and volumes and the icon guide's voice. Page 3: each character's voice switch and volume, with
// two sample voices each. Changes apply at once; leaving writes the settings file.
//
// Sprite slots 230..299 are its own (230 background, 231..233 page buttons, 234 OK, 235 the
// hero's name, 236.. the page's controls); slots 0..229 are hidden meanwhile. The controls'
// places come from the game's layout file (OptionLayout.h).
#pragma once

namespace halcyra {

class CScript;
class OptionLayout;
struct Engine;

// How a slider's knob place stands for its value. kGrowsLeft and kGrowsRight move over 256
// places from the slider's left edge (the value grows toward the left or the right end);
// kCharacter over 216 places, value × 215 ÷ 255.
enum class SliderScale { kGrowsLeft, kGrowsRight, kCharacter };

// The knob's x for value (0..255, clamped) on a slider whose left edge is left.
int KnobX(SliderScale scale, int left, int value);
// The value (0..255) a knob at knobX (clamped to the slider) stands for; the inverse of KnobX
// on every knob place.
int SliderValue(SliderScale scale, int left, int knobX);
// Message/Speed's value from its slider's value: the slider's whole travel spans the even speeds
// 0..16, each place taking the nearest, so that every part of the track chooses a speed.
int SpeedSetting(int sliderValue);
// The slider's value that shows speed (clamped to 0..16); SpeedSetting reads it back.
int SpeedSliderValue(int speed);

// The layout of the game being played, read from its layout file (a broken line is reported
// through script and passed over); the built-in one without a file.
OptionLayout ReadOptionLayout(CScript& script);

// Runs the screen until the player leaves it (OK or the cancel input) or the program closes.
// True when what the player chose ends the screen's caller too: a return to the title was
// requested or the program is closing.
bool OptionScreen(CScript& script);

}  // namespace halcyra
