// The debug current-line viewer "デバッグ": the running script and line (EdLine), the statement
// being run (Memo, one line of the script a row), and the names the scenario shows and plays now:
// the background (EdBg), the four standing sprites (EdSp0..EdSp3), the music (EdBgm), the first
// effect sound (EdSe) and the voice about to play (EdVo). Every field is read-only. In debug mode
// BtUnread fills the memo with the first unread position of the scenario.
//
// The group "Text Editor" holds the external editor's program (EdEditorPath), the folder of the
// script sources (EdScrPath) and the jump-option template (EdJumpOption): the settings' Editor
// keys themselves, so an edit is what the editor jump (the E key, the menu, BtEdJump) uses next
// and what the settings file keeps. BtEdJump closes the form and runs the editor jump. Outside
// debug mode the group is greyed: the editor jump is a debug tool.
//
// The same caption and statement text are what line copy puts on the clipboard.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"
#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"
#include "script/GameState.h"

namespace halcyra {

// Where the script runs: its name, the line number and the text of the statement on that line.
struct ScriptPosition {
  std::string scriptName;
  int line = 0;
  std::string statement;  // may hold line feeds
};

class TDebugForm {
 public:
  static constexpr char kLine[] = "EdLine";
  static constexpr char kMemo[] = "Memo";
  static constexpr char kClose[] = "BtClose";

  static constexpr char kUnread[] = "BtUnread";
  static constexpr char kEditorGroup[] = "GbEditor";
  static constexpr char kEditorPath[] = "EdEditorPath";
  static constexpr char kScrPath[] = "EdScrPath";
  static constexpr char kJumpOption[] = "EdJumpOption";
  static constexpr char kEditorJump[] = "BtEdJump";
  // The longest text an editor field takes, in bytes.
  static constexpr int kEditorFieldBytes = 1024;

  // The memo's lines after BtUnread.
  using UnreadSearchRun = std::function<std::vector<std::string>()>;
  // The editor jump, with the editor settings as the fields left them.
  using EditorJumpRun = std::function<void()>;
  // The debug-mode tools behind BtUnread and BtEdJump; outside debug mode both are empty.
  struct DebugTools {
    UnreadSearchRun searchUnread;
    EditorJumpRun jumpToEditor;
  };

  // Outside debug mode BtUnread is left out and the editor group is greyed.
  static void Build(Dialog& dialog, const ScriptPosition& position, const GameState& state,
                    const Settings::Editor& editor, bool debugMode);
  // Edits of the editor fields go into editor as they are made.
  static void Run(Platform& platform, PlatformEvents& sink, const ScriptPosition& position,
                  const GameState& state, Settings::Editor& editor, const DebugTools& tools);
  // The editor setting an editor field stands for; null for any other control.
  static std::string* EditorFieldTarget(Settings::Editor& editor, std::string_view field);
  // Shows the search's lines in the memo.
  static void ShowUnread(Dialog& dialog, const std::vector<std::string>& lines);

  // "name (line)".
  static std::string LineCaption(const ScriptPosition& position);
  // The statement text cut at its line feeds (a carriage return before one goes with it).
  static std::vector<std::string> StatementLines(std::string_view statement);
  // What line copy puts on the clipboard: the caption, then every statement line, each ended
  // by CR LF.
  static std::string ClipboardText(const ScriptPosition& position);
  // The editor's parameters: the file alone for an empty template; otherwise the template with
  // "%s" replaced by the file and "%" and any other character by the line number, every other
  // character (a lone "%" at the end too) copied.
  static std::string EditorParameters(std::string_view jumpOption, std::string_view file, int line);
};

}  // namespace halcyra
