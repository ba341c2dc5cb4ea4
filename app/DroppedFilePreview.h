// Files a scenario writer drops on the game window in debug mode, shown the way the game would
// use them, without writing a script line: a WAVE file (its name ends in ".wav", any case) plays
// once in the voice channel at the voice volume; any other file is read as a picture, a bitmap
// (".bmp") into the background slot 0 and everything else into slot 10, and shown at the top
// left corner.
//
// The file is read afresh at every drop, so an edited picture or voice shows its new version.
// A file that cannot be opened, decoded or played is reported in the "System Error" box and the
// game goes on as it was.
#pragma once

#include <string>
#include <string_view>

#include "graphics/ErrorReporter.h"
#include "script/Engine.h"

namespace halcyra {

class DroppedFilePreview {
 public:
  static constexpr int kBitmapSlot = 0;
  static constexpr int kPictureSlot = 10;

  enum class Use { kVoice, kBitmap, kPicture };

  DroppedFilePreview(Engine& engine, ErrorReporter& errors) : engine_(engine), errors_(errors) {}

  // What the name's last four characters make of a dropped file; a shorter name is a picture.
  static Use UseOf(std::string_view hostPath);
  // The sprite slot a picture of that use goes to.
  static int SlotOf(Use use) { return use == Use::kBitmap ? kBitmapSlot : kPictureSlot; }

  // Plays or shows the file at hostPath (UTF-8); false when it could not (reported).
  bool Preview(const std::string& hostPath);

 private:
  bool PlayVoice(const std::string& gamePath, const std::string& hostPath);
  bool ShowPicture(const std::string& gamePath, int slot);
  bool Report(int number, std::string_view message, const std::string& hostPath);

  Engine& engine_;
  ErrorReporter& errors_;
};

}  // namespace halcyra
