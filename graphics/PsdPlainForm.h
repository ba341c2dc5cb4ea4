// Photoshop documents as common tools write them, turned into the form CPSD decodes: RGB colour
// at 8 bits a channel. Greyscale and indexed-colour documents become RGB (grey copied into red,
// green and blue; indices looked up in the document's palette), 16-bit channels become 8-bit
// (rounded), and channels compressed with ZIP, with or without prediction, are inflated. The
// merged image and every layer's channels are converted alike; a layer keeps its rectangle, its
// transparency channel and its blend fields.
//
// A document already in that form (RGB, 8 bits, no ZIP channel) is left exactly as it is, so
// CPSD's own checks and reports apply to it unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halcyra {

class PsdPlainForm {
 public:
  // Rewrites bytes as a plain RGB 8-bit document with raw channels when it needs converting.
  // False when it needs converting but cannot be: unsupported then names the feature of the file
  // that is not supported ("colour mode CMYK", "32 bits a channel", "compression 7") or the part
  // that is damaged; bytes are then unchanged. A header CPSD would refuse anyway is left alone.
  static bool Convert(std::vector<std::uint8_t>& bytes, std::string& unsupported);
};

}  // namespace halcyra
