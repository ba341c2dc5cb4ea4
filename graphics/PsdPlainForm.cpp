/*
 * Turns a PSD document's bytes into a plain form: RGB at 8 bits a channel with every channel
 * stored raw, no colour mode data and no image resources. Convert reads the header and leaves the
 * bytes as they are when the header is unreadable or the document is already plain (RGB, 8 bits,
 * no ZIP data). Otherwise Converter::Run decodes each layer's colour and transparency channels and
 * the merged image, expands them to red, green and blue, and writes a new file. The Reader borrows
 * the input, and every offset the Converter keeps points into it, so ReadHeader must run before
 * IsPlain or Run, and ReadLayers before any layer decoding. A refusal leaves the input untouched,
 * with its reason in the caller's string.
 */
#include "graphics/PsdPlainForm.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>

#include "platform/codecs/Inflate.h"

namespace halcyra {
namespace {

// 26 bytes: signature 4, version 2, six reserved, channel count 2, height 4, width 4, depth 2 and
// colour mode 2, the offsets ReadHeader reads each field at.
constexpr std::size_t kHeaderSize = 26;
constexpr std::uint16_t kBitmapMode = 0;
constexpr std::uint16_t kGreyMode = 1;
constexpr std::uint16_t kIndexedMode = 2;
constexpr std::uint16_t kRgbMode = 3;
// Compression codes, stored in the first two bytes of each layer channel's data and of the merged
// image data.
constexpr std::uint16_t kRaw = 0;
constexpr std::uint16_t kPackBits = 1;
constexpr std::uint16_t kZip = 2;
constexpr std::uint16_t kZipPredicted = 3;
// 256 palette entries of three components, stored as all reds, then all greens, then all blues, as
// ToRgb reads them.
constexpr std::size_t kPaletteSize = 768;
// A layer record's fixed part: top, left, bottom and right as four 32-bit values, then a 16-bit
// channel count.
constexpr std::size_t kRecordFixedSize = 18;
// Each channel entry: a 16-bit id, then a 32-bit length of its data, which counts its 2-byte
// compression code.
constexpr std::size_t kChannelInfoSize = 6;
// The blend fields before the extra data's 32-bit length; WriteLayers copies them as they stand.
constexpr std::size_t kBlendFieldsSize = 12;
// The id of a layer's transparency channel; ids 0..2 are colours, and Run skips any other channel
// without decoding it.
constexpr int kTransparencyId = -1;
// Beyond this many pixels a document is not converted (the engine's screen is 800 x 600).
constexpr std::uint64_t kMaxPixels = 64u * 1024 * 1024;
// Nor a block of channels that decodes to more than this many bytes.
constexpr std::uint64_t kMaxBlockBytes = 512u * 1024 * 1024;

// Names the colour modes Run refuses, for the reason it reports; any other value reads "unknown".
const char* ModeName(std::uint16_t mode) {
  switch (mode) {
    case kBitmapMode: return "bitmap (1 bit)";
    case 4: return "CMYK";
    case 7: return "multichannel";
    case 8: return "duotone";
    case 9: return "Lab";
    default: return "unknown";
  }
}

bool IsZip(std::uint16_t compression) {
  return compression == kZip || compression == kZipPredicted;
}

// The most bytes `length` bytes of channel data can decode to: raw as they are, a PackBits
// run of 2 bytes to 128, a deflate stream to 1032 for each byte (zlib's limit), plus its end.
std::uint64_t MostBytesFrom(std::uint16_t compression, std::size_t length) {
  switch (compression) {
    case kRaw: return length;
    // For example, 100 bytes of PackBits can stand for at most 6400 bytes, so a 100 x 100 8-bit
    // plane (10000 bytes) claimed from them is refused.
    case kPackBits: return std::uint64_t{length} * 64;
    default: return std::uint64_t{length} * 1032 + 64;
  }
}

using Plane = std::vector<std::uint8_t>;  // one channel, 8 bits, rows top to bottom

// Big-endian reads at byte offsets into the borrowed file; U16, U32 and Span do no bounds checks,
// so their callers test Has first.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool Has(std::size_t at, std::size_t length) const {
    // Written as a subtraction so that a large at or length cannot wrap a sum: size 10, at 8,
    // length 3 fails because 2 < 3.
    return at <= bytes_.size() && bytes_.size() - at >= length;
  }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
  }
  std::uint32_t U32(std::size_t at) const {
    return static_cast<std::uint32_t>(U16(at)) << 16 | U16(at + 2);
  }
  std::size_t Size() const { return bytes_.size(); }
  std::span<const std::uint8_t> Span(std::size_t at, std::size_t length) const {
    return {bytes_.data() + at, length};
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

// Big-endian, as the format stores its numbers; only value's low 16 bits are written.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value);
}

// Overwrites a placeholder written earlier by Put32, in the same big-endian layout.
void Patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// PackBits rows into `out` (rowBytes each); false when the data runs short or a run overruns.
bool UnpackBits(std::span<const std::uint8_t> data, std::size_t rows, std::size_t rowBytes,
                std::span<const std::uint16_t> rowLengths, std::uint8_t* out) {
  // at walks the data; row r has rowLengths[r] compressed bytes, so rowLengths must hold at least
  // rows entries.
  std::size_t at = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    const std::size_t rowEnd = at + rowLengths[row];
    if (rowEnd > data.size()) return false;
    std::size_t x = 0;
    while (x < rowBytes && at < rowEnd) {
      const int header = data[at++];
      // 0x80 is a header that does nothing, so it is skipped.
      if (header == 0x80) continue;
      const bool repeat = header > 0x80;
      // A header above 0x80 repeats the next byte 257 - header times (0xFE gives 3); otherwise
      // header + 1 literal bytes follow (0x02 gives 3).
      const std::size_t count = repeat ? 257u - header : header + 1u;
      // A run may neither pass the row's end in out nor read past the row's compressed bytes; a
      // repeat needs only its one byte.
      if (count > rowBytes - x || (repeat ? 1 : count) > rowEnd - at) return false;
      if (repeat) {
        std::memset(out + row * rowBytes + x, data[at], count);
        ++at;
      } else {
        std::memcpy(out + row * rowBytes + x, data.data() + at, count);
        at += count;
      }
      x += count;
    }
    // Jumps to the next row's start whatever this row used: unread bytes are skipped, and a row
    // that ends early keeps what out held (zeros from DecodeBlock).
    at = rowEnd;
  }
  return true;
}

// Undoes ZIP prediction: every sample after a row's first holds the difference to the one
// before it (16-bit samples as big-endian pairs).
void Unpredict(Plane& data, std::size_t rows, std::size_t width, int depth) {
  for (std::size_t row = 0; row < rows; ++row) {
    // Rows lie width * depth / 8 bytes apart, the same rowBytes DecodeBlock decoded them with.
    std::uint8_t* line = data.data() + row * width * (depth / 8);
    if (depth == 8) {
      for (std::size_t x = 1; x < width; ++x) {
        // Sums wrap at 256: stored 10, 5, 250 give 10, 15, 9.
        line[x] = static_cast<std::uint8_t>(line[x] + line[x - 1]);
      }
      continue;
    }
    for (std::size_t x = 1; x < width; ++x) {
      // 16-bit samples add as whole big-endian values wrapping at 65536, so a carry out of the low
      // byte reaches the high byte.
      const unsigned sum = ((line[2 * x] << 8 | line[2 * x + 1]) +
                            (line[2 * x - 2] << 8 | line[2 * x - 1])) & 0xFFFFu;
      line[2 * x] = static_cast<std::uint8_t>(sum >> 8);
      line[2 * x + 1] = static_cast<std::uint8_t>(sum);
    }
  }
}

// 16-bit samples to 8 bits, rounded: v * 255 / 65535.
Plane ToEightBits(const Plane& samples, int depth) {
  // 8-bit samples come back unchanged, as a copy.
  if (depth == 8) return samples;
  Plane out(samples.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint32_t value = static_cast<std::uint32_t>(samples[2 * i] << 8 | samples[2 * i + 1]);
    // Adding 32767, about half of 65535, rounds to the nearest: 65535 gives 255, 32768 gives 128,
    // 128 gives 0.
    out[i] = static_cast<std::uint8_t>((value * 255 + 32767) / 65535);
  }
  return out;
}

// Keeps the header fields and the offsets that ReadHeader and ReadLayers find in the borrowed
// bytes, and writes each refusal's reason into the caller's string.
class Converter {
 public:
  Converter(const std::vector<std::uint8_t>& bytes, std::string& unsupported)
      : in_(bytes), unsupported_(unsupported) {}

  // Reads the header and finds the sections; false when CPSD would refuse the header anyway.
  bool ReadHeader();
  bool IsPlain();
  // Writes the plain form into out; false with the reason.
  bool Run(std::vector<std::uint8_t>& out);

 private:
  // data is the offset of the channel's compression code and length counts that code; ReadLayers
  // fills data only after walking every record.
  struct Channel {
    int id = 0;
    std::size_t data = 0;
    std::size_t length = 0;
  };
  struct Layer {
    std::size_t record = 0;  // offset of the record's rectangle
    std::int64_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<Channel> channels;
    std::size_t blendAndExtra = 0;  // offset of the blend fields
    std::size_t blendAndExtraLength = 0;
  };

  // Each failing path returns through Fail, so the caller's string holds the last reason given.
  bool Fail(std::string reason) {
    unsupported_ = std::move(reason);
    return false;
  }
  bool ReadLayers();
  bool DecodeBlock(std::uint16_t compression, std::span<const std::uint8_t> data,
                   std::span<const std::uint16_t> rowLengths, std::size_t rows,
                   std::size_t width, Plane& plane);
  bool DecodeLayerChannel(const Channel& channel, std::size_t rows, std::size_t width,
                          Plane& plane);
  bool DecodeMerged(std::vector<Plane>& planes);
  // The red, green and blue planes of a document's colour planes (grey: one, indexed: one).
  std::array<Plane, 3> ToRgb(const std::vector<Plane>& colour) const;
  // Grey and indexed documents have one colour channel (a grey level or a palette index); RGB has
  // three.
  int ColourChannels() const { return mode_ == kRgbMode ? 3 : 1; }
  void WriteLayers(std::vector<std::uint8_t>& out,
                   const std::vector<std::vector<Plane>>& planes) const;

  Reader in_;
  std::string& unsupported_;
  int channels_ = 0;
  std::uint32_t height_ = 0;
  std::uint32_t width_ = 0;
  int depth_ = 0;
  std::uint16_t mode_ = 0;
  // Offset of the 768-byte palette; 0 when the colour mode data is shorter, which Run refuses for
  // indexed documents.
  std::size_t palette_ = 0;
  // Offset of the layer info's length field; 0 when the layer and mask section is under 4 bytes.
  std::size_t layerInfo_ = 0;
  // The layer count as stored, sign included; its absolute value is the number of records.
  std::int16_t storedLayerCount_ = 0;
  std::vector<Layer> layers_;
  // Offset of the merged image's compression code, right after the layer and mask section.
  std::size_t merged_ = 0;
};

bool Converter::ReadHeader() {
  // Checks the signature and version 1; the six reserved bytes are not read.
  if (!in_.Has(0, kHeaderSize) || in_.U32(0) != 0x38425053 || in_.U16(4) != 1) return false;
  channels_ = in_.U16(12);
  height_ = in_.U32(14);
  width_ = in_.U32(18);
  depth_ = in_.U16(22);
  mode_ = in_.U16(24);
  std::size_t at = kHeaderSize;
  // Each of the three sections is a 32-bit length followed by that many bytes; a length that
  // passes the file's end refuses the header.
  if (!in_.Has(at, 4) || !in_.Has(at + 4, in_.U32(at))) return false;
  palette_ = in_.U32(at) >= kPaletteSize ? at + 4 : 0;
  at += 4 + in_.U32(at);
  if (!in_.Has(at, 4) || !in_.Has(at + 4, in_.U32(at))) return false;
  at += 4 + in_.U32(at);
  if (!in_.Has(at, 4) || !in_.Has(at + 4, in_.U32(at))) return false;
  layerInfo_ = in_.U32(at) >= 4 ? at + 4 : 0;
  // merged_ may equal the file size; DecodeMerged checks that 2 bytes lie there.
  merged_ = at + 4 + in_.U32(at);
  return true;
}

bool Converter::ReadLayers() {
  // Cleared first because IsPlain and Run both call this.
  layers_.clear();
  storedLayerCount_ = 0;
  // No layer section, a layer info under 2 bytes or no room for the count mean no layers, which is
  // not a failure.
  if (layerInfo_ == 0 || in_.U32(layerInfo_) < 2 || !in_.Has(layerInfo_ + 4, 2)) return true;
  storedLayerCount_ = static_cast<std::int16_t>(in_.U16(layerInfo_ + 4));
  // A negative stored count still gives that many records: -3 reads three.
  const int count = std::abs(static_cast<int>(storedLayerCount_));
  std::size_t at = layerInfo_ + 6;
  for (int i = 0; i < count; ++i) {
    Layer layer;
    if (!in_.Has(at, kRecordFixedSize)) return Fail("a damaged layer record");
    layer.record = at;
    layer.top = static_cast<std::int32_t>(in_.U32(at));
    layer.left = static_cast<std::int32_t>(in_.U32(at + 4));
    layer.bottom = static_cast<std::int32_t>(in_.U32(at + 8));
    layer.right = static_cast<std::int32_t>(in_.U32(at + 12));
    const std::size_t channelCount = in_.U16(at + 16);
    at += kRecordFixedSize;
    if (!in_.Has(at, channelCount * kChannelInfoSize + kBlendFieldsSize + 4)) {
      return Fail("a damaged layer record");
    }
    for (std::size_t c = 0; c < channelCount; ++c, at += kChannelInfoSize) {
      // Ids are read as 16-bit signed values, so -1 and other negative ids keep their sign.
      layer.channels.push_back({static_cast<std::int16_t>(in_.U16(at)), 0, in_.U32(at + 2)});
    }
    layer.blendAndExtra = at;
    const std::uint32_t extra = in_.U32(at + kBlendFieldsSize);
    // The extra data follows the 12 blend fields and its own 4-byte length.
    if (!in_.Has(at + kBlendFieldsSize + 4, extra)) return Fail("a damaged layer record");
    layer.blendAndExtraLength = kBlendFieldsSize + 4 + extra;
    at += layer.blendAndExtraLength;
    layers_.push_back(std::move(layer));
  }
  // Channel data follows all the records, in record and channel order, each channel right after
  // the one before.
  for (Layer& layer : layers_) {
    for (Channel& channel : layer.channels) {
      if (!in_.Has(at, channel.length)) return Fail("layer channel data beyond the file's end");
      channel.data = at;
      at += channel.length;
    }
  }
  return true;
}

// RGB at 8 bits with raw or PackBits channels only; a layer section this cannot walk is left to
// CPSD's own report.
bool Converter::IsPlain() {
  if (mode_ != kRgbMode || depth_ != 8) return false;
  if (in_.Has(merged_, 2) && IsZip(in_.U16(merged_))) return false;
  // A failing ReadLayers would overwrite the caller's reason, so it is restored and the document
  // counts as plain.
  const std::string kept = unsupported_;
  if (!ReadLayers()) {
    unsupported_ = kept;
    return true;
  }
  for (const Layer& layer : layers_) {
    for (const Channel& channel : layer.channels) {
      // Channels shorter than 2 bytes have no compression code and are passed over.
      if (channel.length >= 2 && IsZip(in_.U16(channel.data))) return false;
    }
  }
  return true;
}

bool Converter::DecodeBlock(std::uint16_t compression, std::span<const std::uint8_t> data,
                            std::span<const std::uint16_t> rowLengths, std::size_t rows,
                            std::size_t width, Plane& plane) {
  // 16-bit samples take two bytes each, so a 16-bit row is width * 2 bytes.
  const std::size_t rowBytes = width * static_cast<std::size_t>(depth_ / 8);
  // No data can stand for more than its compression's largest expansion; a header claiming more
  // is refused before memory is asked for.
  if (rows * rowBytes > MostBytesFrom(compression, data.size())) {
    return Fail("channel data shorter than the picture");
  }
  if (rows * rowBytes > kMaxBlockBytes) return Fail("a picture too large");
  // Zero-filled, so PackBits rows that end early leave zeros.
  Plane samples(rows * rowBytes);
  switch (compression) {
    case kRaw:
      // Raw data may be longer (the merged data runs to the file's end); only the first
      // samples.size() bytes are taken.
      if (data.size() < samples.size()) return Fail("channel data shorter than the picture");
      std::copy_n(data.begin(), samples.size(), samples.begin());
      break;
    case kPackBits:
      if (!UnpackBits(data, rows, rowBytes, rowLengths, samples.data())) {
        return Fail("damaged PackBits channel data");
      }
      break;
    case kZip:
    case kZipPredicted:
      if (!InflateExactly(data, samples.size(), samples)) return Fail("damaged ZIP channel data");
      // Prediction is undone on the full-depth samples, before they are narrowed to 8 bits.
      if (compression == kZipPredicted) Unpredict(samples, rows, width, depth_);
      break;
    default: return Fail("compression " + std::to_string(compression));
  }
  plane = ToEightBits(samples, depth_);
  return true;
}

bool Converter::DecodeLayerChannel(const Channel& channel, std::size_t rows, std::size_t width,
                                   Plane& plane) {
  if (channel.length < 2) return Fail("a layer channel without data");
  const std::uint16_t compression = in_.U16(channel.data);
  std::size_t at = channel.data + 2;
  const std::size_t end = channel.data + channel.length;
  std::vector<std::uint16_t> rowLengths;
  if (compression == kPackBits) {
    // PackBits keeps a 2-byte compressed length for each row ahead of the data.
    if (end - at < 2 * rows) return Fail("damaged PackBits channel data");
    for (std::size_t row = 0; row < rows; ++row, at += 2) rowLengths.push_back(in_.U16(at));
  }
  return DecodeBlock(compression, in_.Span(at, end - at), rowLengths, rows, width, plane);
}

bool Converter::DecodeMerged(std::vector<Plane>& planes) {
  if (!in_.Has(merged_, 2)) return Fail("no merged image data");
  const std::uint16_t compression = in_.U16(merged_);
  const std::size_t channels = static_cast<std::size_t>(channels_);
  std::size_t at = merged_ + 2;
  std::vector<std::uint16_t> rowLengths;
  if (compression == kPackBits) {
    // One row length for each row of every channel, all ahead of the data.
    if (!in_.Has(at, 2 * channels * height_)) return Fail("damaged PackBits channel data");
    for (std::size_t row = 0; row < channels * height_; ++row, at += 2) {
      rowLengths.push_back(in_.U16(at));
    }
  }
  // The channels lie one after another: decoded as one block of channels x height rows.
  if (at > in_.Size()) return Fail("no merged image data");
  Plane all;
  // The block is taken to run to the file's end.
  if (!DecodeBlock(compression, in_.Span(at, in_.Size() - at), rowLengths, channels * height_,
                   width_, all)) {
    return false;
  }
  // Sliced after narrowing, so each plane is width * height bytes at either depth: three channels
  // of 4 x 2 give 24 bytes, planes at 0, 8 and 16.
  const std::size_t planeSize = static_cast<std::size_t>(width_) * height_;
  for (std::size_t c = 0; c < channels; ++c) {
    planes.emplace_back(all.begin() + c * planeSize, all.begin() + (c + 1) * planeSize);
  }
  return true;
}

std::array<Plane, 3> Converter::ToRgb(const std::vector<Plane>& colour) const {
  if (mode_ == kRgbMode) return {colour[0], colour[1], colour[2]};
  if (mode_ == kGreyMode) return {colour[0], colour[0], colour[0]};
  std::array<Plane, 3> rgb;
  for (int component = 0; component < 3; ++component) {
    // Reds start at palette_, greens 256 bytes on, blues 512 on; index i reads entry i of each.
    const std::uint8_t* table = in_.Span(palette_ + 256 * component, 256).data();
    Plane& out = rgb[component];
    out.resize(colour[0].size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = table[colour[0][i]];
  }
  return rgb;
}

// The layer section of the plain form: the records with their channels renumbered red, green,
// blue and transparency, then every channel raw.
void Converter::WriteLayers(std::vector<std::uint8_t>& out,
                            const std::vector<std::vector<Plane>>& planes) const {
  const std::size_t sectionAt = out.size();
  Put32(out, 0);  // the layer and mask section's length, patched below
  Put32(out, 0);  // the layer info's length, patched below
  // The stored count, sign included, is written back unchanged.
  Put16(out, static_cast<std::uint16_t>(storedLayerCount_));
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const Layer& layer = layers_[i];
    const auto pixels = static_cast<std::size_t>((layer.bottom - layer.top) *
                                                 (layer.right - layer.left));
    // The record's rectangle, copied as stored.
    out.insert(out.end(), in_.Span(layer.record, 16).begin(), in_.Span(layer.record, 16).end());
    // Three or four channels: red, green and blue, then the transparency when the layer has one,
    // matching ids below.
    Put16(out, static_cast<std::uint32_t>(planes[i].size()));
    const int ids[] = {0, 1, 2, kTransparencyId};
    for (std::size_t c = 0; c < planes[i].size(); ++c) {
      Put16(out, static_cast<std::uint16_t>(ids[c]));
      // Each channel's length is its 2-byte raw code plus one byte a pixel: a 10 x 20 layer gives
      // 202.
      Put32(out, static_cast<std::uint32_t>(2 + pixels));
    }
    const auto extra = in_.Span(layer.blendAndExtra, layer.blendAndExtraLength);
    out.insert(out.end(), extra.begin(), extra.end());
  }
  for (const std::vector<Plane>& layer : planes) {
    for (const Plane& plane : layer) {
      Put16(out, kRaw);
      out.insert(out.end(), plane.begin(), plane.end());
    }
  }
  // Padded to an even length.
  if ((out.size() - sectionAt) % 2 != 0) out.push_back(0);
  // The section's length leaves out its own 4-byte field, the layer info's both fields (8 bytes);
  // no global mask data is written, so the section ends with the layer info.
  Patch32(out, sectionAt, static_cast<std::uint32_t>(out.size() - sectionAt - 4));
  Patch32(out, sectionAt + 4, static_cast<std::uint32_t>(out.size() - sectionAt - 8));
}

bool Converter::Run(std::vector<std::uint8_t>& out) {
  if (mode_ != kRgbMode && mode_ != kGreyMode && mode_ != kIndexedMode) {
    return Fail(std::string("colour mode ") + ModeName(mode_));
  }
  if (depth_ != 8 && depth_ != 16) return Fail(std::to_string(depth_) + " bits a channel");
  // The palette is indexed by 8-bit samples, so 16-bit indexed documents are refused.
  if (mode_ == kIndexedMode && (palette_ == 0 || depth_ != 8)) {
    return Fail("an indexed picture without its 8-bit palette");
  }
  if (channels_ < ColourChannels()) return Fail("too few channels for its colour mode");
  // Multiplied in 64 bits so that width * height cannot wrap.
  if (static_cast<std::uint64_t>(width_) * height_ > kMaxPixels) return Fail("a picture too large");
  if (!ReadLayers()) return false;
  // Every layer: its colour channels as red, green and blue, then its transparency.
  std::vector<std::vector<Plane>> layerPlanes;
  for (const Layer& layer : layers_) {
    const std::int64_t layerWidth = layer.right - layer.left;
    const std::int64_t layerHeight = layer.bottom - layer.top;
    if (layerWidth < 0 || layerHeight < 0 ||
        static_cast<std::uint64_t>(layerWidth) * static_cast<std::uint64_t>(layerHeight) >
            kMaxPixels) {
      return Fail("a damaged layer rectangle");
    }
    std::vector<Plane> colour(static_cast<std::size_t>(ColourChannels()));
    std::vector<Plane> transparency;
    for (const Channel& channel : layer.channels) {
      const bool isColour = channel.id >= 0 && channel.id < ColourChannels();
      if (!isColour && channel.id != kTransparencyId) continue;
      Plane plane;
      if (!DecodeLayerChannel(channel, static_cast<std::size_t>(layerHeight),
                              static_cast<std::size_t>(layerWidth), plane)) {
        return false;
      }
      if (isColour) {
        colour[static_cast<std::size_t>(channel.id)] = std::move(plane);
      } else if (transparency.empty()) {
        transparency.push_back(std::move(plane));
      }
    }
    // Colour channels a layer lacks become zeros.
    const Plane blank(static_cast<std::size_t>(layerWidth * layerHeight), 0);
    for (Plane& plane : colour) {
      if (plane.empty()) plane = blank;
    }
    const std::array<Plane, 3> rgb = ToRgb(colour);
    std::vector<Plane> planes(rgb.begin(), rgb.end());
    planes.insert(planes.end(), transparency.begin(), transparency.end());
    layerPlanes.push_back(std::move(planes));
  }
  std::vector<Plane> merged;
  if (!DecodeMerged(merged)) return false;
  // Run's channel check makes merged hold at least the colour channels; any further ones (extra
  // channels) follow red, green and blue in the output, narrowed to 8 bits.
  const std::vector<Plane> colour(merged.begin(), merged.begin() + ColourChannels());
  const std::array<Plane, 3> rgb = ToRgb(colour);
  const std::size_t extra = merged.size() - static_cast<std::size_t>(ColourChannels());

  // Signature, version 1 and six reserved zero bytes.
  out.assign({'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0});
  // Three colour channels plus the extra merged ones: a grey document with one extra channel gives
  // 4.
  Put16(out, static_cast<std::uint32_t>(3 + extra));
  Put32(out, height_);
  Put32(out, width_);
  Put16(out, 8);
  Put16(out, kRgbMode);
  Put32(out, 0);  // no colour mode data
  Put32(out, 0);  // no image resources
  if (layers_.empty()) {
    // A zero length marks an empty layer and mask section when there are no layer records.
    Put32(out, 0);
  } else {
    WriteLayers(out, layerPlanes);
  }
  // One raw compression code covers every merged plane; the planes follow one after another.
  Put16(out, kRaw);
  for (const Plane& plane : rgb) out.insert(out.end(), plane.begin(), plane.end());
  for (std::size_t c = 0; c < extra; ++c) {
    const Plane& plane = merged[static_cast<std::size_t>(ColourChannels()) + c];
    out.insert(out.end(), plane.begin(), plane.end());
  }
  return true;
}

}  // namespace

bool PsdPlainForm::Convert(std::vector<std::uint8_t>& bytes, std::string& unsupported) {
  Converter converter(bytes, unsupported);
  // An unreadable header or a plain document returns true with the bytes untouched.
  if (!converter.ReadHeader() || converter.IsPlain()) return true;
  std::vector<std::uint8_t> plain;
  if (!converter.Run(plain)) return false;
  // bytes is replaced only after Run, since the reader refers to it throughout.
  bytes = std::move(plain);
  return true;
}

}  // namespace halcyra
