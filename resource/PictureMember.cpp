/*
 * Turns a picture's stored bytes into plain BMP or PSD bytes. LoadPicture reads a loose file, or
 * else the archive member of that path. DecodePicture then unscrambles an archive member's prefix
 * and keeps data that already starts with its signature. Anything else is taken as a four-byte
 * length and an LZSS stream, which is decoded into a buffer of exactly that length.
 */
#include "resource/PictureMember.h"

#include <algorithm>
#include <cstring>

#include "platform/files/FileSystem.h"
#include "resource/CArcFile.h"
#include "resource/CFile.h"
#include "resource/Lzss.h"
#include "resource/ScrambleKey.h"

namespace halcyra {
namespace {

constexpr std::size_t kLengthFieldSize = 4;

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::string_view signature) {
  return bytes.size() >= signature.size() &&
         std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

bool HasEnding(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         CArcFile::SameMemberName(name.substr(name.size() - ending.size()), ending);
}

// The plain form of a picture begins with its own format's signature: a compressed PSD whose
// stored length happens to begin with "BM" is still compressed.
bool IsPlainPicture(const std::vector<std::uint8_t>& bytes, std::string_view name) {
  // The name's ending decides the signature: a ".psd" member starting with "BM" is treated as
  // compressed, not as a bitmap.
  if (HasEnding(name, ".psd")) return StartsWith(bytes, "8BPS");
  if (HasEnding(name, ".bmp")) return StartsWith(bytes, "BM");
  return StartsWith(bytes, "BM") || StartsWith(bytes, "8BPS");
}

bool ReadWholeFile(CFile& file, std::vector<std::uint8_t>& out) {
  const std::uint64_t size = file.GetSize();
  // An oversized loose file is refused before the buffer is resized for it.
  if (size > kMaxPictureLength) return false;
  out.resize(static_cast<std::size_t>(size));
  return file.Read(out.data(), out.size()) == out.size();
}

bool ReadArchiveMember(std::string_view gamePath, CArcFile& pictures,
                       std::vector<std::uint8_t>& out) {
  if (!pictures.Find(gamePath)) return false;
  out.resize(pictures.GetSize());
  return pictures.Read(out.data(), out.size()) == out.size();
}

}  // namespace

bool DecodePicture(std::vector<std::uint8_t>& bytes, bool headerScrambled, std::string_view name) {
  // Unscrambling must come first, since the signature and the length field both lie in the
  // scrambled prefix; a member shorter than 32 bytes is unscrambled only over its own length.
  if (headerScrambled) Scramble(bytes.data(), std::min(bytes.size(), kPictureScrambledPrefix), 0);
  if (IsPlainPicture(bytes, name)) return true;
  if (bytes.size() < kLengthFieldSize) return false;
  // Bytes 0 to 3 are little-endian: 00 10 00 00 declares 0x1000 = 4096 bytes.
  const std::uint32_t length = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                               (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
  if (length > kMaxPictureLength) return false;
  std::vector<std::uint8_t> picture(length);
  // Fewer decoded bytes than the declared length means the stream ended early, and the picture is
  // refused.
  if (LzssDecode(picture.data(), picture.size(), bytes.data() + kLengthFieldSize,
                 bytes.size() - kLengthFieldSize) < picture.size()) {
    return false;
  }
  // The decoded buffer replaces the stored bytes, so bytes keeps no compressed data afterwards.
  bytes = std::move(picture);
  return true;
}

bool LoadPicture(std::string_view gamePath, CArcFile& pictures, std::vector<std::uint8_t>& out) {
  // A path GamePathAllowed rejects is neither opened loose nor looked up in the archive.
  if (!GamePathAllowed(gamePath)) return false;
  CFile loose;
  if (loose.Open(gamePath, FileAccess::kRead)) {
    return ReadWholeFile(loose, out) && DecodePicture(out, false, gamePath);
  }
  // Only archive members carry the scrambled prefix, hence true here and false for the loose file
  // above.
  return ReadArchiveMember(gamePath, pictures, out) && DecodePicture(out, true, gamePath);
}

}  // namespace halcyra
