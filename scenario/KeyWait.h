// The waits for the player at the end of a line or a page (`ret`, `ret_noskip`, `key`): the
// per-frame input handling of a wait (icons, hiding and showing the window, dragging it, keys
// and the wheel), the key-wait icon, the auto and skip timeouts, and the end of fast-forward
// mode with the scene brought back.
#pragma once

#include <cstdint>
#include <string_view>

namespace halcyra {

class CScript;
struct Engine;
struct Settings;

// The characters a reader reads in a message's text (Shift-JIS, as the page holds it): the
// shown characters, ruby readings and typing codes left out and line breaks not counted; a
// half-width character counts half, rounded up over the text.
int ReadCharacters(std::string_view shiftJis);

// How long auto mode lets a finished message stand, ms: Skip/Wait x 19 + 100 after its voice
// has ended; without a voice, Skip/CharWait more for each character read (ReadCharacters).
std::uint32_t AutoModeWait(const Settings& settings, int characters, bool voiced);
// The auto mode's wait after a page: the setting's steps of 19 ms over 100 ms.
inline constexpr int kAutoWaitBaseMs = 100;
inline constexpr int kAutoWaitStepMs = 19;

// What one frame of HandleWaitInput asks of the wait.
enum WaitInputResult : int {
  kWaitNothing = 0,    // nothing happened (or leaving was requested)
  kWaitLoaded = 1,     // the script position changed: leave the wait at once
  kWaitAdvance = 2,    // the wait ends
  kWaitRestarted = 3,  // the backlog restarted the script from a log entry
  kWaitScreen = 4,     // a screen was shown or the window was hidden or shown: wait on
  kWaitHover = 5,      // the icon under the pointer changed: wait on
  kWaitActed = 6,      // the input ran an action of its own (a quick save, a move to a choice,
                       // a return to the title or the end of a replay asked for): wait on
};

// Attaches `ret`, `ret_noskip` and `key`.
void RegisterKeyWaitStatements(CScript& script);

// Waits for the player (skippable: Ctrl, auto and skip mode may end it; page: the page ends
// with it). Returns at once while the scenario has not switched the waits on (`auto_ret_off`).
// False when the player asked to leave a recollection replay.
bool WaitForKey(CScript& script, bool skippable, bool page);
// The wait between two pages of a message longer than the window's rows: as a page wait, but the
// message goes on after it, so it is neither marked read nor forgotten; the page shown so far
// becomes a backlog entry of its own. Returns at once, true, where a page wait would (the waits
// not switched on, fast-forward mode). False when typing must stop: the player asked to leave a
// replay (leaveReplay is then set), or play moved elsewhere (a load, the title, a restart from
// the backlog, the window closing).
bool WaitForNextPage(CScript& script, bool& leaveReplay);
// One frame of input while waiting (inChoice: a choice waits, not a message).
int HandleWaitInput(CScript& script, bool inChoice);
// Moves the window layer and the window's layouts; dx below -9999 moves x back to 0, dy below
// -9999 moves y back to 423.
void MoveWindow(Engine& engine, int dx, int dy);
// Loads the key-wait icon of the wait (line, page, or the running mode's own).
void ShowKeyWaitIcon(CScript& script, bool page);
// Shows the key-wait icon where Message/RetPosi puts it.
void PlaceKeyWaitIcon(Engine& engine);
// Ends fast-forward mode and brings back what it did not draw; nothing outside it.
void StopFastForward(CScript& script);
// Unread text ends fast-forward mode when SkipSelect/Unread says so, except a debug skip to a
// line or to the next script, whose stop the writer named.
void StopFastForwardAtUnread(CScript& script);
// Puts the two particle settings of `set_effect` kept in the state back on their layers, or
// takes them off while the player has the rain effect (Niji/Rain1) off.
void ReapplyParticles(Engine& engine);

}  // namespace halcyra
