/*
 * Keeps a surface's pixels in one heap block, frame after frame, and mirrors each frame into an
 * accelerated texture when the context uses Direct3D. Create and the loaders fill the block and
 * start a fresh revision. Lock, Unlock, UnlockArea, Fill and MarkDrawnByRenderer move each frame's
 * sync state between pixels-newer, texture-newer and same. As a result, GetTexture uploads only
 * the rectangle written since the last upload, and Lock reads back only what the renderer drew.
 * Every pixel change also takes a new revision and widens the rectangle that ChangedSince reports.
 */
#include "graphics/CDIBitmap.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "graphics/BmpReader.h"
#include "graphics/CPSD.h"
#include "graphics/GraphicsTexts.h"
#include "graphics/PixelOps.h"
#include "resource/CArcFile.h"
#include "resource/PictureMember.h"

namespace halcyra {
namespace {

// Revisions are numbered across all surfaces, so that a number never names two pictures.
std::uint64_t NextRevision() {
  // Incremented before use, so the first revision is 1 and 0 is never handed out; opaqueRevision_
  // relies on that to mean not known opaque.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}


namespace texts = graphics_texts;

constexpr char kSource[] = "CDIBitmap.cpp";
enum ReportNumber {
  kCreateSizeNumber = 118,
  kCreateMemoryNumber = 124,
  kBmpOpenNumber = 231,
  kBmpDepthNumber = 246,
  kBmpBrokenNumber = 252,
};

// A name shorter than four characters is never BMP and so is read as PSD.
bool IsBmpName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view ending = name.substr(name.size() - 4);
  return CArcFile::SameMemberName(ending, ".bmp");
}

}  // namespace

// Always returns false, so callers can write return Fail(...).
bool CDIBitmap::Fail(int number, std::string_view message, std::string_view detail) const {
  context_->SystemError(kSource, number, message, detail);
  return false;
}

// Checked from the header, before any memory is asked for: a small file may declare a picture
// of gigabytes.
bool CDIBitmap::FitsPictureBudget(int width, int height, int frames,
                                  std::string_view fileName) const {
  // Negative sizes count as 0; four bytes a pixel. Example: 8192 x 8192 x 1 frame is 268,435,456
  // bytes, exactly kMaxPictureBytes, and passes; two such layers are refused.
  const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(width, 0)) *
                              static_cast<std::uint64_t>(std::max(height, 0)) *
                              static_cast<std::uint64_t>(std::max(frames, 0)) *
                              sizeof(std::uint32_t);
  if (width <= kMaxSide && height <= kMaxSide && bytes <= kMaxPictureBytes) return true;
  return Fail(kCreateSizeNumber, Tr(texts::kCannotCreateBitmap), fileName);
}

bool CDIBitmap::Create(int width, int height, int frames, bool opaque, bool renderTarget) {
  // Releasing first means any failure below leaves the surface invalid rather than holding old
  // pixels.
  Release();
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || frames < 1 ||
      frames > kMaxFrames) {
    return Fail(kCreateSizeNumber, Tr(texts::kCannotCreateBitmap), "");
  }
  // Computed in 64 bits because 16384 x 16384 x 200 overflows 32. One 16384 x 16384 frame is
  // exactly kMaxBytes and passes; a second frame is refused as out of memory.
  const std::uint64_t count = static_cast<std::uint64_t>(width) *
                              static_cast<std::uint64_t>(height) *
                              static_cast<std::uint64_t>(frames);
  if (count * sizeof(std::uint32_t) > kMaxBytes) {
    return Fail(kCreateMemoryNumber, Tr(texts::kOutOfMemory), "");
  }
  // nothrow new turns a refused allocation into a reported false instead of an exception.
  pixels_.reset(new (std::nothrow) std::uint32_t[count]);
  if (pixels_ == nullptr) return Fail(kCreateMemoryNumber, Tr(texts::kOutOfMemory), "");
  std::fill_n(pixels_.get(), count, opaque ? 0xFF000000u : 0u);
  width_ = width;
  height_ = height;
  frameCount_ = frames;
  alpha_ = opaque;
  renderTarget_ = renderTarget;
  // The whole surface counts as changed and a new revision is taken, so a reader holding an older
  // revision redraws everything.
  changes_ = ScreenRect{0, 0, width, height};
  revision_ = NextRevision();
  // A texture that cannot be made does not fail Create; the pixels stay usable.
  CreateTextures();
  return true;
}

void CDIBitmap::CreateTextures() {
  // In software mode the texture, sync and unuploaded vectors stay empty, and the size tests in
  // Lock, UnlockArea, GetTexture and MarkDrawnByRenderer rely on that.
  if (!context_->UseDirect3D()) return;
  textures_.clear();
  // Each frame starts pixels-newer with its whole area pending, so its first GetTexture uploads it
  // in full.
  sync_.assign(static_cast<std::size_t>(frameCount_), FrameSync::kPixelsNewer);
  unuploaded_.assign(static_cast<std::size_t>(frameCount_), ScreenRect{0, 0, width_, height_});
  for (int i = 0; i < frameCount_; ++i) {
    auto texture = context_->accelerated->CreateTexture(width_, height_, renderTarget_);
    // The loop stops here, leaving fewer textures than frames while sync_ and unuploaded_ keep one
    // entry per frame; later frames then get null from GetTexture.
    if (texture == nullptr) {
      context_->ErrorBox(Tr(texts::kTextureCaption), std::string(Tr(texts::kTextureFailed)) +
                                                         context_->accelerated->LastError());
      return;
    }
    textures_.push_back(std::move(texture));
  }
}

void CDIBitmap::Release() {
  textures_.clear();
  sync_.clear();
  unuploaded_.clear();
  pixels_.reset();
  width_ = 0;
  height_ = 0;
  frameCount_ = 0;
  alpha_ = false;
  renderTarget_ = false;
}

bool CDIBitmap::ReadPictureFile(std::string_view fileName, std::vector<std::uint8_t>& bytes) const {
  CArcFile noArchive;
  // Without a picture archive an empty local one is passed. The halcyra:: qualification is needed
  // because the member LoadPicture would otherwise hide the free function.
  CArcFile& archive = context_->pictures != nullptr ? *context_->pictures : noArchive;
  return halcyra::LoadPicture(fileName, archive, bytes);
}

bool CDIBitmap::LoadPicture(std::string_view fileName) {
  return IsBmpName(fileName) ? LoadBmp(fileName) : LoadPsd(fileName);
}

bool CDIBitmap::LoadBmp(std::string_view fileName) {
  std::vector<std::uint8_t> bytes;
  if (!ReadPictureFile(fileName, bytes)) {
    Release();
    return Fail(kBmpOpenNumber, Tr(texts::kOutOfMemoryOrCannotOpen), fileName);
  }
  return LoadBmpData(bytes, fileName);
}

bool CDIBitmap::LoadPsd(std::string_view fileName) {
  CPSD psd(*context_);
  if (!psd.Load(fileName)) {
    Release();
    return false;
  }
  return LoadFromPsd(psd);
}

bool CDIBitmap::LoadPictureData(std::vector<std::uint8_t> bytes, std::string_view fileName) {
  // The BMP path only reads the bytes through a span; the PSD path moves them because CPSD keeps
  // them.
  return IsBmpName(fileName) ? LoadBmpData(bytes, fileName)
                             : LoadPsdData(std::move(bytes), fileName);
}

bool CDIBitmap::LoadBmpData(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  Release();
  BmpReader reader(bytes);
  const bool headerRead = reader.ReadHeader();
  // An unsupported colour depth gets its own report number; any other header fault is reported as
  // a broken file.
  if (!headerRead && reader.GetFault() == BmpReader::Fault::kUnsupported) {
    return Fail(kBmpDepthNumber, Tr(texts::kUnsupportedColourCount), fileName);
  }
  if (!headerRead) return Fail(kBmpBrokenNumber, Tr(texts::kCannotReadProperly), fileName);
  // The budget is tested on the header's declared size before Create allocates; opaque makes every
  // alpha start at 255.
  if (!FitsPictureBudget(reader.Width(), reader.Height(), 1, fileName) ||
      !Create(reader.Width(), reader.Height(), 1, true, false)) {
    return false;
  }
  // Decodes straight into frame 0; on failure the half-filled surface is dropped.
  if (!reader.Decode(pixels_.get())) {
    Release();
    return Fail(kBmpBrokenNumber, Tr(texts::kCannotReadProperly), fileName);
  }
  frameCount_ = 1;
  alpha_ = true;
  // Runs at the revision Create took, so IsOpaque holds until the next pixel change if every
  // decoded alpha is 255.
  NoteOpaquePixels();
  return true;
}

bool CDIBitmap::LoadPsdData(std::vector<std::uint8_t> bytes, std::string_view fileName) {
  CPSD psd(*context_);
  if (!psd.LoadData(std::move(bytes), fileName)) {
    Release();
    return false;
  }
  return LoadFromPsd(psd);
}

bool CDIBitmap::LoadFromPsd(CPSD& psd) {
  const int layers = psd.GetLayerCount();
  // Each layer becomes one frame of a surface that starts with all bytes 0.
  if (!FitsPictureBudget(psd.GetWidth(), psd.GetHeight(), layers, psd.GetName()) ||
      !Create(psd.GetWidth(), psd.GetHeight(), layers, false, false)) {
    return false;
  }
  const int pitchBytes = width_ * static_cast<int>(sizeof(std::uint32_t));
  for (int i = 0; i < layers; ++i) {
    bool frameAlpha = false;
    // frameAlpha is filled by the decoder but not kept; alpha_ is set for the whole surface below,
    // and any failing layer discards everything.
    if (!psd.DecodeLayer(GetBits(i), i, pitchBytes, frameAlpha)) {
      Release();
      return false;
    }
  }
  alpha_ = true;
  NoteOpaquePixels();
  return true;
}

void CDIBitmap::NoteOpaquePixels() {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                            static_cast<std::size_t>(frameCount_);
  // Stores the revision, not a flag, so the next revision from Unlock or the renderer ends the
  // opaque state by itself.
  opaqueRevision_ = AllOpaque(pixels_.get(), count) ? revision_ : 0;
}

bool CDIBitmap::Fill(std::uint32_t colour, int frame) {
  // In software mode only frame 0 is filled, whatever frame is asked for.
  const int filled = context_->UseDirect3D() ? frame : 0;
  if (!HasFrame(filled)) return false;
  std::fill_n(GetBits(filled), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              colour);
  // Unlock takes a new revision first, so opaqueRevision_ below matches it; with several frames
  // one fill proves nothing about the others.
  Unlock(filled);
  if (frameCount_ == 1 && (colour >> 24) == 0xFFu) opaqueRevision_ = revision_;
  return true;
}

std::uint32_t* CDIBitmap::GetBits(int frame) {
  if (!HasFrame(frame)) return nullptr;
  // Frame f starts f x width x height pixels in; e.g. frame 2 of 100 x 50 starts at pixel 10,000.
  return pixels_.get() + static_cast<std::size_t>(frame) * static_cast<std::size_t>(width_) *
                             static_cast<std::size_t>(height_);
}

const std::uint32_t* CDIBitmap::GetBits(int frame) const {
  return const_cast<CDIBitmap*>(this)->GetBits(frame);
}

bool CDIBitmap::Lock(int frame, int& pitch, std::uint32_t*& pixels) {
  if (!HasFrame(frame)) return false;
  const auto index = static_cast<std::size_t>(frame);
  // Only a frame the renderer drew into since its last upload is read back; afterwards texture and
  // pixels agree.
  if (index < textures_.size() && sync_[index] == FrameSync::kTextureNewer) {
    context_->accelerated->ReadPixels(textures_[index].get(), GetBits(frame), width_);
    sync_[index] = FrameSync::kSame;
  }
  pitch = width_;
  pixels = GetBits(frame);
  return true;
}

bool CDIBitmap::Unlock(int frame) {
  return UnlockArea(frame, ScreenRect{0, 0, width_, height_});
}

bool CDIBitmap::UnlockArea(int frame, const ScreenRect& area) {
  if (!HasFrame(frame)) return false;
  const auto index = static_cast<std::size_t>(frame);
  // The area is cut to the surface first. In software mode sync_ is empty and only the
  // surface-wide area and the revision move.
  const ScreenRect changed = area.CutTo(ScreenRect{0, 0, width_, height_});
  if (index < sync_.size()) {
    sync_[index] = FrameSync::kPixelsNewer;
    // Areas accumulate by union until GetTexture uploads them and clears the rectangle.
    unuploaded_[index] = unuploaded_[index].Union(changed);
  }
  changes_ = changes_.Union(changed);
  revision_ = NextRevision();
  return true;
}

ScreenRect CDIBitmap::ChangedSince(std::uint64_t seen) const {
  // Example: ForgetChanges at revision 7, then two UnlockArea calls take, say, 8 and 9.
  // ChangedSince(9) is empty and ChangedSince(7) is both areas. ChangedSince(8) or anything older
  // gives the whole surface.
  if (seen == revision_) return ScreenRect{};
  if (seen == changesFrom_) return changes_;
  return ScreenRect{0, 0, GetWidth(), GetHeight()};
}

void CDIBitmap::ForgetChanges() {
  changesFrom_ = revision_;
  changes_ = ScreenRect{};
}

AcceleratedTexture* CDIBitmap::GetTexture(int frame) {
  if (!HasFrame(frame) || static_cast<std::size_t>(frame) >= textures_.size()) return nullptr;
  const auto index = static_cast<std::size_t>(frame);
  // Only the pending rectangle is uploaded; a same or texture-newer frame is returned untouched.
  if (sync_[index] == FrameSync::kPixelsNewer) {
    textures_[index]->UploadArea(GetBits(frame), width_, unuploaded_[index]);
    unuploaded_[index] = ScreenRect{};
    sync_[index] = FrameSync::kSame;
  }
  return textures_[index].get();
}

AcceleratedTexture* CDIBitmap::GetTargetSurface(int frame) {
  return renderTarget_ ? GetTexture(frame) : nullptr;
}

void CDIBitmap::MarkDrawnByRenderer(int frame) {
  // The renderer's drawn area is unknown, so the whole surface counts as changed. The pending
  // upload is dropped, since the texture is now newer, and the next Lock reads it back.
  if (HasFrame(frame) && static_cast<std::size_t>(frame) < sync_.size()) {
    sync_[static_cast<std::size_t>(frame)] = FrameSync::kTextureNewer;
    unuploaded_[static_cast<std::size_t>(frame)] = ScreenRect{};
    changes_ = ScreenRect{0, 0, width_, height_};
    revision_ = NextRevision();
  }
}

void CDIBitmap::ReleaseTextures() {
  // The pixels remain, so RestoreTextures can rebuild each texture and upload it in full.
  textures_.clear();
  sync_.clear();
  unuploaded_.clear();
}

void CDIBitmap::RestoreTextures() {
  // Does nothing for an invalid surface or while textures exist; in software mode CreateTextures
  // returns at once.
  if (IsValid() && textures_.empty()) CreateTextures();
}

}  // namespace halcyra
