/*
 * Carries out the game window's menu commands and the settings form's requests by handing each one
 * to the platform, the main form or a dialog class, with engine_ as the shared state they read and
 * change. Each debug command checks engine_.debugMode itself, so a command that arrives outside
 * debug mode either does nothing or opens a reduced form. A failed launch of the manual or the
 * editor, or a cursor that cannot be set, ends in a message box captioned with the game's
 * identity. The script position is gathered afresh for each debug use.
 */
#include "app/GameMenuOperations.h"

#include "app/DialogTexts.h"
#include "app/FontChooserForm.h"
#include "app/MenuTexts.h"
#include "app/TDebugForm.h"
#include "app/TFlagForm.h"
#include "app/THelpForm.h"
#include "app/TJumpForm.h"
#include "app/TMainForm.h"
#include "app/UnreadSearch.h"
#include "platform/EngineVersion.h"
#include "platform/files/DesktopOpen.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProgramLaunch.h"
#include "script/CScript.h"

namespace halcyra {
namespace {

constexpr char kManualFile[] = "manual.html";

}  // namespace

void GameMenuOperations::ShowOptions() {
  // The form gets the settings file, its default and the game folder, and this object as its host,
  // so it can call back into ApplyCursor and the other host methods.
  TOptionForm form(engine_, platform_, form_, *this,
                   {form_.SettingsPath(), form_.DefaultSettingsPath(), form_.GameFolder()});
  form.Run();
}

void GameMenuOperations::ShowKeyHelp() {
  THelpForm::Run(platform_, form_, KeyMap(engine_.settings.keyMap));
}

bool GameMenuOperations::RunFontDialog(FontChoice& choice) {
  return FontChooserForm::Run(platform_, form_, choice);
}

bool GameMenuOperations::OpenHomePage(std::string_view address) {
  return OpenWithDesktop(std::string(address));
}

// The title, the game's version, the maker's two lines with the engine's version, and an empty
// last line.
void GameMenuOperations::ShowAbout() {
  namespace t = dialog_texts;
  MessageBoxRequest box;
  box.caption = engine_.identity.BoxCaption();
  box.text = std::string(Tr(t::kVersionTitle)) + "\n" + box.caption + "\n" + t::kMakerLine1 + "\n" +
             Tr(t::kMakerLine2) + " " + EngineVersion() + "\n\n";
  box.icon = MessageBoxIcon::kInformation;
  platform_.ShowMessageBox(box);
}

void GameMenuOperations::OpenManual() {
  // The manual is looked for only in the game folder; any failure to open it shows the generic
  // launch error.
  if (OpenWithDesktop(form_.GameFolder() + "/" + kManualFile)) return;
  MessageBoxRequest box;
  box.caption = engine_.identity.BoxCaption();
  box.text = Tr(menu_texts::kLaunchError);
  box.icon = MessageBoxIcon::kError;
  platform_.ShowMessageBox(box);
}

void GameMenuOperations::ApplyScreenScaling() {
  // A scaling setting of 1 turns scaling on; any other value turns it off.
  platform_.SetScaling(engine_.settings.screen.scaling == 1);
}

void GameMenuOperations::RedrawScreen() { form_.RedrawScreen(); }

void GameMenuOperations::ApplyLanguage() { form_.ApplyLanguage(); }

void GameMenuOperations::ApplyCursor() {
  const Settings::Mouse& mouse = engine_.settings.mouse;
  const bool fromFile = mouse.type == 1 && !mouse.name.empty();
  std::string error;
  // A cursor path outside the game folder is refused: the standard cursor is set, its error text
  // is replaced with the outside-folder message, and the warning box follows.
  if (fromFile && !GamePathAllowed(mouse.name)) {
    platform_.SetCursorFile(std::string(), error);
    error = dialog_texts::kOutsideGameFolder;
  } else if (platform_.SetCursorFile(fromFile ? HostPath(mouse.name) : std::string(), error)) {
    return;
  }
  MessageBoxRequest box;
  box.caption = engine_.identity.BoxCaption();
  box.text = std::string(Tr(dialog_texts::kCursorUnreadable)) + "\n" + mouse.name + "\n" + error;
  box.icon = MessageBoxIcon::kWarning;
  platform_.ShowMessageBox(box);
}

void GameMenuOperations::RunDebugCommand(MenuCommand command) {
  switch (command) {
    case MenuCommand::kNowLine:
      return ShowCurrentLine();
    case MenuCommand::kDebugCopy:
      if (engine_.debugMode) CopyLine();
      return;
    case MenuCommand::kEditor:
      if (engine_.debugMode) OpenInEditor();
      return;
    // The flag viewer, like the current-line viewer, opens whether or not debug mode is on.
    case MenuCommand::kFlag:
      return TFlagForm::Run(platform_, form_, *engine_.state, engine_.defines);
    case MenuCommand::kJump:
      if (engine_.debugMode) SkipTo(TJumpForm::Run(platform_, form_));
      return;
    case MenuCommand::kNextScript:
      if (engine_.debugMode) SkipTo(Engine::kJumpToNextScript);
      return;
    case MenuCommand::kOmake: return ToggleInDebugMode(engine_.allExtras);
    case MenuCommand::kMakeCg: return ToggleInDebugMode(engine_.makePlaceholders);
    case MenuCommand::kDebugRoot: return ToggleInDebugMode(engine_.ignoreBranches);
    case MenuCommand::kDebugSelect: return ToggleInDebugMode(engine_.chooseAutomatically);
    default: return;
  }
}

// The switches' items are hidden outside debug mode; a click that still arrives changes nothing.
void GameMenuOperations::ToggleInDebugMode(bool& debugSwitch) {
  if (engine_.debugMode) debugSwitch = !debugSwitch;
}

ScriptPosition GameMenuOperations::CurrentPosition() const {
  ScriptPosition position;
  position.scriptName = engine_.state->ScriptName();
  // With no running script, the position holds only the script name; line and statement stay as a
  // ScriptPosition starts.
  if (const CScript* script = form_.Script(); script != nullptr) {
    position.line = script->Reader().LineNumber();
    position.statement = script->Reader().LineText();
  }
  return position;
}

// The unread search and the editor jump are debug tools: outside debug mode the form shows no
// button for the one and greys the other.
void GameMenuOperations::ShowCurrentLine() {
  TDebugForm::DebugTools tools;
  if (engine_.debugMode) {
    tools.searchUnread = [this] {
      return UnreadSearch::Report(GameScripts(engine_.scripts), engine_.readList);
    };
    tools.jumpToEditor = [this] { OpenInEditor(); };
  }
  TDebugForm::Run(platform_, form_, CurrentPosition(), *engine_.state, engine_.settings.editor,
                  tools);
}

void GameMenuOperations::CopyLine() {
  platform_.SetClipboardText(TDebugForm::ClipboardText(CurrentPosition()));
}

// The editor is started directly with the script source's path and the line in the parameters
// its jump option asks for, all three as the debug form's editor fields hold them.
void GameMenuOperations::OpenInEditor() {
  const Settings::Editor& editor = engine_.settings.editor;
  const ScriptPosition position = CurrentPosition();
  // For scrPath "C:/src/" and script "start", the file is "C:/src/start.scr"; no separator is
  // added, so scrPath must end with one.
  const std::string file = editor.scrPath + position.scriptName + ".scr";
  const std::string parameters =
      TDebugForm::EditorParameters(editor.jumpOption, file, position.line);
  if (StartProgram(editor.path, parameters)) return;
  MessageBoxRequest box;
  box.caption = engine_.identity.BoxCaption();
  box.text = Tr(menu_texts::kLaunchError);
  box.icon = MessageBoxIcon::kError;
  platform_.ShowMessageBox(box);
}

// A line of 0 (a cancelled or empty jump) changes nothing.
void GameMenuOperations::SkipTo(int line) {
  if (line <= 0) return;
  engine_.jumpTargetLine = line;
  NextChoice();
}

bool GameMenuOperations::IsWindowMode() const {
  // With no display, the game counts as windowed.
  return engine_.display == nullptr || engine_.display->IsWindowMode();
}

void GameMenuOperations::ApplyDisplayMode(bool windowed) {
  if (engine_.display == nullptr) return;
  engine_.display->SetScreenMode(windowed, TMainForm::kClientWidth, TMainForm::kClientHeight, 32);
  // The form is told the mode the display reports after the change, not the one that was asked
  // for, so the two agree even if the switch did not happen.
  form_.SetDisplayMode(engine_.display->IsWindowMode(), true);
}

}  // namespace halcyra
