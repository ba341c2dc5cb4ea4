/*
 * Runs the option dialog over the engine's live settings. Pages lays out every control by name,
 * and Bindings ties most of those names to a Settings member, with optional transforms between
 * stored and shown values; the remaining controls are handled one by one in Fill and CopyBack.
 * Build snapshots the settings and the window mode before Fill copies them into the controls. The
 * colour, opacity and volume bars write into the settings and take effect while they move, so
 * Cancel or any other non-OK end goes back to the snapshot. OK copies every control back, applies
 * the side effects and writes the settings file.
 */
#include "app/TOptionForm.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>

#include "app/DialogTexts.h"
#include "app/FormParts.h"
#include "app/TNameForm.h"
#include "app/UnwrittenFileBox.h"
#include "config/CharacterTable.h"
#include "media/SoundChannels.h"
#include "platform/Platform.h"
#include "platform/speech/SelfVoicing.h"
#include "platform/text/EngineLanguage.h"
#include "platform/text/ShiftJis.h"
#include "scenario/GuideVoices.h"
#include "scenario/KeyWait.h"
#include "scenario/MessageWindow.h"
#include "scenario/SoundCommands.h"

namespace halcyra {
namespace {

namespace t = dialog_texts;

// The state flag whose nonzero value shows the TsKoukan page.
constexpr int kAffectionFlag = 100;
// Number of entries offered in the guide voice combo, labelled from 1.
constexpr int kGuideSets = 10;
// Entry of the chosen guide set that its test button plays.
constexpr int kGuideTestEntry = 1;
// Right end of the effect speed bar.
constexpr int kSlowestTransition = 11;

// Values above 255 become 255; smaller ones pass unchanged.
int ClipTo255(int value) { return std::min(value, 255); }
// Used both ways for the effect speed, which the settings keep negated: a stored -4 is shown as 4,
// and a shown 4 is stored as -4.
int Negate(int value) { return -value; }

// The cast entry last chosen when the dialog closed on OK. It outlives each dialog and starts at
// 0, and Fill clamps it to the list's size.
int g_rememberedCharacter = 0;

DialogControl Check(const char* name, const char* caption) {
  return MakeControl(DialogControlKind::kCheckBox, name, caption);
}

DialogControl Track(const char* name, const char* caption, int maximum) {
  DialogControl control = MakeControl(DialogControlKind::kTrackBar, name, caption);
  control.maximum = maximum;
  return control;
}

DialogControl Radio(const char* name, const char* caption, std::initializer_list<const char*> items,
                    int columns) {
  DialogControl control = MakeControl(DialogControlKind::kRadioGroup, name, caption);
  control.items.assign(items.begin(), items.end());
  control.columns = columns;
  return control;
}

DialogControl Button(const char* name, const char* caption, bool sameLine) {
  DialogControl control = MakeControl(DialogControlKind::kButton, name, caption);
  control.sameLine = sameLine;
  return control;
}

DialogControl Group(const char* name, const char* caption, std::vector<DialogControl> children) {
  DialogControl control = MakeControl(DialogControlKind::kGroupBox, name, caption);
  control.children = std::move(children);
  return control;
}

// Read-only: the hero names change only through the BtFamily and BtName buttons, which run the
// name dialog.
DialogControl NameField(const char* name, const char* caption) {
  DialogControl control = MakeControl(DialogControlKind::kEdit, name, caption);
  control.readOnly = true;
  control.width = 160.0f;
  return control;
}

DialogPage Page(const char* name, const char* caption, std::vector<DialogControl> controls) {
  DialogPage page;
  page.name = name;
  page.caption = caption;
  page.controls = std::move(controls);
  return page;
}

// SameLine and Hidden change a copy and return it, so they can wrap any maker call inline.
DialogControl SameLine(DialogControl control) {
  control.sameLine = true;
  return control;
}

DialogControl Hidden(DialogControl control) {
  control.visible = false;
  return control;
}

// These names are looked up by Bindings, Build, Fill and the handlers, which dereference Find's
// result without a check, so a renamed or removed control must be renamed everywhere it is used.
std::vector<DialogPage> Pages() {
  return {
      Page("TsMessage", Tr(t::kPageMessage),
           {Track("TbMsgSpeed", Tr(t::kMessageSpeed), 16), Check("CbReaded", Tr(t::kReaded)),
            Track("TbReadedLumi", Tr(t::kReadedLumi), 255),
            Track("TbReadedLumi2", Tr(t::kReadedLumi2), 255),
            Radio("RgMojiType", Tr(t::kMojiType),
                  {Tr(t::kMojiShadow), Tr(t::kMojiOutline), Tr(t::kMojiPlain)}, 3),
            Group("GbHero", Tr(t::kHeroGroup),
                  {NameField("EdFamily", Tr(t::kFamily)), Button("BtFamily", Tr(t::kChange), true),
                   NameField("EdName", Tr(t::kGiven)), Button("BtName", Tr(t::kChange), true)})}),
      Page("TsNovel", Tr(t::kPageNovel),
           {Track("TbNovelRate", Tr(t::kNovelRate), 255), Track("TbNovelSpd", Tr(t::kNovelSpd), 16),
            Check("CbNovelDisp", Tr(t::kNovelDisp)), Check("CbNovelMoji", Tr(t::kNovelMoji)),
            Check("CbNovelPage", Tr(t::kNovelPage))}),
      Page("TsKoukan", Tr(t::kPageKoukan), {Track("TbKoukando", Tr(t::kKoukando), 255)}),
      Page("TsSkip", Tr(t::kPageSkip),
           {Track("TbSkipWait", Tr(t::kSkipWait), 255), Check("CbSkipCancel", Tr(t::kSkipCancel)),
            Check("CbSkipUnread", Tr(t::kSkipUnread))}),
      Page("TsAuto", Tr(t::kPageAuto),
           {Track("TbAutoWait", Tr(t::kAutoWait), 255),
            Track("TbAutoCharWait", Tr(t::kAutoCharWait), 500),
            Check("CbAutoVoice", Tr(t::kAutoVoice)), Check("CbAutoEffect", Tr(t::kAutoEffect)),
            Check("CbAutoCancel", Tr(t::kAutoCancel)), Check("CbAutoUnread", Tr(t::kAutoUnread))}),
      Page("TsSelect", Tr(t::kPageSelect),
           {Check("CbSelectUnread", Tr(t::kSelectUnread)), Check("CbSelected", Tr(t::kSelected))}),
      Page("TsWindow", Tr(t::kPageWindow),
           {Track("TbRed", Tr(t::kRed), 255), Track("TbGreen", Tr(t::kGreen), 255),
            Track("TbBlue", Tr(t::kBlue), 255), Track("TbAlpha", Tr(t::kAlpha), 255),
            Hidden(Check("CbWinGuide", Tr(t::kGuide))),
            Radio("RgDrag", Tr(t::kDrag), {Tr(t::kDragNone), Tr(t::kDragFree), Tr(t::kDragUpDown)},
                  3),
            Check("CbWinFrame", Tr(t::kShowFrame)), Check("CbWinBoard", Tr(t::kShowBoard)),
            Check("CbWinIcon", Tr(t::kShowIcons))}),
      Page("TsSound", Tr(t::kPageSound),
           {Group("GbVolume", Tr(t::kVolumeGroup),
                  {Check("CbBgmOn", Tr(t::kBgm)), SameLine(Track("TbBgm", "", 255)),
                   Check("CbSeOn", Tr(t::kSe)), SameLine(Track("TbSe", "", 255)),
                   Check("CbVoOn", Tr(t::kVoice)), SameLine(Track("TbVoice", "", 255)),
                   Hidden(Check("CbSeXOn", t::kSeX)), Hidden(SameLine(Track("TbSeX", "", 255))),
                   Hidden(MakeControl(DialogControlKind::kLabel, "LbSeX", t::kSeX)),
                   Track("TbPan", Tr(t::kPan), 255)}),
            Group("GbChara", Tr(t::kCharaGroup),
                  {MakeControl(DialogControlKind::kList, "LbChara", ""),
                   Check("CbCharaVoice", Tr(t::kCharaVoice)),
                   Track("TbCharaVolume", Tr(t::kCharaVolume), 255),
                   Button("BtCharaTest", Tr(t::kTestPlay), false)})}),
      Page("TsSound2", Tr(t::kPageSound2),
           {Check("CbVoiceNext", Tr(t::kVoiceNext)), Check("CbAllBgm", Tr(t::kAllBgm)),
            Check("CbBgmDown", Tr(t::kBgmDown)), Track("TbBgmDownRate", Tr(t::kBgmDownRate), 10),
            Check("CbVoiceGuide", Tr(t::kVoiceGuide)),
            MakeControl(DialogControlKind::kCombo, "CbGuideNo", Tr(t::kGuideVoice)),
            Button("BtGuideTest", Tr(t::kTestPlay), true)}),
      Page("TsSave", Tr(t::kPageSave),
           {Check("CbOverWrite", Tr(t::kOverWrite)), Check("CbSamWin", Tr(t::kSamWin)),
            Check("CbRecall", Tr(t::kRecall))}),
      Page("TsUI", Tr(t::kPageUi),
           {Check("CbContext", Tr(t::kContext)),
            Radio("RgRetPosi", Tr(t::kRetPosi), {Tr(t::kRetAfter), Tr(t::kRetFixed)}, 2),
            Check("CbClickCancel", Tr(t::kClickCancel)), Check("CbWaitCancel", Tr(t::kWaitCancel)),
            Check("CbNoActive", Tr(t::kNoActive)),
            Radio("RgMouse", Tr(t::kMouse), {Tr(t::kMouseStandard), Tr(t::kMouseFile)}, 2),
            MakeControl(DialogControlKind::kEdit, "EdMouse", Tr(t::kMouseFileName)),
            Button("BtMouseSelect", Tr(t::kBrowse), true)}),
      Page("TsLog", Tr(t::kPageLog),
           {Hidden(Radio("RgLogWheel", Tr(t::kLogWheel), {Tr(t::kByMessage), Tr(t::kByPage)}, 2)),
            Hidden(Radio("RgLogIcon", Tr(t::kLogIcon), {Tr(t::kByMessage), Tr(t::kByPage)}, 2)),
            Track("TbLogLumi", Tr(t::kLogLumi), 255), Check("CbLogCg", Tr(t::kLogCg)),
            Check("CbLogBgm", Tr(t::kLogBgm)), Check("CbLogVoice", Tr(t::kLogVoice)),
            Check("CbLogExit", Tr(t::kLogExit)), Track("TbKeyRepeat", Tr(t::kKeyRepeat), 8)}),
      Page("TsEtc", Tr(t::kPageEtc),
           {Track("TbEffectSpeed", Tr(t::kEffectSpeed), kSlowestTransition),
            Radio("RgTime", Tr(t::kTime), {Tr(t::kTimeNone), Tr(t::kTimeRatio), Tr(t::kTimeClock)},
                  3),
            Check("CbDate", Tr(t::kDate)),
            Radio("RgTimeTop", Tr(t::kTimeTop),
                  {Tr(t::kTopLeft), Tr(t::kBottomLeft), Tr(t::kTopRight), Tr(t::kBottomRight)}, 4),
            Check("CbRain", Tr(t::kRain))}),
      Page("TsSystem", Tr(t::kPageSystem),
           {MakeControl(DialogControlKind::kCombo, "CbRefresh", Tr(t::kRefresh)),
            Radio("RgDrawWait", Tr(t::kDrawWait),
                  {t::kFps15, t::kFps30, t::kFps60, Tr(t::kFpsFree)}, 4),
            Radio("RgMovie", Tr(t::kMovie), {Tr(t::kMovieNone), Tr(t::kMovie1), Tr(t::kMovie2)}, 3),
            Radio("RgScaling", Tr(t::kScaling), {Tr(t::kScalingSmooth), Tr(t::kScalingWhole)}, 2),
            Check("CbModeSwitch", Tr(t::kModeSwitch)), Check("CbSelfVoicing", Tr(t::kSelfVoicing)),
            MakeControl(DialogControlKind::kCombo, "CbLanguage", Tr(t::kLanguage))}),
  };
}

// A channel whose switch is off keeps its current volume; nothing is muted here.
void SetVolumeOf(SoundChannels& channels, std::initializer_list<int> indices, bool on, int volume) {
  if (!on) return;
  for (const int index : indices) channels[index].SetVolume(volume, true);
}

}  // namespace

// Each macro makes a lambda returning a reference to one Settings member, so one table entry
// serves both reading in Fill and writing in CopyBack.
#define HALCYRA_FLAG(member) [](Settings& s) -> bool& { return s.member; }
#define HALCYRA_NUMBER(member) [](Settings& s) -> int& { return s.member; }

// Built once on first use. An entry has either a flag accessor (a bool, shown as 0 or 1) or a
// number accessor (an int), plus optional shown and stored transforms; a null transform passes the
// value unchanged.
const std::vector<TOptionForm::Binding>& TOptionForm::Bindings() {
  static const std::vector<Binding> bindings = {
      {"TbMsgSpeed", nullptr, HALCYRA_NUMBER(message.speed), ClipTo255},
      {"CbReaded", HALCYRA_FLAG(message.readed)},
      {"TbReadedLumi", nullptr, HALCYRA_NUMBER(message.readedLumi)},
      {"TbReadedLumi2", nullptr, HALCYRA_NUMBER(message.readedLumi2)},
      {"RgMojiType", nullptr, HALCYRA_NUMBER(message.mojiType)},
      {"TbNovelRate", nullptr, HALCYRA_NUMBER(novel.novelRate)},
      {"TbNovelSpd", nullptr, HALCYRA_NUMBER(novel.novelSpd)},
      {"CbNovelDisp", HALCYRA_FLAG(novel.novelDisp)},
      {"CbNovelMoji", HALCYRA_FLAG(novel.novelMoji)},
      {"CbNovelPage", HALCYRA_FLAG(novel.novelPage)},
      {"TbKoukando", nullptr, HALCYRA_NUMBER(koukando.alpha)},
      {"TbSkipWait", nullptr, HALCYRA_NUMBER(skip2.wait)},
      {"CbSkipCancel", HALCYRA_FLAG(skip2.cancel)},
      {"CbSkipUnread", HALCYRA_FLAG(skip2.unread)},
      {"TbAutoWait", nullptr, HALCYRA_NUMBER(skip.wait)},
      {"TbAutoCharWait", nullptr, HALCYRA_NUMBER(skip.charWait)},
      {"CbAutoVoice", HALCYRA_FLAG(skip.voice)},
      {"CbAutoEffect", HALCYRA_FLAG(skip.effect)},
      {"CbAutoCancel", HALCYRA_FLAG(skip.cancel)},
      {"CbAutoUnread", HALCYRA_FLAG(skip.unread)},
      {"CbSelectUnread", HALCYRA_FLAG(skipSelect.unread)},
      {"CbSelected", HALCYRA_FLAG(message.selected)},
      {"TbRed", nullptr, HALCYRA_NUMBER(window.red)},
      {"TbGreen", nullptr, HALCYRA_NUMBER(window.green)},
      {"TbBlue", nullptr, HALCYRA_NUMBER(window.blue)},
      {"TbAlpha", nullptr, HALCYRA_NUMBER(window.alpha)},
      {"CbWinGuide", HALCYRA_FLAG(window.guide)},
      {"RgDrag", nullptr, HALCYRA_NUMBER(window.drag)},
      {"CbWinFrame", HALCYRA_FLAG(window.window)},
      {"CbWinBoard", HALCYRA_FLAG(window.board)},
      {"CbWinIcon", HALCYRA_FLAG(window.icon)},
      {"CbBgmOn", HALCYRA_FLAG(volume.bgmOn)},
      {"TbBgm", nullptr, HALCYRA_NUMBER(volume.bgm)},
      {"CbSeOn", HALCYRA_FLAG(volume.seOn)},
      {"TbSe", nullptr, HALCYRA_NUMBER(volume.se)},
      {"CbVoOn", HALCYRA_FLAG(volume.voOn)},
      {"TbVoice", nullptr, HALCYRA_NUMBER(volume.voice)},
      {"CbSeXOn", HALCYRA_FLAG(volume.seXOn)},
      {"TbSeX", nullptr, HALCYRA_NUMBER(volume.seX)},
      {"CbVoiceNext", HALCYRA_FLAG(voice.next)},
      {"CbAllBgm", HALCYRA_FLAG(bgm.allBgm)},
      {"CbBgmDown", HALCYRA_FLAG(bgm.bgmDown)},
      {"TbBgmDownRate", nullptr, HALCYRA_NUMBER(bgm.bgmDownRate)},
      {"CbVoiceGuide", HALCYRA_FLAG(voice.guide)},
      {"CbGuideNo", nullptr, HALCYRA_NUMBER(voice.guideNo)},
      {"CbOverWrite", HALCYRA_FLAG(save.overWriteCheck)},
      {"CbSamWin", HALCYRA_FLAG(save.samWin)},
      {"CbRecall", HALCYRA_FLAG(save.recall)},
      {"CbContext", HALCYRA_FLAG(key.context)},
      {"RgRetPosi", nullptr, HALCYRA_NUMBER(message.retPosi)},
      {"CbClickCancel", HALCYRA_FLAG(effect.clickCancel)},
      {"CbWaitCancel", HALCYRA_FLAG(effect.waitCancel)},
      {"CbNoActive", HALCYRA_FLAG(system.noActive)},
      {"RgMouse", nullptr, HALCYRA_NUMBER(mouse.type)},
      {"RgLogWheel", nullptr, HALCYRA_NUMBER(log.wheel)},
      {"RgLogIcon", nullptr, HALCYRA_NUMBER(log.icon)},
      {"TbLogLumi", nullptr, HALCYRA_NUMBER(log.lumi)},
      {"CbLogCg", HALCYRA_FLAG(log.cg)},
      {"CbLogBgm", HALCYRA_FLAG(log.bgm)},
      {"CbLogVoice", HALCYRA_FLAG(log.voice)},
      {"CbLogExit", HALCYRA_FLAG(log.exit)},
      {"TbKeyRepeat", nullptr, HALCYRA_NUMBER(key.repeat)},
      {"TbEffectSpeed", nullptr, HALCYRA_NUMBER(effect.speed), Negate, Negate},
      {"RgTime", nullptr, HALCYRA_NUMBER(display.time)},
      {"CbDate", HALCYRA_FLAG(display.date)},
      {"RgTimeTop", nullptr, HALCYRA_NUMBER(display.timeTop)},
      {"CbRain", HALCYRA_FLAG(niji.rain1)},
      {"RgDrawWait", nullptr, HALCYRA_NUMBER(display.drawWait)},
      {"RgMovie", nullptr, HALCYRA_NUMBER(movie.play)},
      {"RgScaling", nullptr, HALCYRA_NUMBER(screen.scaling)},
      {"CbModeSwitch", HALCYRA_FLAG(screen.modeSwitch)},
      {"CbSelfVoicing", HALCYRA_FLAG(speech.selfVoicing)},
  };
  return bindings;
}

#undef HALCYRA_FLAG
#undef HALCYRA_NUMBER

// Only stores its references and moves the file paths in; nothing is read until Build.
TOptionForm::TOptionForm(Engine& engine, Platform& platform, PlatformEvents& sink,
                         OptionFormHost& host, OptionFormFiles files)
    : engine_(engine), platform_(platform), sink_(sink), host_(host), files_(std::move(files)) {}

// 0 until a dialog has closed on OK with a cast entry chosen.
int TOptionForm::RememberedCharacter() { return g_rememberedCharacter; }

void TOptionForm::Build(Dialog& dialog) {
  dialog.caption = Tr(t::kOptionCaption);
  dialog.width = 720.0f;
  dialog.height = 520.0f;
  dialog.pages = Pages();
  SetOkCancelButtons(dialog);
  // The Default button comes first in the row, ahead of the buttons SetOkCancelButtons added.
  dialog.buttons.insert(dialog.buttons.begin(), Button(kDefault, Tr(t::kDefaultButton), false));
  // TsNovel stays hidden, but its controls remain in Bindings, so Fill and CopyBack still carry
  // their values through.
  dialog.FindPage("TsNovel")->visible = false;
  dialog.FindPage("TsKoukan")->visible = engine_.state->flags[kAffectionFlag] != 0;
  // The volume group is disabled while titleMenuActive is set. The pan bar is only shown; CopyBack
  // never writes it back.
  dialog.Find("GbVolume")->enabled = !engine_.titleMenuActive;
  dialog.Find("TbPan")->enabled = false;
  const auto cast = CharacterTable::Records();
  // At most kMaxIniCharacters names. With none, the whole GbChara group is hidden and Fill sets
  // the list's value to -1.
  const int characters = std::min<int>(CharacterTable::IniCount(), CharacterTable::kMaxIniCharacters);
  DialogControl& list = *dialog.Find("LbChara");
  for (int i = 0; i < characters; ++i) list.items.push_back(cast[static_cast<std::size_t>(i)].name);
  list.rows = 5;
  list.width = 200.0f;
  dialog.Find("GbChara")->visible = characters > 0;
  DialogControl& guides = *dialog.Find("CbGuideNo");
  for (int set = 1; set <= kGuideSets; ++set) {
    // Labels run from 1 to kGuideSets while the combo's value runs from 0.
    guides.items.push_back(std::string(Tr(t::kGuideSet)) + " " + std::to_string(set));
  }
  // Entry i matches settings.refreshRates[i], which CopyBack relies on when it turns the chosen
  // index back into a rate.
  for (const int rate : engine_.settings.refreshRates) {
    dialog.Find("CbRefresh")->items.push_back(std::to_string(rate) + t::kHz);
  }
  // The game's own language first, then each language by its own name.
  DialogControl& languages = *dialog.Find("CbLanguage");
  // Item 0 is the game's language, so item i+1 is EngineLanguage::Known()[i], the numbering that
  // LanguageChoiceOf and LanguageOfChoice use.
  languages.items.push_back(Tr(t::kGameLanguage));
  for (const std::string& language : EngineLanguage::Known()) {
    languages.items.push_back(EngineLanguage::NameOf(language));
  }
  dialog.Find("EdMouse")->width = 300.0f;
  dialog.Find("TbAutoCharWait")->unit = t::kMilliseconds;
  // Speeds grow to the right, as on the game's own option screen.
  for (const char* speed : {"TbMsgSpeed", "TbEffectSpeed"}) dialog.Find(speed)->reversed = true;
  // The wait after a page in auto mode, shown in the milliseconds it lasts.
  DialogControl& autoWait = *dialog.Find("TbAutoWait");
  autoWait.unit = t::kMilliseconds;
  autoWait.unitScale = kAutoWaitStepMs;
  autoWait.unitOffset = kAutoWaitBaseMs;
  // The snapshot must be taken before any handler runs, because live changes write into
  // engine_.settings and RestoreOpened puts this copy back.
  opened_ = engine_.settings;
  // Both start at the current mode; they part only when Default switches it.
  openedWindowed_ = shownWindowed_ = host_.IsWindowMode();
  Fill(dialog);
  dialog.SetHandler(this);
}

// Every control from its setting; the working copies of the names and the cast's voices too.
void TOptionForm::Fill(Dialog& dialog) {
  Settings& settings = engine_.settings;
  for (const Binding& binding : Bindings()) {
    DialogControl& control = *dialog.Find(binding.name);
    const int stored = binding.flag != nullptr ? (binding.flag(settings) ? 1 : 0) : binding.number(settings);
    const int shown = binding.shown != nullptr ? binding.shown(stored) : stored;
    // A track bar shows a value past its ends at the end, as the control itself would.
    control.value = control.kind == DialogControlKind::kTrackBar
                        ? std::clamp(shown, control.minimum, control.maximum)
                        : shown;
  }
  // Pan and the controls below have no binding and are set one by one.
  dialog.Find("TbPan")->value = settings.volume.pan;
  dialog.Find("CbRefresh")->value = settings.refreshRateIndex;
  dialog.Find("CbLanguage")->value = LanguageChoiceOf(settings.system.language);
  dialog.Find("EdMouse")->text = settings.mouse.name;
  // The names and the cast's voice switches and volumes are edited as working copies and reach the
  // settings only in CopyBack.
  family_ = settings.user.family;
  given_ = settings.user.name;
  dialog.Find("EdFamily")->text = family_;
  dialog.Find("EdName")->text = given_;
  charaVoice_.assign(settings.charaVoice.begin(), settings.charaVoice.end());
  charaVolume_.assign(settings.charaVolume.begin(), settings.charaVolume.end());
  DialogControl& list = *dialog.Find("LbChara");
  // -1 marks no cast at all. Otherwise the remembered entry is clamped, so a remembered 7 with
  // five names selects 4.
  list.value = list.items.empty() ? -1
                                  : std::clamp(g_rememberedCharacter, 0, static_cast<int>(list.items.size()) - 1);
  FillCharacter(dialog);
}

// 0: the game's language (an empty or unknown setting); then the known languages in order.
int TOptionForm::LanguageChoiceOf(const std::string& language) {
  const std::vector<std::string> known = EngineLanguage::Known();
  const auto found = std::find(known.begin(), known.end(), language);
  // With Known() = {a, b}: a gives 1, b gives 2, and anything else gives 0.
  return found == known.end() ? 0 : static_cast<int>(found - known.begin()) + 1;
}

std::string TOptionForm::LanguageOfChoice(int choice) {
  const std::vector<std::string> known = EngineLanguage::Known();
  const bool listed = choice >= 1 && static_cast<std::size_t>(choice) <= known.size();
  // The inverse of LanguageChoiceOf: 0, or a choice past the list, gives an empty language, which
  // LanguageChoiceOf maps back to 0.
  return listed ? known[static_cast<std::size_t>(choice) - 1] : std::string();
}

void TOptionForm::FillCharacter(Dialog& dialog) {
  // The chosen index also indexes charaVoice_ and charaVolume_, so the list must not hold more
  // names than those copies have entries.
  const int chosen = dialog.Find("LbChara")->value;
  const bool any = chosen >= 0;
  DialogControl& voice = *dialog.Find("CbCharaVoice");
  DialogControl& volume = *dialog.Find("TbCharaVolume");
  voice.value = any && charaVoice_[static_cast<std::size_t>(chosen)] ? 1 : 0;
  volume.value = any ? charaVolume_[static_cast<std::size_t>(chosen)] : 0;
  // With no entry chosen, the voice switch, volume bar and test button are all disabled and show
  // 0.
  voice.enabled = volume.enabled = dialog.Find("BtCharaTest")->enabled = any;
}

void TOptionForm::CopyBack(const Dialog& dialog) {
  Settings& settings = engine_.settings;
  for (const Binding& binding : Bindings()) {
    const int shown = dialog.Find(binding.name)->value;
    // The stored transform undoes the shown one; a flag is set for any nonzero result.
    const int stored = binding.stored != nullptr ? binding.stored(shown) : shown;
    if (binding.flag != nullptr) {
      binding.flag(settings) = stored != 0;
    } else {
      binding.number(settings) = stored;
    }
  }
  const int rate = dialog.Find("CbRefresh")->value;
  // A combo with no choice (-1), or an index past refreshRates, leaves both the index and the rate
  // as they were.
  if (rate >= 0 && static_cast<std::size_t>(rate) < settings.refreshRates.size()) {
    settings.refreshRateIndex = rate;
    settings.display.refresh = settings.refreshRates[static_cast<std::size_t>(rate)];
  }
  settings.system.language = LanguageOfChoice(dialog.Find("CbLanguage")->value);
  // The cursor file and the names are each written to two settings members, so both stay in step.
  settings.mouse.name = settings.cursorFile = dialog.Find("EdMouse")->text;
  settings.user.family = settings.familyName = family_;
  settings.user.name = settings.heroName = given_;
  // charaVoice_ and charaVolume_ were filled from these arrays in Fill, so the copies fit exactly.
  std::copy(charaVoice_.begin(), charaVoice_.end(), settings.charaVoice.begin());
  std::copy(charaVolume_.begin(), charaVolume_.end(), settings.charaVolume.begin());
  const int chosen = dialog.Find("LbChara")->value;
  // Only a real choice replaces the remembered entry; an empty list leaves it unchanged.
  if (chosen >= 0) g_rememberedCharacter = chosen;
}

void TOptionForm::ApplyWindowLook() {
  // Without sprites nothing is drawn here; the settings still hold the new values.
  if (engine_.sprites == nullptr) return;
  for (const int slot : {message_slots::kBackground, message_slots::kNameBackground}) {
    // Both window background slots take the opacity before TintWindowPictures runs.
    engine_.sprites->At(slot).SetOpacity(engine_.settings.window.alpha);
  }
  TintWindowPictures(engine_);
}

void TOptionForm::ApplyVolumes() {
  // Without channels there is nothing to set.
  if (engine_.channels == nullptr) return;
  SoundChannels& channels = *engine_.channels;
  const Settings::Volume& volume = engine_.settings.volume;
  SetVolumeOf(channels, {SoundChannels::kMusic}, volume.bgmOn, volume.bgm);
  // One effects volume drives three channels.
  SetVolumeOf(channels, {SoundChannels::kEffect, SoundChannels::kSystem, SoundChannels::kAmbient},
              volume.seOn, volume.se);
  SetVolumeOf(channels, {SoundChannels::kVoice}, volume.voOn, volume.voice);
  SetVolumeOf(channels, {SoundChannels::kSecondEffect}, volume.seXOn, volume.seX);
}

// The window's colour and opacity and the four volumes are heard and seen while they move.
void TOptionForm::ApplyAtOnce(const DialogControl& control) {
  static constexpr const char* kWindowBars[] = {"TbRed", "TbGreen", "TbBlue", "TbAlpha"};
  static constexpr const char* kVolumeBars[] = {"TbBgm", "TbSe", "TbVoice", "TbSeX"};
  const auto named = [&control](const auto& names) {
    return std::find(std::begin(names), std::end(names), control.name) != std::end(names);
  };
  const bool window = named(kWindowBars);
  const bool volume = named(kVolumeBars);
  // Only the four window bars and the four volume bars act at once. Every other control, including
  // the volume on/off checkboxes, waits for OK.
  if (!window && !volume) return;
  for (const Binding& binding : Bindings()) {
    // Each of these eight names has a plain number binding, so the bar's value goes into the
    // settings untransformed; this is why Cancel has to restore the snapshot.
    if (control.name == binding.name) binding.number(engine_.settings) = control.value;
  }
  if (window) ApplyWindowLook();
  if (volume) ApplyVolumes();
  // The screen is redrawn so the new window look shows under the dialog.
  host_.RedrawScreen();
}

void TOptionForm::RestoreOpened() {
  // Brings back every setting, including live bar changes and a loaded Default file.
  engine_.settings = opened_;
  // Only a Default press can have switched the mode. In that case shownWindowed_ differs and the
  // opened mode is put back.
  if (shownWindowed_ != openedWindowed_) host_.ApplyDisplayMode(openedWindowed_);
  shownWindowed_ = openedWindowed_;
  ApplyWindowLook();
  ApplyVolumes();
}

void TOptionForm::OnChange(Dialog& dialog, DialogControl& control) {
  // Read before the dispatch, so a voice or volume change belongs to the entry highlighted now.
  const int chosen = dialog.Find("LbChara")->value;
  // Choosing another entry only refills its controls.
  if (control.name == "LbChara") return FillCharacter(dialog);
  if (control.name == "CbCharaVoice" && chosen >= 0) {
    charaVoice_[static_cast<std::size_t>(chosen)] = control.value != 0;
  } else if (control.name == "TbCharaVolume" && chosen >= 0) {
    charaVolume_[static_cast<std::size_t>(chosen)] = control.value;
  }
  // Every other change goes through ApplyAtOnce, which ignores all but the eight live bars.
  ApplyAtOnce(control);
}

void TOptionForm::ChangeName(Dialog& dialog, bool family) {
  std::string& name = family ? family_ : given_;
  // The default name is the one a freshly constructed Settings::User holds.
  const std::string defaultName = family ? Settings::User{}.family : Settings::User{}.name;
  // On Cancel the name dialog leaves name untouched, so the field changes only on OK.
  if (TNameForm::Run(platform_, sink_, defaultName, name, kHeroNameCharacters)) {
    dialog.Find(family ? "EdFamily" : "EdName")->text = name;
  }
}

// The cursor files of the game folder, to choose one for the cursor field.
void TOptionForm::BrowseCursor(Dialog& dialog) {
  std::vector<std::string> files;
  std::error_code error;
  // The error_code overloads keep a missing or unreadable folder from throwing; it just yields an
  // empty list.
  for (const auto& entry : std::filesystem::directory_iterator(files_.gameFolder, error)) {
    std::string name = entry.path().filename().string();
    std::string extension = entry.path().extension().string();
    // Lower-cased so .CUR and .ANI match too.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file(error) && (extension == ".cur" || extension == ".ani")) {
      // Converted to Shift-JIS so the names compare with the EdMouse text below and go back into
      // that field in the form it holds.
      files.push_back(Utf8ToShiftJis(name));
    }
  }
  std::sort(files.begin(), files.end());
  Dialog chooser;
  chooser.caption = Tr(t::kCursorCaption);
  DialogControl list = MakeControl(DialogControlKind::kList, "LbFile");
  list.items = files;
  list.rows = 8;
  list.width = 300.0f;
  const auto current = std::find(files.begin(), files.end(), dialog.Find("EdMouse")->text);
  // The file already in the field is preselected; -1 when it is not among them.
  list.value = current == files.end() ? -1 : static_cast<int>(current - files.begin());
  DialogPage page;
  page.name = "TsFile";
  page.controls = {list};
  chooser.pages = {page};
  SetOkCancelButtons(chooser);
  if (platform_.RunDialog(chooser, sink_) != kOk) return;
  const int chosen = chooser.Find("LbFile")->value;
  if (chosen < 0) return;
  dialog.SetText("EdMouse", files[static_cast<std::size_t>(chosen)]);
  // Choosing a file also switches the cursor radio to its second item, the file choice.
  dialog.SetValue("RgMouse", 1);
}

void TOptionForm::PlayTest(const std::string& path, int volume) {
  if (engine_.channels == nullptr) return;
  // Tests share the system channel, replacing whatever sound it held; a file that fails to load
  // plays nothing.
  CDSB& channel = (*engine_.channels)[SoundChannels::kSystem];
  if (!channel.LoadSound(path, 0)) return;
  channel.SetVolume(volume, true);
  channel.Play(false);
}

bool TOptionForm::OnButton(Dialog& dialog, const std::string& button) {
  Settings& settings = engine_.settings;
  if (button == kOk) {
    // CopyBack runs first so the calls below see the new settings. Rain and language are reapplied
    // only when they differ from the snapshot.
    CopyBack(dialog);
    if (settings.niji.rain1 != opened_.niji.rain1) ReapplyParticles(engine_);
    host_.ApplyCursor();
    host_.ApplyScreenScaling();
    platform_.Speech().SetEnabled(settings.speech.selfVoicing);
    if (settings.system.language != opened_.system.language) host_.ApplyLanguage();
    std::string reason;
    // A failed write is reported, but the dialog still closes with the new settings in force.
    if (!save_settings(files_.settingsPath, settings, host_.IsWindowMode(), engine_.debugMode,
                       &reason)) {
      ShowUnwrittenFile(platform_, engine_.identity.BoxCaption(), files_.settingsPath, reason);
    }
    return true;
  }
  if (button == kCancel) {
    RestoreOpened();
    return true;
  }
  if (button == kDefault) {
    // load_settings' result is taken as the default file's windowed mode and shown at once.
    // opened_ stays as it was, so a later Cancel still restores the opened settings and mode.
    shownWindowed_ = load_settings(files_.defaultPath, settings);
    host_.ApplyDisplayMode(shownWindowed_);
    Fill(dialog);
    ApplyWindowLook();
    ApplyVolumes();
    // False keeps the dialog open; only OK and Cancel close it.
    return false;
  }
  if (button == "BtMouseSelect") {
    BrowseCursor(dialog);
  } else if (button == "BtFamily" || button == "BtName") {
    ChangeName(dialog, button == "BtFamily");
  } else if (button == "BtCharaTest") {
    const int chosen = dialog.Find("LbChara")->value;
    const auto cast = CharacterTable::Records();
    // Plays the first voice prefix followed by "test" at the entry's working volume; a character
    // without prefixes stays silent.
    if (chosen >= 0 && !cast[static_cast<std::size_t>(chosen)].voicePrefixes.empty()) {
      PlayTest(SoundPath(cast[static_cast<std::size_t>(chosen)].voicePrefixes.front() + "test"),
               charaVolume_[static_cast<std::size_t>(chosen)]);
    }
  } else if (button == "BtGuideTest") {
    const std::string name = GuideVoiceName(dialog.Find("CbGuideNo")->value, kGuideTestEntry);
    // The guide test uses the effects volume; an empty name plays nothing.
    if (!name.empty()) PlayTest(SoundPath(name), settings.volume.se);
  }
  return false;
}

bool TOptionForm::Run() {
  Dialog dialog;
  Build(dialog);
  // The OK handler has already copied and applied everything.
  if (platform_.RunDialog(dialog, sink_) == kOk) return true;
  // However it was cancelled (Cancel, Escape, the window's close button).
  RestoreOpened();
  return false;
}

}  // namespace halcyra
