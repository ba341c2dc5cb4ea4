// The menu operations of the running game: the scenario's own (ScenarioMenuOperations) and the
// dialogs drawn in the game window: the settings (TOptionForm), the keyboard help (THelpForm),
// the font chooser (FontChooserForm),
// the debug forms (TDebugForm, TFlagForm, TJumpForm), the about box, and the manual and the
// maker's home page opened in the desktop's browser.
#pragma once

#include <memory>
#include <string_view>

#include "app/ScenarioMenuOperations.h"
#include "app/TDebugForm.h"
#include "app/TOptionForm.h"
#include "platform/Platform.h"

namespace halcyra {

class TMainForm;

class GameMenuOperations : public ScenarioMenuOperations, public OptionFormHost {
 public:
  GameMenuOperations(Platform& platform, TMainForm& form, Engine& engine,
                     const std::unique_ptr<CScript>& script)
      : ScenarioMenuOperations(engine, script), platform_(platform), form_(form), engine_(engine) {}

  void ShowOptions() override;
  void ShowKeyHelp() override;
  bool RunFontDialog(FontChoice& choice) override;
  bool OpenHomePage(std::string_view address) override;
  void ShowAbout() override;
  void OpenManual() override;
  // The current-line viewer and the flag viewer; in debug mode also line copy, the editor, the
  // jump to a line, the skip to the next script and the debug switches.
  void RunDebugCommand(MenuCommand command) override;

  // OptionFormHost
  bool IsWindowMode() const override;
  void ApplyDisplayMode(bool windowed) override;
  // A file that cannot be read is named in a box, and the standard cursor stays.
  void ApplyCursor() override;
  void ApplyScreenScaling() override;
  void RedrawScreen() override;
  void ApplyLanguage() override;

 private:
  // Fast-forward until the first message at or after line (Engine::kJumpToNextScript: the first
  // of the next script).
  void SkipTo(int line);
  void ToggleInDebugMode(bool& debugSwitch);
  ScriptPosition CurrentPosition() const;
  void ShowCurrentLine();
  void CopyLine();
  void OpenInEditor();

  Platform& platform_;
  TMainForm& form_;
  Engine& engine_;
};

}  // namespace halcyra
