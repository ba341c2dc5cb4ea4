#include <gtest/gtest.h>

#include <string>

#include "media/SoundErrorBox.h"

namespace halcyra {
namespace {

// A box says what is wrong in words, with the file on its last line; the classic source, step,
// name and code make the log's line, never the box's text.
TEST(SoundErrorBoxTest, BoxesSayWhatIsWrongAndTheLogKeepsTheCode) {
  const MessageBoxRequest device = SoundErrorBox::DirectSound(122, 0x8007000E, "b.wav");
  EXPECT_EQ(device.text,
            "there is not enough memory for the sound: shorten it or lower its rate\nb.wav");
  EXPECT_EQ(device.caption, "Sound Device Error");
  EXPECT_TRUE(device.ownedByWindow);
  EXPECT_EQ(device.buttons, MessageBoxButtons::kOk);

  const MessageBoxRequest file = SoundErrorBox::MMSystem(261, 265, "wav\\a.wav");
  EXPECT_EQ(file.text,
            "the WAVE file has no sound data (\"data\" chunk), or it is cut off: export it again "
            "from the sound editor\nwav\\a.wav");
  EXPECT_EQ(file.caption, "Sound File Error");
  EXPECT_FALSE(file.ownedByWindow);
  // Words the caller knows better take the step's place.
  EXPECT_EQ(SoundErrorBox::MMSystem(140, 512, "c.wav", "ADPCM WAVE is not supported").text,
            "ADPCM WAVE is not supported\nc.wav");
  for (const MessageBoxRequest& box : {device, file}) {
    EXPECT_EQ(box.text.find("0x"), std::string::npos) << box.text;
  }

  EXPECT_EQ(SoundErrorBox::DirectSoundCodeLine(76, 0x88780078),
            "DSOUND (76)\nDSERR_NODRIVER : 0x88780078");
  EXPECT_EQ(SoundErrorBox::MMSystemCodeLine(265, 265),
            "MMSystem (265)\nMMIOERR_CHUNKNOTFOUND : 0x00000109");

  // 未定義のエラー for codes without a name of their own.
  const std::string undefined = "\x96\xa2\x92\xe8\x8b\x60\x82\xcc\x83\x47\x83\x89\x81\x5b";
  EXPECT_EQ(SoundErrorBox::MMSystemCodeName(1), undefined);
  EXPECT_EQ(SoundErrorBox::MMSystemCodeName(0x88780078), undefined);
  EXPECT_EQ(SoundErrorBox::DirectSoundCodeName(257), undefined);
  EXPECT_EQ(std::string(SoundErrorBox::MMSystemCodeName(515)), "ACMERR_CANCELED");
  EXPECT_EQ(std::string(SoundErrorBox::DirectSoundCodeName(0x887800AA)), "DSERR_UNINITIALIZED");
}

}  // namespace
}  // namespace halcyra
