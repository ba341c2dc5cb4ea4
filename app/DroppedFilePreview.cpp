#include "app/DroppedFilePreview.h"

#include "graphics/CDIBSprite.h"
#include "graphics/GraphicsTexts.h"
#include "graphics/SpriteTable.h"
#include "media/CACM.h"
#include "media/SoundChannels.h"
#include "platform/files/FileSystem.h"
#include "platform/text/EngineLanguage.h"
#include "platform/text/ShiftJis.h"
#include "resource/CArcFile.h"

namespace halcyra {
namespace {

constexpr char kSource[] = "DroppedFilePreview.cpp";
constexpr int kCannotOpenNumber = 1;
constexpr int kCannotPlayNumber = 2;
constexpr char kVoiceEnding[] = ".wav";
constexpr char kBitmapEnding[] = ".bmp";
// 再生できません
constexpr CatalogueKey kCannotPlay{"\x8d\xc4\x90\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"};

bool EndsWith(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         CArcFile::SameMemberName(name.substr(name.size() - ending.size()), ending);
}

}  // namespace

DroppedFilePreview::Use DroppedFilePreview::UseOf(std::string_view hostPath) {
  if (EndsWith(hostPath, kVoiceEnding)) return Use::kVoice;
  return EndsWith(hostPath, kBitmapEnding) ? Use::kBitmap : Use::kPicture;
}

// The file is taken only when a game path names that very file, so the readers never fall back
// to an archive member of the same name.
bool DroppedFilePreview::Preview(const std::string& hostPath) {
  const std::string gamePath = GamePathOfHostFile(hostPath);
  if (gamePath.empty()) {
    return Report(kCannotOpenNumber, Tr(graphics_texts::kSpriteCannotOpen), hostPath);
  }
  const Use use = UseOf(hostPath);
  if (use == Use::kVoice) return PlayVoice(gamePath, hostPath);
  return ShowPicture(gamePath, SlotOf(use));
}

// The decoder names the step that failed in a box of its own; this one names the file.
bool DroppedFilePreview::PlayVoice(const std::string& gamePath, const std::string& hostPath) {
  if (engine_.channels == nullptr) return Report(kCannotPlayNumber, Tr(kCannotPlay), hostPath);
  CDSB& voice = (*engine_.channels)[SoundChannels::kVoice];
  voice.Release();
  if (!voice.LoadSound(gamePath, CACM::kRateNormal)) {
    return Report(kCannotPlayNumber, Tr(kCannotPlay), hostPath);
  }
  voice.SetVolume(engine_.settings.volume.voice, true);
  voice.SetPan(0);
  return voice.Play(false);
}

// The picture reader reports a picture that cannot be read, with its name.
bool DroppedFilePreview::ShowPicture(const std::string& gamePath, int slot) {
  if (engine_.sprites == nullptr) return false;
  CDIBSprite& sprite = (*engine_.sprites)[slot];
  sprite.Release();
  return sprite.Load(gamePath);
}

bool DroppedFilePreview::Report(int number, std::string_view message,
                                const std::string& hostPath) {
  errors_.SystemError(kSource, number, message, Utf8ToShiftJis(hostPath));
  return false;
}

}  // namespace halcyra
