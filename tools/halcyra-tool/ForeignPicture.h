// Recognises picture files the engine cannot read (it reads only BMP and PSD), so that packing
// one is refused up front rather than failing in the game at the moment it is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halcyra {

// The format's name ("PNG", "JPEG", ...) when the file is a picture the engine cannot read,
// recognised by its leading bytes or, failing those, its extension; empty otherwise.
std::string ForeignPictureFormat(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

}  // namespace halcyra
