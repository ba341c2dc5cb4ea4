// The demo game's title menu (background and five entries, each a strip placed at (512, 267)
// with its entry at its own place, cells normal / highlighted) and save/load screen: the two
// backgrounds (slot places drawn in), the selection
// frame, the six page buttons (strips placed at (433, 18), each with its button at its own place,
// cells normal / highlighted / current page), the big-picture markers, the close button and the
// enlarged view's board and cancel button. And the option screen, drawn for the built-in layout:
// three backgrounds with the slider tracks and name bands, the page buttons (normal /
// highlighted / current page), OK, the check marks (off / on), the knobs and the buttons.
// Entries, buttons and the option screen's controls are named in Japanese.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "system/OptionLayout.h"
#include "system/SaveThumbnails.h"
#include "tools/demo-assets/DemoAssets.h"
#include "tools/demo-assets/Lettering.h"
#include "tools/demo-assets/PsdWriter.h"

namespace halcyra::demo {
namespace {

constexpr std::uint32_t kLoadTop = 0xFF17324A;
constexpr std::uint32_t kSaveTop = 0xFF3A2046;
constexpr std::uint32_t kBottom = 0xFF06080F;
constexpr std::uint32_t kGold = 0xFFD8B868;
constexpr std::uint32_t kPaleGold = 0xFFF4E2A8;
constexpr std::uint32_t kSlate = 0xFF22303E;
constexpr int kPages = 6;
constexpr int kPagePitch = 56;
constexpr int kPageWidth = 50;
constexpr int kPageHeight = 28;
// The date lines of the ten positions; each thumbnail lies at (x - 143, y - 8), 120 x 90.
constexpr int kPositionX[] = {180, 559};
constexpr int kFirstY = 73;
constexpr int kPitchY = 95;

// The faces the screens are lettered in.
struct Letters {
  Lettering small{14};
  Lettering normal{16};
  Lettering large{20};
  Lettering heading{30};
};

std::string Sjis(std::string_view utf8) { return Utf8ToShiftJis(utf8); }

// What each option control is called beside it (check marks, right of them; sliders, above them).
const std::map<std::string_view, std::string_view>& OptionLabels() {
  static const std::map<std::string_view, std::string_view> labels = {
      {"1.window", "ウィンドウ"},
      {"1.fullscreen", "フルスクリーン"},
      {"1.noactive", "選ばれていないときも動かす"},
      {"1.readed", "既読文字の明るさを変える"},
      {"1.skipunread", "未読でスキップを止める"},
      {"1.selectunread", "未読で選択肢への移動を止める"},
      {"1.speed", "文字の速さ"},
      {"1.alpha", "ウィンドウの不透明度"},
      {"1.readedlumi", "既読文字の明るさ"},
      {"1.readedlumi2", "既読文字の縁の明るさ"},
      {"1.autowait", "自動再生の待ち時間"},
      {"1.skipwait", "スキップ中の待ち時間"},
      {"2.bgmon", "音楽"},
      {"2.seon", "効果音"},
      {"2.voiceon", "音声"},
      {"2.sexon", "HSE"},
  };
  return labels;
}

void FillRect(Cell& cell, int left, int top, int width, int height, std::uint32_t colour) {
  for (int y = top; y < top + height && y < cell.height; ++y) {
    for (int x = left; x < left + width && x < cell.width; ++x) cell.At(x, y) = colour;
  }
}

void Outline(Cell& cell, int left, int top, int width, int height, std::uint32_t colour) {
  FillRect(cell, left, top, width, 2, colour);
  FillRect(cell, left, top + height - 2, width, 2, colour);
  FillRect(cell, left, top, 2, height, colour);
  FillRect(cell, left + width - 2, top, 2, height, colour);
}

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int y, int height) {
  std::uint32_t result = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const int from = static_cast<int>((a >> shift) & 0xFF);
    const int to = static_cast<int>((b >> shift) & 0xFF);
    result |= static_cast<std::uint32_t>(from + (to - from) * y / height) << shift;
  }
  return result;
}

// The background as a 24-bit bitmap: a gradient with the ten slot places and the comment line.
std::vector<std::uint8_t> Background(bool loadMode, Letters& letters) {
  Cell cell(kCaptureWidth, kCaptureHeight);
  for (int y = 0; y < kCaptureHeight; ++y) {
    const std::uint32_t colour = Blend(loadMode ? kLoadTop : kSaveTop, kBottom, y, kCaptureHeight);
    for (int x = 0; x < kCaptureWidth; ++x) cell.At(x, y) = colour;
  }
  for (int column = 0; column < 2; ++column) {
    for (int row = 0; row < 5; ++row) {
      const int x = kPositionX[column];
      const int y = kFirstY + row * kPitchY;
      // Round the 120 x 90 thumbnail at (x - 143, y - 8), a few pixels clear of the next one.
      FillRect(cell, x - 145, y - 10, 124, 93, kSlate);
      Outline(cell, x - 145, y - 10, 124, 93, kGold);
      FillRect(cell, x - 4, y - 4, 200, 32, kSlate);
    }
  }
  // The comment's box: its line (from x = 65, cut by the engine to end by x = 669) stops well
  // short of the close button at (700, 540).
  Outline(cell, 50, 548, 634, 44, kGold);
  letters.heading.FromLeft(cell, Sjis(loadMode ? "ロード" : "セーブ"), {40, 12, 300, 44}, kPaleGold);
  const std::string bytes = EncodeBitmap(cell.pixels.data(), BitmapSize::kFull);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The frame round the date line under the pointer, placed at (x - 23, y - 10) of the slot: its
// lines start 4 pixels in, clear of the thumbnail's box that ends at x - 23.
Cell SelectionFrame() {
  Cell cell(238, 44);
  Outline(cell, 4, 0, 234, 44, kPaleGold);
  Outline(cell, 6, 2, 230, 40, kPaleGold);
  return cell;
}

// Page button p: cell 0 normal, 1 highlighted, 2 the current page, numbered from 1.
std::vector<Cell> PageButton(int page, Letters& letters) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold, kPaleGold}) {
    Cell cell(kPages * kPagePitch, kPageHeight);
    const int left = page * kPagePitch;
    FillRect(cell, left, 0, kPageWidth, kPageHeight, fill);
    Outline(cell, left, 0, kPageWidth, kPageHeight, kPaleGold);
    letters.normal.Centred(cell, std::to_string(page + 1), {left, 0, kPageWidth, kPageHeight},
                           fill == kSlate ? kPaleGold : kBottom);
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::vector<Cell> Button(int width, int height, std::uint32_t mark) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold}) {
    Cell cell(width, height, fill);
    Outline(cell, 0, 0, width, height, kPaleGold);
    FillRect(cell, width / 2 - 8, height / 2 - 2, 16, 4, mark);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// A button named label (Shift-JIS): cell 0 normal, 1 highlighted.
std::vector<Cell> NamedButton(int width, int height, std::string_view label, Lettering& lettering) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold}) {
    Cell cell(width, height, fill);
    Outline(cell, 0, 0, width, height, kPaleGold);
    lettering.Centred(cell, label, {0, 0, width, height}, fill == kSlate ? kPaleGold : kBottom);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// The enlarged view's board at (201, 451): opaque, so that the saved picture's text and icons do
// not show through it; the confirm icon lands at about (166, 6) of it, the cancel button at
// (250, 6), and the question stands left of them.
Cell ViewBoard(Letters& letters) {
  Cell cell(400, 60, kBottom);
  Outline(cell, 0, 0, 400, 60, kGold);
  Outline(cell, 2, 2, 396, 56, kGold);
  letters.normal.FromLeft(cell, Sjis("このデータで"), {14, 6, 146, 30}, kPaleGold);
  return cell;
}

// The enlarged view's cancel button: a strip placed over the board at (201, 451) with its
// button right of the confirm button.
std::vector<Cell> CancelButton(Letters& letters) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold}) {
    Cell cell(400, 60);
    FillRect(cell, 250, 6, 80, 30, fill);
    Outline(cell, 250, 6, 80, 30, kPaleGold);
    letters.normal.Centred(cell, Sjis("やめる"), {250, 6, 80, 30}, fill == kSlate ? kPaleGold : kBottom);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// The title's entry n: a bar 240 x 40 at row 50n of a 240 x 250 strip, with its name.
std::vector<Cell> TitleEntry(int entry, Letters& letters) {
  const char* const names[] = {"はじめから", "つづきから", "おまけ", "設定", "終了"};
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold}) {
    Cell cell(240, 250);
    const int top = entry * 50;
    FillRect(cell, 0, top, 240, 40, fill);
    Outline(cell, 0, top, 240, 40, kPaleGold);
    letters.large.Centred(cell, Sjis(names[entry]), {0, top, 240, 40}, fill == kSlate ? kPaleGold : kBottom);
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::vector<std::uint8_t> TitleBackground(std::string_view title, std::string_view subtitle,
                                          Letters& letters) {
  Cell cell(kCaptureWidth, kCaptureHeight);
  for (int y = 0; y < kCaptureHeight; ++y) {
    const std::uint32_t colour = Blend(0xFF4A78B0, 0xFF1C2A18, y, kCaptureHeight);
    for (int x = 0; x < kCaptureWidth; ++x) cell.At(x, y) = colour;
  }
  Outline(cell, 60, 80, 360, 120, kGold);
  letters.heading.Centred(cell, Sjis(title), {60, 90, 360, 60}, kPaleGold);
  FillRect(cell, 100, 150, 280, 2, kGold);
  letters.normal.Centred(cell, Sjis(subtitle), {60, 156, 360, 32}, kPaleGold);
  const std::string bytes = EncodeBitmap(cell.pixels.data(), BitmapSize::kFull);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The names beside a page's check marks and above its sliders, the guide voices' numbers and
// the character page's column heads.
void LabelOptionControls(Cell& cell, int page, const OptionLayout& layout, Letters& letters) {
  for (const OptionControl& control : layout.Controls()) {
    if (control.page != page) continue;
    const OptionRect& r = control.rect;
    const auto label = OptionLabels().find(control.name);
    if (label != OptionLabels().end()) {
      if (control.kind == OptionControlKind::kSlider) {
        letters.small.FromLeft(cell, Sjis(label->second), {r.x, r.y - 17, r.width, 16}, kPaleGold);
      } else {
        letters.normal.FromLeft(cell, Sjis(label->second), {r.x + r.width + 8, r.y, 300, r.height}, kPaleGold);
      }
    }
    if (control.name.rfind("2.guide", 0) == 0) {
      const std::string number = control.name == "2.guideoff" ? Sjis("なし") : control.name.substr(7);
      letters.small.Centred(cell, number, {r.x - 8, r.y + r.height + 2, r.width + 16, 16}, kPaleGold);
    }
  }
  if (page == 2) letters.normal.FromLeft(cell, Sjis("ガイド音声"), {60, 312, 200, 24}, kPaleGold);
  if (page == 3) {
    letters.small.FromLeft(cell, Sjis("キャラクター"), {60, 58, 160, 18}, kPaleGold);
    letters.small.FromLeft(cell, Sjis("音声"), {236, 58, 40, 18}, kPaleGold);
    letters.small.FromLeft(cell, Sjis("音量"), {290, 58, 100, 18}, kPaleGold);
    letters.small.FromLeft(cell, Sjis("試聴"), {540, 58, 80, 18}, kPaleGold);
  }
}

// An option page's background: its slider tracks, the bands behind the names and a frame
// around each check mark's place.
std::vector<std::uint8_t> OptionBackground(int page, Letters& letters) {
  Cell cell(kCaptureWidth, kCaptureHeight);
  for (int y = 0; y < kCaptureHeight; ++y) {
    const std::uint32_t colour = Blend(0xFF20384A, kBottom, y, kCaptureHeight);
    for (int x = 0; x < kCaptureWidth; ++x) cell.At(x, y) = colour;
  }
  const OptionLayout layout;
  for (const OptionControl& control : layout.Controls()) {
    if (control.page != page) continue;
    const OptionRect& r = control.rect;
    switch (control.kind) {
      case OptionControlKind::kSlider: FillRect(cell, r.x, r.y + r.height / 2 - 2, r.width, 4, kGold); break;
      case OptionControlKind::kName: FillRect(cell, r.x - 4, r.y - 4, r.width, r.height + 8, kSlate); break;
      case OptionControlKind::kCheck: Outline(cell, r.x - 3, r.y - 3, r.width + 6, r.height + 6, kSlate); break;
      case OptionControlKind::kButton: break;
    }
  }
  LabelOptionControls(cell, page, layout, letters);
  if (page == 1) {
    FillRect(cell, 210, 76, 300, 36, kSlate);  // behind the hero's name
    letters.normal.FromLeft(cell, Sjis("主人公の名前"), {60, 76, 140, 36}, kPaleGold);
  }
  const std::string bytes = EncodeBitmap(cell.pixels.data(), BitmapSize::kFull);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// An option page button: cell 0 normal, 1 highlighted, 2 the current page; the page's name.
std::vector<Cell> OptionPageButton(int page, Letters& letters) {
  const char* const names[] = {"画面・文字", "サウンド", "キャラクター"};
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold, kPaleGold}) {
    Cell cell(140, 36, fill);
    Outline(cell, 0, 0, 140, 36, kPaleGold);
    letters.normal.Centred(cell, Sjis(names[page - 1]), {0, 0, 140, 36}, fill == kSlate ? kPaleGold : kBottom);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// A check mark: cell 0 an empty box, cell 1 the box filled.
std::vector<Cell> CheckMark(int size, std::uint32_t mark) {
  std::vector<Cell> cells;
  for (const bool on : {false, true}) {
    Cell cell(size, size, kBottom);
    Outline(cell, 0, 0, size, size, kPaleGold);
    if (on) FillRect(cell, 5, 5, size - 10, size - 10, mark);
    cells.push_back(std::move(cell));
  }
  return cells;
}

Cell Knob(int width, int height) {
  Cell cell(width, height, kPaleGold);
  Outline(cell, 0, 0, width, height, kSlate);
  return cell;
}

}  // namespace

bool MakeScreenPictures(const std::filesystem::path& out, std::string_view title,
                        std::string_view subtitle) {
  struct Picture {
    std::string name;
    std::vector<Cell> cells;
  };
  std::vector<Picture> pictures;
  Letters letters;
  for (const char* mode : {"Load", "Save"}) {
    const std::string prefix = std::string("_ML") + mode;
    pictures.push_back({prefix + "Sel.psd", {SelectionFrame()}});
    pictures.push_back({prefix + "BigExist.psd", Button(24, 16, kPaleGold)});
    for (int page = 0; page < kPages; ++page) {
      pictures.push_back({prefix + "P" + std::to_string(page + 1) + ".psd", PageButton(page, letters)});
    }
  }
  pictures.push_back({"_MLClose.psd", NamedButton(80, 40, Sjis("閉じる"), letters.normal)});
  const char* const entryNames[] = {"_MnStart", "_MnLoad", "_MnOmake", "_MnOption", "_MnEnd"};
  for (int entry = 0; entry < 5; ++entry) {
    pictures.push_back({std::string(entryNames[entry]) + ".psd", TitleEntry(entry, letters)});
  }
  pictures.push_back({"_MLMsg.psd", {ViewBoard(letters)}});
  pictures.push_back({"_MLCancel.psd", CancelButton(letters)});
  for (int page = 1; page <= OptionLayout::kPages; ++page) {
    pictures.push_back({"_Op_Page" + std::to_string(page) + ".psd", OptionPageButton(page, letters)});
  }
  pictures.push_back({"_Op_Ok.psd", NamedButton(120, 40, Sjis("ＯＫ"), letters.large)});
  pictures.push_back({"_Op_Check.psd", CheckMark(24, kGold)});
  pictures.push_back({"_Op2Check.psd", CheckMark(24, 0xFF68B8D8)});
  pictures.push_back({"_Op_Slide.psd", {Knob(10, 24)}});
  pictures.push_back({"_Op3Slide.psd", {Knob(10, 20)}});
  const char* const page1Buttons[] = {"_Op1Font", "_Op1Title", "_Op1End", "_Op1Name"};
  const char* const page1Names[] = {"フォント", "タイトルへ", "ゲーム終了", "名前を変える"};
  for (int i = 0; i < 4; ++i) {
    pictures.push_back({std::string(page1Buttons[i]) + ".psd", NamedButton(120, 36, Sjis(page1Names[i]), letters.normal)});
  }
  pictures.push_back({"_Op3Smp1.psd", NamedButton(36, 20, Sjis("１"), letters.small)});
  pictures.push_back({"_Op3Smp2.psd", NamedButton(36, 20, Sjis("２"), letters.small)});
  for (const Picture& picture : pictures) {
    if (!WriteAsset(out / picture.name, EncodePsd(picture.cells))) return false;
  }
  for (int page = 1; page <= OptionLayout::kPages; ++page) {
    const std::string name = "_Op" + std::to_string(page) + "Back.bmp";
    if (!WriteAsset(out / name, OptionBackground(page, letters))) return false;
  }
  return WriteAsset(out / "_MnBack.bmp", TitleBackground(title, subtitle, letters)) &&
         WriteAsset(out / "_MLLoadBack.bmp", Background(true, letters)) &&
         WriteAsset(out / "_MLSaveBack.bmp", Background(false, letters));
}

}  // namespace halcyra::demo
