// Where the option screen's controls stand and where they answer the pointer. The layout is game
// data: the game's pictures decide it, so a game names it in "scr\\option.txt" (loose, or as
// "option.txt" in scr.dat), Shift-JIS, one control a line:
//
//     ; control   x    y    width  height  [voice]
//     ok          640  540  120    40
//     2.bgm       200  130  266    24
//     3.1.sample1 540  80   36     20     mir0001
//
// x, y, width and height are the control's rectangle on the 800 x 600 screen: a button's or a
// check mark's picture is drawn at its top left corner and answers inside it; a slider's knob
// moves along it (the knob's leftmost place is the rectangle's left edge) at its top. A page 3
// sample button also names the voice it plays (without folder or extension); without one it is
// not shown. Lines starting with ';' and blank lines are passed over; a line of another form
// (unknown control, wrong number of words, a rectangle outside the screen) is reported with its
// line number and passed over, and its control keeps its place. Controls the file does not name
// keep the built-in layout (DefaultRect), the one the demo's pictures are drawn for.
//
// The control names, by page ("N." is the page, "C" a character 1..11 of page 3):
//   ok, page1, page2, page3;
//   1.window, 1.fullscreen, 1.noactive, 1.readed, 1.skipunread, 1.selectunread (check marks),
//   1.speed, 1.alpha, 1.readedlumi, 1.readedlumi2, 1.autowait, 1.skipwait (sliders),
//   1.font, 1.title, 1.end, 1.name (buttons);
//   2.bgmon, 2.seon, 2.voiceon, 2.sexon, 2.guideoff, 2.guide0 .. 2.guide9 (check marks),
//   2.bgm, 2.se, 2.voice, 2.sex (sliders);
//   3.C.name (the character's name, which toggles the voice too), 3.C.voice (check mark),
//   3.C.volume (slider), 3.C.sample1, 3.C.sample2 (buttons).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "resource/TableLineCheck.h"

namespace halcyra {

struct OptionRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool operator==(const OptionRect&) const = default;
};

enum class OptionControlKind { kButton, kCheck, kSlider, kName };

// One control: its page (0 for those of every page), its hover code on that page (1 OK, 2..4
// the page buttons, 10.. the page's controls) and its name in the layout file.
struct OptionControl {
  std::string name;
  int page = 0;
  int code = 0;
  OptionControlKind kind = OptionControlKind::kButton;
  OptionRect rect;
  std::string voice;  // page 3 sample buttons
};

class OptionLayout {
 public:
  static constexpr char kPath[] = "scr\\option.txt";
  static constexpr int kPages = 3;
  static constexpr int kCharacters = 11;
  static constexpr int kGuideVoices = 10;
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;
  // Told the line number (from 1), text and fault of every line it cannot use.
  using BadLine = BadTableLine;

  // The built-in layout.
  OptionLayout();

  // Places the controls text names; the others keep their places.
  void Parse(std::string_view text, const BadLine& badLine);

  const std::vector<OptionControl>& Controls() const { return controls_; }
  // The control named name, or null.
  const OptionControl* Find(std::string_view name) const;
  // The control with code on page (the common controls answer on every page), or null.
  const OptionControl* At(int page, int code) const;

 private:
  OptionControl* FindMutable(std::string_view name);
  TableFault ParseLine(std::string_view line);

  std::vector<OptionControl> controls_;
};

}  // namespace halcyra
