// The demo game's message window: the window and name-window pictures with their frames, the
// icon bar (each icon a strip the width of the bar with its own button drawn and named in
// Japanese at its place, two cells: normal and highlighted), the animated key-wait icons, and the backlog's own window,
// name window and buttons.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ShiftJis.h"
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
// The icon bar: nine buttons 22 pixels high, each as wide as its label in 12-pixel letters
// (every letter a full-width one) and some room, 4 pixels apart; the strip is as wide as the
// place the window leaves right of the bar's place (x + 332).
constexpr int kIconCount = 9;
constexpr int kIconBarWidth = 432;
constexpr int kIconGap = 4;
constexpr int kLabelHeight = 12;
constexpr int kLabelRoom = 10;
constexpr int kButtonHeight = 22;
// The backlog's buttons: 44 x 22 every 48 pixels.
constexpr int kLogButtonPitch = 48;
constexpr int kButtonWidth = 44;
constexpr int kKeyWaitSize = 24;
constexpr int kKeyWaitCells = 4;

// A Shift-JIS label of full-width letters: two bytes each.
int IconWidth(std::string_view label) {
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

// An icon: a strip as wide as the bar, with only its own button drawn and named, so that every
// icon can sit at the bar's place and be hit on its own pixels.
std::vector<Cell> IconCells(int left, std::string_view label, Lettering& lettering) {
  std::vector<Cell> cells;
  const int width = IconWidth(label);
  for (const bool highlighted : {false, true}) {
    Cell cell(kIconBarWidth, kButtonHeight);
    DrawButton(cell, left, width, highlighted ? kGold : kNavy);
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

Cell ChoiceBar(bool highlight) {
  const Cell box = highlight ? Frame(kChoiceWidth, kChoiceHeight, 12)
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
    const std::uint32_t colour = Mix(0xFF0E3038, 0xFF061418, static_cast<double>(y) / height);
    for (int x = 0; x < width; ++x) {
      if (InRoundedBox(x, y, width, height, radius)) cell.At(x, y) = colour;
    }
  }
  return cell;
}

// The backlog buttons share one place, (332, 34) from the window's corner: each is a strip of
// six button places with only its own drawn, as the icons are.
constexpr int kLogButtonCount = 6;

enum class Arrow { kUp, kDown, kRight };

// A filled triangle of the given half width around (cx, cy), pointing the arrow's way.
void DrawTriangle(Cell& cell, int cx, int cy, int half, Arrow arrow, std::uint32_t colour) {
  for (int a = 0; a <= half; ++a) {
    for (int b = -a; b <= a; ++b) {
      const int along = a - half / 2;
      const int x = arrow == Arrow::kRight ? cx - along : cx + b;
      const int y = arrow == Arrow::kUp ? cy + along : arrow == Arrow::kDown ? cy - along : cy + b;
      cell.At(x, y) = colour;
    }
  }
}

// The marks: 1 voice (a speaker), 2 resume (play), 3 back, 4 forward, 5 oldest, 6 newest.
void DrawLogMark(Cell& cell, int left, int button, std::uint32_t ink) {
  const int cx = left + kButtonWidth / 2;
  const int cy = kButtonHeight / 2;
  switch (button) {
    case 1:
      for (int y = cy - 3; y <= cy + 3; ++y) {
        for (int x = cx - 8; x <= cx - 4; ++x) cell.At(x, y) = ink;
      }
      for (int a = 0; a <= 6; ++a) {
        for (int y = cy - a; y <= cy + a; ++y) cell.At(cx - 4 + a, y) = ink;
      }
      break;
    case 2: DrawTriangle(cell, cx, cy, 6, Arrow::kRight, ink); break;
    case 3: DrawTriangle(cell, cx, cy, 6, Arrow::kUp, ink); break;
    case 4: DrawTriangle(cell, cx, cy, 6, Arrow::kDown, ink); break;
    case 5:
      DrawTriangle(cell, cx, cy - 3, 5, Arrow::kUp, ink);
      DrawTriangle(cell, cx, cy + 3, 5, Arrow::kUp, ink);
      break;
    default:
      DrawTriangle(cell, cx, cy - 3, 5, Arrow::kDown, ink);
      DrawTriangle(cell, cx, cy + 3, 5, Arrow::kDown, ink);
      break;
  }
}

std::vector<Cell> LogButtonCells(int button) {
  std::vector<Cell> cells;
  for (const bool highlighted : {false, true}) {
    Cell cell(kLogButtonCount * kLogButtonPitch, kButtonHeight);
    const int left = (button - 1) * kLogButtonPitch;
    DrawButton(cell, left, kButtonWidth, highlighted ? kGold : 0xFF0E3038);
    DrawLogMark(cell, left, button, highlighted ? kDeepNavy : kPaleGold);
    cells.push_back(std::move(cell));
  }
  return cells;
}

struct Picture {
  std::string name;
  std::vector<Cell> cells;
};

}  // namespace

bool MakeWindowPictures(const std::filesystem::path& out) {
  // What each icon does, in a few characters: the backlog, the load and save screens, back to
  // the last choice, on to the next one, skip and auto mode, the option screen, and back from a
  // recollection to its list (the exit icon shows only there). In play the icons Load, Save and
  // Option take the places (402, 445), (450, 445) and (690, 445) of the screen.
  struct Icon {
    const char* name;
    const char* label;
  };
  const Icon icons[kIconCount] = {{"_iLog", "履歴"},       {"_iLoad", "ロード"},     {"_iSave", "セーブ"},
                                  {"_iPrevSel", "前選択"}, {"_iNextSel", "次選択"}, {"_iSkip", "スキップ"},
                                  {"_iAuto", "オート"},    {"_iOption", "設定"},    {"_iExit", "戻る"}};
  Lettering lettering(kLabelHeight);
  std::vector<Picture> pictures;
  pictures.push_back({"_Window.psd", {Background(kWindowWidth, kWindowHeight, 16)}});
  pictures.push_back({"_Window_F.psd", {Frame(kWindowWidth, kWindowHeight, 16)}});
  pictures.push_back({"_Name.psd", {Background(kNameWidth, kNameHeight, 10)}});
  pictures.push_back({"_Name_F.psd", {Frame(kNameWidth, kNameHeight, 10)}});
  int left = 0;
  for (const Icon& icon : icons) {
    const std::string label = Utf8ToShiftJis(icon.label);
    pictures.push_back({std::string(icon.name) + ".psd", IconCells(left, label, lettering)});
    left += IconWidth(label) + kIconGap;
  }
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
  const char* const logButtonNames[kLogButtonCount] = {"_lVo",  "_lCont", "_lPrev",
                                                       "_lNext", "_lTop", "_lBottom"};
  for (int button = 1; button <= kLogButtonCount; ++button) {
    pictures.push_back({std::string(logButtonNames[button - 1]) + ".psd", LogButtonCells(button)});
  }
  for (const Picture& picture : pictures) {
    if (!WriteAsset(out / picture.name, EncodePsd(picture.cells))) return false;
  }
  return true;
}

}  // namespace halcyra::demo
