/*
 * Exercises the WAVE reader in its reading order: open the file, read the format, read the fact
 * sample count and the data size, then read the data bytes. Test files are built byte by byte from
 * RIFF chunk helpers and written into a temporary folder. Well-formed variants must parse and
 * report nothing. Each broken layout must fail with exactly one report: the failing step's words,
 * a newline and the path. The last tests check that data reads stay inside the data chunk and that
 * a loose file wins over an archive member.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/CWave.h"
#include "media/SoundErrorBox.h"
#include "media/SoundFaultWords.h"
#include "resource/CArcFile.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using soundtest::Chunk;
using soundtest::FormatBody;
using soundtest::IndexedArchive;
using soundtest::Le16;
using soundtest::Le32;
using soundtest::PcmWave;
using soundtest::RecordingSoundReporter;
using soundtest::Riff;
using testing::TempFolder;

// The words of a failing step that knows nothing more of the file.
std::string Step(int step) { return SoundFaultWords::ForFileStep(step, kSoundFailed); }

// Holds what ReadWhole gathered; sampleCount stays 0 when the file has no usable fact chunk.
struct Parsed {
  WaveFormat format;
  std::uint32_t sampleCount = 0;
  std::string data;
};

// Runs every reading step in the engine's order and stops at the first that fails.
bool ReadWhole(CWave& wave, const std::string& path, Parsed& parsed) {
  std::uint32_t size = 0;
  // The || chain stops at the first failure: the format is read only after a successful open, and
  // the size only after the format.
  if (!wave.OpenWave(path) || !wave.ReadFormat(parsed.format) || !wave.GetDataSize(size)) {
    return false;
  }
  parsed.sampleCount = wave.GetSampleCount();
  // The buffer is sized to exactly the length the data chunk reported.
  parsed.data.assign(size, '\0');
  return wave.ReadData(parsed.data.data(), size);
}

TEST(CWaveTest, ReadsFormatFactAndDataOfWellFormedFiles) {
  const std::string fmt16 = Chunk("fmt ", FormatBody(1, 1, 22050, 16));
  struct Case {
    const char* label;
    std::string file;
    WaveFormat format;
    std::uint32_t sampleCount;
    std::string data;
  };
  // Expected formats follow from rate, channels and bits: 22050 Hz mono 16-bit gives 44100 bytes a
  // second and 2-byte frames, while 44100 Hz stereo gives 176400 and 4. A RIFF size larger than
  // the file is tolerated. 0xFFFFFFFF sizes mean the data runs to the end of the file, and a fact
  // chunk before fmt is ignored.
  const std::vector<Case> cases = {
      {"16-byte fmt, no fact",
       PcmWave(1, 22050, 16, "abcdef"),
       {1, 1, 22050, 44100, 2, 16, 0},
       0,
       "abcdef"},
      {"18-byte fmt with extra bytes, and fact",
       Riff(Chunk("fmt ", FormatBody(0x674F, 2, 44100, 16, std::string("\x01\x02", 2))) +
            Chunk("fact", Le32(1234)) + Chunk("data", "OggS")),
       {0x674F, 2, 44100, 176400, 4, 16, 2},
       1234,
       "OggS"},
      {"odd chunks padded, unknown chunks skipped",
       Riff(Chunk("LIST", "abc") + fmt16 + Chunk("junk", "12345") + Chunk("fact", Le32(7)) +
            Chunk("data", "xy")),
       {1, 1, 22050, 44100, 2, 16, 0},
       7,
       "xy"},
      {"RIFF size beyond the file",
       "RIFF" + Le32(0xFFFFFF00u) + "WAVE" + fmt16 + Chunk("data", "zz"),
       {1, 1, 22050, 44100, 2, 16, 0},
       0,
       "zz"},
      {"sizes left unknown (0xFFFFFFFF): data runs to the end of the file",
       "RIFF" + Le32(0xFFFFFFFFu) + "WAVE" + fmt16 + Chunk("LIST", "info") + "data" +
           Le32(0xFFFFFFFFu) + "pipe",
       {1, 1, 22050, 44100, 2, 16, 0},
       0,
       "pipe"},
      {"fact before fmt is not looked for",
       Riff(Chunk("fact", Le32(99)) + fmt16 + Chunk("data", "q1")),
       {1, 1, 22050, 44100, 2, 16, 0},
       0,
       "q1"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    folder.Write("a.wav", c.file);
    RecordingSoundReporter reporter;
    CWave wave(nullptr, reporter);
    Parsed parsed;
    ASSERT_TRUE(ReadWhole(wave, folder.File("a.wav"), parsed));
    EXPECT_EQ(parsed.format, c.format);
    EXPECT_EQ(parsed.sampleCount, c.sampleCount);
    EXPECT_EQ(parsed.data, c.data);
    // The size is the real file's byte count, not the size the RIFF header claims.
    EXPECT_EQ(wave.GetFileSize(), c.file.size());
    EXPECT_TRUE(reporter.texts.empty());
  }
}

// The box says in words what is wrong with the file (each failing step has its own words) and,
// on its last line, names the file.
TEST(CWaveTest, BrokenFilesShowTheFailingStep) {
  const std::string fmt16 = Chunk("fmt ", FormatBody(1, 1, 22050, 16));
  const std::string data = Chunk("data", "abcd");
  const std::string notWave =
      "this is not a WAVE file (it does not begin with \"RIFF\" and \"WAVE\"): convert it with "
      "`sox IN -e signed -b 16 OUT.wav`";
  struct Case {
    const char* label;
    std::string file;
    std::string box;
  };
  // The replace overwrites bytes 8 to 11, the form type. The truncated fmt keeps the 12-byte RIFF
  // header, the 8-byte chunk header and 12 of the 16 body bytes. The extra-bytes case declares 10
  // extra bytes but supplies 4. The 0xFFFFFFF0 data length fails, unlike the 0xFFFFFFFF unknown
  // size accepted above.
  const std::vector<Case> cases = {
      {"shorter than a RIFF header", "RIFF" + Le32(4) + "WA", Step(133)},
      {"not a WAVE", Riff("").replace(8, 4, "AVI "), notWave},
      {"not RIFF", "RIFX" + Le32(4) + "WAVE", notWave},
      {"no fmt", Riff(data), Step(164)},
      {"fmt runs past the file", Riff(fmt16).substr(0, 12 + 8 + 12),
       Step(164)},
      {"fmt under 16 bytes", Riff(Chunk("fmt ", std::string(14, '\1')) + data),
       Step(169)},
      {"extra bytes beyond fmt",
       Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16) + Le16(10) + "abcd") + data),
       Step(197)},
      {"fact not 4 bytes", Riff(fmt16 + Chunk("fact", "abc") + data), Step(213)},
      {"fact runs past the file", Riff(fmt16 + "fact" + Le32(4) + "ab"),
       Step(221)},
      {"no data", Riff(fmt16 + Chunk("fact", Le32(3))), Step(261)},
      {"data runs past the file", Riff(fmt16 + "data" + Le32(1000) + "0123456789"),
       Step(261)},
      {"data length beyond 4 GiB of file", Riff(fmt16 + "data" + Le32(0xFFFFFFF0u) + "01"),
       Step(261)},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    folder.Write("b.wav", c.file);
    RecordingSoundReporter reporter;
    CWave wave(nullptr, reporter);
    Parsed parsed;
    EXPECT_FALSE(ReadWhole(wave, folder.File("b.wav"), parsed));
    // A fresh reporter for each case proves that each failure reports once and only once.
    EXPECT_EQ(reporter.texts, std::vector<std::string>{c.box + "\n" + folder.File("b.wav")});
  }
}

// The 4-byte data chunk is followed by a LIST chunk. After 3 bytes are read, asking for 2 more
// would cross into LIST, so the read fails and reports instead of returning LIST bytes.
TEST(CWaveTest, ReadDataStaysInsideTheDataChunk) {
  TempFolder folder;
  folder.Write("c.wav", PcmWave(1, 8000, 8, "0123") + Chunk("LIST", "tail"));
  RecordingSoundReporter reporter;
  CWave wave(nullptr, reporter);
  ASSERT_TRUE(wave.OpenWave(folder.File("c.wav")));
  char bytes[8] = {};
  ASSERT_TRUE(wave.ReadData(bytes, 3));
  EXPECT_EQ(std::string(bytes, 3), "012");
  EXPECT_FALSE(wave.ReadData(bytes, 2));
  EXPECT_EQ(reporter.texts, std::vector<std::string>{Step(294) + "\n" + folder.File("c.wav")});
}

// Both the archive member and the loose file hold voice.wav, but under different letter cases. The
// loose file is read first (22050 Hz, "lo"). Once it is removed, the archive member is found
// despite its case (11025 Hz, "ar"). A name found in neither place fails without any report.
TEST(CWaveTest, LooseFileWinsOverTheArchiveAndMissingSoundsAreSilent) {
  TempFolder folder;
  folder.Write("wav.dat", IndexedArchive({{"Voice.WAV", PcmWave(1, 11025, 16, "ar")},
                                          {"other.wav", PcmWave(2, 8000, 16, "otot")}}));
  folder.Write("wav/voice.wav", PcmWave(1, 22050, 16, "lo"));
  CArcFile archive;
  ASSERT_TRUE(archive.Open(folder.File("wav.dat"), false, false));
  // A game path: the folder part is the loose file's, the part after the last backslash the
  // archive member's name.
  const std::string path = folder.File("wav") + "\\voice.wav";
  RecordingSoundReporter reporter;
  CWave wave(&archive, reporter);
  Parsed parsed;
  ASSERT_TRUE(ReadWhole(wave, path, parsed));
  EXPECT_EQ(parsed.format.samplesPerSec, 22050u);
  EXPECT_EQ(parsed.data, "lo");

  std::filesystem::remove(folder.Path() / "wav" / "voice.wav");
  ASSERT_TRUE(ReadWhole(wave, path, parsed));
  EXPECT_EQ(parsed.format.samplesPerSec, 11025u);
  EXPECT_EQ(parsed.data, "ar");

  EXPECT_FALSE(wave.OpenWave(folder.File("wav") + "\\missing.wav"));
  EXPECT_FALSE(wave.IsOpen());
  EXPECT_TRUE(reporter.texts.empty());
}

}  // namespace
}  // namespace halcyra
