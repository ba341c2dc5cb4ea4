/*
 * Names a picture format the engine cannot read. The leading bytes are tried against each
 * signature in turn, and only when none matches does the file name's lower-cased extension decide.
 */
#include "tools/halcyra-tool/ForeignPicture.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace halcyra {
namespace {

// The leading bytes, and those from byte 8 where the format's container needs them too.
struct Signature {
  const char* format;
  std::string_view head;
  std::string_view atEight;
};

using namespace std::string_view_literals;

// WebP needs both parts because RIFF also begins other containers.
constexpr Signature kSignatures[] = {
    {"PNG", "\x89PNG\r\n\x1a\n"sv, ""sv}, {"JPEG", "\xFF\xD8\xFF"sv, ""sv},
    {"GIF", "GIF87a"sv, ""sv},             {"GIF", "GIF89a"sv, ""sv},
    {"WebP", "RIFF"sv, "WEBP"sv},          {"TIFF", "II*\0"sv, ""sv},
    {"TIFF", "MM\0*"sv, ""sv},
};

struct Extension {
  const char* format;
  std::string_view extension;
};

constexpr Extension kExtensions[] = {
    {"PNG", ".png"},   {"JPEG", ".jpg"}, {"JPEG", ".jpeg"}, {"GIF", ".gif"},
    {"WebP", ".webp"}, {"TIFF", ".tif"}, {"TIFF", ".tiff"},
};

// False when the file is too short for expected at offset, so even an empty expected at 8 needs
// eight bytes: a shorter JPEG falls back to its extension.
bool HasAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view expected) {
  return bytes.size() >= offset + expected.size() &&
         std::equal(expected.begin(), expected.end(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool Matches(const std::vector<std::uint8_t>& bytes, const Signature& signature) {
  return HasAt(bytes, 0, signature.head) && HasAt(bytes, 8, signature.atEight);
}

std::string LowerExtension(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  // A name without a dot has no extension and matches none.
  if (dot == std::string::npos) return {};
  std::string extension = fileName.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::string ForeignPictureFormat(const std::string& fileName,
                                 const std::vector<std::uint8_t>& bytes) {
  for (const Signature& signature : kSignatures) {
    if (Matches(bytes, signature)) return signature.format;
  }
  // A BMP named x.png therefore reports PNG, while a PNG named x.bmp is caught by its bytes.
  const std::string extension = LowerExtension(fileName);
  for (const Extension& known : kExtensions) {
    if (extension == known.extension) return known.format;
  }
  return {};
}

}  // namespace halcyra
