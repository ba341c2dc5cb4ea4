/*
 * Runs the option screen over the scene. OptionScreen reads the layout, hides scene slots 0..229
 * and opens page 1. Each frame it tracks the hovered control, moves a dragged slider, presents,
 * then handles a latched click or cancel, until something sets leave or the script stops polling.
 * Every change writes straight into Engine::settings, and page 2 changes reach the sound channels
 * at once. Screen holds the page, the hovered and dragged codes and the sprites placed for the
 * current page, which OpenPage rebuilds. On leaving, the sample voice stops, the window opacity is
 * applied, the settings are written through the host and the scene is restored.
 */
#include "system/OptionScreen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/CharacterTable.h"
#include "platform/Platform.h"
#include "resource/TableText.h"
#include "scenario/SoundCommands.h"
#include "script/BadTableLines.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/MessagePage.h"
#include "script/ScreenSound.h"
#include "script/ScriptHost.h"
#include "script/ScriptTexts.h"
#include "system/GameScreenMark.h"
#include "system/OptionLayout.h"
#include "system/PlayerScreenHost.h"
#include "system/ScreenSlots.h"

namespace halcyra {
namespace {

using Kind = OptionControlKind;

// Own slots 230..299: background 230, page buttons 231..233, OK 234, the hero's name 235, and the
// page's other controls from 236 on.
constexpr int kBackgroundSlot = 230;
constexpr int kFirstPageButtonSlot = 231;
constexpr int kOkSlot = 234;
constexpr int kHeroNameSlot = 235;
constexpr int kFirstControlSlot = 236;
constexpr int kLastOwnSlot = 299;
constexpr int kLastSceneSlot = 229;
constexpr int kHeroNameX = 216;
constexpr int kHeroNameY = 82;
constexpr int kTextCharacterWidth = 24;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// The button cell for the current page's button, beside 0 (plain) and 1 (hovered).
constexpr int kCurrentPageCell = 2;
constexpr int kNothing = -1;

// Hover codes.
constexpr int kOk = 1;
// Codes repeat across pages (10 is the font button on page 1, the music switch on page 2, the
// first character on page 3), so each code has a meaning only together with Screen::page.
constexpr int kFirstPageCode = 2;
constexpr int kFontButton = 10;
constexpr int kTitleButton = 11;
constexpr int kEndButton = 12;
constexpr int kNameButton = 13;
constexpr int kWindowCheck = 20;
constexpr int kFullScreenCheck = 21;
constexpr int kMusicSwitch = 10;
constexpr int kSecondEffectSwitch = 13;
constexpr int kGuideOff = 30;
constexpr int kFirstGuideVoice = 31;
constexpr int kFirstCharacterSwitch = 10;
constexpr int kFirstSample = 40;
constexpr int kFirstCharacterSlider = 70;
constexpr int kSpeedSlider = 50;
constexpr int kAlphaSlider = 51;

// Slider places: 256 from the left edge, the origin of the encodings 4 inside it; 216 for a
// character's volume.
constexpr int kFullSteps = 255;
// The encodings' origin lies this many pixels inside a slider's left edge; KnobX and SliderValue
// add it and take it back out.
constexpr int kOriginInset = 4;
constexpr int kCharacterSteps = 215;
// The highest text speed; SpeedSetting turns a slider value into an even speed from 0 to 16.
constexpr int kMaxSpeed = 16;

// A control of the current page and the sprite slot showing it; control points into
// Screen::layout's vector.
struct Placed {
  const OptionControl* control;
  int slot;
};

struct Screen {
  // The layout is moved in. host may be null, and each use of it below checks for that first.
  Screen(CScript& s, OptionLayout l)
      : script(s), engine(s.GetEngine()), layout(std::move(l)), host(AttachedPlayerScreenHost()) {}

  CScript& script;
  Engine& engine;
  OptionLayout layout;
  PlayerScreenHost* host;
  std::vector<Placed> placed;
  int page = 1;
  int hovered = kNothing;
  int dragging = kNothing;  // the slider the held button moves
  // -1 makes TrackPointer test the pointer on its first call.
  int mouseX = -1;
  int mouseY = -1;
  bool leave = false;

  CDIBSprite& Sprite(int slot) { return engine.sprites->At(slot); }
};

// The int a slider edits: page 1 codes 50..55, page 2 codes 50..53, and page 3 codes 70..80 as
// character volumes; null for any other code.
int* SliderTarget(Settings& settings, int page, int code) {
  if (page == 3) {
    const int character = code - kFirstCharacterSlider;
    if (character < 0 || character >= OptionLayout::kCharacters) return nullptr;
    return &settings.charaVolume[static_cast<std::size_t>(character)];
  }
  int* const page1[] = {&settings.message.speed,       &settings.window.alpha, &settings.message.readedLumi,
                        &settings.message.readedLumi2, &settings.skip.wait,    &settings.skip2.wait};
  int* const page2[] = {&settings.volume.bgm, &settings.volume.se, &settings.volume.voice, &settings.volume.seX};
  const int index = code - kSpeedSlider;
  if (page == 1 && index >= 0 && index < 6) return page1[index];
  if (page == 2 && index >= 0 && index < 4) return page2[index];
  return nullptr;
}

bool IsSpeedSlider(int page, int code) { return page == 1 && code == kSpeedSlider; }

// Page 1's sliders other than alpha grow to the left; alpha and page 2's volumes grow to the
// right; page 3 uses the 216-place character scale.
SliderScale ScaleOf(int page, int code) {
  if (page == 3) return SliderScale::kCharacter;
  return page == 1 && code != kAlphaSlider ? SliderScale::kGrowsLeft : SliderScale::kGrowsRight;
}

// The bool a switch toggles: page 1 codes 22..25, page 2 codes 10..13, page 3 codes 10..20 as
// character voices. Null otherwise, which covers the window and guide checks handled elsewhere.
bool* SwitchTarget(Settings& settings, int page, int code) {
  if (page == 3) {
    const int character = code - kFirstCharacterSwitch;
    if (character < 0 || character >= OptionLayout::kCharacters) return nullptr;
    return &settings.charaVoice[static_cast<std::size_t>(character)];
  }
  bool* const page1[] = {&settings.system.noActive, &settings.message.readed, &settings.skip2.unread,
                         &settings.skipSelect.unread};
  bool* const page2[] = {&settings.volume.bgmOn, &settings.volume.seOn, &settings.volume.voOn,
                         &settings.volume.seXOn};
  if (page == 1 && code >= 22 && code < 26) return page1[code - 22];
  if (page == 2 && code >= kMusicSwitch && code <= kSecondEffectSwitch) return page2[code - kMusicSwitch];
  return nullptr;
}

// Without a host the screen reports windowed mode.
bool Windowed(const Screen& screen) { return screen.host == nullptr || screen.host->IsWindowed(); }

bool IsChecked(Screen& screen, int code) {
  const Settings::Voice& voice = screen.engine.settings.voice;
  if (screen.page == 1 && code == kWindowCheck) return Windowed(screen);
  if (screen.page == 1 && code == kFullScreenCheck) return !Windowed(screen);
  if (screen.page == 2 && code == kGuideOff) return !voice.guide;
  // A guide check is marked only while the guide is on and its number is the chosen one: code 34
  // with guideNo 3.
  if (screen.page == 2 && code > kGuideOff) return voice.guide && voice.guideNo == code - kFirstGuideVoice;
  const bool* target = SwitchTarget(screen.engine.settings, screen.page, code);
  return target != nullptr && *target;
}

// The look of a placed control from the settings and the pointer.
void Refresh(Screen& screen, const Placed& placed) {
  const OptionControl& control = *placed.control;
  CDIBSprite& sprite = screen.Sprite(placed.slot);
  switch (control.kind) {
    case Kind::kCheck: sprite.SetFrame(IsChecked(screen, control.code) ? 1 : 0); break;
    case Kind::kSlider: {
      const int* value = SliderTarget(screen.engine.settings, screen.page, control.code);
      if (value != nullptr) {
        // The speed setting 0..16 is shown on the 0..255 scale: speed 8 puts the knob at value
        // 127.
        const int shown = IsSpeedSlider(screen.page, control.code) ? SpeedSliderValue(*value) : *value;
        sprite.SetPosition(KnobX(ScaleOf(screen.page, control.code), control.rect.x, shown), control.rect.y);
      }
      break;
    }
    case Kind::kButton: {
      const bool current = control.page == 0 && control.code == screen.page + 1;
      // The current page's button keeps the current cell even under the pointer; other buttons
      // show cell 1 while hovered.
      sprite.SetFrame(current ? kCurrentPageCell : control.code == screen.hovered ? 1 : 0);
      break;
    }
    case Kind::kName: break;
  }
}

void RefreshAll(Screen& screen) {
  for (const Placed& placed : screen.placed) Refresh(screen, placed);
}

std::string PagePicture(int page, const char* rest) { return "cg\\_Op" + std::to_string(page) + rest; }

// The picture a control of the page shows; empty for the character names.
std::string ControlPicture(const OptionControl& control) {
  static const char* const page1Buttons[] = {"cg\\_Op1Font.psd", "cg\\_Op1Title.psd", "cg\\_Op1End.psd",
                                             "cg\\_Op1Name.psd"};
  switch (control.kind) {
    case Kind::kCheck: return control.page == 2 ? "cg\\_Op2Check.psd" : "cg\\_Op_Check.psd";
    case Kind::kSlider: return control.page == 3 ? "cg\\_Op3Slide.psd" : "cg\\_Op_Slide.psd";
    case Kind::kName: return {};
    case Kind::kButton: break;
  }
  if (control.page == 0) {
    // Page buttons have codes 2..4, so code 2 shows _Op_Page1.psd.
    return control.code == kOk ? "cg\\_Op_Ok.psd" : "cg\\_Op_Page" + std::to_string(control.code - 1) + ".psd";
  }
  if (control.page == 1) return page1Buttons[control.code - kFontButton];
  // Only page 3 buttons reach here: even codes from 40 show sample picture 1, odd codes picture 2.
  return "cg\\_Op3Smp" + std::to_string((control.code - kFirstSample) % 2 + 1) + ".psd";
}

// The character of a page 3 control, or -1 on the other pages.
int CharacterOf(const OptionControl& control) {
  if (control.page != 3) return -1;
  // Tested from the top: 70 and up are sliders, 40..69 samples (two per character, so code 45 is
  // character 2's second), the rest names and switches from 10.
  if (control.code >= kFirstCharacterSlider) return control.code - kFirstCharacterSlider;
  if (control.code >= kFirstSample) return (control.code - kFirstSample) / 2;
  return control.code - kFirstCharacterSwitch;
}

// Page 3 shows the characters that have settings keys, and a sample button only with its voice.
bool IsOffered(const OptionControl& control) {
  const int character = CharacterOf(control);
  // Characters beyond the table's settings-key count are never placed. On other pages
  // CharacterOf's -1 lies below any non-negative count.
  if (character >= CharacterTable::IniCount()) return false;
  return control.page != 3 || control.code < kFirstSample || control.code >= kFirstCharacterSlider ||
         !control.voice.empty();
}

void Place(Screen& screen, const OptionControl& control, int slot) {
  CDIBSprite& sprite = screen.Sprite(slot);
  if (control.kind == Kind::kName) {
    // Only page 3 controls are kName, so CharacterOf gives a character index here.
    const CharacterTable::Record& record = CharacterTable::Records()[static_cast<std::size_t>(CharacterOf(control))];
    sprite.SetText(record.name, screen.engine.fonts[0], kWhite, kTextCharacterWidth, true);
    sprite.SetPosition(control.rect.x, control.rect.y);
  } else {
    LoadButton(sprite, ControlPicture(control), control.rect.x, control.rect.y);
  }
  screen.placed.push_back({&control, slot});
}

void ShowHeroName(Screen& screen) {
  CDIBSprite& name = screen.Sprite(kHeroNameSlot);
  name.SetText(screen.engine.settings.user.name, screen.engine.fonts[0], kWhite, kTextCharacterWidth, true);
  name.SetPosition(kHeroNameX, kHeroNameY);
}

void StopVoice(Engine& engine) {
  if (engine.channels != nullptr) (*engine.channels)[SoundChannels::kVoice].Stop();
}

void OpenPage(Screen& screen, int page) {
  Engine& engine = screen.engine;
  // Frees every own slot so the previous page's controls don't stay, and stops a sample still
  // playing.
  ReleaseSlots(engine, kBackgroundSlot, kLastOwnSlot);
  StopVoice(engine);
  screen.page = page;
  screen.placed.clear();
  screen.hovered = screen.dragging = kNothing;
  screen.mouseX = screen.mouseY = -1;  // the pointer is tested again on the new page
  screen.Sprite(kBackgroundSlot).Load(PagePicture(page, "Back.bmp"));
  int slot = kFirstControlSlot;
  for (const OptionControl& control : screen.layout.Controls()) {
    if (control.page == 0) {
      // Common controls go to their fixed slots on every page. Page controls take slots from 236
      // in layout order, and any past 299 are left out.
      Place(screen, control, control.code == kOk ? kOkSlot : kFirstPageButtonSlot + control.code - kFirstPageCode);
    } else if (control.page == page && IsOffered(control) && slot <= kLastOwnSlot) {
      Place(screen, control, slot++);
    }
  }
  if (page == 1) ShowHeroName(screen);
  RefreshAll(screen);
}

// The channels a sound switch of page 2 stops and resumes: the music, the effects, the second
// group; the voice switch only decides the next voices.
void SwitchChannels(Engine& engine, int code, bool on) {
  if (engine.channels == nullptr) return;
  constexpr int kNoChannel = -1;
  using Channels = std::array<int, 2>;
  // Code 10 switches the music, 11 the effects and ambient channels, 13 the second effect channel;
  // 12, the voice switch, reaches no channel.
  const Channels switched = code == kMusicSwitch       ? Channels{SoundChannels::kMusic, kNoChannel}
                            : code == kMusicSwitch + 1 ? Channels{SoundChannels::kEffect, SoundChannels::kAmbient}
                            : code == kSecondEffectSwitch ? Channels{SoundChannels::kSecondEffect, kNoChannel}
                                                          : Channels{kNoChannel, kNoChannel};
  for (const int index : switched) {
    if (index == kNoChannel) continue;
    CDSB& channel = (*engine.channels)[index];
    if (!on) {
      channel.Stop();
      continue;
    }
    // A sound that ran on until the switch goes on again: the looping music and effects.
    const bool music = index == SoundChannels::kMusic;
    // Music resumes only while the state names a piece; other channels resume only a looping
    // sound, so a one-shot effect isn't replayed.
    if (channel.HasSound() && (music ? engine.state->music[0] != '\0' : channel.IsLooping())) channel.Play(true);
  }
}

// The volumes reach the channels at once; the upkeep keeps them while they play on.
void ApplyVolumes(Engine& engine) {
  if (engine.channels == nullptr) return;
  // The effects volume drives three channels: effects, system and ambient. A switched-off channel
  // keeps its volume as it was.
  const Settings::Volume& v = engine.settings.volume;
  const struct {
    int channel;
    bool on;
    int volume;
  } levels[] = {{SoundChannels::kMusic, v.bgmOn, v.bgm},       {SoundChannels::kEffect, v.seOn, v.se},
                {SoundChannels::kSystem, v.seOn, v.se},        {SoundChannels::kVoice, v.voOn, v.voice},
                {SoundChannels::kAmbient, v.seOn, v.se},       {SoundChannels::kSecondEffect, v.seXOn, v.seX}};
  for (const auto& level : levels) {
    if (level.on) (*engine.channels)[level.channel].SetVolume(level.volume, true);
  }
}

void PlaySample(Screen& screen, const OptionControl& control) {
  Engine& engine = screen.engine;
  if (engine.channels == nullptr || control.voice.empty()) return;
  const Settings& settings = engine.settings;
  const int character = CharacterOf(control);
  CDSB& voice = (*engine.channels)[SoundChannels::kVoice];
  voice.Stop();
  const std::string path = SoundPath(control.voice);
  // The sound is checked, with the layout file named, before loading; either failure leaves the
  // voice stopped.
  if (!CheckScreenSound(screen.script, path, OptionLayout::kPath) || !voice.LoadSound(path, 0)) return;
  // The character's volume scales the voice volume: 255 and 200 give 255 * 200 / 256 = 199.
  voice.SetVolume(settings.charaVolume[static_cast<std::size_t>(character)] * settings.volume.voice / 256, false);
  voice.Play(false);
}

void MoveSlider(Screen& screen, const OptionControl& control, int pointerX) {
  Settings& settings = screen.engine.settings;
  int* target = SliderTarget(settings, screen.page, control.code);
  if (target == nullptr) return;
  const CDIBSprite* knob = nullptr;
  for (const Placed& placed : screen.placed) {
    if (placed.control == &control) knob = &screen.Sprite(placed.slot);
  }
  // Without a loaded surface the knob's width counts as 0.
  const int knobWidth = knob != nullptr && knob->GetSurface() != nullptr ? knob->GetSurface()->GetWidth() : 0;
  // Centres the knob on the pointer: alpha at x 440 with a 10-wide knob and the pointer at 500
  // gives knobX 495, value 55.
  const int value = SliderValue(ScaleOf(screen.page, control.code), control.rect.x, pointerX - knobWidth / 2);
  *target = IsSpeedSlider(screen.page, control.code) ? SpeedSetting(value) : value;
  // Page 2 sliders are volumes, applied to the playing channels at once.
  if (screen.page == 2) ApplyVolumes(screen.engine);
  RefreshAll(screen);
}

void EditHeroName(Screen& screen) {
  Settings& settings = screen.engine.settings;
  std::string name = settings.user.name;
  if (screen.host == nullptr || !screen.host->EditHeroName(name)) return;
  settings.user.name = settings.heroName = name;
  ShowHeroName(screen);
}

// Page 1's buttons; the title and end buttons leave the screen once the player confirmed them.
void PressButton(Screen& screen, int code) {
  PlayerScreenHost* host = screen.host;
  if (host == nullptr) return;
  switch (code) {
    case kFontButton: host->ChooseFont(); break;
    case kTitleButton:
      host->AskReturnToTitle();
      // The screen is left only if the host's question ended in a title request; a declined
      // question keeps it open.
      screen.leave = screen.script.Host().TitleRequested();
      break;
    case kEndButton:
      host->CloseProgram();
      // Leaves only when the program is actually closing after the host's request.
      screen.leave = screen.script.IsClosing();
      break;
    case kNameButton: EditHeroName(screen); break;
    default: break;
  }
}

void Toggle(Screen& screen, int code) {
  Settings& settings = screen.engine.settings;
  if (screen.page == 1 && (code == kWindowCheck || code == kFullScreenCheck)) {
    // The two window checks form a pair: each sets the mode it stands for, and IsChecked reads the
    // host back, so neither flips on a second click.
    if (screen.host != nullptr) screen.host->SetWindowed(code == kWindowCheck);
  } else if (screen.page == 2 && code >= kGuideOff) {
    settings.voice.guide = code != kGuideOff;
    // guideoff turns the guide off and keeps the last guideNo; a guide check turns it on with its
    // number.
    if (code != kGuideOff) settings.voice.guideNo = code - kFirstGuideVoice;
  } else if (bool* target = SwitchTarget(settings, screen.page, code)) {
    *target = !*target;
    // A page 2 switch also stops or resumes its channels at once.
    if (screen.page == 2) SwitchChannels(screen.engine, code, *target);
  }
  RefreshAll(screen);
}

void Click(Screen& screen) {
  const int code = screen.hovered;
  // Acts on the code TrackPointer last found, not on a fresh hit test.
  const OptionControl* control = code == kNothing ? nullptr : screen.layout.At(screen.page, code);
  if (control == nullptr) return;
  if (control->page == 0) {
    if (code == kOk) {
      screen.leave = true;
    } else if (code - 1 != screen.page) {
      OpenPage(screen, code - 1);
    }
    return;
  }
  switch (control->kind) {
    // A click on a slider jumps its knob to the pointer.
    case Kind::kSlider: MoveSlider(screen, *control, screen.script.MouseX()); break;
    case Kind::kCheck:
    // A character's name has the same code as its voice check, so it toggles the same switch.
    case Kind::kName: Toggle(screen, code); break;
    case Kind::kButton:
      if (screen.page == 3) {
        PlaySample(screen, *control);
      } else {
        PressButton(screen, code);
      }
      break;
  }
}

int HoverAt(const Screen& screen, int x, int y) {
  for (const Placed& placed : screen.placed) {
    const OptionControl& control = *placed.control;
    const bool currentPage = control.page == 0 && control.code == screen.page + 1;
    // The current page's button is passed over; otherwise the first placed control containing the
    // point wins, in OpenPage's order.
    if (!currentPage && control.rect.Contains(x, y)) return control.code;
  }
  return kNothing;
}

bool TrackPointer(Screen& screen) {
  const int x = screen.script.MouseX();
  const int y = screen.script.MouseY();
  // Returns false without a hit test while the pointer stays put; OpenPage's -1 forces one.
  if (x == screen.mouseX && y == screen.mouseY) return false;
  screen.mouseX = x;
  screen.mouseY = y;
  const int code = HoverAt(screen, x, y);
  if (code != screen.hovered) {
    screen.hovered = code;
    // Looks are refreshed only when the hovered code changes.
    RefreshAll(screen);
  }
  return true;
}

// A held left button on a slider moves its knob with the pointer until it is let go.
void Drag(Screen& screen) {
  if (!screen.engine.input.IsHeld(kInputLeftButton)) {
    screen.dragging = kNothing;
    return;
  }
  // The drag keeps the control hovered when the hold began, so its knob follows the pointer even
  // outside its rectangle. A hold begun elsewhere keeps that code, and only a slider code moves
  // anything.
  if (screen.dragging == kNothing) screen.dragging = screen.hovered;
  const OptionControl* control = screen.layout.At(screen.page, screen.dragging);
  // At returns null for kNothing, since no control has code -1.
  if (control != nullptr && control->kind == Kind::kSlider) MoveSlider(screen, *control, screen.script.MouseX());
}

void ReadInput(Screen& screen) {
  InputState& input = screen.engine.input;
  // A click is handled alone: a cancel in the same frame is dropped with the rest of the input.
  if (input.IsLatched(kInputAdvance)) {
    input.ClearInput(0, true);
    Click(screen);
    return;
  }
  if (input.IsLatched(kInputCancel)) screen.leave = true;
  input.ClearInput(0, true);
}

void ApplyWindowOpacity(Engine& engine) {
  for (const int slot : {message_slots::kBackground, message_slots::kNameBackground}) {
    // The alpha setting reaches the message and name window backgrounds only when the screen
    // closes.
    engine.sprites->At(slot).SetOpacity(engine.settings.window.alpha);
  }
}

}  // namespace

int KnobX(SliderScale scale, int left, int value) {
  // Values outside 0..255 are clamped before placing.
  const int v = std::clamp(value, 0, kFullSteps);
  const int origin = left + kOriginInset;
  switch (scale) {
    // origin - v + 251 = left + 255 - v, so value 0 stands at the right end and 255 at the left
    // edge.
    case SliderScale::kGrowsLeft: return origin - v + 251;
    // origin + v - kOriginInset = left + v.
    case SliderScale::kGrowsRight: return origin + v - kOriginInset;
    // The 256 values spread over 216 places, value 255 at left + 215.
    case SliderScale::kCharacter: return left + v * kCharacterSteps / kFullSteps;
  }
  return left;
}

int SliderValue(SliderScale scale, int left, int knobX) {
  const int origin = left + kOriginInset;
  switch (scale) {
    // The inverse of KnobX's growing-left case: knobX at left + 55 gives 200.
    case SliderScale::kGrowsLeft: return origin - std::clamp(knobX, left, left + kFullSteps) + 251;
    case SliderScale::kGrowsRight: return std::clamp(knobX, left, left + kFullSteps) - origin + kOriginInset;
    case SliderScale::kCharacter: {
      // The smallest value whose knob stands at this place, so that the knob stays put.
      const int place = std::clamp(knobX, left, left + kCharacterSteps) - left;
      // Rounds up: place 1 gives (255 + 214) / 215 = 2, and KnobX(2) = 430 / 255 = 1 puts the knob
      // back at place 1, where value 1 would land at 0.
      return (place * kFullSteps + kCharacterSteps - 1) / kCharacterSteps;
    }
  }
  return 0;
}

int SpeedSetting(int sliderValue) {
  constexpr int kSpeedSteps = kMaxSpeed / 2;
  // Rounds to one of nine even speeds: 255 gives 2 * ((2040 + 127) / 255) = 16, 128 gives 8, 0
  // gives 0.
  return 2 * ((std::clamp(sliderValue, 0, kFullSteps) * kSpeedSteps + kFullSteps / 2) / kFullSteps);
}

// Speed 8 gives 127, which SpeedSetting turns back into 8.
int SpeedSliderValue(int speed) { return std::clamp(speed, 0, kMaxSpeed) * kFullSteps / kMaxSpeed; }

OptionLayout ReadOptionLayout(CScript& script) {
  OptionLayout layout;
  std::string text;
  // Without the file the built-in layout stands; bad lines are collected during Parse and reported
  // together after it.
  if (ReadTableText(script.GetEngine().scripts, OptionLayout::kPath, text)) {
    BadTableLines badLines(script, OptionLayout::kPath);
    layout.Parse(text, badLines.Collector());
    badLines.Report();
  }
  return layout;
}

bool OptionScreen(CScript& script) {
  Engine& engine = script.GetEngine();
  // Without sprites there is nothing to draw, so the function returns false at once.
  if (engine.sprites == nullptr) return false;
  // Marks a game screen open for the whole run; the previous mark returns when the function exits.
  const GameScreenMark mark(true);
  Screen screen(script, ReadOptionLayout(script));
  std::vector<bool> sceneShown;
  // Remembers which scene slots were shown so RestoreSlots shows them again.
  HideSlots(engine, 0, kLastSceneSlot, sceneShown);
  OpenPage(screen, 1);
  // Drops whatever input was latched before the screen opened.
  engine.input.ClearInput(0, true);
  Platform& platform = script.GetPlatform();
  platform.WaitingForInput();
  while (!screen.leave && script.Poll()) {
    const bool moved = TrackPointer(screen);
    Drag(screen);
    script.Present();
    // Computed before ReadInput clears the latched input.
    const bool hadInput = moved || engine.input.Latched() != 0;
    ReadInput(screen);
    // WaitingForInput follows only frames that had movement or input, and not the frame that
    // leaves.
    if (hadInput && !screen.leave) platform.WaitingForInput();
  }
  StopVoice(engine);
  ApplyWindowOpacity(engine);
  if (screen.host != nullptr) screen.host->WriteSettings();
  ReleaseSlots(engine, kBackgroundSlot, kLastOwnSlot);
  RestoreSlots(engine, 0, sceneShown);
  // True when the program is closing or a title return is pending; false after a plain OK or
  // cancel.
  return script.IsClosing() || script.Host().TitleRequested();
}

}  // namespace halcyra
