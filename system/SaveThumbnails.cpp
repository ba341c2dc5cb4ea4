/*
 * Turns an 800 x 600 capture into the bitmap files written beside a save. WriteThumbnails copies
 * the capture and writes the full-size picture first when enabled. It then averages each 4 x 4
 * block in place and encodes only the kept rows and columns (Kept), which are block corners, to
 * get the 120 x 90 thumbnail. EncodeBitmap builds the 54 header bytes and then the pixel rows
 * bottom-up. HasWrittenPictureSize reads only the first 26 bytes to check a file's declared size
 * before anything loads it. CaptureShownFrame supplies the capture, all black when no frame can be
 * read.
 */
#include "system/SaveThumbnails.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graphics/CDIB.h"
#include "platform/files/FileSystem.h"
#include "platform/files/PlayerFiles.h"
#include "resource/CFile.h"
#include "resource/LittleEndian.h"
#include "script/Engine.h"
#include "system/SaveRecordFile.h"
#include "system/SaveTexts.h"

namespace halcyra {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kBlock = 4;
constexpr int kThumbnailWidth = 120;
constexpr int kThumbnailHeight = 90;
constexpr std::size_t kSizeFieldsEnd = 26;  // "BM", file header, info size, width, height

// The bytes are combined little-endian and read as signed, as bitmap width and height fields are.
std::int32_t Le32At(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                   std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

// Out of every 20 indices, the thumbnail keeps 4, 8 and 16: 800 columns give 120 and 600 rows give
// 90. Every kept index is a multiple of 4, so it is the top-left pixel that AverageBlocks
// overwrote.
bool Kept(int index, BitmapSize size) {
  switch (size) {
    case BitmapSize::kFull: return true;
    case BitmapSize::kHalf: return index % 2 == 0;
    case BitmapSize::kSmallHalf: return index % 2 == 0 && index % 10 != 0;
    case BitmapSize::kQuarter: return index % 4 == 0;
    case BitmapSize::kSmall: return index % 4 == 0 && index % 20 != 0;
    case BitmapSize::kThumbnail: return index % 4 == 0 && index % 20 != 0 && index % 20 != 12;
  }
  // This is reached only for a value outside the listed enumerators, which then keeps no index.
  return false;
}

std::vector<int> KeptIndices(int length, BitmapSize size) {
  std::vector<int> indices;
  for (int i = 0; i < length; ++i) {
    if (Kept(i, size)) indices.push_back(i);
  }
  return indices;
}

void PutHeaders(std::string& bytes, int width, int height, std::uint32_t imageSize) {
  bytes += "BM";
  // The file size is the 54 header bytes plus the pixel data.
  AppendLe32(bytes, kFileHeaderSize + kInfoHeaderSize + imageSize);
  AppendLe32(bytes, 0);  // two reserved words
  // The pixel data begins right after the two headers, at byte 54.
  AppendLe32(bytes, kFileHeaderSize + kInfoHeaderSize);
  AppendLe32(bytes, kInfoHeaderSize);
  AppendLe32(bytes, static_cast<std::uint32_t>(width));
  AppendLe32(bytes, static_cast<std::uint32_t>(height));
  AppendLe16(bytes, 1);   // planes
  AppendLe16(bytes, 24);  // bits per pixel
  AppendLe32(bytes, 0);   // no compression
  AppendLe32(bytes, imageSize);
  // These four zero words are the horizontal and vertical resolution and the used and important
  // colour counts.
  for (int i = 0; i < 4; ++i) AppendLe32(bytes, 0);
}

// Each channel of every 4 x 4 block averaged (sum of the 16 values shifted right by 4) into the
// block's top-left pixel, whose alpha stays.
void AverageBlocks(std::vector<std::uint32_t>& pixels) {
  // 800 and 600 are both multiples of 4, so every block is whole; pixels must hold a full capture.
  for (int top = 0; top < kCaptureHeight; top += kBlock) {
    for (int left = 0; left < kCaptureWidth; left += kBlock) {
      std::uint32_t blue = 0;
      std::uint32_t green = 0;
      std::uint32_t red = 0;
      for (int y = top; y < top + kBlock; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * kCaptureWidth;
        for (int x = left; x < left + kBlock; ++x) {
          blue += row[x] & 0xFF;
          green += (row[x] >> 8) & 0xFF;
          red += (row[x] >> 16) & 0xFF;
        }
      }
      std::uint32_t& corner = pixels[static_cast<std::size_t>(top) * kCaptureWidth + left];
      // Shifting right by 4 divides the 16-value sum by 16: sixteen reds of 255 sum to 4080, which
      // gives 255. Only the corner pixel changes.
      corner = (corner & 0xFF000000u) | (red >> 4) << 16 | (green >> 4) << 8 | (blue >> 4);
    }
  }
}

// Reports a file it cannot write.
bool WriteBitmapFile(Engine& engine, int slot, bool big, const std::uint32_t* pixels, BitmapSize size) {
  const std::string name = ThumbnailFileName(slot, big);
  // The whole file is encoded in memory before it is written.
  if (WriteFileAtomically(HostPath(name), EncodeBitmap(pixels, size))) return true;
  ReportSaveError(engine, save_texts::kCannotSaveNumber, Tr(save_texts::kCannotSave), name);
  return false;
}

}  // namespace

std::string ThumbnailFileName(int slot, bool big) {
  char name[32];
  // The slot is padded to three digits: slot 7 gives "Save007s.bmp" or "Save007b.bmp".
  std::snprintf(name, sizeof name, "Save%03d%c.bmp", slot, big ? 'b' : 's');
  return PlayerFilePath(name);
}

bool HasWrittenPictureSize(int slot, bool big) {
  CFile file;
  std::uint8_t header[kSizeFieldsEnd] = {};
  // A missing file, a read shorter than 26 bytes and a wrong "BM" signature all give false.
  if (!file.Open(ThumbnailFileName(slot, big), FileAccess::kRead) ||
      file.Read(header, sizeof header) != sizeof header || header[0] != 'B' || header[1] != 'M') {
    return false;
  }
  const std::int32_t width = big ? kCaptureWidth : kThumbnailWidth;
  const std::int32_t height = big ? kCaptureHeight : kThumbnailHeight;
  // Width sits at byte 18 and height at byte 22: the 14-byte file header plus the 4-byte info
  // size.
  return Le32At(header + 18) == width && Le32At(header + 22) == height;
}

std::string EncodeBitmap(const std::uint32_t* capture, BitmapSize size) {
  const std::vector<int> columns = KeptIndices(kCaptureWidth, size);
  const std::vector<int> rows = KeptIndices(kCaptureHeight, size);
  const int width = static_cast<int>(columns.size());
  const int height = static_cast<int>(rows.size());
  // Each row is rounded up to four bytes. A thumbnail row of 120 * 3 = 360 bytes needs no padding;
  // a width of 5 gives 15 bytes, padded to 16.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t padding = rowBytes - static_cast<std::size_t>(width) * 3;
  std::string bytes;
  bytes.reserve(kFileHeaderSize + kInfoHeaderSize + rowBytes * static_cast<std::size_t>(height));
  PutHeaders(bytes, width, height, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height)));
  // The rows are walked in reverse, because a bitmap with positive height stores its bottom row
  // first.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    const std::uint32_t* source = capture + static_cast<std::size_t>(*row) * kCaptureWidth;
    for (const int column : columns) {
      const std::uint32_t pixel = source[column];
      // Each pixel is written as blue, green, red; its alpha byte is dropped.
      bytes += static_cast<char>(pixel & 0xFF);
      bytes += static_cast<char>((pixel >> 8) & 0xFF);
      bytes += static_cast<char>((pixel >> 16) & 0xFF);
    }
    bytes.append(padding, '\0');
  }
  return bytes;
}

std::vector<std::uint32_t> CaptureShownFrame(Engine& engine) {
  // The buffer is zero-filled, so every early return below yields an all-black capture.
  std::vector<std::uint32_t> capture(static_cast<std::size_t>(kCaptureWidth) * kCaptureHeight, 0);
  CDIB* display = engine.display.get();
  // With Direct3D the software back buffer holds the frame only when HoldFrameInBackBuffer
  // succeeds; otherwise the capture stays black.
  if (display == nullptr || (display->UseDirect3D() && !display->HoldFrameInBackBuffer())) return capture;
  const std::uint32_t* frame = std::as_const(*display).BackBuffer();
  // A null frame leaves the capture black; otherwise all 480000 pixels are copied.
  if (frame != nullptr) std::copy(frame, frame + capture.size(), capture.begin());
  return capture;
}

bool WriteThumbnails(Engine& engine, int slot, const std::uint32_t* capture) {
  if (capture == nullptr) return false;
  // AverageBlocks works in place, so this copy keeps the caller's capture intact and lets the big
  // picture be written unaveraged.
  std::vector<std::uint32_t> copy(capture, capture + kCaptureWidth * kCaptureHeight);
  const bool keepBig = engine.settings.save.samSaveBig;
  // bigWritten is false both when the setting is off and when the write fails; either way the old
  // big picture is deleted.
  const bool bigWritten = keepBig && WriteBitmapFile(engine, slot, true, copy.data(), BitmapSize::kFull);
  // A big picture of the game the slot held before would stand for this one.
  if (!bigWritten) CFile::Delete(ThumbnailFileName(slot, true));
  AverageBlocks(copy);
  // The thumbnail is written even when the big picture failed. The result is false if either
  // required file failed.
  return WriteBitmapFile(engine, slot, false, copy.data(), BitmapSize::kThumbnail) && (bigWritten || !keepBig);
}

}  // namespace halcyra
