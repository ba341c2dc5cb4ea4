/*
 * Provides helpers shared by the graphics tests: a UTF-8 to Shift-JIS shortcut, a reporter that
 * records what it is told, a guard that forces the SIMD blend flag for one scope, and byte
 * builders for BMP and PSD images. The little- and big-endian appenders are the basic writers;
 * MakeBmp and MakePsd build each header from them and append the caller's pixel data as given.
 * RawBlock and PackBitsBlock build the per-channel blocks that a PsdChannel carries, and MakePsd
 * copies them after all the layer records.
 */
#include "tests/graphics/GraphicsFixtures.h"

#include "graphics/SimdFlag.h"
#include "platform/text/ShiftJis.h"

namespace halcyra::testing {

// Only forwards to Utf8ToShiftJis, so test texts can be written in UTF-8.
std::string Sjis(std::string_view utf8) { return Utf8ToShiftJis(utf8); }

// Returns just the message of each report, in the order received.
std::vector<std::string> RecordingReporter::Messages() const {
  std::vector<std::string> messages;
  for (const Report& report : reports) messages.push_back(report.message);
  return messages;
}

// The old flag is saved in the initializer, before the body changes it, so the destructor can put
// it back when the scope ends.
BlendForm::BlendForm(bool simd) : previous_(HasMmx()) { SetHasMmx(simd); }
BlendForm::~BlendForm() { SetHasMmx(previous_); }

// Writes the low byte first and keeps only the low 16 bits of value.
void Append16Le(Bytes& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, then high half, so 0x11223344 becomes 44 33 22 11.
void Append32Le(Bytes& bytes, std::uint32_t value) {
  Append16Le(bytes, value & 0xFFFF);
  Append16Le(bytes, value >> 16);
}

// High byte first; bits above the low 16 are dropped.
void Append16Be(Bytes& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

// For example, 0x11223344 becomes 11 22 33 44.
void Append32Be(Bytes& bytes, std::uint32_t value) {
  Append16Be(bytes, value >> 16);
  Append16Be(bytes, value & 0xFFFF);
}

// Builds a BMP file in memory with a 40-byte info header; a dataOffset of 0 means the pixels start
// right after the palette.
Bytes MakeBmp(int width, int height, int bitsPerPixel, int compression,
              const std::vector<std::uint32_t>& palette, const Bytes& data,
              std::uint32_t dataOffset) {
  // 14 bytes of file header plus 40 of info header make 54, and each palette entry adds 4; a
  // two-colour palette gives 62.
  const auto headers = static_cast<std::uint32_t>(54 + 4 * palette.size());
  Bytes bytes = {'B', 'M'};
  // File size field: headers plus pixel data, whatever dataOffset says.
  Append32Le(bytes, headers + static_cast<std::uint32_t>(data.size()));
  Append32Le(bytes, 0);
  Append32Le(bytes, dataOffset == 0 ? headers : dataOffset);
  // The info header's size, which marks the 40-byte form.
  Append32Le(bytes, 40);
  Append32Le(bytes, static_cast<std::uint32_t>(width));
  Append32Le(bytes, static_cast<std::uint32_t>(height));
  Append16Le(bytes, 1);
  // The value goes into 16 bits, as the field is two bytes wide.
  Append16Le(bytes, static_cast<std::uint32_t>(bitsPerPixel));
  Append32Le(bytes, static_cast<std::uint32_t>(compression));
  Append32Le(bytes, static_cast<std::uint32_t>(data.size()));
  // Horizontal and vertical resolution, the same fixed value on both axes.
  Append32Le(bytes, 2835);
  Append32Le(bytes, 2835);
  // Colours used equals the palette's size; the important-colours field after it is 0.
  Append32Le(bytes, static_cast<std::uint32_t>(palette.size()));
  Append32Le(bytes, 0);
  for (std::uint32_t entry : palette) Append32Le(bytes, entry);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// Builds a PSD file: header, empty colour-mode data, a 4-byte image resource block, an optional
// layer section and the merged image bytes as given.
Bytes MakePsd(const PsdDocument& document) {
  Bytes bytes = {'8', 'B', 'P', 'S'};
  // Version 1, followed by six reserved zero bytes.
  Append16Be(bytes, 1);
  bytes.insert(bytes.end(), 6, 0);
  Append16Be(bytes, static_cast<std::uint32_t>(document.channels));
  Append32Be(bytes, static_cast<std::uint32_t>(document.height));
  Append32Be(bytes, static_cast<std::uint32_t>(document.width));
  // Height comes before width here, as the PSD header orders them.
  Append16Be(bytes, static_cast<std::uint32_t>(document.depth));
  Append16Be(bytes, static_cast<std::uint32_t>(document.colourMode));
  Append32Be(bytes, 0);  // colour mode data
  // The four bytes counted here are the signature inserted next, and nothing parses them as a
  // resource.
  Append32Be(bytes, 4);  // image resources: four bytes nobody reads
  bytes.insert(bytes.end(), {'8', 'B', 'I', 'M'});
  // Without a layer section only a zero section length is written.
  if (!document.layerSection) {
    Append32Be(bytes, 0);
  } else {
    Bytes info;
    // storedLayerCount is written as given and need not match layers.size().
    Append16Be(info, static_cast<std::uint16_t>(document.storedLayerCount));
    Bytes data;
    for (const PsdLayer& layer : document.layers) {
      // Layer bounds in top, left, bottom, right order.
      Append32Be(info, static_cast<std::uint32_t>(layer.top));
      Append32Be(info, static_cast<std::uint32_t>(layer.left));
      Append32Be(info, static_cast<std::uint32_t>(layer.bottom));
      Append32Be(info, static_cast<std::uint32_t>(layer.right));
      // The channel count and each channel's id and block length go in the record, while the
      // blocks themselves are collected to follow all records.
      Append16Be(info, static_cast<std::uint32_t>(layer.channels.size()));
      for (const PsdChannel& channel : layer.channels) {
        Append16Be(info, static_cast<std::uint16_t>(channel.id));
        Append32Be(info, static_cast<std::uint32_t>(channel.block.size()));
        // Channel data follows the records in the same layer and channel order, so the lengths
        // written above line up with it.
        data.insert(data.end(), channel.block.begin(), channel.block.end());
      }
      // Blend signature and normal blend key, then opacity, a zero clipping byte, the flags and a
      // filler byte.
      info.insert(info.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', layer.opacity, 0,
                               layer.flags, 0});
      // The extra data is four bytes: a zero-length mask record.
      Append32Be(info, 4);  // extra data: an empty mask record and nothing else
      Append32Be(info, 0);
    }
    // Channel data follows all layer records in one run.
    info.insert(info.end(), data.begin(), data.end());
    Bytes section;
    // The layer-info length counts the records and channel data but not these four bytes.
    Append32Be(section, static_cast<std::uint32_t>(info.size()));
    section.insert(section.end(), info.begin(), info.end());
    // The outer section length covers the layer-info length field and everything after it.
    Append32Be(bytes, static_cast<std::uint32_t>(section.size()));
    bytes.insert(bytes.end(), section.begin(), section.end());
  }
  // Merged image data goes last, unchanged.
  bytes.insert(bytes.end(), document.merged.begin(), document.merged.end());
  return bytes;
}

// Compression 0 (raw) as a two-byte prefix, then the rows as given.
Bytes RawBlock(const Bytes& rows) {
  Bytes block = {0, 0};
  block.insert(block.end(), rows.begin(), rows.end());
  return block;
}

// Compression 1 (PackBits): a table of each packed row's byte count, then the packed rows in the
// same order.
Bytes PackBitsBlock(const std::vector<Bytes>& packedRows) {
  Bytes block = {0, 1};
  // Each count is written in two bytes, so rows longer than 65535 bytes lose high bits.
  for (const Bytes& row : packedRows) Append16Be(block, static_cast<std::uint32_t>(row.size()));
  for (const Bytes& row : packedRows) block.insert(block.end(), row.begin(), row.end());
  return block;
}

}  // namespace halcyra::testing
