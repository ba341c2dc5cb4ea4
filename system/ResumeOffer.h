// The offer of the exit save ("前回の続きから") that the title's load entry shows before the load
// screen: a panel over the title with the exit save's thumbnail and date, and a second row that
// goes on to the load screen. Chosen by pointer or by the Up and Down keys and Enter; the cancel
// input (right button, Escape) goes back to the title.
//
// Sprite slots while it shows: 230 veil, 231 panel, 232 and 233 the rows' highlights, 234
// thumbnail, 235 heading, 236 date, 237 the load screen's row; all are released when it ends.
#pragma once

namespace halcyra {

class CScript;

enum class ResumeChoice { kResume, kLoadScreen, kBack };

// The offer's rows, as hover codes: kNoRow for none.
inline constexpr int kNoRow = -1;
inline constexpr int kResumeRow = 0;
inline constexpr int kLoadScreenRow = 1;

// Their places on the screen (the resume row holds the thumbnail).
struct OfferRect {
  int x;
  int y;
  int width;
  int height;
};
inline constexpr OfferRect kResumeRowRect{170, 170, 460, 130};
inline constexpr OfferRect kLoadScreenRowRect{170, 310, 460, 48};

// The row under the point, or kNoRow.
int OfferRowAt(int x, int y);

// The row the Up (step -1) and Down (step +1) keys select from row, wrapping round (from kNoRow,
// Down selects the first row and Up the last).
int StepOfferRow(int row, int step);

// Whether there is an exit save that loads (its checksum and format are good).
bool HasExitSave();

// Shows the offer until the player chooses or the program closes (kBack then).
ResumeChoice OfferExitSave(CScript& script);

}  // namespace halcyra
