// Files dropped on the main window: refused outside debug mode; in debug mode a WAVE plays in the
// voice channel and any other file is shown as a picture, a bitmap in slot 0 and the rest in
// slot 10; a file that cannot be read, decoded or named is reported and the game goes on.
#include "app/DroppedFilePreview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/CDIBSprite.h"
#include "graphics/SpriteTable.h"
#include "media/SoundChannels.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/DroppedFiles.h"
#include "tests/support/EmptyGameForm.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using Use = DroppedFilePreview::Use;
using testing::TempFolder;

using testing::FlatDocument;
using testing::SmallBitmap;
using testing::ToneWave;

TEST(DroppedFilePreviewUseTest, TheLastFourCharactersOfTheNameDecide) {
  const std::pair<const char*, Use> cases[] = {
      {"/home/w/voice.wav", Use::kVoice}, {"B.WAV", Use::kVoice},
      {"c.WaV", Use::kVoice},             {".wav", Use::kVoice},
      {"wav", Use::kPicture},             {"a.wave", Use::kPicture},
      {"/x.wav/face", Use::kPicture},     {"face.bmp", Use::kBitmap},
      {"FACE.BMP", Use::kBitmap},         {"a.wav.bmp", Use::kBitmap},
      {"face.psd", Use::kPicture},        {"face.png", Use::kPicture},
      {"ab", Use::kPicture},              {"", Use::kPicture},
  };
  for (const auto& [name, use] : cases) EXPECT_EQ(DroppedFilePreview::UseOf(name), use) << name;
  EXPECT_EQ(DroppedFilePreview::SlotOf(Use::kBitmap), 0);
  EXPECT_EQ(DroppedFilePreview::SlotOf(Use::kPicture), 10);
}

// A main window started up on an empty game, and a desktop folder the files are dropped from.
class DroppedFilePreviewTest : public ::testing::Test {
 protected:
  void StartForm(bool debug) { window_.Start(debug); }
  void Drop(const std::string& name) { window_.Form().OnFileDrop(desktop_.File(name)); }

  Engine& GameEngine() { return window_.Form().GetEngine(); }
  int SlotWidth(int slot) { return (*GameEngine().sprites)[slot].GetWidth(); }
  CDSB& Voice() { return (*GameEngine().channels)[SoundChannels::kVoice]; }
  bool NoBoxes() { return window_.Platform().MessageBoxes().empty(); }

  testing::EmptyGameForm window_;
  TempFolder desktop_;
};

TEST_F(DroppedFilePreviewTest, OutsideDebugModeADropChangesNothing) {
  desktop_.Write("face.bmp", SmallBitmap());
  desktop_.Write("face.psd", FlatDocument(3, 2));
  desktop_.Write("voice.wav", ToneWave());
  desktop_.Write("broken.bmp", "not a picture");
  StartForm(false);
  for (const char* name : {"face.bmp", "face.psd", "voice.wav", "broken.bmp", "missing.bmp"}) {
    Drop(name);
  }
  EXPECT_EQ(SlotWidth(0), 0);
  EXPECT_EQ(SlotWidth(10), 0);
  EXPECT_FALSE(Voice().HasSound());
  EXPECT_TRUE(NoBoxes());
}

TEST_F(DroppedFilePreviewTest, InDebugModeEachFileGoesWhereItsNameSays) {
  struct Case {
    const char* name;
    std::string contents;
    int slot;   // -1: the voice channel
    int width;  // of the picture shown
  };
  const Case cases[] = {
      {"face.bmp", SmallBitmap(), 0, 2},     {"FACE.Bmp", SmallBitmap(), 0, 2},
      {"face.psd", FlatDocument(3, 2), 10, 3}, {"face.png", FlatDocument(4, 2), 10, 4},
      {"ab", FlatDocument(5, 1), 10, 5},    {"顔 の 絵.psd", FlatDocument(6, 1), 10, 6},
      {"VOICE.WAV", ToneWave(), -1, 0},     {"v.wav", ToneWave(), -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop_.Write(c.name, c.contents);
    StartForm(true);
    GameEngine().settings.volume.voice = 200;
    Drop(c.name);
    EXPECT_TRUE(NoBoxes()) << window_.BoxTexts()[0];
    EXPECT_EQ(SlotWidth(0), c.slot == 0 ? c.width : 0);
    EXPECT_EQ(SlotWidth(10), c.slot == 10 ? c.width : 0);
    if (c.slot >= 0) {
      const CDIBSprite& sprite = (*GameEngine().sprites)[c.slot];
      EXPECT_TRUE(sprite.IsShown());
      EXPECT_EQ(sprite.GetX(), 0);
      EXPECT_EQ(sprite.GetY(), 0);
    }
    EXPECT_EQ(Voice().HasSound(), c.slot < 0);
    if (c.slot < 0) {
      EXPECT_TRUE(Voice().IsPlaying());
      EXPECT_FALSE(Voice().IsLooping());
      EXPECT_EQ(Voice().GetVolume(), 200);
    }
  }
}

// A writer who edits a picture and drops it again sees the new version, not the one loaded
// before under the same name.
TEST_F(DroppedFilePreviewTest, DroppingAnEditedFileAgainShowsTheNewVersion) {
  desktop_.Write("face.psd", FlatDocument(3, 2));
  StartForm(true);
  Drop("face.psd");
  EXPECT_EQ(SlotWidth(10), 3);
  desktop_.Write("face.psd", FlatDocument(7, 2));
  Drop("face.psd");
  EXPECT_EQ(SlotWidth(10), 7);
}

// Each fault is named in a box (a picture's by its reader, once); the slot or the channel stays
// empty, and a good file dropped next is shown as usual.
TEST_F(DroppedFilePreviewTest, AFileThatCannotBeReadIsReportedAndTheGameGoesOn) {
  struct Case {
    const char* name;
    const char* contents;  // null: not written
    const char* message;
    const char* shownName;  // as the box shows it in Shift-JIS
  };
  const Case cases[] = {
      {"broken.bmp", "not a picture", "ファイルが開けない", "broken.bmp"},
      {"broken.psd", "8BPS", "イメージ情報が取得できない", "broken.psd"},
      {"x", "", "ファイルが開けない", "/x"},
      {"broken.wav", "RIFF", "再生できません", "broken.wav"},
      {"silent.wav", nullptr, "再生できません", "silent.wav"},
      {"missing.bmp", nullptr, "ファイルが開けません", "missing.bmp"},
      {"café.bmp", nullptr, "ファイルが開けません", "caf?.bmp"},  // é: one character
      {"folder.psd", nullptr, "ファイルが開けません", "folder.psd"},
  };
  desktop_.Write("café.bmp", SmallBitmap());
  desktop_.Write("silent.wav", soundtest::PcmWave(1, 22050, 16, ""));
  std::filesystem::create_directory(desktop_.File("folder.psd"));
  desktop_.Write("good.psd", FlatDocument(3, 2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.contents != nullptr) desktop_.Write(c.name, c.contents);
    StartForm(true);
    Drop(c.name);
    const std::vector<std::string> boxes = window_.BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find(c.message), std::string::npos) << boxes.back();
    EXPECT_NE(boxes.back().find(c.shownName), std::string::npos) << boxes.back();
    EXPECT_EQ(SlotWidth(0), 0);
    EXPECT_EQ(SlotWidth(10), 0);
    EXPECT_FALSE(Voice().HasSound());
    Drop("good.psd");
    EXPECT_EQ(SlotWidth(10), 3);
  }
}

}  // namespace
}  // namespace halcyra
