#include "app/TMainForm.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/DroppedFilePreview.h"
#include "app/GameFontChoice.h"
#include "app/KeyMap.h"
#include "app/MenuTexts.h"
#include "app/ScreenCopy.h"
#include "app/StartUpTexts.h"
#include "app/UnwrittenFileBox.h"
#include "config/CharacterTable.h"
#include "graphics/ReportingFontRasterizer.h"
#include "platform/EngineVersion.h"
#include "platform/files/FileSystem.h"
#include "platform/files/GameLog.h"
#include "platform/files/PlayerFiles.h"
#include "platform/speech/SelfVoicing.h"
#include "platform/text/EngineLanguage.h"
#include "platform/text/FreeTypeFontRasterizer.h"
#include "platform/text/GameFonts.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/TerminationSignals.h"
#include "resource/CFile.h"
#include "scenario/MessageWindow.h"
#include "scenario/ScenarioStatements.h"
#include "script/CScript.h"
#include "system/ExitSave.h"
#include "system/GameScreenMark.h"
#include "system/GameSystemOperations.h"
#include "system/PlayerScreenHost.h"
#include "system/SaveData.h"

namespace halcyra {
namespace {

constexpr char kTitleScript[] = "scr\\open.scr";
constexpr char kTitleScriptName[] = "open";
constexpr char kReadListFile[] = "SaveXXX.dat";
constexpr char kQuickSaveFile[] = "Save800.dat";
constexpr char kHomePageAddress[] = "https://www.quillforge.example/";

// Only the exact first argument "OpenDebugMode" switches debug mode on.
bool DebugModeRequested(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments[0] == "OpenDebugMode";
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The program's path with its extension replaced by ".ini" (or ".ini" added when it has none).
std::string SettingsPathFor(const std::string& executable) {
  const std::size_t slash = executable.rfind('/');
  const std::size_t dot = executable.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
    return executable.substr(0, dot) + ".ini";
  }
  return executable + ".ini";
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

TMainForm::TMainForm(Platform& platform, MainFormOptions options)
    : platform_(platform),
      options_(std::move(options)),
      menu_(DebugModeRequested(options_.arguments)) {
  if (options_.keepLog) GameLog::Start();
  engine_.debugMode = DebugModeRequested(options_.arguments);
  // A writer's run shows a missing picture as a grey placeholder with its name from the start;
  // the debug menu's switch turns that off.
  engine_.makePlaceholders = engine_.debugMode;
  engine_.random.seed(static_cast<std::uint32_t>(platform_.WallClock()));
  gameFolder_ = FolderOf(options_.executablePath);
  engine_.identity = GameIdentity::OfFolder(gameFolder_);
  // A game installed where the player cannot write keeps the player's files in a folder of the
  // player's own; otherwise they stand in the game folder, the working folder while it runs.
  playerFolder_ = ChoosePlayerFolder(gameFolder_);
  UsePlayerFolder(playerFolder_ == gameFolder_ ? "" : playerFolder_);
  settingsPath_ = JoinPath(playerFolder_, FileNameOf(SettingsPathFor(options_.executablePath)));
  if (!engine_.debugMode) DeleteLastChoiceSave();
  RemoveStaleTemporaryFiles(playerFolder_);
}

TMainForm::~TMainForm() {
  Destroy();
  // The player's folder belongs to this game; another main window chooses its own.
  UsePlayerFolder("");
  KeepGamePathsInGame(false);
  GameFonts::Clear();
  if (options_.keepLog) GameLog::Stop();
}

// The last-choice save does not survive a restart outside debug mode; the quick save does, as
// the player's own save. It lives among the player's files, whatever folder the program was
// started from.
void TMainForm::DeleteLastChoiceSave() {
  const std::string path = JoinPath(playerFolder_, "Save900.dat");
  std::remove(path.c_str());
}

bool TMainForm::Run() {
  platform_.SetApplicationName(engine_.identity.Title());
  windowOpen_ = platform_.OpenWindow(kClientWidth, kClientHeight);
  if (!windowOpen_) return false;
  windowImage_.assign(static_cast<std::size_t>(kClientWidth) * kClientHeight, 0u);
  platform_.SetCaption(engine_.identity.Title());
  StartUp();
  if (stopped_) {
    WaitForCloseAfterStop();
  } else if (!closing_) {
    FrameLoop();
  }
  Destroy();
  return true;
}

void TMainForm::ShowStartUpError(const std::string& text, MessageBoxIcon icon) {
  MessageBoxRequest box;
  box.text = text;
  box.caption = engine_.identity.BoxCaption();
  box.icon = icon;
  platform_.ShowMessageBox(box);
}

void TMainForm::Stop(const std::string& text) {
  ShowStartUpError(text);
  closing_ = true;
  stopped_ = true;
}

void TMainForm::Close() { closing_ = true; }

// After a stopped start-up the window stays open, empty, until the player closes it; no
// question is asked then.
void TMainForm::WaitForCloseAfterStop() {
  closeRequestedAfterStop_ = false;
  while (!closeRequestedAfterStop_ && !platform_.QuitRequested() && !TerminationRequested()) {
    platform_.PumpEvents(*this);
    platform_.Sleep(kInactiveSleep);
  }
}

// An archive that is not there stands for an empty one: a game of loose folders needs none, and a
// game without sounds or without pictures starts all the same, a file it lacks being reported
// when the script asks for it. An archive that is there but cannot be read is still reported.
bool TMainForm::ArchiveIsAbsent(const char* archive) {
  std::error_code error;
  return !std::filesystem::exists(HostPath(archive), error) && !error;
}

bool TMainForm::OpenBaseArchive(CArcFile& archive, const char* name, const char* patch,
                                bool scrambled) {
  const bool opened = archive.Open(name, scrambled, false);
  if (!opened && !engine_.debugMode && !ArchiveIsAbsent(name)) {
    ShowStartUpError(std::string(Tr(texts::kCannotReadData)) + name);
  }
  archive.OpenPatch(patch, scrambled);
  return opened;
}

// The cast is game data: the loose file beats the script archive's member. Without either every
// voice plays at full volume; a broken table is named and left empty, and the game goes on.
void TMainForm::LoadCharacterTable() {
  std::string text;
  if (!ReadWholeFile(HostPath(CharacterTable::kFileName), text) &&
      engine_.scripts.Find(CharacterTable::kFileName)) {
    text.resize(engine_.scripts.GetSize());
    text.resize(engine_.scripts.Read(text.data(), text.size()));
  }
  std::vector<CharacterTable::Record> records;
  int badLine = 0;
  if (!CharacterTable::Parse(text, records, badLine)) {
    records.clear();
    ShowStartUpError(std::string(CharacterTable::kFileName) + " " + std::to_string(badLine) +
                     Tr(texts::kUnreadableLine));
  }
  CharacterTable::SetGameTable(std::move(records));
}

// The sound archive may live on the game disc when it was not installed: the first mounted
// disc that holds it is used. Without one anywhere the game plays without sounds of its own.
bool TMainForm::OpenSoundArchive() {
  CArcFile& sounds = engine_.sounds;
  if (!sounds.Open("wav.dat", false, false) && !engine_.debugMode) {
    for (const std::string& drive : OpticalDriveFolders()) {
      if (sounds.Open(drive + "image\\wav.dat", false, false)) {
        sounds.OpenPatch(drive + "image\\wav2.dat", false);
        return true;
      }
    }
    if (!ArchiveIsAbsent("wav.dat")) {
      Stop(std::string(Tr(texts::kCannotReadData)) + "wav.dat");
      return false;
    }
  }
  sounds.OpenPatch("wav2.dat", false);
  return true;
}

bool TMainForm::DesktopIsUsable() const {
  return desktopMode_.width >= kClientWidth && desktopMode_.height >= kClientHeight &&
         desktopMode_.bitsPerPixel > 14;
}

std::string TMainForm::DesktopMessage() const {
  return std::string(Tr(texts::kDesktopPrefix)) + std::to_string(kClientWidth) + Tr(texts::kTimes) +
         std::to_string(kClientHeight) + " " + Tr(texts::kHighColour);
}

void TMainForm::StartUp() {
  platform_.BringToFront();
  // Drives do not exist here; entering the program's folder is the whole change.
  if (!ChangeDirectory(gameFolder_)) return Stop(Tr(texts::kCannotChangeFolder));
  KeepGamePathsInGame(true);
  ListFullScreenModes();
  if (!CreateDisplay()) return Close();
  CDIB& display = *engine_.display;
  engine_.sprites = std::make_unique<SpriteTable>(display.Context(), platform_.Ticks());
  display.SetSprites(engine_.sprites.get());
  CreateSoundDevice();
  OpenBaseArchive(engine_.scripts, "scr.dat", "arc2.scr", true);
  if (!engine_.identity.IsNamed()) engine_.identity.ReadMember(engine_.scripts);
  // The working folder is the game folder by now; game.ini may be the archive's.
  ChooseGameFont(".", &engine_.scripts, engine_.identity.BoxCaption(), options_.language);
  ApplyLanguage();
  OpenLog();
  std::string caption = engine_.identity.Title();
  if (!display.UseDirect3D()) caption += texts::kSoftwareSuffix;
  platform_.SetCaption(caption);
  OpenBaseArchive(engine_.pictures, "cg.dat", "cg2.dat", true);
  display.SetPictureArchive(&engine_.pictures);
  if (!OpenSoundArchive()) return;
  LoadCharacterTable();
  engine_.readList.LoadFile(PlayerFilePath(kReadListFile));
  script_ = std::make_unique<CScript>(platform_, *this, engine_);
  RegisterScenarioStatements(*script_);
  RegisterGameSystem(*script_);
  AttachPlayerScreenHost(&screenDialogs_);
  if (!script_->LoadScript(kTitleScript, true) && !engine_.debugMode) {
    return Stop(Tr(texts::kCannotStartScenario));
  }
  Settings& settings = engine_.settings;
  const bool settingsWindowed = load_settings(FirstSettingsFile(), settings);
  ApplyLanguage();
  // A key name the map does not know leaves its action without that key: the maker is told.
  const KeyMap keyMap(settings.keyMap);
  for (const std::string& problem : keyMap.Problems()) platform_.Notice(problem);
  const bool windowed = options_.windowed.value_or(settingsWindowed);
  ApplyScreenSettings();
  platform_.Speech().SetEnabled(settings.speech.selfVoicing);
  if (!DesktopIsUsable()) {
    ShowStartUpError(DesktopMessage());
    return Close();
  }
  display.SetScreenMode(windowed, kClientWidth, kClientHeight, 32);
  SetDisplayMode(display.IsWindowMode(), true);
  fontName_ = settings.font.name;
  fontStyle_ = settings.font.style;
  CreateGameFonts(0);
  if (settings.mouse.type == 1) scenarioOperations_.ApplyCursor();
  // Through the display, so that this first frame counts in its pacing in both renderers and
  // the frames after it fall at the same times.
  display.RepaintWindow();
}

bool TMainForm::CreateDisplay() {
  engine_.display = std::make_unique<CDIB>();
  engine_.display->SetErrorReporter(&errors_);
  if (!engine_.display->Init(platform_, *this, options_.forceSoftware)) return false;
  CreateTextRenderer();
  return true;
}

void TMainForm::CreateTextRenderer() {
  Settings& settings = engine_.settings;
  auto fonts = std::make_unique<FreeTypeFontRasterizer>();
  const FreeTypeFontRasterizer& files = *fonts;
  engine_.fontRasterizer = std::make_unique<ReportingFontRasterizer>(
      std::move(fonts), [&files](int font) { return files.FaceFilesOf(font); }, &errors_,
      engine_.debugMode);
  engine_.text = std::make_unique<GlyphTextRenderer>(
      *engine_.fontRasterizer,
      TextSettingsView{settings.message.readedLumi, settings.message.readedLumi2,
                       settings.heroName, settings.familyName},
      &errors_);
  engine_.display->SetTextRenderer(engine_.text.get());
}

// Without a decoder or a sound device the game goes on in silence, after saying so once, with
// the reason the system gave: a warning, not an error, since the game plays on.
void TMainForm::CreateSoundDevice() {
  if (!engine_.vorbis.LoadDriver()) {
    ShowStartUpError(Tr(CVorbis::kStartUpFailure), MessageBoxIcon::kWarning);
  }
  engine_.sound = std::make_unique<CDS>(platform_.Audio(), errors_);
  if (!engine_.sound->OpenDevice(CDS::kChannels, CDS::kSampleRate, CDS::kBits)) {
    ShowStartUpError(std::string(texts::kNoSoundDevice) + " (" +
                     Utf8ToShiftJis(platform_.Audio().LastError()) + ")" +
                     texts::kPlaysWithoutSound,
                     MessageBoxIcon::kWarning);
  }
  engine_.channels = std::make_unique<SoundChannels>(*engine_.sound, &engine_.sounds,
                                                     engine_.vorbis, engine_.settings);
  engine_.upkeep = std::make_unique<SoundUpkeep>(engine_.settings, *engine_.channels,
                                                 &engine_.sound->Midi());
}

// The log is named after the game, known once the script archive is open; what was reported
// before waits for it, after the line that tells which engine played what.
void TMainForm::OpenLog() {
  if (!options_.keepLog) return;
  GameLog::Open(GameLog::FolderFor(ShiftJisToUtf8(engine_.identity.Title())), StartUpLine());
}

std::string TMainForm::StartUpLine() const {
  const std::string driver = platform_.Audio().DriverName();
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(gameFolder_, error);
  return std::string("halcyra ") + EngineVersion() + ", renderer " +
         (engine_.display->UseDirect3D() ? "accelerated" : "software") + ", audio driver " +
         (driver.empty() ? "none" : driver) + ", game folder " + folder.lexically_normal().string();
}

// The full-screen modes of the game's size; a display that has none of that size (most today)
// offers its own size's modes, over which the picture is scaled, and at least the desktop's.
void TMainForm::ListFullScreenModes() {
  desktopMode_ = platform_.DesktopMode();
  fullScreenModes_.clear();
  engine_.settings.refreshRates.clear();
  const std::vector<DisplayMode> modes = platform_.DisplayModes();
  auto take = [&](int width, int height) {
    for (const DisplayMode& mode : modes) {
      if (fullScreenModes_.size() >= kMaxFullScreenModes) return;
      if (mode.width != width || mode.height != height || mode.bitsPerPixel != desktopMode_.bitsPerPixel) continue;
      fullScreenModes_.push_back(mode);
      engine_.settings.refreshRates.push_back(mode.refreshRate);
    }
  };
  take(kClientWidth, kClientHeight);
  if (fullScreenModes_.empty()) take(desktopMode_.width, desktopMode_.height);
  if (fullScreenModes_.empty() && desktopMode_.width > 0) {
    fullScreenModes_.push_back(desktopMode_);
    engine_.settings.refreshRates.push_back(desktopMode_.refreshRate);
  }
}

int TMainForm::TextSizeFontHeight(int textSize) { return MessageTextSize(textSize); }

const TextFont* TMainForm::MakeFont(int height) {
  FontRequest request;
  request.faceName = fontName_;
  request.height = height;
  request.bold = fontStyle_ == 1 || fontStyle_ == 3;
  request.italic = fontStyle_ == 2 || fontStyle_ == 3;
  return engine_.text->CreateFont(request);
}

void TMainForm::ReleaseGameFonts() {
  for (const TextFont*& font : engine_.fonts) {
    if (font != nullptr) engine_.text->ReleaseFont(font);
    font = nullptr;
  }
}

void TMainForm::CreateGameFonts(int textSize) {
  if (engine_.text == nullptr) return;
  ReleaseGameFonts();
  engine_.fonts = {MakeFont(24), MakeFont(TextSizeFontHeight(textSize)), MakeFont(24),
                   MakeFont(12)};
  engine_.text->SetLabelFont(engine_.fonts[0]);
  engine_.text->SetRubyFont(engine_.fonts[3]);
  engine_.fontChanged = true;
}

// A termination signal ends the game as a confirmed quit does, once play has begun; during
// start-up there is nothing to keep yet and the settings are not read.
void TMainForm::ProcessMessages() {
  platform_.PumpEvents(*this);
  if (TerminationRequested()) {
    if (playing_) Quit();
    closing_ = true;
  }
  if (platform_.QuitRequested()) closing_ = true;
}

bool TMainForm::IsRunningActive() const {
  return platform_.IsActive() || engine_.settings.system.noActive;
}

void TMainForm::FrameLoop() {
  playing_ = true;
  for (;;) {
    ProcessMessages();
    if (closing_) return;
    if (!IsRunningActive()) {
      platform_.Sleep(kInactiveSleep);
      continue;
    }
    if (!script_->Tick()) {
      Close();
      return;
    }
    if (titleRequested_) ReturnToTitle();
  }
}

// The game goes back to the title screen with the play-through's flags and scene cleared; the
// variables and the global state stay as they are.
void TMainForm::ReturnToTitle() {
  GameState& state = *engine_.state;
  KeepPlaceOnExit(*script_);
  engine_.display->SetPan(0);
  titleRequested_ = false;
  script_->SetAutoMode(false);
  script_->SetSkipMode(false);
  script_->SetFastForward(false);
  engine_.chooseAutomatically = false;
  std::fill(std::begin(state.flags), std::end(state.flags), std::uint8_t{0});
  for (char* name : state.layerPicture) name[0] = '\0';
  script_->LoadScript(kTitleScript, true);
  state.flags[GameState::kNoSaveFlag] = 0;
  state.flags[GameState::kScreenBrightnessFlag] = 0;
  engine_.sprites->ReleaseAll();
  engine_.channels->ReleaseAll();
  engine_.message = MessagePage{};  // its text surface went with the sprites
  CreateGameFonts(0);
  script_->Present();
  state.SetScriptName(kTitleScriptName);
}

// The player's settings file; before the player has one, the maker's Default.ini (what the
// settings dialog's "デフォルトに更新" restores) gives the first start its settings.
std::string TMainForm::FirstSettingsFile() const {
  std::error_code error;
  if (std::filesystem::exists(settingsPath_, error)) return settingsPath_;
  const std::string defaults = DefaultSettingsPath();
  return std::filesystem::exists(defaults, error) ? defaults : settingsPath_;
}

// An empty list writes nothing and has nothing to tell.
void TMainForm::SaveReadList() {
  const std::string path = PlayerFilePath(kReadListFile);
  std::string reason;
  if (engine_.readList.SaveFile(path, &reason) || reason.empty()) return;
  ShowUnwrittenFile(platform_, engine_.identity.BoxCaption(), HostPath(path), reason);
}

void TMainForm::SetDisplayMode(bool windowed, bool updateMenus) {
  CDIB* display = engine_.display.get();
  if (display != nullptr) {
    if (!display->IsWindowed()) return;
    // The scene capture lives in a render target that a mode change may lose.
    if (engine_.sprites != nullptr) engine_.sprites->At(SpriteTable::kCaptureSlot).Release();
    display->Suspend(true);
  }
  const ShownMode wanted = ModeToShow(windowed);
  const bool changes = !SameMode(wanted, shownMode_);
  platform_.SetFullScreen(wanted.fullScreen, wanted.switchMode ? &wanted.mode : nullptr);
  shownMode_ = wanted;
  if (updateMenus) menu_.CheckDisplayMode(windowed);
  if (display != nullptr) {
    ProcessMessages();
    // A new mode takes the display a moment to settle; the same mode again needs no wait, so a
    // game that starts in a window shows its first page at once.
    if (changes) platform_.Sleep(kInactiveSleep);
    display->Suspend(false);
  }
}

TMainForm::ShownMode TMainForm::ModeToShow(bool windowed) const {
  ShownMode shown;
  if (windowed) return shown;
  shown.fullScreen = true;
  const int index = engine_.settings.refreshRateIndex;
  const bool hasMode = index >= 0 && static_cast<std::size_t>(index) < fullScreenModes_.size();
  // The mode switch is a setting; by default the picture is scaled over the desktop's mode.
  shown.switchMode = hasMode && engine_.settings.screen.modeSwitch;
  if (shown.switchMode) shown.mode = fullScreenModes_[static_cast<std::size_t>(index)];
  return shown;
}

bool TMainForm::SameMode(const ShownMode& a, const ShownMode& b) {
  return a.fullScreen == b.fullScreen && a.switchMode == b.switchMode &&
         a.mode.width == b.mode.width && a.mode.height == b.mode.height &&
         a.mode.bitsPerPixel == b.mode.bitsPerPixel && a.mode.refreshRate == b.mode.refreshRate &&
         a.mode.flags == b.mode.flags;
}

void TMainForm::PaintScreen() {
  CDIB* display = engine_.display.get();
  if (noPaint_) return;
  if (display != nullptr && display->UseDirect3D()) {
    display->DrawFrame(false, true, false);
    return;
  }
  if (display == nullptr || !display->IsReady() || windowImage_.empty()) return;
  // Only what was composed since the last showing goes to the window; a frame that changed
  // nothing still reaches the platform as a frame that passed. The screen shot's notice is drawn
  // over the whole frame while it shows and once more after, to put back what it covered.
  const std::uint32_t* backBuffer = std::as_const(*display).BackBuffer();
  DirtyRegion area = display->UnshownArea();
  if (screenshotKey_.NoticeChangesFrame(platform_)) area.MarkWhole();
  if (selfVoicingKey_.NoticeChangesFrame(platform_, engine_.fontRasterizer.get(),
                                         engine_.settings.font.name)) {
    area.MarkWhole();
  }
  if (area.IsWhole()) {
    CopyBackBufferToWindow(backBuffer, display->GetShakeX(), display->GetShakeY(),
                           display->GetZoom(), windowImage_.data());
    screenshotKey_.DrawNotice(platform_, windowImage_.data(), kClientWidth, kClientHeight);
    selfVoicingKey_.DrawNotice(platform_, windowImage_.data(), kClientWidth, kClientHeight);
  } else {
    CopyBackBufferAreas(backBuffer, area.Rects(), windowImage_.data());
  }
  platform_.PresentFrameArea(windowImage_.data(), kClientWidth, kClientHeight, kClientWidth,
                             area.Rects());
  display->MarkShown();
}

// Accelerated frames draw the notices inside their scene, shown again while they come and go.
// Both keys are asked every frame: each keeps track of when its notice went away.
bool TMainForm::OverlayChanged() {
  const bool screenshot = screenshotKey_.NoticeChangesFrame(platform_);
  const bool selfVoicing = selfVoicingKey_.NoticeChangesFrame(
      platform_, engine_.fontRasterizer.get(), engine_.settings.font.name);
  return screenshot || selfVoicing;
}

void TMainForm::DrawOverFrame(AcceleratedRenderer& renderer) {
  screenshotKey_.DrawNotice(platform_, renderer);
  selfVoicingKey_.DrawNotice(platform_, renderer);
}

bool TMainForm::CloseQuery() {
  if (closing_) return true;
  if (!AskYesNo(Tr(texts::kQuitQuestion))) return false;
  Quit();
  return true;
}

void TMainForm::Quit() {
  if (closing_) return;
  if (script_ != nullptr) KeepPlaceOnExit(*script_);
  SaveReadList();
  closing_ = true;
  WriteSettings();
}

// The display mode is written as the window shows it.
bool TMainForm::WriteSettings() {
  const bool windowMode = engine_.display == nullptr || engine_.display->IsWindowMode();
  platform_.WindowSize(engine_.settings.screen.width, engine_.settings.screen.height);
  std::string reason;
  if (save_settings(settingsPath_, engine_.settings, windowMode, engine_.debugMode, &reason)) {
    return true;
  }
  ShowUnwrittenFile(platform_, engine_.identity.BoxCaption(), settingsPath_, reason);
  return false;
}

// The window's remembered size and the way the picture is scaled into it.
void TMainForm::ApplyScreenSettings() {
  const Settings::Screen& screen = engine_.settings.screen;
  platform_.SetScaling(screen.scaling == 1);
  platform_.SetWindowSize(screen.width, screen.height);
}

// F12: the frame on screen into the player's pictures folder.
void TMainForm::TakeScreenshot() {
  if (engine_.display == nullptr || engine_.fontRasterizer == nullptr) return;
  // A movie shows its own pictures in place of the game's frame, which stays behind them.
  if (!engine_.moviePicture.empty()) {
    return screenshotKey_.Take(platform_, nullptr, engine_.moviePicture, kClientWidth,
                               kClientHeight, *engine_.fontRasterizer);
  }
  AcceleratedRenderer* accelerated =
      engine_.display->UseDirect3D() ? platform_.Accelerated() : nullptr;
  screenshotKey_.Take(platform_, accelerated, windowImage_, kClientWidth, kClientHeight,
                      *engine_.fontRasterizer);
  PaintScreen();
}

// V: reading aloud on or off.
void TMainForm::ToggleSelfVoicing() {
  if (engine_.fontRasterizer == nullptr) return;
  selfVoicingKey_.Toggle(platform_, engine_.settings, *engine_.fontRasterizer,
                         engine_.settings.font.name);
  PaintScreen();
}

// Alt+Enter: window to full screen or back.
void TMainForm::ToggleDisplayMode() {
  if (engine_.display == nullptr) return;
  engine_.display->SetScreenMode(!WindowItemChecked(), kClientWidth, kClientHeight, 32);
  SetDisplayMode(engine_.display->IsWindowMode(), true);
  displaySwitched_ = true;
}

// The latch a pressed key sets. Outside debug mode only the advance, cancel, arrow, page and tab
// keys count (the page and tab keys for the screens that read them as themselves); the key map
// and the icons do the other jobs.
void TMainForm::LatchKey(int key, bool shift) {
  InputState& input = engine_.input;
  // A held key advances once, as a held button does: the key's repeats while it stays down (the
  // key that ended a movie, say) do not answer the waits after it.
  if (key == kKeyEnter || key == kKeySpace) {
    if (!input.IsHeld(kInputAdvance)) input.SetInput(kInputAdvance, true);
    return;
  }
  if (key == kKeyEscape) return input.SetInput(kInputCancel, true);
  if (key == kKeyPageUp) input.SetInput(kInputPageUpKey, true);
  if (key == kKeyPageDown) input.SetInput(kInputPageDownKey, true);
  if (key == kKeyTab) return input.SetInput(shift ? kInputBackTabKey : kInputTabKey, true);
  if (!engine_.debugMode) {
    const std::uint32_t arrow = key == kKeyLeft ? kInputLeft : key == kKeyUp ? kInputUp
                                : key == kKeyRight ? kInputRight : key == kKeyDown ? kInputDown
                                                                                   : 0u;
    if (arrow != 0) input.SetInput(arrow, true);
    return;
  }
  switch (key) {
    case kKeyPageUp: return input.SetInput(kInputWheelUp, true);
    case kKeyPageDown: return input.SetInput(kInputWheelDown, true);
    case kKeyEnd: return input.SetInput(kInputRestartKey, true);
    case kKeyHome: return input.SetInput(kInputMiddle, true);
    case kKeyLeft: return input.SetInput(kInputLeft, true);
    case kKeyRight: return input.SetInput(kInputRight, true);
    case kKeyUp: return input.SetInput(shift ? kInputPreviousChoiceKey : kInputUp, true);
    case kKeyDown: return input.SetInput(shift ? kInputNextChoiceKey : kInputDown, true);
    case kKeyF1: return input.SetInput(shift ? kInputQuickLoadKey : kInputLoadKey, true);
    case kKeyF2: return input.SetInput(shift ? kInputQuickSaveKey : kInputSaveKey, true);
    default: return;
  }
}

// The message waits are where the player's play actions act, as the context menu's items do; a
// request made elsewhere would wait to surprise the player at the next line.
bool TMainForm::PlayerIsWaitedFor() const {
  return engine_.waitingForInput && !GameScreenMark::ScreenOpen() && !operations_->BacklogOpen() &&
         !operations_->SaveLoadOpen();
}

// A mapped key's input is a press alone: nothing stays held for its release to clear.
void TMainForm::LatchOnly(std::uint32_t bits) {
  engine_.input.SetInput(bits, true);
  engine_.input.ClearInput(bits, false);
}

// Runs the action of a mapped key; false when the key should also latch what it latches
// unmapped (the backlog's Page Up turns the screens' pages too).
bool TMainForm::RunKeyAction(KeyAction action) {
  InputState& input = engine_.input;
  const bool waitedFor = PlayerIsWaitedFor();
  switch (action) {
    case KeyAction::kMenu:
      if (ContextMenuMayOpen()) FormContextPopup(mouseX_, mouseY_);
      return true;
    case KeyAction::kSave: LatchOnly(kInputSaveKey); return true;
    case KeyAction::kLoad: LatchOnly(kInputLoadKey); return true;
    case KeyAction::kQuickSave:
      if (waitedFor) engine_.requests.quickSave = true;
      return true;
    case KeyAction::kQuickLoad:
      if (waitedFor) MnQLoadClick();
      return true;
    case KeyAction::kBacklog: input.SetInput(kInputWheelUp, true); return false;
    case KeyAction::kAuto:
      if (waitedFor) MnSkipClick();
      return true;
    case KeyAction::kSkip:
      if (waitedFor) MnSkip2Click();
      return false;
    case KeyAction::kHideWindow:
      if (waitedFor) engine_.requests.hideWindow = true;
      return true;
    case KeyAction::kScreenshot: TakeScreenshot(); return true;
    case KeyAction::kFullScreen: ToggleDisplayMode(); return true;
    case KeyAction::kOptions: operations_->ShowOptions(); return true;
    case KeyAction::kKeyHelp: operations_->ShowKeyHelp(); return true;
  }
  return true;
}

// Debug mode's letter keys stand in for the detached debug menu: the debug tools' commands, and
// T for the title question; Shift+R asks the running wait to read the script again. True when
// the key was one of them.
bool TMainForm::RunDebugKey(int key, bool shift) {
  static constexpr std::pair<char, MenuCommand> kLetters[] = {
      {'C', MenuCommand::kDebugCopy}, {'D', MenuCommand::kNowLine}, {'E', MenuCommand::kEditor},
      {'F', MenuCommand::kFlag},      {'J', MenuCommand::kJump},    {'N', MenuCommand::kNextScript}};
  if (key == kKeyA + ('T' - 'A')) {
    MnTitleClick();
    return true;
  }
  if (shift && key == kKeyA + ('R' - 'A')) {
    engine_.requests.reloadScript = true;
    return true;
  }
  for (const auto& [letter, command] : kLetters) {
    if (key == kKeyA + (letter - 'A')) {
      operations_->RunDebugCommand(command);
      return true;
    }
  }
  return false;
}

// The held bit a released key clears; 0 for keys without one.
std::uint32_t TMainForm::HeldBitOfKey(int key) {
  switch (key) {
    case kKeyEnter:
    case kKeySpace: return kInputAdvance;
    case kKeyEscape: return kInputCancel;
    case kKeyPageUp: return kInputWheelUp | kInputPageUpKey;
    case kKeyPageDown: return kInputWheelDown | kInputPageDownKey;
    case kKeyEnd: return kInputRestartKey;
    case kKeyHome: return kInputMiddle;
    case kKeyLeft: return kInputLeft;
    case kKeyUp: return kInputUp;
    case kKeyRight: return kInputRight;
    case kKeyDown: return kInputDown;
    case kKeyTab: return kInputTabKey | kInputBackTabKey;
    case kKeyF1: return kInputLoadKey;
    case kKeyF2: return kInputSaveKey;
    default: return 0;
  }
}

void TMainForm::OnKey(int key, bool down, bool shift, bool alt) {
  if (key == kKeyCtrl) ctrlDown_ = down;
  if (!down) return engine_.input.ClearInput(HeldBitOfKey(key), false);
  if (key == kKeySelfVoicing) return ToggleSelfVoicing();
  if (engine_.debugMode && RunDebugKey(key, shift)) return;
  // Debug mode keeps F1 and F2 (with or without Shift) for the load and save screens and the quick
  // save and load, whatever the map gives them.
  const bool debugKey = engine_.debugMode && (key == kKeyF1 || key == kKeyF2);
  const std::optional<KeyAction> action = debugKey ? std::nullopt : KeyMap(engine_.settings.keyMap).ActionOf(key, shift, alt);
  if (action && RunKeyAction(*action)) return;
  LatchKey(key, shift);
}

// The context menu opens when the settings allow it and the player is being waited for outside
// the game's screens; in debug mode whenever the settings allow it and no game screen runs.
bool TMainForm::ContextMenuMayOpen() const {
  if (!engine_.settings.key.context || GameScreenMark::ScreenOpen()) return false;
  if (engine_.debugMode) return true;
  return engine_.waitingForInput && !operations_->BacklogOpen() && !operations_->SaveLoadOpen();
}

void TMainForm::FormContextPopup(int x, int y) {
  ++engine_.contextMenusOpened;
  menu_.FollowPlayModes(engine_.autoMode, engine_.skipMode);
  menu_.FollowSaveMenu(engine_.saveMenu);
  FollowDebugSwitches();
  menu_.PopupMenu1Popup({engine_.debugMode, operations_->BacklogOpen(),
                         operations_->SaveLoadOpen(), operations_->MessageWindowShown(),
                         engine_.settings.window.drag, operations_->MessageWindowSwitchedOff(),
                         engine_.titleMenuActive});
  const std::optional<int> chosen = platform_.ShowPopupMenu(menu_.ContextMenu(), x, y, *this);
  if (chosen) ExecuteMenuItem(static_cast<MenuItemId>(*chosen));
}

void TMainForm::OnMouseButton(MouseButton button, bool down, int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
  InputState& input = engine_.input;
  switch (button) {
    case MouseButton::kLeft:
      if (down) {
        input.SetInput(kInputLeftButton, false);
        return input.SetInput(kInputAdvance, true);
      }
      return input.ClearInput(kInputAdvance | kInputLeftButton, false);
    case MouseButton::kMiddle:
      if (down) return input.SetInput(kInputMiddle, true);
      return input.ClearInput(kInputMiddle, false);
    case MouseButton::kRight:
      // A click that opens the context menu is not also a cancel.
      if (down) return;
      if (ContextMenuMayOpen()) return FormContextPopup(x, y);
      input.SetInput(kInputCancel, true);
      return input.ClearInput(kInputCancel, false);
  }
}

void TMainForm::OnMouseMove(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
}

void TMainForm::OnWheel(bool up) {
  engine_.input.SetInput(up ? kInputWheelUp : kInputWheelDown, true);
}

void TMainForm::OnFileDrop(const std::string& hostPath) {
  if (!engine_.debugMode) return;
  DroppedFilePreview(engine_, errors_).Preview(hostPath);
}

// ---------------------------------------------------------------------------------------------
// Menu commands

const MainMenu& TMainForm::Menu() {
  menu_.FollowPlayModes(engine_.autoMode, engine_.skipMode);
  menu_.FollowSaveMenu(engine_.saveMenu);
  menu_.Item(MenuItemId::kMnTitle).enabled = !engine_.titleMenuActive;
  FollowDebugSwitches();
  return menu_;
}

void TMainForm::FollowDebugSwitches() {
  menu_.FollowDebugSwitches({engine_.allExtras, engine_.makePlaceholders, engine_.ignoreBranches,
                             engine_.chooseAutomatically});
}

void TMainForm::SetMenuOperations(MenuOperations* operations) {
  operations_ = operations != nullptr ? operations : &scenarioOperations_;
}

void TMainForm::ExecuteMenuItem(MenuItemId id) {
  if (static_cast<std::size_t>(id) >= MainMenu::kItemCount) return;
  const MenuCommand command = menu_.Item(id).command;
  PlayRequests& requests = engine_.requests;
  switch (command) {
    case MenuCommand::kNone:
    case MenuCommand::kCancelMenu: return;
    case MenuCommand::kTitle: return MnTitleClick();
    case MenuCommand::kExit: CloseQuery(); return;
    case MenuCommand::kBackToMenu:
      menuRequested_ = true;
      requests.leaveReplay = true;
      return;
    case MenuCommand::kAutoMode: return MnSkipClick();
    case MenuCommand::kSkipMode: return MnSkip2Click();
    case MenuCommand::kNextChoice: return operations_->NextChoice();
    case MenuCommand::kPreviousChoice: requests.previousChoice = true; return;
    case MenuCommand::kQuickLoad: return MnQLoadClick();
    case MenuCommand::kQuickSave: requests.quickSave = true; return;
    case MenuCommand::kHideWindow: requests.hideWindow = true; return;
    case MenuCommand::kCloseBacklog: return operations_->CloseBacklog();
    case MenuCommand::kCloseSaveLoad: return operations_->CloseSaveLoad();
    case MenuCommand::kDisplayItem: return MnWindowClick(id);
    case MenuCommand::kSwitchDisplay: return CmDispClick();
    case MenuCommand::kStandardFont: return MnFontNormalClick();
    case MenuCommand::kChooseFont: return MnFontClick();
    case MenuCommand::kOptions: return operations_->ShowOptions();
    case MenuCommand::kKeyHelp: return operations_->ShowKeyHelp();
    case MenuCommand::kHomePage: return MnHPClick();
    case MenuCommand::kAbout: return operations_->ShowAbout();
    case MenuCommand::kManual: return operations_->OpenManual();
    case MenuCommand::kWindowToStandardPlace: return operations_->MoveWindowToStandardPlace();
    case MenuCommand::kWindowDrag: return CmWinDragClick(id);
    case MenuCommand::kNowLine:
    case MenuCommand::kDebugCopy:
    case MenuCommand::kEditor:
    case MenuCommand::kFlag:
    case MenuCommand::kJump:
    case MenuCommand::kNextScript:
    case MenuCommand::kOmake:
    case MenuCommand::kMakeCg:
    case MenuCommand::kDebugRoot:
    case MenuCommand::kDebugSelect: return operations_->RunDebugCommand(command);
  }
}

bool TMainForm::AskYesNo(const char* text) {
  MessageBoxRequest question;
  question.text = text;
  question.caption = Tr(texts::kQuitCaption);
  question.buttons = MessageBoxButtons::kYesNo;
  question.icon = MessageBoxIcon::kQuestion;
  question.defaultButton = MessageBoxResult::kNo;
  return platform_.ShowMessageBox(question) == MessageBoxResult::kYes;
}

// The title menu is the title already: its item is disabled meanwhile.
void TMainForm::MnTitleClick() {
  if (engine_.titleMenuActive) return;
  if (AskYesNo(Tr(menu_texts::kTitleQuestion))) titleRequested_ = true;
}

void TMainForm::OnPlayModeToggle(bool skip) {
  if (skip) return MnSkip2Click();
  MnSkipClick();
}

// Auto mode and skip mode exclude each other: switching one on ends the other.
void TMainForm::MnSkipClick() {
  if (script_ == nullptr) return;
  if (engine_.skipMode) script_->SetSkipMode(false);
  script_->SetAutoMode(!engine_.autoMode);
}

void TMainForm::MnSkip2Click() {
  if (script_ == nullptr) return;
  if (engine_.autoMode) script_->SetAutoMode(false);
  script_->SetSkipMode(!engine_.skipMode);
}

// Quick load is asked for only when there is a quick save to load.
void TMainForm::MnQLoadClick() {
  CFile save;
  if (save.Open(PlayerFilePath(kQuickSaveFile), FileAccess::kRead)) engine_.requests.quickLoad = true;
}

// The window item and the full-screen item switch to their own mode unless it is on already;
// the hidden second full-screen item shares the handler and does nothing.
void TMainForm::MnWindowClick(MenuItemId sender) {
  if (sender == MenuItemId::kMnFull32 || menu_.Item(sender).checked) return;
  if (engine_.display == nullptr) return;
  engine_.display->SetScreenMode(sender == MenuItemId::kMnWindow, kClientWidth, kClientHeight,
                                 32);
  SetDisplayMode(engine_.display->IsWindowMode(), true);
}

void TMainForm::CmDispClick() {
  if (engine_.display == nullptr) return;
  engine_.display->SetScreenMode(!engine_.display->IsWindowMode(), kClientWidth, kClientHeight,
                                 32);
  SetDisplayMode(engine_.display->IsWindowMode(), true);
}

int TMainForm::TextSize() const { return engine_.state->flags[GameState::kTextSizeFlag]; }

// The game font becomes the face and style given; the text sprites take it at the next wait
// step, and the settings file keeps it.
void TMainForm::ApplyGameFont(const std::string& name, int style) {
  Settings& settings = engine_.settings;
  fontName_ = name;
  fontStyle_ = style;
  settings.font.name = name;
  settings.font.style = style;
  settings.fontBold = style == 1 || style == 3;
  settings.fontItalic = style == 2 || style == 3;
  settings.fontHeight = -24;
  CreateGameFonts(TextSize());
}

void TMainForm::MnFontNormalClick() { ApplyGameFont(Settings::Font{}.name, 0); }

// The dialog's bold and italic switches give the style; a choice with underline or strike-out
// has no style number and keeps the old one.
void TMainForm::MnFontClick() {
  FontChoice choice{fontName_, fontStyle_ == 1 || fontStyle_ == 3,
                    fontStyle_ == 2 || fontStyle_ == 3, false, false};
  if (!operations_->RunFontDialog(choice)) return;
  const bool plainStyle = !choice.underline && !choice.strikeOut;
  const int style = plainStyle ? (choice.bold ? 1 : 0) + (choice.italic ? 2 : 0) : fontStyle_;
  ApplyGameFont(choice.name, style);
}

void TMainForm::MnHPClick() {
  if (!operations_->OpenHomePage(kHomePageAddress)) ShowStartUpError(Tr(menu_texts::kLaunchError));
}

void TMainForm::CmWinDragClick(MenuItemId sender) {
  engine_.settings.window.drag =
      static_cast<int>(sender) - static_cast<int>(MenuItemId::kCmWinDragNone);
}

void TMainForm::OnActivate(bool active) {
  // In full screen the desktop mode comes back while the player is elsewhere.
  if (!WindowItemChecked()) SetDisplayMode(!active, false);
  if (active && script_ != nullptr) script_->RequestRedraw();
}

void TMainForm::OnCloseRequest() {
  if (stopped_) {
    closeRequestedAfterStop_ = true;
    return;
  }
  CloseQuery();
}

void TMainForm::ApplyLanguage() {
  const std::string& chosen = engine_.settings.system.language;
  EngineLanguage::Choose(EngineLanguage::IsKnown(chosen) ? chosen : GameFonts::Language());
  menu_.TakeFixedCaptions();
}

void TMainForm::RedrawScreen() {
  CDIB* display = engine_.display.get();
  if (display == nullptr || display->UseDirect3D()) return OnPaint();
  display->DrawFrame(false, true, false);
}

void TMainForm::OnPaint() {
  if (engine_.display != nullptr) engine_.display->ExposeWindow();
  PaintScreen();
}

// Every sprite gives up its textures and makes them again from its pictures; the scene capture
// lived only in its render target and is gone.
void TMainForm::OnRenderReset() {
  if (engine_.sprites == nullptr) return;
  engine_.sprites->At(SpriteTable::kCaptureSlot).Release();
  engine_.sprites->ReleaseDeviceObjects();
  engine_.sprites->RestoreDeviceObjects();
  screenshotKey_.ReleaseTexture();
  selfVoicingKey_.ReleaseTexture();
  if (engine_.display != nullptr) engine_.display->ExposeWindow();
  if (script_ != nullptr) script_->RequestRedraw();
}

void TMainForm::Destroy() {
  if (windowOpen_) platform_.SetFullScreen(false, nullptr);
  shownMode_ = ShownMode{};
  AttachPlayerScreenHost(nullptr);
  script_.reset();
  engine_.upkeep.reset();
  engine_.channels.reset();
  engine_.sound.reset();
  engine_.sprites.reset();
  screenshotKey_.ReleaseTexture();
  selfVoicingKey_.ReleaseTexture();
  engine_.display.reset();
  engine_.vorbis.UnloadDriver();
  engine_.scripts.Close();
  engine_.pictures.Close();
  engine_.sounds.Close();
  if (engine_.text != nullptr) ReleaseGameFonts();
  engine_.text.reset();
  engine_.fontRasterizer.reset();
  if (windowOpen_) platform_.CloseWindow();
  windowOpen_ = false;
}

}  // namespace halcyra
