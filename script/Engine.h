// The process-wide engine objects, gathered in one place: the main window owns one set for the
// life of the program, and a test builds a fresh set for every case.
//
// It lives beside the interpreter, at the top of what it gathers: every member's type comes from
// this floor or below, so the statements above reach the whole set through CScript::GetEngine.
// What only a higher floor can do (the backlog screen, the saves) is reached through the
// interfaces the interpreter is given, ScriptHost and GameSystem.
#pragma once

#include <array>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>

#include "config/GameIdentity.h"
#include "config/Settings.h"
#include "graphics/CDIB.h"
#include "graphics/ErrorReporter.h"
#include "graphics/GlyphTextRenderer.h"
#include "graphics/SpriteTable.h"
#include "media/CDS.h"
#include "media/CVorbis.h"
#include "media/SoundChannels.h"
#include "media/SoundUpkeep.h"
#include "resource/CArcFile.h"
#include "resource/CList.h"
#include "script/CReadList.h"
#include "script/ChoiceRegistry.h"
#include "script/GameState.h"
#include "script/InputState.h"
#include "script/LineIdentity.h"
#include "script/MessagePage.h"
#include "script/PlayWatch.h"
#include "script/SaveMenu.h"
#include "script/TintTable.h"

namespace halcyra {

// What the player asked for from a menu, a key or an icon, carried out by the running wait.
struct PlayRequests {
  bool hideWindow = false;      // hide the message window (cancel input or the menu item)
  bool previousChoice = false;  // return to the last choice
  bool quickLoad = false;
  bool quickSave = false;
  bool leaveReplay = false;     // the exit icon: leave a recollection replay for its menu
  bool reloadScript = false;    // debug: read the script again and go on at the current line
};

struct Engine {
  Engine() : state(std::make_unique<GameState>()) { state->Clear(); }

  Settings settings;
  GameIdentity identity;  // the game's title and version, read at start-up
  // The interface pictures found missing in this run, by game path: each is reported once.
  std::set<std::string, std::less<>> missingInterfacePictures;
  std::unique_ptr<GameState> state;  // about 1 MB, so it lives on the heap
  CReadList readList;
  CArcFile scripts;   // "scr.dat" with its patch
  CArcFile pictures;  // "cg.dat"
  CArcFile sounds;    // "wav.dat"
  CList defines;      // names given by `define`
  CList cgTable;      // picture names and their flags, given by `def_cg`
  TintTable tints;    // the backgrounds' tint presets, read from the game folder when first asked
  // Devices, made at start-up in this order and destroyed in the reverse one.
  std::unique_ptr<CDIB> display;
  std::unique_ptr<SpriteTable> sprites;  // the 300 sprites drawn every frame
  CVorbis vorbis;
  std::unique_ptr<CDS> sound;
  std::unique_ptr<SoundChannels> channels;  // the 7 channels
  std::unique_ptr<SoundUpkeep> upkeep;      // their per-frame care
  std::unique_ptr<FontRasterizer> fontRasterizer;
  std::unique_ptr<GlyphTextRenderer> text;  // draws every text, owns the fonts
  // The game fonts: 24 pixels, the text-size font, 24 again, and 12 (ruby and small labels).
  std::array<const TextFont*, 4> fonts{};
  InputState input;
  // A key wait or a choice is waiting for the player: the right button then opens the menu.
  bool waitingForInput = false;
  // While a movie plays: the picture it shows in place of the game's frame (the screen's size),
  // which a screen shot saves. Empty otherwise.
  std::span<const std::uint32_t> moviePicture;
  // How many times the context menu opened: a wait takes the frame that opened it as handled by
  // the menu (its command ran, or nothing was chosen).
  int contextMenusOpened = 0;
  PlayRequests requests;
  // The choices registered for the next `select`, and its question.
  ChoiceRegistry choices;
  // The save items of the main menu and the popup menu, kept by the save code.
  SaveMenuItems saveMenu;
  // Nothing is saved while the title menu shows or a recollection replay runs.
  bool titleMenuActive = false;
  // A notice shown over play for a while (the quick save's): the sprite of noticeSlot is
  // released at the first frame presented once the clock passes noticeUntil (ms; 0: none).
  int noticeSlot = 0;
  std::uint32_t noticeUntil = 0;
  bool recollectionRunning = false;
  // The backlog is open (the popup menu then offers to close it), and the player asked so.
  bool backlogOpen = false;
  bool logCloseRequest = false;
  // The backlog entry at the write index holds this line's state, written by its voice statement
  // or its choice; a wait reached without either takes the state itself.
  bool logSnapshotTaken = false;
  // Where the line the player reads next begins (0: not known yet); its backlog entry keeps it
  // so that loads and the backlog resume there (scenario/Backlog.h, ClaimResumePoint).
  int logResumePoint = 0;
  // What stands at each backlog entry's resume point, by ring index, taken with the entry's
  // state: the entries' lines are found again when a save is loaded after a patch.
  std::array<LineIdentity, GameState::kBacklogEntries> logLines{};
  // The message window's page, cursor and window state between statements.
  MessagePage message;
  // The game fonts were made again: the text sprites take the new ones at the next wait step.
  bool fontChanged = false;
  // Play modes: the message waits advance by themselves (auto) or quickly (skip).
  bool autoMode = false;
  bool skipMode = false;
  // Frames a camera pan takes; `set_pan` changes it for the rest of the run.
  int panFrames = 20;
  // The report of a script with more voice lines than the read list holds is shown once a run.
  bool voiceLimitReported = false;
  std::mt19937 random;
  bool debugMode = false;
  // Debug switch: every condition enters its block and jumps and script changes are ignored,
  // so that a debug run walks through every script.
  bool ignoreBranches = false;
  // Debug switch: a missing picture is shown as a grey placeholder with its name instead of
  // being reported.
  bool makePlaceholders = false;
  // Debug switch: every extras entry counts as unlocked.
  bool allExtras = false;
  // Debug switch: every choice takes its first item without the player, and reaching one does
  // not end fast-forward mode; a return to the title clears it.
  bool chooseAutomatically = false;
  // A test runner walking the game's routes, borrowed for the run; null in play.
  PlayWatch* playWatch = nullptr;
  // Debug: the line at which fast-forward mode stops at the next message (0: none); the next-script
  // skip sets kJumpToNextScript, which loading another script turns into 1.
  static constexpr int kJumpToNextScript = 32000;
  int jumpTargetLine = 0;
};

}  // namespace halcyra
