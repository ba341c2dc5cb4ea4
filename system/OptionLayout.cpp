/*
 * Holds the option screen's control table and lets a layout text move its controls. The
 * constructor adds the common controls and pages 1 to 3 in a fixed order. Parse hands each table
 * line to ParseLine, which finds the named control and replaces its rectangle, and a sample
 * button's voice, only when the whole line is valid. Find looks controls up by name; At looks them
 * up by page and hover code.
 */
#include "system/OptionLayout.h"

#include <string>

#include "resource/TableText.h"

namespace halcyra {
namespace {

using Kind = OptionControlKind;

// The built-in places: page buttons along the top, OK at the bottom right, and each page's
// controls in rows 40 pixels apart. 256-step sliders are 266 wide (the knob is 10), page 3's
// 216-step ones 226.
constexpr int kRowPitch = 40;
constexpr int kCheckSize = 24;
constexpr int kSliderWidth = 266;
constexpr int kCharacterSliderWidth = 226;
constexpr int kCharacterRowHeight = 20;
// A voice's name becomes the archive member "NAME.wav", at most 23 bytes.
constexpr std::size_t kMaxVoiceBytes = 19;

// The voice starts empty, so a sample button has none until a layout line names one.
void Add(std::vector<OptionControl>& controls, std::string name, int page, int code, Kind kind, OptionRect rect) {
  controls.push_back({std::move(name), page, code, kind, rect, {}});
}

void AddCommon(std::vector<OptionControl>& controls) {
  Add(controls, "ok", 0, 1, Kind::kButton, {640, 540, 120, 40});
  for (int page = 1; page <= OptionLayout::kPages; ++page) {
    // Codes 2..4, one past the page number, 160 pixels apart: page 2's button stands at x 200.
    Add(controls, "page" + std::to_string(page), 0, page + 1, Kind::kButton, {40 + (page - 1) * 160, 14, 140, 36});
  }
}

void AddPage1(std::vector<OptionControl>& controls) {
  const char* const buttons[] = {"font", "title", "end"};
  for (int i = 0; i < 3; ++i) {
    // Codes 10..12 at x 60, 200 and 340; 1.name follows as 13.
    Add(controls, std::string("1.") + buttons[i], 1, 10 + i, Kind::kButton, {60 + i * 140, 400, 120, 36});
  }
  Add(controls, "1.name", 1, 13, Kind::kButton, {560, 74, 120, 36});
  Add(controls, "1.window", 1, 20, Kind::kCheck, {60, 130, kCheckSize, kCheckSize});
  Add(controls, "1.fullscreen", 1, 21, Kind::kCheck, {220, 130, kCheckSize, kCheckSize});
  const char* const checks[] = {"noactive", "readed", "skipunread", "selectunread"};
  for (int i = 0; i < 4; ++i) {
    // Codes 22..25 in rows from y 170; the two window checks hold 20 and 21.
    Add(controls, std::string("1.") + checks[i], 1, 22 + i, Kind::kCheck,
        {60, 170 + i * kRowPitch, kCheckSize, kCheckSize});
  }
  const char* const sliders[] = {"speed", "alpha", "readedlumi", "readedlumi2", "autowait", "skipwait"};
  for (int i = 0; i < 6; ++i) {
    // Codes 50..55, in rows from y 130 down to 330.
    Add(controls, std::string("1.") + sliders[i], 1, 50 + i, Kind::kSlider,
        {440, 130 + i * kRowPitch, kSliderWidth, kCheckSize});
  }
}

void AddPage2(std::vector<OptionControl>& controls) {
  const char* const switches[] = {"bgmon", "seon", "voiceon", "sexon"};
  const char* const sliders[] = {"bgm", "se", "voice", "sex"};
  for (int i = 0; i < 4; ++i) {
    const int y = 130 + i * kRowPitch;
    // Each switch shares its row with its slider: switch codes 10..13, slider codes 50..53.
    Add(controls, std::string("2.") + switches[i], 2, 10 + i, Kind::kCheck, {60, y, kCheckSize, kCheckSize});
    Add(controls, std::string("2.") + sliders[i], 2, 50 + i, Kind::kSlider, {200, y, kSliderWidth, kCheckSize});
  }
  Add(controls, "2.guideoff", 2, 30, Kind::kCheck, {60, 340, kCheckSize, kCheckSize});
  for (int voice = 0; voice < OptionLayout::kGuideVoices; ++voice) {
    // Codes 31..40, 60 pixels apart from x 120, so guide voice n has code 31 + n.
    Add(controls, "2.guide" + std::to_string(voice), 2, 31 + voice, Kind::kCheck,
        {120 + voice * 60, 340, kCheckSize, kCheckSize});
  }
}

void AddPage3(std::vector<OptionControl>& controls) {
  for (int c = 0; c < OptionLayout::kCharacters; ++c) {
    const std::string prefix = "3." + std::to_string(c + 1) + ".";
    // Rows 40 apart from y 80: character 11 (c = 10) sits at y 480.
    const int y = 80 + c * kRowPitch;
    Add(controls, prefix + "name", 3, 10 + c, Kind::kName, {60, y, 160, kCharacterRowHeight});
    // The name and voice controls share code 10 + c, so At, returning the first match, finds the
    // name control for that code.
    Add(controls, prefix + "voice", 3, 10 + c, Kind::kCheck, {240, y, kCharacterRowHeight, kCharacterRowHeight});
    Add(controls, prefix + "volume", 3, 70 + c, Kind::kSlider, {290, y, kCharacterSliderWidth, kCharacterRowHeight});
    for (int sample = 0; sample < 2; ++sample) {
      // Two sample codes per character, 40 + 2c and 41 + 2c: character 3 (c = 2) has 44 and 45.
      Add(controls, prefix + "sample" + std::to_string(sample + 1), 3, 40 + 2 * c + sample, Kind::kButton,
          {540 + sample * 50, y, 36, kCharacterRowHeight});
    }
  }
}

bool InsideScreen(const OptionRect& rect) {
  // x 700 with width 120 ends at 820 and fails; a zero width or height fails too.
  return rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
         rect.x + rect.width <= OptionLayout::kScreenWidth && rect.y + rect.height <= OptionLayout::kScreenHeight;
}

// Page 3's sample codes 40..61 lie inside this range; only for these is a sixth word allowed.
bool IsSample(const OptionControl& control) { return control.page == 3 && control.code >= 40 && control.code < 70; }

}  // namespace

OptionLayout::OptionLayout() {
  AddCommon(controls_);
  AddPage1(controls_);
  AddPage2(controls_);
  AddPage3(controls_);
}

void OptionLayout::Parse(std::string_view text, const BadLine& badLine) {
  ForEachTableLine(text, [&](int lineNumber, std::string_view line) {
    const TableFault fault = ParseLine(line);
    // A line is reported only when a reporter was given; each line is parsed either way.
    if (fault != TableFault::kNone && badLine) badLine(lineNumber, line, fault);
    return true;
  });
}

// kNone for a line without a control, or one that placed its control.
TableFault OptionLayout::ParseLine(std::string_view line) {
  const std::vector<std::string_view> words = TableWords(line);
  if (words.empty()) return TableFault::kNone;
  OptionControl* control = FindMutable(words[0]);
  if (control == nullptr) return TableFault::kUnknownName;
  const bool named = words.size() == 6 && IsSample(*control);
  if (words.size() != 5 && !named) return TableFault::kForm;
  // At most 19 bytes keeps "NAME.wav" within 23, and a folder separator is refused.
  if (named && (words[5].size() > kMaxVoiceBytes || words[5].find_first_of("\\/") != std::string_view::npos)) {
    return TableFault::kForm;
  }
  TableLineCheck check;
  OptionRect rect;
  // Each number is range-checked on its own first. The whole rectangle is checked after, so a
  // valid x with too large a width gives kRange.
  if (!check.Number(words[1], 0, kScreenWidth, rect.x) || !check.Number(words[2], 0, kScreenHeight, rect.y) ||
      !check.Number(words[3], 1, kScreenWidth, rect.width) || !check.Number(words[4], 1, kScreenHeight, rect.height)) {
    return check.Fault();
  }
  if (!InsideScreen(rect)) return TableFault::kRange;
  // The control changes only after every check passed, so a bad line leaves its earlier place.
  control->rect = rect;
  if (named) control->voice = words[5];
  return TableFault::kNone;
}

const OptionControl* OptionLayout::Find(std::string_view name) const {
  // The built-in names are unique, so the first match is the only one.
  for (const OptionControl& control : controls_) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

OptionControl* OptionLayout::FindMutable(std::string_view name) {
  // Reuses Find; the pointer it returns refers into this non-const object's controls_.
  return const_cast<OptionControl*>(static_cast<const OptionLayout*>(this)->Find(name));
}

const OptionControl* OptionLayout::At(int page, int code) const {
  for (const OptionControl& control : controls_) {
    // Common controls (page 0) match on every page.
    if (control.code == code && (control.page == 0 || control.page == page)) return &control;
  }
  return nullptr;
}

}  // namespace halcyra
