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
  field.maxBytes = static_cast<int>(field.text.size()) + 1;
  field.width = 240.0f;
  return field;
}

// BtUnread runs the search and keeps the form open.
class UnreadButton : public DialogHandler {
 public:
  explicit UnreadButton(const TDebugForm::UnreadSearchRun& search) : search_(search) {}
  bool OnButton(Dialog& dialog, const std::string& button) override {
    if (button != TDebugForm::kUnread) return true;
    TDebugForm::ShowUnread(dialog, search_());
    return false;
  }

 private:
  const TDebugForm::UnreadSearchRun& search_;
};

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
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
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (feed == std::string_view::npos) break;
    statement.remove_prefix(feed + 1);
  }
  return lines;
}

std::string TDebugForm::ClipboardText(const ScriptPosition& position) {
  std::string text = LineCaption(position) + "\r\n";
  for (const std::string& line : StatementLines(position.statement)) text += line + "\r\n";
  return text;
}

std::string TDebugForm::EditorParameters(std::string_view jumpOption, std::string_view file,
                                         int line) {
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

void TDebugForm::Build(Dialog& dialog, const ScriptPosition& position, const GameState& state,
                       bool withUnreadSearch) {
  dialog.caption = dialog_texts::kDebugCaption;
  DialogControl memo = NameField(kMemo, "", JoinedLines(StatementLines(position.statement)));
  memo.multiLine = true;
  memo.rows = 5;  // the unread search's report
  memo.width = 560.0f;
  DialogPage page;
  page.name = "TsDebug";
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
  dialog.pages = {page};
  dialog.buttons = {MakeControl(DialogControlKind::kButton, kClose, dialog_texts::kClose)};
  if (withUnreadSearch) {
    dialog.buttons.insert(dialog.buttons.begin(),
                          MakeControl(DialogControlKind::kButton, kUnread, dialog_texts::kUnreadSearch));
  }
  dialog.defaultButton = kClose;
  dialog.cancelButton = kClose;
}

void TDebugForm::ShowUnread(Dialog& dialog, const std::vector<std::string>& lines) {
  DialogControl& memo = *dialog.Find(kMemo);
  memo.text = JoinedLines(lines);
  memo.maxBytes = static_cast<int>(memo.text.size()) + 1;
  memo.caret = 0;
}

void TDebugForm::Run(Platform& platform, PlatformEvents& sink, const ScriptPosition& position,
                     const GameState& state, const UnreadSearchRun& searchUnread) {
  Dialog dialog;
  Build(dialog, position, state, static_cast<bool>(searchUnread));
  UnreadButton handler(searchUnread);
  dialog.SetHandler(&handler);
  platform.RunDialog(dialog, sink);
}

}  // namespace halcyra
