/*
 * Reads a Photoshop document from a loose file, the picture archive or memory, and decodes its
 * merged image or one layer at a time into 32-bit pixels at a caller's pitch. LoadData passes the
 * bytes through PsdPlainForm::Convert and checks the header. ReadSections then finds the layer
 * records and merged data, and CheckChannels decides between a flat three-channel picture and a
 * layered one with merged transparency. DecodeLayer builds on those offsets: DecodeMerged for a
 * flat picture, or DecodeLayerChannel per channel followed by ApplyLayerOpacity. Both decoders run
 * each row through DecodeRow.
 */
#include "graphics/CPSD.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "graphics/GraphicsTexts.h"
#include "graphics/PsdPlainForm.h"
#include "resource/CArcFile.h"
#include "resource/PictureMember.h"

namespace halcyra {
namespace {

namespace texts = graphics_texts;

constexpr char kSource[] = "SCRIPT";
// A document in a form neither read directly nor converted; the detail names the feature.
constexpr char kUnsupportedFeature[] = "unsupported Photoshop document";
// What a maker does about it.
constexpr char kResaveAdvice[] =
    "; save it again in RGB colour at 8 bits a channel, or save it as PNG and convert that with "
    "halcyra-tool picture IN.png --out OUT.psd";
// The fixed numbers of this reader's reports.
enum ReportNumber {
  kOpenNumber = 3201,
  kSizeNumber = 3208,
  kHeaderNumber = 3215,
  kColourModeNumber = 3222,
  kDepthNumber = 3229,
  kSectionNumber = 3236,
  kChannelCountNumber = 3243,
  kDestinationNumber = 3301,
  kMergedPointerNumber = 3308,
  kCompressionNumber = 3315,
  kMergedOverrunNumber = 3322,
  kShortDataNumber = 3329,
  kLayerInfoNumber = 3401,
  kLayerChannelsNumber = 3408,
  kChannelPointerNumber = 3415,
  kLayerOverrunNumber = 3422,
};

constexpr std::size_t kHeaderSize = 26;
constexpr std::uint16_t kRgbMode = 3;
constexpr std::uint16_t kRaw = 0;
constexpr std::uint16_t kPackBits = 1;
constexpr int kNoOpHeader = 0x80;    // PackBits: taken as 129 copies only where they fit
constexpr int kTransparencyId = -1;  // the channel ID of a layer's transparency
constexpr std::size_t kRecordFixedSize = 18;  // rectangle and channel count
constexpr std::size_t kChannelInfoSize = 6;   // ID and data length
constexpr std::size_t kBlendFieldsSize = 12;  // blend signature, key, opacity, flags, filler
constexpr std::size_t kOpacityOffset = 8;     // within the blend fields
constexpr std::size_t kFlagsOffset = 10;
constexpr std::uint8_t kHiddenFlag = 0x02;

// A 32-bit size beyond INT_MAX is held at INT_MAX, so it stays positive and a later size check can
// refuse it.
int ClampToInt(std::uint32_t value) {
  return static_cast<int>(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

bool CPSD::Fail(int number, std::string_view message, std::string_view detail) const {
  context_->SystemError(kSource, number, message, detail);
  return false;
}

std::uint16_t CPSD::Read16(std::size_t offset) const {
  // Big-endian, with no bounds test here; callers first prove the bytes present with Has or
  // through ReadRecord's checks.
  return static_cast<std::uint16_t>(data_[offset] << 8 | data_[offset + 1]);
}

std::uint32_t CPSD::Read32(std::size_t offset) const {
  return static_cast<std::uint32_t>(data_[offset]) << 24 |
         static_cast<std::uint32_t>(data_[offset + 1]) << 16 |
         static_cast<std::uint32_t>(data_[offset + 2]) << 8 | data_[offset + 3];
}

// Subtracting after the offset test keeps offset + length from wrapping; with 100 bytes, Has(96,
// 4) holds and Has(97, 4) does not.
bool CPSD::Has(std::size_t offset, std::size_t length) const {
  return offset <= data_.size() && data_.size() - offset >= length;
}

bool CPSD::Load(std::string_view fileName) {
  // Cleared first so a failed open leaves no bytes of an earlier document.
  data_.clear();
  std::vector<std::uint8_t> bytes;
  CArcFile noArchive;
  CArcFile& archive = context_->pictures != nullptr ? *context_->pictures : noArchive;
  if (!LoadPicture(fileName, archive, bytes)) {
    return Fail(kOpenNumber, Tr(texts::kCannotOpenFile), fileName);
  }
  return LoadData(std::move(bytes), fileName);
}

bool CPSD::LoadData(std::vector<std::uint8_t> bytes, std::string_view fileName) {
  data_ = std::move(bytes);
  name_ = std::string(fileName);
  width_ = 0;
  height_ = 0;
  frameCount_ = 0;
  // The once-only report flags restart with each document.
  compressionReported_ = false;
  channelCountReported_ = false;
  if (data_.empty()) return Fail(kSizeNumber, Tr(texts::kBadDataSize), name_);
  std::string unsupported;
  // Whatever Convert cannot bring to the form read below comes back named in unsupported and is
  // reported with resaving advice.
  if (!PsdPlainForm::Convert(data_, unsupported)) {
    return Fail(kColourModeNumber, kUnsupportedFeature,
                name_ + ": " + unsupported + kResaveAdvice);
  }
  // Needs all 26 header bytes, the signature, version 1 at offset 4 and zero bytes at offsets 6 to
  // 11.
  const bool headerValid = Has(0, kHeaderSize) && std::memcmp(data_.data(), "8BPS", 4) == 0 &&
                           Read16(4) == 1 &&
                           std::all_of(data_.begin() + 6, data_.begin() + 12,
                                       [](std::uint8_t byte) { return byte == 0; });
  if (!headerValid) return Fail(kHeaderNumber, Tr(texts::kNoImageInformation), name_);
  // Colour mode sits at offset 24 and bits per channel at 22; only RGB at 8 bits is read.
  if (Read16(24) != kRgbMode)
    return Fail(kColourModeNumber, Tr(texts::kUnsupportedColourMode), name_);
  if (Read16(22) != 8) return Fail(kDepthNumber, Tr(texts::kUnsupportedDepth), name_);
  // Height and width, at 14 and 18, are taken only after the sections and channel shape pass.
  channels_ = Read16(12);
  if (!ReadSections()) return Fail(kSectionNumber, Tr(texts::kBadLayerStructure), name_);
  if (!CheckChannels()) return false;
  height_ = ClampToInt(Read32(14));
  width_ = ClampToInt(Read32(18));
  // A document without layers still yields one frame.
  frameCount_ = layerCount_ == 0 ? 1 : layerCount_;
  return true;
}

// Walks the colour mode data, the image resources and the layer and mask information to the
// merged image data, and reads the layer count.
bool CPSD::ReadSections() {
  // Skips two length-prefixed sections whole, each only if its declared length fits the data.
  std::size_t at = kHeaderSize;
  for (int section = 0; section < 2; ++section) {
    if (!Has(at, 4) || !Has(at + 4, Read32(at))) return false;
    at += 4 + Read32(at);
  }
  if (!Has(at, 4) || !Has(at + 4, Read32(at))) return false;
  const std::uint32_t layerSectionLength = Read32(at);
  const std::size_t layerSection = at + 4;
  // The merged image data follows the layer section whatever it holds.
  mergedData_ = layerSection + layerSectionLength;
  layerCount_ = 0;
  mergedAlpha_ = false;
  // An empty section or a zero layer-info length means no layers; lengths below 4 or 6 cannot hold
  // the field read next.
  if (layerSectionLength == 0) return true;
  if (layerSectionLength < 4) return false;
  if (Read32(layerSection) == 0) return true;
  if (layerSectionLength < 6) return false;
  // The count is signed: -3 gives three layers with mergedAlpha_ set.
  const auto count = static_cast<std::int16_t>(Read16(layerSection + 4));
  mergedAlpha_ = count < 0;
  layerCount_ = std::abs(static_cast<int>(count));
  // Records follow the 4-byte layer-info length and the 2-byte count.
  layerRecords_ = layerSection + 6;
  return true;
}

bool CPSD::CheckChannels() {
  // Only two shapes pass: three channels without merged transparency, read from the merged image,
  // or four with it, read layer by layer. Four channels with a positive count is reported.
  if (channels_ == 3 && !mergedAlpha_) {
    layered_ = false;
    return true;
  }
  if (channels_ == 4 && mergedAlpha_) {
    layered_ = true;
    return true;
  }
  const std::string detail = "\n" + name_ + Tr(texts::kChannelCountLabel) +
                             std::to_string(channels_) + Tr(texts::kLayerCountLabel) +
                             std::to_string(layerCount_) + Tr(texts::kAlphaChannelLabel) +
                             (mergedAlpha_ ? "true" : "false");
  return Fail(kChannelCountNumber, Tr(texts::kUnsupportedChannels), detail);
}

bool CPSD::DecodeLayer(std::uint32_t* destination, int layer, int pitchBytes, bool& alpha) {
  if (destination == nullptr) return Fail(kDestinationNumber, Tr(texts::kBadDestination), name_);
  // A flat document ignores the layer number; every alpha is then set to 255.
  if (!layered_) {
    if (!DecodeMerged(destination, pitchBytes)) return false;
    auto* row = reinterpret_cast<std::uint8_t*>(destination);
    for (int y = 0; y < height_; ++y, row += pitchBytes) {
      for (int x = 0; x < width_; ++x) row[4 * x + 3] = 0xFF;
    }
    alpha = true;
    return true;
  }
  // Red, green and blue go to bytes 2, 1 and 0 of each pixel and transparency to byte 3, which in
  // a little-endian uint32 gives 0xAARRGGBB.
  constexpr int kChannelIds[] = {0, 1, 2, -1};
  constexpr int kByteIndexes[] = {2, 1, 0, 3};
  for (int i = 0; i < 4; ++i) {
    if (!DecodeLayerChannel(destination, layer, kChannelIds[i], kByteIndexes[i], pitchBytes)) {
      return true;
    }
  }
  // Opacity scales the alpha already decoded, so it runs after all four channels.
  ApplyLayerOpacity(destination, layer, pitchBytes);
  alpha = true;
  return true;
}

// A cell keeps what the painter set for its layer: a layer at 50 % is a half-transparent cell,
// a hidden layer an empty one.
void CPSD::ApplyLayerOpacity(std::uint32_t* destination, int layer, int pitchBytes) const {
  LayerPlace place;
  if (!FindLayer(layer, place)) return;
  // The blend fields follow the channel info; ReadRecord already checked they are present.
  const std::size_t blendFields =
      place.channelInfo + kChannelInfoSize * static_cast<std::size_t>(place.channelCount);
  const bool hidden = (data_[blendFields + kFlagsOffset] & kHiddenFlag) != 0;
  // A hidden layer counts as opacity 0 whatever it stores.
  const std::uint32_t opacity = hidden ? 0 : data_[blendFields + kOpacityOffset];
  if (opacity == 255) return;
  // Only the part inside the document is scaled; bottom and right are held at or above top and
  // left, so an inverted rectangle scales nothing.
  const int top = std::clamp(place.top, 0, height_);
  const int bottom = std::clamp(place.bottom, top, height_);
  const int left = std::clamp(place.left, 0, width_);
  const int right = std::clamp(place.right, left, width_);
  auto* row = reinterpret_cast<std::uint8_t*>(destination) +
              static_cast<std::ptrdiff_t>(top) * pitchBytes;
  for (int y = top; y < bottom; ++y, row += pitchBytes) {
    for (int x = left; x < right; ++x) {
      std::uint8_t& value = row[4 * x + 3];
      // Rounds to nearest: alpha 200 at opacity 128 gives (25600 + 127) / 255 = 100.
      value = static_cast<std::uint8_t>((value * opacity + 127) / 255);
    }
  }
}

CPSD::RowResult CPSD::DecodeRow(bool packed, std::size_t& at, std::size_t end, int width,
                                std::uint8_t* visibleOut, VisibleSpan visible) const {
  // Raw rows are copied in one run. In PackBits, a header below 0x80 starts a literal of header +
  // 1 bytes, and one above starts a repeat of 257 - header copies of the next byte, e.g. 0xFE
  // gives 3.
  int x = 0;
  while (x < width) {
    int count = width;
    bool repeat = false;
    if (packed) {
      if (at >= end) return RowResult::kShort;
      const int header = data_[at++];
      // With 100 columns left, 0x80 would mean 129 copies, so it is consumed and passed over; with
      // 129 or more left it is a real repeat.
      if (header == kNoOpHeader && 257 - header > width - x) continue;
      repeat = header >= 0x80;
      count = repeat ? 257 - header : header + 1;
      // A run reaching past the row is an overrun, not clipped.
      if (count > width - x) return RowResult::kOverrun;
    }
    const std::size_t sourceBytes = repeat ? 1 : static_cast<std::size_t>(count);
    // end - min(at, end) cannot wrap when at already lies past end.
    if (end - std::min(at, end) < sourceBytes) return RowResult::kShort;
    // Only columns inside visible are written, 4 bytes apart from visibleOut; when begin is at or
    // past end nothing is written, so visibleOut may then be null.
    const int first = std::max(x, visible.begin);
    const int last = std::min(x + count, visible.end);
    for (int column = first; column < last; ++column) {
      const std::size_t source = repeat ? at : at + static_cast<std::size_t>(column - x);
      visibleOut[4 * (column - visible.begin)] = data_[source];
    }
    at += sourceBytes;
    x += count;
  }
  return RowResult::kDone;
}

CPSD::RowCounts CPSD::ReadRowCounts(std::size_t table, std::size_t rows, std::size_t dataStart,
                                    std::size_t dataEnd, bool exact) const {
  std::uint64_t total = 0;
  // Sums each row's 16-bit byte count; the caller has checked that the table is present.
  for (std::size_t row = 0; row < rows; ++row) total += Read16(table + 2 * row);
  const std::uint64_t available = dataEnd - dataStart;
  // Layer channels need the counts to match their block exactly; the merged image only needs them
  // to fit in the rest of the data.
  return {table, exact ? total == available : total <= available};
}

// Moves at to where the row's count says the next row starts, when the counts are usable and
// that lies between where the decode stopped and the end of the data.
void CPSD::SkipToRowEnd(const RowCounts& counts, std::size_t row, std::size_t rowStart,
                        std::size_t end, std::size_t& at) const {
  if (!counts.usable) return;
  // Example: a row starting at 1000 with count 50 moves at to 1050 when decoding stopped at 1048;
  // a count moving at backwards or past end is ignored.
  const std::size_t rowEnd = rowStart + Read16(counts.table + 2 * row);
  if (rowEnd >= at && rowEnd <= end) at = rowEnd;
}

bool CPSD::DecodeMerged(std::uint32_t* destination, int pitchBytes) {
  std::size_t at = mergedData_;
  if (!Has(at, 2)) return Fail(kMergedPointerNumber, Tr(texts::kBadChannelPointer), name_);
  const std::uint16_t compression = Read16(at);
  at += 2;
  // An unknown compression is reported once per document and then decoded as PackBits, since
  // anything but raw counts as packed.
  if (compression != kRaw && compression != kPackBits && !compressionReported_) {
    compressionReported_ = true;
    Fail(kCompressionNumber, Tr(texts::kUnknownCompression), std::to_string(compression));
  }
  const bool packed = compression != kRaw;
  RowCounts counts;
  if (packed) {
    // One count per row of each channel: 3 channels x 480 rows = 1440 counts, 2,880 bytes.
    const std::size_t rows = static_cast<std::size_t>(channels_) * static_cast<std::size_t>(height_);
    if (!Has(at, 2 * rows)) return Fail(kShortDataNumber, Tr(texts::kCannotReadProperly), name_);
    counts = ReadRowCounts(at, rows, at + 2 * rows, data_.size(), false);
    at += 2 * rows;
  }
  auto* base = reinterpret_cast<std::uint8_t*>(destination);
  // Channels lie one after another, all red rows, then green, then blue, matching the count index
  // channel x height + y.
  for (int channel = 0; channel < 3; ++channel) {
    const int byteIndex = 2 - channel;
    for (int y = 0; y < height_; ++y) {
      std::uint8_t* out = base + static_cast<std::ptrdiff_t>(y) * pitchBytes + byteIndex;
      const std::size_t rowStart = at;
      const RowResult result = DecodeRow(packed, at, data_.size(), width_, out, {0, width_});
      SkipToRowEnd(counts, static_cast<std::size_t>(channel) * height_ + y, rowStart,
                   data_.size(), at);
      switch (result) {
        case RowResult::kDone: break;
        case RowResult::kOverrun:
          return Fail(kMergedOverrunNumber, Tr(texts::kRleOverrun), name_);
        case RowResult::kShort:
          return Fail(kShortDataNumber, Tr(texts::kCannotReadProperly), name_);
      }
    }
  }
  return true;
}

// Reads the layer record at `at` and moves past it; dataLength receives the sum of its
// channels' data lengths.
bool CPSD::ReadRecord(std::size_t& at, LayerPlace& place, std::size_t& dataLength) const {
  // Layout: top, left, bottom and right as signed 32-bit values, then a 16-bit channel count and 6
  // bytes per channel (ID, then 32-bit length). After those come 12 blend bytes and a 32-bit extra
  // length followed by that much data.
  if (!Has(at, kRecordFixedSize)) return false;
  place.top = static_cast<std::int32_t>(Read32(at));
  place.left = static_cast<std::int32_t>(Read32(at + 4));
  place.bottom = static_cast<std::int32_t>(Read32(at + 8));
  place.right = static_cast<std::int32_t>(Read32(at + 12));
  place.channelCount = Read16(at + 16);
  place.channelInfo = at + kRecordFixedSize;
  const std::size_t infoBytes = kChannelInfoSize * static_cast<std::size_t>(place.channelCount);
  const std::size_t extraAt = place.channelInfo + infoBytes + kBlendFieldsSize;
  // One check covers the channel info, blend fields and extra length, so later reads of them need
  // no test of their own.
  if (!Has(place.channelInfo, infoBytes + kBlendFieldsSize + 4)) return false;
  const std::uint32_t extraLength = Read32(extraAt);
  if (!Has(extraAt + 4, extraLength)) return false;
  dataLength = 0;
  for (int c = 0; c < place.channelCount; ++c) {
    // Each channel's length sits 2 bytes into its info, after the ID.
    dataLength += Read32(place.channelInfo + kChannelInfoSize * static_cast<std::size_t>(c) + 2);
  }
  at = extraAt + 4 + extraLength;
  return true;
}

// Walks every record: fills place for the wanted layer with the offset of its first channel
// data block (the channel data follows the last record, layer by layer).
bool CPSD::FindLayer(int layer, LayerPlace& place) const {
  std::size_t at = layerRecords_;
  std::size_t dataBefore = 0;
  // The walk continues past the wanted layer because channel data starts only after the last
  // record.
  for (int i = 0; i < layerCount_; ++i) {
    LayerPlace record;
    std::size_t dataLength = 0;
    if (!ReadRecord(at, record, dataLength)) return false;
    if (i == layer) {
      place = record;
      place.channelData = dataBefore;
    }
    dataBefore += dataLength;
  }
  // Example: layers with 100 and 200 bytes of data put layer 2's first block 300 bytes after the
  // end of the records.
  place.channelData += at;
  return layer >= 0 && layer < layerCount_;
}

std::string CPSD::LayerOverrunText(int layer, int channelId) const {
  return std::string(Tr(texts::kRleOverrun)) + "\n" + name_ + Tr(texts::kLayerLabel) +
         std::to_string(layer) + Tr(texts::kChannelLabel) + std::to_string(channelId);
}

bool CPSD::DecodeLayerChannel(std::uint32_t* destination, int layer, int channelId, int byteIndex,
                              int pitchBytes) {
  LayerPlace first;
  std::size_t firstAt = layerRecords_;
  std::size_t firstLength = 0;
  // The first record's channel count is only sampled; an odd count is reported once and decoding
  // goes on.
  if (layerCount_ == 0 || !ReadRecord(firstAt, first, firstLength)) {
    return Fail(kLayerInfoNumber, Tr(texts::kNoLayerInformation), name_);
  }
  if (first.channelCount != 3 && first.channelCount != 4 && !channelCountReported_) {
    channelCountReported_ = true;
    Fail(kLayerChannelsNumber, Tr(texts::kBadChannelCount), name_);
  }
  LayerPlace place;
  if (!FindLayer(layer, place))
    return Fail(kLayerInfoNumber, Tr(texts::kNoLayerInformation), name_);

  std::size_t block = place.channelData;
  std::size_t blockLength = 0;
  bool found = false;
  // A layer's blocks follow its channel order, so the wanted block starts after the lengths of the
  // channels before it.
  for (int c = 0; c < place.channelCount && !found; ++c) {
    const std::size_t info = place.channelInfo + kChannelInfoSize * static_cast<std::size_t>(c);
    blockLength = Read32(info + 2);
    found = static_cast<std::int16_t>(Read16(info)) == channelId;
    if (!found) block += blockLength;
  }
  const std::int64_t layerWidth = static_cast<std::int64_t>(place.right) - place.left;
  const std::int64_t layerHeight = static_cast<std::int64_t>(place.bottom) - place.top;
  const int width = static_cast<int>(
      std::clamp<std::int64_t>(layerWidth, 0, std::numeric_limits<int>::max()));
  // The layer columns that fall inside the document. Example: with left -10, a 100-column layer
  // and a 50-column document, layer columns 10 to 59 land on document columns 0 to 49.
  const VisibleSpan visible{
      static_cast<int>(std::clamp<std::int64_t>(-static_cast<std::int64_t>(place.left), 0, width)),
      static_cast<int>(
          std::clamp<std::int64_t>(static_cast<std::int64_t>(width_) - place.left, 0, width))};
  auto* base = reinterpret_cast<std::uint8_t*>(destination);
  // A layer without a transparency channel is made opaque over its rectangle.
  if (!found && channelId == kTransparencyId) {
    MakeLayerOpaque(base, place, visible, pitchBytes);
    return true;
  }
  // A block needs at least its 2-byte compression field.
  if (!found || blockLength < 2 || !Has(block, blockLength)) {
    return Fail(kChannelPointerNumber, Tr(texts::kBadChannelPointer), name_);
  }
  const std::size_t end = block + blockLength;
  const bool packed = Read16(block) != kRaw;
  // An empty or inverted rectangle has no rows and succeeds.
  if (layerWidth <= 0 || layerHeight <= 0) return true;
  std::size_t at = block + 2;
  RowCounts counts;
  if (packed) {
    // Two bytes a row, and the counts must sum exactly to the rest of the block.
    const auto table = static_cast<std::uint64_t>(layerHeight) * 2;
    if (table > end - at) return Fail(kShortDataNumber, Tr(texts::kCannotReadProperly), name_);
    counts = ReadRowCounts(at, static_cast<std::size_t>(layerHeight), at + table, end, true);
    at += static_cast<std::size_t>(table);
  }
  // Rows above or below the document are still decoded so that at moves on, but with an empty span
  // nothing is written.
  for (std::int64_t y = place.top; y < place.bottom; ++y) {
    const bool rowInside = y >= 0 && y < height_ && visible.begin < visible.end;
    const VisibleSpan rowSpan = rowInside ? visible : VisibleSpan{};
    // Output starts at document column left + visible.begin, byteIndex bytes into that pixel.
    std::uint8_t* out =
        rowInside ? base + y * pitchBytes +
                        4 * (static_cast<std::int64_t>(place.left) + visible.begin) + byteIndex
                  : nullptr;
    const std::size_t rowStart = at;
    const RowResult result = DecodeRow(packed, at, end, width, out, rowSpan);
    SkipToRowEnd(counts, static_cast<std::size_t>(y - place.top), rowStart, end, at);
    switch (result) {
      case RowResult::kDone: break;
      case RowResult::kOverrun:
        return Fail(kLayerOverrunNumber, LayerOverrunText(layer, channelId), "");
      case RowResult::kShort:
        return Fail(kShortDataNumber, Tr(texts::kCannotReadProperly), name_);
    }
  }
  return true;
}

// The alpha bytes of the layer's rectangle, as far as it lies in the document, become 255.
void CPSD::MakeLayerOpaque(std::uint8_t* base, const LayerPlace& place, VisibleSpan visible,
                           int pitchBytes) const {
  // Rows are clamped to the document; columns come already cut by visible.
  if (visible.begin >= visible.end) return;
  const std::int64_t top = std::max<std::int64_t>(place.top, 0);
  const std::int64_t bottom = std::min<std::int64_t>(place.bottom, height_);
  for (std::int64_t y = top; y < bottom; ++y) {
    std::uint8_t* out = base + y * pitchBytes +
                        4 * (static_cast<std::int64_t>(place.left) + visible.begin) + 3;
    for (int x = visible.begin; x < visible.end; ++x, out += 4) *out = 0xFF;
  }
}

}  // namespace halcyra
