// Flattens a layered Photoshop document into the one picture a painting program shows for it,
// for `halcyra-tool picture IN.psd --flatten OUT.psd`. The engine plays the layers of a
// document with transparency as animation cells, one after another; a painter's layers (a body
// and a hat, a Krita document's empty group markers) are meant to be seen together.
//
// Composited bottom to top as GIMP does when it opens the document (and Krita for the modes both
// share): a hidden layer or group is left out; a layer's
// opacity scales its transparency; its blend mode mixes its colour with what lies below where
// both are drawn (normal, multiply, screen, overlay, darken, lighten, difference, exclusion,
// addition, subtract, divide, colour dodge and burn, linear burn, hard and soft light; another
// mode is drawn as normal and named in warnings); a group's layers are composited on their own
// and the group is then laid down with its opacity and mode, a pass-through group at full
// opacity straight onto what lies below. Layer masks and clipping are not applied (named in
// warnings). A document without transparency is already one picture: its composite is taken.
//
// Threading: any thread; no state. Failure: Flatten returns false with the reason in error: a
// document the engine cannot read, damaged layer records, more than 4096x2048 pixels, or groups
// nested more than 8 deep (the flattening's canvases are bounded so).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halcyra {

class PsdFlattener {
 public:
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, not premultiplied, rows top to bottom
    int layers = 0;                      // the layers (group markers included) it was made of
    std::vector<std::string> warnings;   // what of the document could not be followed
  };

  // bytes: the whole document (any form the engine reads); name names it in messages.
  static bool Flatten(std::vector<std::uint8_t> bytes, const std::string& name, Picture& picture,
                      std::string& error);
};

}  // namespace halcyra
