// The settings dialog "設定": fourteen pages of controls, each bound to one setting, with OK,
// Cancel and "デフォルトに更新" (the settings of "Default.ini" in the game folder).
//
// Binding. On opening every control takes its setting's value: the message speed clipped to 255,
// the transition speed as its absolute value (the track bar runs 0..11, left fastest), the
// refresh rate as its entry in the offered list. OK copies every control back (the transition
// speed stored as minus the position), copies the per-character voice switches and volumes into
// the settings, applies the mouse cursor, writes the settings file and closes. Cancel puts back every
// setting, the hero's names and the display mode as the dialog found them, even after
// "デフォルトに更新" replaced them.
//
// At once. The window tint and opacity and the four volumes apply while their track bars move:
// the opacity and the colour go to the two message-window sprites, each volume to its channels
// when its sound group is on, and the game screen is drawn again; Cancel puts them back. The
// rain switch takes the particle effects off or puts them back at OK.
//
// Shown and hidden. The novel page, the second effect group's switch and track bar, the backlog's
// two step groups and the icon-description switch are hidden; the affection page is shown only
// while scenario flag 100 is set; the per-character voice group only when the game has a cast.
// The volume group is disabled on the title menu; the pan track bar is disabled and shows 0.
//
// Test plays: the character's test voice is "wav\\PREFIXtest.wav" (the character's first
// voice-file prefix followed by "test"); the guide voice's is the first entry of the chosen set.
//
// The form's logic stands apart from its drawing: Build fills a Dialog from the settings and the
// handler does the rest, so tests work it through the Dialog as the player would.
#pragma once

#include <string>
#include <vector>

#include "config/Settings.h"
#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"
#include "script/Engine.h"

namespace halcyra {

// What the settings dialog asks of the running game.
class OptionFormHost {
 public:
  virtual ~OptionFormHost() = default;
  // Whether the game shows in a window (written as Display/Window).
  virtual bool IsWindowMode() const = 0;
  // Window or full screen, after the default settings were loaded.
  virtual void ApplyDisplayMode(bool windowed) = 0;
  // The window's cursor from Mouse/Type and Mouse/Name.
  virtual void ApplyCursor() = 0;
  // How the picture is scaled into the window, from Screen/Scaling.
  virtual void ApplyScreenScaling() = 0;
  // The game screen drawn again from the sprites as they are now and shown, under the dialog.
  virtual void RedrawScreen() = 0;
  // The engine's texts in the language System/Language names (the game's when empty).
  virtual void ApplyLanguage() = 0;
};

struct OptionFormFiles {
  std::string settingsPath;  // host path of the settings file OK writes
  std::string defaultPath;   // host path of "Default.ini"
  std::string gameFolder;    // host folder whose cursor files "参照" offers
};

class TOptionForm : public DialogHandler {
 public:
  static constexpr char kOk[] = "BtOk";
  static constexpr char kCancel[] = "BtCancel";
  static constexpr char kDefault[] = "BtDefault";
  static constexpr int kHeroNameCharacters = 10;

  // platform and sink run the name dialog and paint the screen after a change applied at once.
  TOptionForm(Engine& engine, Platform& platform, PlatformEvents& sink, OptionFormHost& host,
              OptionFormFiles files);

  // Makes the dialog's pages and controls and sets them from the settings.
  void Build(Dialog& dialog);
  // Runs the dialog; true when it closed with OK.
  bool Run();

  void OnChange(Dialog& dialog, DialogControl& control) override;
  bool OnButton(Dialog& dialog, const std::string& button) override;

  // The character chosen in the list when the dialog last closed with OK (the list opens there).
  static int RememberedCharacter();

 private:
  // One control bound to one setting: a switch or a number, shown and stored through the
  // conversions given (none: the value itself).
  struct Binding {
    const char* name;
    bool& (*flag)(Settings&) = nullptr;
    int& (*number)(Settings&) = nullptr;
    int (*shown)(int stored) = nullptr;
    int (*stored)(int shown) = nullptr;
  };
  static const std::vector<Binding>& Bindings();

  void Fill(Dialog& dialog);
  void FillCharacter(Dialog& dialog);
  static int LanguageChoiceOf(const std::string& language);
  static std::string LanguageOfChoice(int choice);
  void CopyBack(const Dialog& dialog);
  void ApplyAtOnce(const DialogControl& control);
  void ApplyWindowLook();
  void ApplyVolumes();
  void RestoreOpened();
  void ChangeName(Dialog& dialog, bool family);
  void BrowseCursor(Dialog& dialog);
  void PlayTest(const std::string& path, int volume);

  Engine& engine_;
  Platform& platform_;
  PlatformEvents& sink_;
  OptionFormHost& host_;
  OptionFormFiles files_;
  Settings opened_;                // the settings as the dialog found them, for Cancel
  bool openedWindowed_ = true;     // the display mode as the dialog found it
  bool shownWindowed_ = true;      // the display mode now, after "デフォルトに更新"
  std::vector<bool> charaVoice_;   // the per-character switches and volumes being edited
  std::vector<int> charaVolume_;
  std::string family_;             // the hero's names being edited
  std::string given_;
};

}  // namespace halcyra
