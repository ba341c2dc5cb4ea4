/*
 * Writes cursor files byte by byte. Bitmap makes one image's 40-byte info header, palette and
 * rows, and CursorFile puts a one-entry directory in front that points at it. Animated wraps a
 * whole cursor file as the single frame of a RIFF ACON list. TwoColourCursor chains Bitmap and
 * CursorFile into a ready 2 x 2 sample.
 */
#include "tests/support/CursorFixtures.h"

#include "resource/LittleEndian.h"

namespace halcyra::testing {

void Put16(std::string& bytes, std::uint32_t value) { AppendLe16(bytes, value); }

void Put32(std::string& bytes, std::uint32_t value) { AppendLe32(bytes, value); }

std::string Bitmap(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                   const std::string& colourRows, const std::string& maskRows) {
  std::string dib;
  Put32(dib, 40);
  Put32(dib, static_cast<std::uint32_t>(width));
  // The height counts colour rows and mask rows together, so a 2-high image stores 4.
  Put32(dib, static_cast<std::uint32_t>(height * 2));
  Put16(dib, 1);
  Put16(dib, static_cast<std::uint32_t>(bits));
  for (int i = 0; i < 6; ++i) Put32(dib, 0);  // compression .. important colours
  for (const std::uint32_t colour : palette) Put32(dib, colour);
  return dib + colourRows + maskRows;
}

std::string CursorFile(const std::string& image, int hotX, int hotY, int type) {
  std::string bytes;
  Put16(bytes, 0);
  Put16(bytes, static_cast<std::uint32_t>(type));
  Put16(bytes, 1);
  // The entry's width and height bytes are always 2, whatever the image holds, and the next two
  // bytes stay zero.
  bytes += static_cast<char>(2);
  bytes += static_cast<char>(2);
  bytes += std::string(2, '\0');
  Put16(bytes, static_cast<std::uint32_t>(hotX));
  Put16(bytes, static_cast<std::uint32_t>(hotY));
  Put32(bytes, static_cast<std::uint32_t>(image.size()));
  // The image starts at 22, after the 6-byte file header and the one 16-byte entry.
  Put32(bytes, 22);
  return bytes + image;
}

std::string TwoColourCursor() {
  // The bottom row is stored first. Its 0x80 gives its first pixel palette entry 1, and the top
  // row's 0x40 does the same for its second pixel. The mask's 0x40 marks the bottom row's second
  // pixel.
  const std::string colours = std::string("\x80\0\0\0", 4) + std::string("\x40\0\0\0", 4);
  const std::string mask = std::string("\x40\0\0\0", 4) + std::string("\0\0\0\0", 4);
  return CursorFile(Bitmap(2, 2, 1, {0x000000, 0xFFFFFF}, colours, mask), 1, 0);
}

std::string Animated(const std::string& frame) {
  std::string list = "fram";
  list += "icon";
  Put32(list, static_cast<std::uint32_t>(frame.size()));
  list += frame;
  // RIFF chunks are padded to even length; the pad byte is not counted in the frame's own size but
  // is counted in the LIST size.
  if (frame.size() % 2 != 0) list += '\0';
  std::string body = "ACON";
  body += "anih";
  Put32(body, 4);
  Put32(body, 0);
  body += "LIST";
  Put32(body, static_cast<std::uint32_t>(list.size()));
  body += list;
  std::string riff = "RIFF";
  // The RIFF size counts everything after itself: the ACON form type and all its chunks.
  Put32(riff, static_cast<std::uint32_t>(body.size()));
  return riff + body;
}

}  // namespace halcyra::testing
