// The demo game's message window: the window and name-window pictures with their frames, the
// icon bar (each icon a strip the width of the bar with its own button drawn and named in
// Japanese at its place, two cells: normal and highlighted), the animated key-wait icons, and the
// backlog's own window, name window and buttons (named as the icons are).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "tools/demo-assets/DemoAssets.h"
#include "tools/demo-assets/Lettering.h"
#include "tools/demo-assets/PsdWriter.h"

namespace halcyra::demo {
namespace {

constexpr std::uint32_t kNavy = 0xFF101A38;
constexpr std::uint32_t kDeepNavy = 0xFF080C1C;
constexpr std::uint32_t kGold = 0xFFD8B868;
constexpr std::uint32_t kPaleGold = 0xFFF4E2A8;

// The window: 760 x 190 (placed 20 pixels in from the left of the 800-pixel text surface).
constexpr int kWindowWidth = 760;
constexpr int kWindowHeight = 190;
constexpr int kNameWidth = 200;
constexpr int kNameHeight = 40;
// The icon bar and the backlog's buttons, which share its place (x + 332, y + 34): buttons 22
// pixels high, each as wide as its label in 12-pixel letters (every letter a full-width one) and
// some room, 4 pixels apart; the strips are as wide as the place the window leaves right of the
// bar's place.
constexpr int kIconBarWidth = 432;
constexpr int kIconGap = 4;
constexpr int kLabelHeight = 12;
constexpr int kLabelRoom = 10;
constexpr int kButtonHeight = 22;
constexpr std::uint32_t kLogTeal = 0xFF0E3038;
constexpr int kKeyWaitSize = 24;
constexpr int kKeyWaitCells = 4;

// A Shift-JIS label of full-width letters: two bytes each.
int ButtonWidth(std::string_view label) {
  return static_cast<int>(label.size()) / 2 * kLabelHeight + kLabelRoom;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  auto channel = [&](int shift) {
    const double value = ((a >> shift) & 0xFF) * (1.0 - t) + ((b >> shift) & 0xFF) * t;
    return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0)) << shift;
  };
  return channel(24) | channel(16) | channel(8) | channel(0);
}

// True inside a rectangle with rounded corners of the given radius.
bool InRoundedBox(int x, int y, int width, int height, int radius) {
  const int cx = std::clamp(x, radius, width - 1 - radius);
  const int cy = std::clamp(y, radius, height - 1 - radius);
  const int dx = x - cx;
  const int dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

// The background: a vertical gradient, opaque inside the rounded outline (the game draws it
// translucent).
Cell Background(int width, int height, int radius) {
  Cell cell(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t colour = Mix(kNavy, kDeepNavy, static_cast<double>(y) / height);
    for (int x = 0; x < width; ++x) {
      if (InRoundedBox(x, y, width, height, radius)) cell.At(x, y) = colour;
    }
  }
  return cell;
}

// The frame: a two-pixel gold line along the rounded outline, transparent elsewhere.
Cell Frame(int width, int height, int radius) {
  Cell cell(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside = InRoundedBox(x, y, width, height, radius);
      const bool deepInside = x >= 2 && y >= 2 && x < width - 2 && y < height - 2 &&
                              InRoundedBox(x - 2, y - 2, width - 4, height - 4, radius - 2);
      if (inside && !deepInside) cell.At(x, y) = kGold;
    }
  }
  return cell;
}

// A button of the bar's height at left in a strip: a rounded box of fill with a gold edge.
void DrawButton(Cell& cell, int left, int width, std::uint32_t fill) {
  for (int y = 0; y < kButtonHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!InRoundedBox(x, y, width, kButtonHeight, 6)) continue;
      const bool edge = !InRoundedBox(x - 1, y - 1, width - 2, kButtonHeight - 2, 5);
      cell.At(left + x, y) = edge ? kGold : fill;
    }
  }
}

// An icon or backlog button: a strip as wide as the bar, with only its own button drawn and
// named, so that every button can sit at the bar's place and be hit on its own pixels.
std::vector<Cell> ButtonCells(int left, std::string_view label, std::uint32_t fill, Lettering& lettering) {
  std::vector<Cell> cells;
  const int width = ButtonWidth(label);
  for (const bool highlighted : {false, true}) {
    Cell cell(kIconBarWidth, kButtonHeight);
    DrawButton(cell, left, width, highlighted ? kGold : fill);
    lettering.Centred(cell, label, {left, 0, width, kButtonHeight}, highlighted ? kDeepNavy : kPaleGold);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// The key-wait icon: a triangle pointing down (page) or right (line) that bobs over its
// cells; the mode icons carry two triangles in their colour.
std::vector<Cell> KeyWaitCells(bool down, int triangles, std::uint32_t colour) {
  std::vector<Cell> cells;
  for (int step = 0; step < kKeyWaitCells; ++step) {
    Cell cell(kKeyWaitSize, kKeyWaitSize);
    const int shift = step < kKeyWaitCells / 2 ? step : kKeyWaitCells - step;
    for (int k = 0; k < triangles; ++k) {
      const int offset = k * 8 + shift * 2;
      for (int a = 0; a < 8; ++a) {
        for (int b = a; b < 16 - a; ++b) {
          const int x = down ? 4 + b : 4 + a + offset;
          const int y = down ? 4 + a + offset : 4 + b;
          if (x < kKeyWaitSize && y < kKeyWaitSize) cell.At(x, y) = colour;
        }
      }
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

// A choice bar: a picture as wide as the screen (the game places every bar at x 0) with a
// rounded box in its middle, under the centred choice text; the highlight is the box's frame.
constexpr int kScreenWidth = 800;
constexpr int kChoiceWidth = 440;
constexpr int kChoiceHeight = 36;

// The hovered choice's look: the gold frame around a gold wash that the bar shows through, so
// that the choice under the pointer stands out at a glance.
Cell ChoiceHighlight(int width, int height, int radius) {
  constexpr std::uint32_t kWash = (kGold & 0x00FFFFFF) | 0x58000000;
  Cell cell = Frame(width, height, radius);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (cell.At(x, y) == 0 && InRoundedBox(x, y, width, height, radius)) cell.At(x, y) = kWash;
    }
  }
  return cell;
}

Cell ChoiceBar(bool highlight) {
  const Cell box = highlight ? ChoiceHighlight(kChoiceWidth, kChoiceHeight, 12)
                             : Background(kChoiceWidth, kChoiceHeight, 12);
  Cell cell(kScreenWidth, kChoiceHeight);
  const int left = (kScreenWidth - kChoiceWidth) / 2;
  for (int y = 0; y < kChoiceHeight; ++y) {
    for (int x = 0; x < kChoiceWidth; ++x) {
      cell.At(left + x, y) = box.pixels[std::size_t(y) * kChoiceWidth + x];
    }
  }
  return cell;
}

// The backlog window: the message window's shape in a deep teal, so that reading back never
// looks like play.
Cell LogBackground(int width, int height, int radius) {
  Cell cell(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t colour = Mix(kLogTeal, 0xFF061418, static_cast<double>(y) / height);
    for (int x = 0; x < width; ++x) {
      if (InRoundedBox(x, y, width, height, radius)) cell.At(x, y) = colour;
    }
  }
  return cell;
}

struct Picture {
  std::string name;
  std::vector<Cell> cells;
};

struct NamedButton {
  const char* name;
  const char* label;  // UTF-8
};

// The buttons of a bar side by side from its left end, named and filled alike.
void AddBar(std::vector<Picture>& pictures, std::span<const NamedButton> buttons, std::uint32_t fill,
            Lettering& lettering) {
  int left = 0;
  for (const NamedButton& button : buttons) {
    const std::string label = Utf8ToShiftJis(button.label);
    pictures.push_back({std::string(button.name) + ".psd", ButtonCells(left, label, fill, lettering)});
    left += ButtonWidth(label) + kIconGap;
  }
}

}  // namespace

bool MakeWindowPictures(const std::filesystem::path& out) {
  // What each icon does, in a few characters: the backlog, the load and save screens, back to
  // the last choice, on to the next one, skip and auto mode, the option screen, and back from a
  // recollection to its list (the exit icon shows only there). In play the icons Load, Save and
  // Option take the places (402, 445), (450, 445) and (690, 445) of the screen.
  static constexpr NamedButton kIcons[] = {{"_iLog", "履歴"},       {"_iLoad", "ロード"},     {"_iSave", "セーブ"},
                                           {"_iPrevSel", "前選択"}, {"_iNextSel", "次選択"}, {"_iSkip", "スキップ"},
                                           {"_iAuto", "オート"},    {"_iOption", "設定"},    {"_iExit", "戻る"}};
  // The backlog's: replay the entry's voice, resume play there, one entry older or newer, the
  // oldest and the newest entry.
  static constexpr NamedButton kLogButtons[] = {{"_lVo", "音声"},   {"_lCont", "ここから"}, {"_lPrev", "前へ"},
                                                {"_lNext", "次へ"}, {"_lTop", "最初へ"},   {"_lBottom", "最新へ"}};
  Lettering lettering(kLabelHeight);
  std::vector<Picture> pictures;
  pictures.push_back({"_Window.psd", {Background(kWindowWidth, kWindowHeight, 16)}});
  pictures.push_back({"_Window_F.psd", {Frame(kWindowWidth, kWindowHeight, 16)}});
  pictures.push_back({"_Name.psd", {Background(kNameWidth, kNameHeight, 10)}});
  pictures.push_back({"_Name_F.psd", {Frame(kNameWidth, kNameHeight, 10)}});
  AddBar(pictures, kIcons, kNavy, lettering);
  pictures.push_back({"_Sel.psd", {ChoiceBar(false)}});
  pictures.push_back({"_Sel_S.psd", {ChoiceBar(true)}});
  pictures.push_back({"_Ret.psd", KeyWaitCells(false, 1, kPaleGold)});
  pictures.push_back({"_RetPage.psd", KeyWaitCells(true, 1, kPaleGold)});
  pictures.push_back({"_RetAuto.psd", KeyWaitCells(false, 2, 0xFF88D8A0)});
  pictures.push_back({"_RetSkip.psd", KeyWaitCells(false, 2, 0xFFE89078)});
  pictures.push_back({"_WinLog.psd", {LogBackground(kWindowWidth, kWindowHeight, 16)}});
  pictures.push_back({"_WinLog_F.psd", {Frame(kWindowWidth, kWindowHeight, 16)}});
  pictures.push_back({"_WinLogNam.psd", {LogBackground(kNameWidth, kNameHeight, 10)}});
  pictures.push_back({"_WinLogNam_F.psd", {Frame(kNameWidth, kNameHeight, 10)}});
  AddBar(pictures, kLogButtons, kLogTeal, lettering);
  for (const Picture& picture : pictures) {
    if (!WriteAsset(out / picture.name, EncodePsd(picture.cells))) return false;
  }
  return true;
}

}  // namespace halcyra::demo
