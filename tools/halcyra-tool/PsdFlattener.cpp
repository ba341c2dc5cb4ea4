#include "tools/halcyra-tool/PsdFlattener.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "graphics/CPSD.h"
#include "graphics/GraphicsContext.h"
#include "graphics/PsdPlainForm.h"
#include "platform/text/ShiftJis.h"
#include "tools/halcyra-tool/FirstErrorReport.h"

namespace halcyra {
namespace {

constexpr std::size_t kHeaderSize = 26;
// Flattening holds a float canvas of the document (16 bytes a pixel) for the result, the layer
// and every group open around it: documents and nesting are bounded so that it stays under a
// gigabyte and a half.
constexpr std::uint64_t kMaxPixels = 4096 * 2048;
constexpr std::size_t kMaxGroupDepth = 8;
constexpr std::uint8_t kHiddenFlag = 0x02;
constexpr int kUserMaskId = -2;

// Section divider types of the "lsct" (or "lsdk") information of a layer.
enum SectionType : std::uint32_t { kNoSection = 0, kOpenFolder = 1, kClosedFolder = 2,
                                   kGroupEnd = 3 };

struct LayerRecord {
  std::string name;
  std::string blend = "norm";  // the record's blend key; a group's from its "lsct" when given
  float opacity = 1.0f;
  bool hidden = false;
  bool clipped = false;
  bool masked = false;
  std::uint32_t section = kNoSection;
};

// Reads the layer records of a plain RGB document, checked against the end of its bytes.
class RecordReader {
 public:
  explicit RecordReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  bool Read(std::vector<LayerRecord>& records) {
    std::size_t at = kHeaderSize;
    for (int section = 0; section < 2; ++section) {
      if (!Has(at, 4)) return false;
      at += 4 + Read32(at);
    }
    if (!Has(at, 4)) return false;
    const std::uint32_t layerSection = Read32(at);
    if (layerSection < 6 || !Has(at + 4, 6)) return true;  // no layers
    at += 8;  // the section's length, then the layer info's length
    const int count = std::abs(static_cast<int>(static_cast<std::int16_t>(Read16(at))));
    at += 2;
    for (int i = 0; i < count; ++i) {
      LayerRecord record;
      if (!ReadRecord(at, record)) return false;
      records.push_back(std::move(record));
    }
    return true;
  }

 private:
  bool ReadRecord(std::size_t& at, LayerRecord& record) {
    if (!Has(at, 18)) return false;
    const std::size_t channels = Read16(at + 16);
    at += 18;
    if (!Has(at, channels * 6 + 16)) return false;
    for (std::size_t c = 0; c < channels; ++c) {
      if (static_cast<std::int16_t>(Read16(at + 6 * c)) == kUserMaskId) record.masked = true;
    }
    at += channels * 6;
    record.blend.assign(reinterpret_cast<const char*>(bytes_.data() + at + 4), 4);
    record.opacity = static_cast<float>(bytes_[at + 8]) / 255.0f;
    record.clipped = bytes_[at + 9] != 0;
    record.hidden = (bytes_[at + 10] & kHiddenFlag) != 0;
    const std::uint32_t extra = Read32(at + 12);
    at += 16;
    if (!Has(at, extra)) return false;
    ReadExtra(at, at + extra, record);
    at += extra;
    return true;
  }

  // The mask and blending ranges (skipped), the name, then the additional information blocks.
  void ReadExtra(std::size_t at, std::size_t end, LayerRecord& record) {
    for (int part = 0; part < 2; ++part) {
      if (at + 4 > end) return;
      at += 4 + Read32(at);
    }
    if (at >= end) return;
    const std::size_t nameLength = bytes_[at];
    if (at + 1 + nameLength > end) return;
    record.name.assign(reinterpret_cast<const char*>(bytes_.data() + at + 1), nameLength);
    at += (1 + nameLength + 3) / 4 * 4;
    while (at + 12 <= end) {
      const std::string_view signature(reinterpret_cast<const char*>(bytes_.data() + at), 4);
      if (signature != "8BIM" && signature != "8B64") return;
      const std::string_view key(reinterpret_cast<const char*>(bytes_.data() + at + 4), 4);
      const std::uint32_t length = Read32(at + 8);
      const std::size_t data = at + 12;
      if (length > end - data) return;
      if ((key == "lsct" || key == "lsdk") && length >= 4) {
        record.section = Read32(data);
        if (length >= 12) {
          record.blend.assign(reinterpret_cast<const char*>(bytes_.data() + data + 8), 4);
        }
      }
      at = data + length;
    }
  }

  bool Has(std::size_t offset, std::size_t length) const {
    return offset <= bytes_.size() && bytes_.size() - offset >= length;
  }
  std::uint16_t Read16(std::size_t at) const {
    return static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
  }
  std::uint32_t Read32(std::size_t at) const {
    return static_cast<std::uint32_t>(bytes_[at]) << 24 |
           static_cast<std::uint32_t>(bytes_[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes_[at + 2]) << 8 | bytes_[at + 3];
  }

  const std::vector<std::uint8_t>& bytes_;
};

// Straight (not premultiplied) colour and alpha, 0..1, four floats a pixel.
using Canvas = std::vector<float>;

// The separable blend modes as GIMP composites a document it opens: b the colour below, s the
// layer's. Results outside 0..1 are kept until the layer is laid down (so an addition at 80 %
// opacity that overflows still reaches white), and clipped then.
struct Normal {
  float operator()(float, float s) const { return s; }
};
struct Multiply {
  float operator()(float b, float s) const { return b * s; }
};
struct Screen {
  float operator()(float b, float s) const { return b + s - b * s; }
};
struct HardLight {
  float operator()(float b, float s) const {
    return s <= 0.5f ? 2.0f * b * s : 1.0f - 2.0f * (1.0f - b) * (1.0f - s);
  }
};
struct Overlay {
  float operator()(float b, float s) const { return HardLight()(s, b); }
};
struct Darken {
  float operator()(float b, float s) const { return std::min(b, s); }
};
struct Lighten {
  float operator()(float b, float s) const { return std::max(b, s); }
};
struct Difference {
  float operator()(float b, float s) const { return std::fabs(b - s); }
};
struct Exclusion {
  float operator()(float b, float s) const { return b + s - 2.0f * b * s; }
};
// Division by nothing gives a value far past white, as GIMP's does.
constexpr float kNearZero = 1.0f / 65536.0f;
struct Addition {
  float operator()(float b, float s) const { return b + s; }
};
struct Subtract {
  float operator()(float b, float s) const { return b - s; }
};
struct Divide {
  float operator()(float b, float s) const { return b / std::max(s, kNearZero); }
};
struct ColourDodge {
  float operator()(float b, float s) const { return b / std::max(1.0f - s, kNearZero); }
};
struct ColourBurn {
  float operator()(float b, float s) const { return 1.0f - (1.0f - b) / std::max(s, kNearZero); }
};
struct LinearBurn {
  float operator()(float b, float s) const { return b + s - 1.0f; }
};
// GIMP's soft light: multiply and screen mixed by the colour below.
struct SoftLight {
  float operator()(float b, float s) const {
    return (1.0f - b) * b * s + b * (1.0f - (1.0f - b) * (1.0f - s));
  }
};

// Lays source over below: the source's alpha scaled by opacity, its colour mixed with what lies
// below by the blend where below is drawn, then source-over.
template <typename Blend>
void Composite(const Canvas& source, float opacity, Canvas& below, Blend blend) {
  constexpr float kTiny = 1e-12f;
  for (std::size_t i = 0; i < below.size(); i += 4) {
    const float as = source[i + 3] * opacity;
    const float ab = below[i + 3];
    const float ao = as + ab * (1.0f - as);
    const float keep = ab * (1.0f - as);
    for (std::size_t c = 0; c < 3; ++c) {
      const float cs = source[i + c];
      const float cb = below[i + c];
      const float mixed = (1.0f - ab) * cs + ab * blend(cb, cs);
      below[i + c] = std::clamp((as * mixed + keep * cb) / std::max(ao, kTiny), 0.0f, 1.0f);
    }
    below[i + 3] = ao;
  }
}

// The blend of a key; false (drawn as normal) for a key this flattener does not know.
bool CompositeByKey(const std::string& key, const Canvas& source, float opacity, Canvas& below) {
  if (key == "norm" || key == "pass") Composite(source, opacity, below, Normal());
  else if (key == "mul ") Composite(source, opacity, below, Multiply());
  else if (key == "scrn") Composite(source, opacity, below, Screen());
  else if (key == "over") Composite(source, opacity, below, Overlay());
  else if (key == "hLit") Composite(source, opacity, below, HardLight());
  else if (key == "sLit") Composite(source, opacity, below, SoftLight());
  else if (key == "dark") Composite(source, opacity, below, Darken());
  else if (key == "lite") Composite(source, opacity, below, Lighten());
  else if (key == "diff") Composite(source, opacity, below, Difference());
  else if (key == "smud") Composite(source, opacity, below, Exclusion());
  else if (key == "lddg") Composite(source, opacity, below, Addition());
  else if (key == "fsub") Composite(source, opacity, below, Subtract());
  else if (key == "fdiv") Composite(source, opacity, below, Divide());
  else if (key == "div ") Composite(source, opacity, below, ColourDodge());
  else if (key == "idiv") Composite(source, opacity, below, ColourBurn());
  else if (key == "lbrn") Composite(source, opacity, below, LinearBurn());
  else {
    Composite(source, opacity, below, Normal());
    return false;
  }
  return true;
}

void ToCanvas(const std::vector<std::uint32_t>& pixels, Canvas& canvas) {
  constexpr float kScale = 1.0f / 255.0f;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t p = pixels[i];
    canvas[4 * i] = static_cast<float>((p >> 16) & 0xFF) * kScale;
    canvas[4 * i + 1] = static_cast<float>((p >> 8) & 0xFF) * kScale;
    canvas[4 * i + 2] = static_cast<float>(p & 0xFF) * kScale;
    canvas[4 * i + 3] = static_cast<float>(p >> 24) * kScale;
  }
}

std::uint32_t Level(float value) {
  return static_cast<std::uint32_t>(std::lrint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A transparent pixel keeps no colour, as the tools write it.
void FromCanvas(const Canvas& canvas, std::vector<std::uint32_t>& pixels) {
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t alpha = Level(canvas[4 * i + 3]);
    const std::uint32_t colour =
        Level(canvas[4 * i]) << 16 | Level(canvas[4 * i + 1]) << 8 | Level(canvas[4 * i + 2]);
    pixels[i] = alpha << 24 | (alpha == 0 ? 0 : colour);
  }
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Walks the layers bottom to top. A group's end marker (the lowest record of a group) opens a
// canvas of its own, unless the group passes its layers straight through at full opacity; its
// folder record (the highest) lays that canvas down.
class Stack {
 public:
  Stack(CPSD& reader, const std::vector<LayerRecord>& records, int width, int height,
        std::vector<std::string>& warnings)
      : reader_(reader),
        records_(records),
        width_(width),
        warnings_(warnings),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
        layer_(pixels_.size() * 4) {
    canvases_.push_back(std::make_unique<Canvas>(pixels_.size() * 4, 0.0f));
    FindFolders();
  }

  bool Run(Canvas& result, std::string& error) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
      const LayerRecord& record = records_[i];
      if (record.section == kGroupEnd) {
        if (groups_.size() == kMaxGroupDepth) {
          error = "groups nest more than " + std::to_string(kMaxGroupDepth) + " deep";
          return false;
        }
        OpenGroup(i);
      } else if (record.section == kOpenFolder || record.section == kClosedFolder) {
        CloseGroup(record);
      } else if (!DrawLayer(i)) {
        error = "a layer cannot be decoded";
        return false;
      }
    }
    while (canvases_.size() > 1) canvases_.pop_back();  // groups never closed are left out
    result = std::move(*canvases_.front());
    return true;
  }

 private:
  struct Group {
    bool ownCanvas = false;
    bool hidden = false;
  };

  // Matches every group's end marker with its folder record above it.
  void FindFolders() {
    folderOf_.assign(records_.size(), records_.size());
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < records_.size(); ++i) {
      if (records_[i].section == kGroupEnd) {
        open.push_back(i);
      } else if ((records_[i].section == kOpenFolder || records_[i].section == kClosedFolder) &&
                 !open.empty()) {
        folderOf_[open.back()] = i;
        open.pop_back();
      }
    }
  }

  bool Hidden() const {
    return std::any_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.hidden; });
  }

  void OpenGroup(std::size_t marker) {
    const std::size_t folderIndex = folderOf_[marker];
    const LayerRecord folder =
        folderIndex < records_.size() ? records_[folderIndex] : LayerRecord();
    Group group;
    group.hidden = folder.hidden;
    group.ownCanvas = !(folder.blend == "pass" && folder.opacity >= 1.0f);
    if (group.ownCanvas) canvases_.push_back(std::make_unique<Canvas>(pixels_.size() * 4, 0.0f));
    groups_.push_back(group);
  }

  void CloseGroup(const LayerRecord& folder) {
    if (groups_.empty()) return;
    const Group group = groups_.back();
    groups_.pop_back();
    if (!group.ownCanvas) return;
    std::unique_ptr<Canvas> inside = std::move(canvases_.back());
    canvases_.pop_back();
    if (group.hidden || Hidden()) return;
    if (!CompositeByKey(folder.blend, *inside, folder.opacity, *canvases_.back())) {
      warnings_.push_back("group " + Quoted(folder.name) + ": blend mode \"" + folder.blend +
                          "\" is drawn as normal");
    }
  }

  bool DrawLayer(std::size_t index) {
    const LayerRecord& record = records_[index];
    if (record.hidden || Hidden()) return true;
    if (record.masked) {
      warnings_.push_back("layer " + Quoted(record.name) + ": its layer mask is not applied");
    }
    if (record.clipped) {
      warnings_.push_back("layer " + Quoted(record.name) +
                          ": it is clipped to the layer below; the clipping is not applied");
    }
    std::fill(pixels_.begin(), pixels_.end(), 0u);
    bool alpha = false;
    if (!reader_.DecodeLayer(pixels_.data(), static_cast<int>(index),
                             width_ * static_cast<int>(sizeof(std::uint32_t)), alpha)) {
      return false;
    }
    ToCanvas(pixels_, layer_);
    // The reader's cell already carries the layer's opacity.
    if (!CompositeByKey(record.blend, layer_, 1.0f, *canvases_.back())) {
      warnings_.push_back("layer " + Quoted(record.name) + ": blend mode \"" + record.blend +
                          "\" is drawn as normal");
    }
    return true;
  }

  CPSD& reader_;
  const std::vector<LayerRecord>& records_;
  int width_;
  std::vector<std::string>& warnings_;
  std::vector<std::uint32_t> pixels_;
  Canvas layer_;
  std::vector<std::unique_ptr<Canvas>> canvases_;
  std::vector<Group> groups_;
  std::vector<std::size_t> folderOf_;
};

}  // namespace

bool PsdFlattener::Flatten(std::vector<std::uint8_t> bytes, const std::string& name,
                           Picture& picture, std::string& error) {
  std::string unsupported;
  if (!PsdPlainForm::Convert(bytes, unsupported)) {
    error = name + ": " + unsupported;
    return false;
  }
  std::vector<LayerRecord> records;
  if (!RecordReader(bytes).Read(records)) {
    error = name + ": the layer records are damaged";
    return false;
  }
  FirstErrorReport report;
  GraphicsContext context;
  context.errors = &report;
  CPSD reader(context);
  if (!reader.LoadData(std::move(bytes), Utf8ToShiftJis(name))) {
    error = report.text;
    return false;
  }
  picture.width = reader.GetWidth();
  picture.height = reader.GetHeight();
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height);
  if (pixels < 1 || pixels > kMaxPixels) {
    error = name + ": " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
            " pixels; flattening takes documents of up to " + std::to_string(kMaxPixels) +
            " pixels (4096x2048)";
    return false;
  }
  picture.layers = static_cast<int>(records.size());
  picture.pixels.assign(
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0u);
  if (!reader.IsLayered()) {
    // Without transparency the document's composite is the picture, as the engine shows it.
    bool alpha = false;
    if (reader.DecodeLayer(picture.pixels.data(), 0, picture.width * 4, alpha)) return true;
    error = report.text;
    return false;
  }
  Canvas result;
  Stack stack(reader, records, picture.width, picture.height, picture.warnings);
  std::string fault;
  if (!stack.Run(result, fault) || !report.text.empty()) {
    error = report.text.empty() ? name + ": " + fault : report.text;
    return false;
  }
  FromCanvas(result, picture.pixels);
  return true;
}

}  // namespace halcyra
