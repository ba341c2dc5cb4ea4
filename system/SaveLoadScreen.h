// The save/load screen: ten slots a page, six pages (slots 1..60), each slot with its date,
// thumbnail and big-picture marker; a slot can be enlarged before it is loaded or overwritten.
// Saving asks for a comment (PlayerScreenHost) and, over a taken slot, for confirmation.
//
// Sprite slots while it runs: 230 background, 231 selection frame, 232 the hovered slot's
// comment, 240..269 the slots (SlotInfo.h), 280 the close button, 281..286 the page buttons,
// 295..298 the enlarged view. Slots 0..229 are hidden meanwhile and shown again on leaving.
//
// The close button is the game's: when the game has "cg\\_MLClose.psd" it shows at
// (kCloseButtonX, kCloseButtonY) and leaves the screen; without it the screen is left with
// the cancel input or the popup menu.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "system/SlotInfo.h"

namespace halcyra {

class CScript;
struct Engine;

inline constexpr int kSlotsPerScreenPage = 10;
inline constexpr int kSaveLoadPages = 6;
inline constexpr int kCloseButtonX = 700;
inline constexpr int kCloseButtonY = 540;
inline constexpr int kProposedCommentBytes = 56;
// The comment of the slot under the pointer is one line from (65, 558), 12 pixels a byte; the
// bytes shown end it more than a character's width before the close button.
inline constexpr int kCommentX = 65;
inline constexpr int kCommentY = 558;
inline constexpr std::size_t kShownCommentBytes = 50;

// Hover codes: 0..9 a date line, 10..19 a thumbnail, 20..29 a big-picture marker, 40 the close
// button, 41..46 the page buttons, 47..54 the game's further buttons in slots 287..294.
inline constexpr int kHoverNothing = -1;
inline constexpr int kHoverClose = 40;
inline constexpr int kHoverFirstPage = 41;

// A slot's comment as the screen shows it: whole when it fits in kShownCommentBytes, else cut on a
// character and ended with "…" within them, so that it never runs under the close button.
std::string ShownComment(std::string_view comment);

// Runs the screen until the player leaves it or the program closes. True only when a slot was
// loaded: play then goes on from it. The current page is kept for the next opening.
bool SaveLoadScreen(CScript& script, bool loadMode);

// Shows the slot's big picture with a confirm and a cancel button; true when confirmed (a click
// anywhere but on cancel), false on cancel, when the program closes or at once when the slot has
// no big picture.
bool BigView(CScript& script, bool loadMode, int slot);

// Draws the mode's background, the hidden selection frame and the page buttons (the current
// page's in cell 2), and fills the ten positions of page 0..5 from their slot files.
void DrawPage(Engine& engine, bool loadMode, int page,
              std::array<SlotRecord, kSlotsPerScreenPage>& records);

// The comment proposed for a save: the speaker's name and the page text, hero placeholders
// expanded and ruby readings left out, keeping only their double-byte characters, at most
// kProposedCommentBytes bytes.
std::string ProposedComment(std::string_view speaker, std::string_view page, const Engine& engine);

// Page 0..5 after the next-page input (after the last comes the first) or the previous-page one.
int NextScreenPage(int page);
int PreviousScreenPage(int page);

// The date line the arrow keys select from hovered (any code): Up -1, Down +1, Left -5,
// Right +5, kept within 0..9.
int MoveSelection(int hovered, int step);

// The screen is running: the popup menu offers to leave it, and the right button means cancel.
bool SaveLoadScreenOpen();
// The popup menu's "leave" item: the running screen closes at its next frame.
void RequestSaveLoadClose();

// The page the screen shows when it opens; kept for the life of the program.
int CurrentScreenPage();
void SetCurrentScreenPage(int page);

}  // namespace halcyra
