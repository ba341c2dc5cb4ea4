// The demo game's title menu (background and five entries, each a strip placed at (512, 267)
// with its entry at its own place, cells normal / highlighted) and save/load screen: the two
// backgrounds (slot places drawn in), the selection
// frame, the six page buttons (strips placed at (433, 18), each with its button at its own place,
// cells normal / highlighted / current page), the big-picture markers, the close button and the
// enlarged view's board and cancel button.
#include <cstdint>
#include <string>
#include <vector>

#include "system/SaveThumbnails.h"
#include "tools/demo-assets/DemoAssets.h"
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
std::vector<std::uint8_t> Background(bool loadMode) {
  Cell cell(kCaptureWidth, kCaptureHeight);
  for (int y = 0; y < kCaptureHeight; ++y) {
    const std::uint32_t colour = Blend(loadMode ? kLoadTop : kSaveTop, kBottom, y, kCaptureHeight);
    for (int x = 0; x < kCaptureWidth; ++x) cell.At(x, y) = colour;
  }
  for (int column = 0; column < 2; ++column) {
    for (int row = 0; row < 5; ++row) {
      const int x = kPositionX[column];
      const int y = kFirstY + row * kPitchY;
      FillRect(cell, x - 145, y - 10, 124, 94, kSlate);
      Outline(cell, x - 145, y - 10, 124, 94, kGold);
      FillRect(cell, x - 4, y - 4, 200, 32, kSlate);
    }
  }
  Outline(cell, 50, 548, 620, 44, kGold);
  const std::string bytes = EncodeBitmap(cell.pixels.data(), BitmapSize::kFull);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

Cell Frame(int width, int height, std::uint32_t colour) {
  Cell cell(width, height);
  Outline(cell, 0, 0, width, height, colour);
  Outline(cell, 2, 2, width - 4, height - 4, colour);
  return cell;
}

// Page button p: cell 0 normal, 1 highlighted, 2 the current page; p + 1 bars mark its number.
std::vector<Cell> PageButton(int page) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold, kPaleGold}) {
    Cell cell(kPages * kPagePitch, kPageHeight);
    const int left = page * kPagePitch;
    FillRect(cell, left, 0, kPageWidth, kPageHeight, fill);
    Outline(cell, left, 0, kPageWidth, kPageHeight, kPaleGold);
    for (int bar = 0; bar <= page; ++bar) FillRect(cell, left + 8 + bar * 6, 8, 3, 12, kBottom);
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

// The enlarged view's cancel button: a strip placed over the board at (201, 451) with its
// button right of the confirm button.
std::vector<Cell> CancelButton() {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold}) {
    Cell cell(400, 60);
    FillRect(cell, 250, 6, 80, 30, fill);
    Outline(cell, 250, 6, 80, 30, kPaleGold);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// The title's entry n: a bar 240 x 40 at row 50n of a 240 x 250 strip, with n + 1 marks.
std::vector<Cell> TitleEntry(int entry) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kSlate, kGold}) {
    Cell cell(240, 250);
    const int top = entry * 50;
    FillRect(cell, 0, top, 240, 40, fill);
    Outline(cell, 0, top, 240, 40, kPaleGold);
    for (int mark = 0; mark <= entry; ++mark) FillRect(cell, 16 + mark * 10, top + 14, 5, 12, kPaleGold);
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::vector<std::uint8_t> TitleBackground() {
  Cell cell(kCaptureWidth, kCaptureHeight);
  for (int y = 0; y < kCaptureHeight; ++y) {
    const std::uint32_t colour = Blend(0xFF4A78B0, 0xFF1C2A18, y, kCaptureHeight);
    for (int x = 0; x < kCaptureWidth; ++x) cell.At(x, y) = colour;
  }
  Outline(cell, 60, 80, 360, 120, kGold);
  FillRect(cell, 80, 130, 320, 8, kPaleGold);
  const std::string bytes = EncodeBitmap(cell.pixels.data(), BitmapSize::kFull);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

bool MakeScreenPictures(const std::filesystem::path& out) {
  struct Picture {
    std::string name;
    std::vector<Cell> cells;
  };
  std::vector<Picture> pictures;
  for (const char* mode : {"Load", "Save"}) {
    const std::string prefix = std::string("_ML") + mode;
    pictures.push_back({prefix + "Sel.psd", {Frame(238, 44, kPaleGold)}});
    pictures.push_back({prefix + "BigExist.psd", Button(24, 16, kPaleGold)});
    for (int page = 0; page < kPages; ++page) {
      pictures.push_back({prefix + "P" + std::to_string(page + 1) + ".psd", PageButton(page)});
    }
  }
  pictures.push_back({"_MLClose.psd", Button(80, 40, kBottom)});
  const char* const entryNames[] = {"_MnStart", "_MnLoad", "_MnOmake", "_MnOption", "_MnEnd"};
  for (int entry = 0; entry < 5; ++entry) {
    pictures.push_back({std::string(entryNames[entry]) + ".psd", TitleEntry(entry)});
  }
  pictures.push_back({"_MLMsg.psd", {Frame(400, 60, kGold)}});
  pictures.push_back({"_MLCancel.psd", CancelButton()});
  for (const Picture& picture : pictures) {
    if (!WriteAsset(out / picture.name, EncodePsd(picture.cells))) return false;
  }
  return WriteAsset(out / "_MnBack.bmp", TitleBackground()) &&
         WriteAsset(out / "_MLLoadBack.bmp", Background(true)) &&
         WriteAsset(out / "_MLSaveBack.bmp", Background(false));
}

}  // namespace halcyra::demo
