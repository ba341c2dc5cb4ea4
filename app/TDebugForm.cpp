/*
 * Builds and runs the debug dialog. It shows the current script line, its statement, the pictures,
 * music and sounds in use, and the text editor settings. Build fills the controls. The file-local
 * handler writes edits of the editor fields straight into the caller's Settings::Editor, and
 * answers the unread search button by filling the memo in place. Run enables the debug parts only
 * when both tools exist, and calls the editor jump after the dialog has closed. The static helpers
 * format the line caption, the clipboard text and the editor's command parameters.
 */
#include "app/TDebugForm.h"

#include "app/DialogTexts.h"
#include "app/FormParts.h"
#include "scenario/Backlog.h"

namespace halcyra {
namespace {

DialogControl NameField(std::string_view name, std::string_view caption, std::string_view text) {
  DialogControl field = MakeControl(DialogControlKind::kEdit, name, caption);
  field.readOnly = true;
  field.text = text;
  // A read-only field's byte limit sits one above its text's size, so that the whole text fits.
  field.maxBytes = static_cast<int>(field.text.size()) + 1;
  field.width = 240.0f;
  return field;
}

constexpr char kEditorGroupCaption[] = "Text Editor";
constexpr char kEditorPathCaption[] = "Editor Path";
constexpr char kScrPathCaption[] = "Scr Path";
constexpr char kJumpOptionCaption[] = "Jp Option";
constexpr char kEditorJumpCaption[] = "Editor Jump";
constexpr float kEditorFieldWidth = 400.0f;

// Keeps the editor fields' edits in the settings; BtUnread runs the search and keeps the form
// open. Every other button closes it.
class DebugFormHandler : public DialogHandler {
 public:
  DebugFormHandler(Settings::Editor& editor, const TDebugForm::DebugTools& tools)
      : editor_(editor), tools_(tools) {}
  void OnChange(Dialog&, DialogControl& control) override {
    if (std::string* target = TDebugForm::EditorFieldTarget(editor_, control.name)) {
      *target = control.text;
    }
  }
  bool OnButton(Dialog& dialog, const std::string& button) override {
    // Returning true closes the form; the unread button also closes it when no search function was
    // given.
    if (button != TDebugForm::kUnread || !tools_.searchUnread) return true;
    TDebugForm::ShowUnread(dialog, tools_.searchUnread());
    return false;
  }

 private:
  Settings::Editor& editor_;
  const TDebugForm::DebugTools& tools_;
};

DialogControl EditorField(std::string_view name, std::string_view caption, std::string_view text) {
  DialogControl field =
      MakeTextEdit(name, text, TDebugForm::kEditorFieldBytes, kEditorFieldWidth);
  field.caption = caption;
  return field;
}

DialogControl EditorGroup(const Settings::Editor& editor, bool debugMode) {
  DialogControl group = MakeControl(DialogControlKind::kGroupBox, TDebugForm::kEditorGroup,
                                    kEditorGroupCaption);
  group.children = {
      EditorField(TDebugForm::kEditorPath, kEditorPathCaption, editor.path),
      EditorField(TDebugForm::kScrPath, kScrPathCaption, editor.scrPath),
      EditorField(TDebugForm::kJumpOption, kJumpOptionCaption, editor.jumpOption),
      MakeControl(DialogControlKind::kButton, TDebugForm::kEditorJump, kEditorJumpCaption)};
  // Outside debug mode the editor fields still show but are disabled.
  group.enabled = debugMode;
  return group;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  // Lines are joined with line feeds, with none after the last.
  for (const std::string& line : lines) text += text.empty() ? line : "\n" + line;
  return text;
}

}  // namespace

std::string TDebugForm::LineCaption(const ScriptPosition& position) {
  return position.scriptName + " (" + std::to_string(position.line) + ")";
}

std::vector<std::string> TDebugForm::StatementLines(std::string_view statement) {
  std::vector<std::string> lines;
  while (!statement.empty()) {
    const std::size_t feed = statement.find('\n');
    std::string_view line = statement.substr(0, feed);
    // A carriage return before the feed is dropped, so "a\r\nb\n" gives "a" and "b". The loop
    // stops once the text is used up, so a final feed adds no empty line and an empty statement
    // gives no lines.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (feed == std::string_view::npos) break;
    statement.remove_prefix(feed + 1);
  }
  return lines;
}

std::string TDebugForm::ClipboardText(const ScriptPosition& position) {
  // The caption comes first, and every line ends in CR LF.
  std::string text = LineCaption(position) + "\r\n";
  for (const std::string& line : StatementLines(position.statement)) text += line + "\r\n";
  return text;
}

std::string TDebugForm::EditorParameters(std::string_view jumpOption, std::string_view file,
                                         int line) {
  // With no option, the file name alone is passed.
  if (jumpOption.empty()) return std::string(file);
  std::string parameters;
  for (std::size_t i = 0; i < jumpOption.size(); ++i) {
    if (jumpOption[i] != '%' || i + 1 == jumpOption.size()) {
      parameters += jumpOption[i];
    } else {
      ++i;
      parameters += jumpOption[i] == 's' ? std::string(file) : std::to_string(line);
    }
  }
  return parameters;
}

// Any other name gives nullptr, so the handler's OnChange ignores the dialog's other controls.
std::string* TDebugForm::EditorFieldTarget(Settings::Editor& editor, std::string_view field) {
  if (field == kEditorPath) return &editor.path;
  if (field == kScrPath) return &editor.scrPath;
  if (field == kJumpOption) return &editor.jumpOption;
  return nullptr;
}

void TDebugForm::Build(Dialog& dialog, const ScriptPosition& position, const GameState& state,
                       const Settings::Editor& editor, bool debugMode) {
  dialog.caption = Tr(dialog_texts::kDebugCaption);
  DialogControl memo = NameField(kMemo, "", JoinedLines(StatementLines(position.statement)));
  memo.multiLine = true;
  memo.rows = 5;  // the unread search's report
  memo.width = 560.0f;
  DialogPage page;
  page.name = "TsDebug";
  // layerPicture[0] is the background and entries 1..4 are the four sprites.
  page.controls = {NameField(kLine, "", LineCaption(position)), memo,
                   NameField("EdBg", "BG", FieldText(state.layerPicture[0]))};
  for (int sprite = 0; sprite < 4; ++sprite) {
    page.controls.push_back(NameField("EdSp" + std::to_string(sprite),
                                      "SP" + std::to_string(sprite),
                                      FieldText(state.layerPicture[sprite + 1])));
  }
  page.controls.push_back(NameField("EdBgm", "BGM", FieldText(state.music)));
  page.controls.push_back(NameField("EdSe", "SE", FieldText(state.effectSound[0].name)));
  page.controls.push_back(NameField("EdVo", "VO", FieldText(state.pendingVoice)));
  page.controls.push_back(EditorGroup(editor, debugMode));
  dialog.pages = {page};
  dialog.buttons = {MakeControl(DialogControlKind::kButton, kClose, Tr(dialog_texts::kClose))};
  // The unread search button goes in front of Close.
  if (debugMode) {
    dialog.buttons.insert(dialog.buttons.begin(), MakeControl(DialogControlKind::kButton, kUnread,
                                                              Tr(dialog_texts::kUnreadSearch)));
  }
  dialog.defaultButton = kClose;
  dialog.cancelButton = kClose;
}

void TDebugForm::ShowUnread(Dialog& dialog, const std::vector<std::string>& lines) {
  // Find is dereferenced unchecked, so the dialog must be one Build filled, which has the memo.
  DialogControl& memo = *dialog.Find(kMemo);
  memo.text = JoinedLines(lines);
  // The limit follows the new text so none of the report is cut, and the caret goes back to its
  // start.
  memo.maxBytes = static_cast<int>(memo.text.size()) + 1;
  memo.caret = 0;
}

void TDebugForm::Run(Platform& platform, PlatformEvents& sink, const ScriptPosition& position,
                     const GameState& state, Settings::Editor& editor, const DebugTools& tools) {
  Dialog dialog;
  // Debug mode needs both tools to be present.
  Build(dialog, position, state, editor, tools.searchUnread && tools.jumpToEditor);
  // The handler lives on this stack frame, which outlives RunDialog.
  DebugFormHandler handler(editor, tools);
  dialog.SetHandler(&handler);
  // The editor jump runs once the form is gone, so that a box saying the editor could not be
  // started stands over the game alone.
  if (platform.RunDialog(dialog, sink) == kEditorJump && tools.jumpToEditor) tools.jumpToEditor();
}

}  // namespace halcyra
