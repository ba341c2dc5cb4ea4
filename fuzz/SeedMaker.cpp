// Writes the seed corpus of every fuzz target, made with the engine's own writers and encoders:
// halcyra-fuzz-seeds FOLDER makes FOLDER/<target>/<seed> for each target. The seeds are small
// valid inputs that reach deep into each parser, so that the fuzzer starts from real structure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <string_view>
#include <utility>
#include <vector>

#include "media/WaveWriter.h"
#include "platform/codecs/VorbisEncoder.h"
#include "platform/files/FileSystem.h"
#include "resource/LzssEncoder.h"
#include "scenario/Backlog.h"
#include "script/CReadList.h"
#include "script/GameState.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/CursorFixtures.h"
#include "tools/demo-assets/PsdWriter.h"
#include "tools/halcyra-tool/ArchiveWriter.h"
#include "tools/halcyra-tool/PictureEncoder.h"

namespace halcyra::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Writes each seed to ROOT/target/name and remembers any failure instead of stopping, so main can
// try every seed and report once at the end.
class SeedFolder {
 public:
  explicit SeedFolder(fs::path root) : root_(std::move(root)) {}

  // The target's folder is made on first use, and a seed of the same name is overwritten.
  void Write(std::string_view target, std::string_view name, const Bytes& bytes) {
    const fs::path folder = root_ / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) failed_ = true;
  }
  // The bytes keep the view's exact length, so embedded NULs survive when the view was built with
  // an explicit length.
  void Write(std::string_view target, std::string_view name, std::string_view text) {
    Write(target, name, Bytes(text.begin(), text.end()));
  }
  const fs::path& Root() const { return root_; }
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }

 private:
  fs::path root_;
  bool failed_ = false;
};

// Puts a selector byte before the rest: Prefixed(1, {7, 8}) gives {1, 7, 8}. Several targets read
// their first byte as a mode.
Bytes Prefixed(std::uint8_t first, const Bytes& rest) {
  Bytes bytes{first};
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// 24-bit 3 x 2, 24-bit stored top first, 8-bit 4 x 2 with a short palette, RLE8 4 x 3 with
// every escape, and the masked and packed depths: 16 bits plain and 5-6-5, 32 bits with alpha,
// 4 bits plain and RLE4, 1 bit.
std::vector<Bytes> Bitmaps() {
  using testing::MakeBmp;
  const std::vector<std::uint32_t> palette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // A 3-pixel 24-bit row is 9 bytes padded to 12, so the two 3 x 2 pictures each carry 24 bytes of
  // pixels.
  return {
      MakeBmp(3, 2, 24, 0, {}, Bytes(24, 0x5A)),
      MakeBmp(3, -2, 24, 0, {}, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}),
      MakeBmp(4, 2, 8, 0, palette, Bytes{0, 1, 2, 3, 3, 2, 1, 7}),
      MakeBmp(4, 3, 8, 1, palette,
              Bytes{2, 1, 0, 3, 9, 8, 7, 0, 0, 0, 2, 1, 0, 3, 1, 2, 3, 0, 3, 0, 1, 0, 1}),
      MakeBmp(2, 2, 16, 0, {}, Bytes{0xFF, 0x7F, 0x21, 0x04, 0x00, 0x7C, 0x1F, 0x00}),
      MakeBmp(1, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, Bytes{0xE0, 0x0F, 0, 0, 0x1F, 0xF8, 0, 0}),
      MakeBmp(2, 1, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, Bytes{1, 2, 3, 4, 5, 6, 7, 8}),
      MakeBmp(3, 2, 4, 0, palette, Bytes{0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0}),
      MakeBmp(4, 2, 4, 2, palette, Bytes{4, 0x12, 0, 0, 0, 3, 0x21, 0x00, 0, 2, 1, 1, 0, 1}),
      MakeBmp(9, 2, 1, 0, {0x000000, 0xFFFFFF}, Bytes{0xA0, 0x80, 0, 0, 0x55, 0x00, 0, 0}),
  };
}

// A three-channel composite, raw and PackBits, and layered documents of one and two cells.
std::vector<Bytes> Documents() {
  // Two by two pixels in three channels: 12 bytes of raw composite.
  testing::PsdDocument raw;
  raw.width = 2;
  raw.height = 2;
  raw.merged = testing::RawBlock(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  testing::PsdDocument packed = raw;
  // Two rows for each of the three channels.
  std::vector<Bytes> rows(6, Bytes{0xFF, 0x40});  // each row: one byte repeated twice
  packed.merged = testing::PackBitsBlock(rows);
  // A uniform cell with one pixel changed, and a second cell for the two-layer document.
  demo::Cell cell(3, 2, 0x80FF0000);
  cell.At(1, 1) = 0xFF00FF00;
  demo::Cell other(3, 2, 0x400000FF);
  return {testing::MakePsd(raw), testing::MakePsd(packed), demo::EncodePsd({cell}),
          demo::EncodePsd({cell, other})};
}

// Writes the BMP and PSD seeds, then each of those pictures stored through EncodePicture plain and
// scrambled, then the LZSS streams.
void PictureSeeds(SeedFolder& seeds) {
  int number = 0;
  for (const Bytes& bmp : Bitmaps()) seeds.Write("bmp", "bmp" + std::to_string(number++), bmp);
  number = 0;
  for (const Bytes& psd : Documents()) seeds.Write("psd", "psd" + std::to_string(number++), psd);

  // Ten bitmaps and four documents, each stored twice, give member0 to member27.
  std::vector<Bytes> pictures = Bitmaps();
  for (Bytes& psd : Documents()) pictures.push_back(std::move(psd));
  number = 0;
  for (const Bytes& picture : pictures) {
    for (bool scramble : {false, true}) {
      Bytes stored;
      std::string error;
      if (!EncodePicture(picture, scramble, stored, error)) seeds.Fail();
      // The picture-member target reads bit 0 of this byte as the scramble flag.
      seeds.Write("picture-member", "member" + std::to_string(number++),
                  Prefixed(scramble ? 1 : 0, stored));
    }
  }
  // The text repeats so the encoder has earlier text to refer back to; it is 49 bytes long.
  const std::string text = "abcabcabcabcabc the ring repeats the ring repeats";
  const Bytes stream = LzssEncode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // The lzss seed is the text's length (49), a zero byte, then the stream.
  const Bytes lengthAndStream = Prefixed(static_cast<std::uint8_t>(text.size()), Prefixed(0, stream));
  seeds.Write("lzss", "text", lengthAndStream);
  seeds.Write("lzss", "zero-ring", Bytes{64, 0, 0x00, 0xEE, 0xFF, 0xEE, 0x0F, 0x10, 0x00, 0x00, 0x00});
}

// Eight modes: bit 0 chains and bit 1 scrambles. Bit 2 only reaches the prefix byte, so archives 4
// to 7 repeat 0 to 3 under a different first byte.
void ArchiveSeeds(SeedFolder& seeds) {
  const Bytes scriptBytes{'N', 'A', '=', '1', '\r', '\n'};
  int number = 0;
  for (int mode = 0; mode < 8; ++mode) {
    const bool chained = (mode & 1) != 0;
    const bool scrambled = (mode & 2) != 0;
    ArchiveWriter writer(chained, scrambled);
    std::string error;
    const fs::path path = "archive.tmp";
    // Three members: a short script, 40 bytes of one value under a mixed-case name, and an empty
    // one.
    if (!writer.Add("open.scr", scriptBytes, error) || !writer.Add("Second.SCR", Bytes(40, 7), error) ||
        !writer.Add("empty.scr", {}, error) || !writer.Write(path, error)) {
      seeds.Fail();
      // Skipping the count keeps the seed names consecutive.
      continue;
    }
    std::string archive;
    if (!ReadWholeFile(path.string(), archive)) seeds.Fail();
    fs::remove(path);
    seeds.Write("arc", "archive" + std::to_string(number++),
                Prefixed(static_cast<std::uint8_t>(mode), Bytes(archive.begin(), archive.end())));
  }
}

// A 16-bit PCM sound, an 8-bit one written by hand, and Vorbis-in-WAVE, mono and stereo.
std::vector<Bytes> Sounds() {
  std::vector<Bytes> sounds;
  std::vector<std::int16_t> samples;
  // A sawtooth of period 40 running from -16000 up to 15200 in steps of 800.
  for (int k = 0; k < 1600; ++k) samples.push_back(static_cast<std::int16_t>((k % 40) * 800 - 16000));
  const auto* pcm = reinterpret_cast<const std::uint8_t*>(samples.data());
  sounds.push_back(WaveWriter::Pcm16(1, 8000, pcm, 200));
  sounds.push_back(WaveWriter::Pcm16(2, 22050, pcm, 400));
  // Built by hand with fmt, fact and data chunks; the RIFF size 52 counts all but the first eight
  // of its 60 bytes.
  const Bytes eightBit{'R', 'I', 'F', 'F', 52, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0,
                       0,   0,   1,   0,   1,  0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                       'f', 'a', 'c', 't', 4, 0, 0, 0, 4, 0, 0, 0,
                       'd', 'a', 't', 'a', 4, 0, 0, 0, 0x80, 0xFF, 0x00, 0x80};
  sounds.push_back(eightBit);
  // Vorbis at 8000 Hz and the lowest quality. A stream the encoder refuses is left out without
  // failing the run, so the list holds three to five sounds.
  for (int channels : {1, 2}) {
    VorbisEncodeOptions options;
    options.channels = channels;
    options.sampleRate = 8000;
    options.quality = 0.0f;
    // 1600 frames for mono and 800 for stereo, from the same 1600 samples.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    Bytes stream;
    std::string error;
    if (VorbisEncoder::Encode(samples.data(), frames, options, stream, error)) {
      sounds.push_back(WaveWriter::Vorbis(channels, 8000, static_cast<std::uint32_t>(frames), stream));
    }
  }
  return sounds;
}

// Each sound becomes one wave seed and two acm seeds sharing its number.
void SoundSeeds(SeedFolder& seeds) {
  int number = 0;
  for (const Bytes& sound : Sounds()) {
    seeds.Write("wave", "wave" + std::to_string(number), sound);
    // Each sound converted whole in one rate mode and streamed once.
    seeds.Write("acm", "whole" + std::to_string(number), Prefixed(static_cast<std::uint8_t>(number % 4), sound));
    // First byte 4 lies outside the 0 to 3 that number % 4 gives the whole-conversion seeds, where
    // sound 4 wraps back to 0.
    seeds.Write("acm", "stream" + std::to_string(number), Prefixed(4, sound));
    ++number;
  }
}

// Hand-written scripts with CRLF ends: compound assignments, a division by a variable, nested
// conditions, jumps into and out of a block, and a definition under a two-byte name.
void ScriptSeeds(SeedFolder& seeds) {
  seeds.Write("script", "assign",
              "NF2047=300\r\nF5=3\r\nF5-=10\r\nF6*=100\r\nA=7/2\r\nB=-7/2\r\nC=A%B^F5|2&7\r\nD=Z/0\r\n");
  seeds.Write("script", "condition",
              "NA=1\r\n[A=1&F3<>0|B>=2]{\r\nB=1\r\n[B=1]{\r\nC=1\r\n}\r\n}\r\nD=1\r\n");
  seeds.Write("script", "goto",
              "NA=1\r\ngoto later\r\nA=2\r\nB=1 @later C=1\r\n[D=0]{\r\nD=1\r\ngoto back\r\n}\r\n@back\r\nE=1\r\n");
  seeds.Write("script", "define",
              "N; a comment\r\ndefine \x83\x41 F100\r\n\x83\x41=3\r\n\x83\x41+=1\r\nrandom A,10\r\n"
              "param_calc\r\nwait 1,5\r\nname_check\r\nchange second\r\n");
  seeds.Write("script", "scrambled", "X\x12\x34\x56\x78\x9a\r\n");
}

void TextSeeds(SeedFolder& seeds) {
  // Read as the text target's six layout bytes: width 24, 10 columns, 3 rows, and indent byte 0,
  // which gives -1. Flags 5 set the text flag and pages, and position byte 64 places the text at x
  // 0.
  const std::string layout{'\x18', '\x0a', '\x03', '\x00', '\x05', '\x40'};
  seeds.Write("text", "plain", layout + "\x82\xa0\x82\xa2\x81\x42 abc\\n\x81\x75\x82\xa0\x82\xa0\x81\x76");
  seeds.Write("text", "names", layout + "\x81\x9c\x96\xbc\x81\x9c\x81\x40\x81\xa3\x8e\x81\x81\xa3$n");
  seeds.Write("text", "ruby", layout + "\x8a\xbf$r\x82\xa9-\x82\xf1+$\x8e\x9a\\x\\");
  // Width 24, 4 columns, 2 rows, indent 1, and flags 7, which add line start, with x at -64: a
  // grid small enough that the message runs past its last row.
  const std::string narrow{'\x18', '\x04', '\x02', '\x02', '\x07', '\x00'};
  seeds.Write("text", "overflow", narrow + std::string(30, '\x82') + "\x81\x42\x81\x42\n\n");
}

// Saves a read list through CReadList's own writer into the seed folder, then reads the file back
// as the seed and removes it.
void ListSeeds(SeedFolder& seeds) {
  CReadList list;
  list.IsRead("scr\\open.scr", 0, true);
  list.Register("scr\\open.scr", 1, 40);
  list.IsRead("scr\\open.scr", 1, true);
  list.AddScript("scr\\second.scr");
  list.Register("scr\\second.scr", 0, 12);
  const fs::path path = "SaveSeed.dat";
  std::string bytes;
  if (!list.SaveFile("SaveSeed.dat") || !ReadWholeFile(path.string(), bytes)) seeds.Fail();
  fs::remove(path);
  seeds.Write("read-list", "two-scripts", Bytes(bytes.begin(), bytes.end()));
  // Twelve bytes, with their NULs kept by the explicit length.
  seeds.Write("read-list", "cut-short", std::string_view("scr\\a.scr\0\1\0", 12));
}

void IniSeeds(SeedFolder& seeds) {
  // A UTF-8 byte order mark, a comment, section names in differing case, a hex value, a key given
  // twice and a line with no equals sign.
  seeds.Write("ini", "settings",
              "\xEF\xBB\xBF; settings\r\n[Screen]\r\nMode = 0x1F\r\n[sound]\r\nVoice=-3 dB\r\n"
              "[Game]\r\nTitle= \x83\x41\x83\x61 \r\nTitle=second\r\nnothing here\r\n");
  // LF ends only, a key before any section, a value one above the largest 32-bit int, a repeated
  // section and an unclosed header.
  seeds.Write("ini", "lf", "top=1\n[Screen]\nmode=+2147483648\n[Screen]\nMode=9\n[Game");
}

// A table seed: the byte that picks the table (see GameTableFuzzer), then the file.
std::string Table(char table, std::string_view text) { return std::string(1, table) + std::string(text); }

// The table target takes its first byte modulo 7. 0 is the cast, 1 the option layout and 2 the
// tints; 3 to 6 are the gallery, recollection, music and voice tables.
void TableSeeds(SeedFolder& seeds) {
  seeds.Write("table", "characters",
              Table(0, "; cast\r\n\x8d\xb2\x93\xa1 1 200 sak,sa2\r\n\x82\xa0 0 255 aoi\r\nothers 1 128 -\r\n"));
  seeds.Write("table", "option", Table(1, "ok 640 540 120 40\r\n2.bgm 200 130 266 24\r\n3.1.sample1 540 80 36 20 mir0001\r\n"));
  seeds.Write("table", "tint", Table(2, "bg01_dusk 1\r\nBG02_NIGHT\t2\r\n; comment\r\nbroken\r\n"));
  seeds.Write("table", "gallery", Table(3, "0 ev01 F1500\r\n0 ev02 1501\r\n95 ev99 1999\r\n"));
  seeds.Write("table", "recollection", Table(4, "0 1500 rec01 3 0 0 200 150\r\n1 F1501 rec02 -1 200 0 200 150\r\n"));
  seeds.Write("table", "music", Table(5, "0 bgm01 1500 100 100\r\n17 bgm18 F1517 300 400\r\n"));
  seeds.Write("table", "voice", Table(6, "0 mir0001 1500 100 100\r\n"));
  // A gallery table in UTF-16 behind its little-endian byte order mark, 18 bytes in all.
  seeds.Write("table", "utf16", Table(3, std::string_view("\xFF\xFE" "0\0 \0e\0v\0 \0" "1\0\r\0\n\0", 18)));
}

void SettingsSeeds(SeedFolder& seeds) {
  seeds.Write("settings", "settings",
              "[Display]\r\nWindow=1\r\n[Font]\r\nName=\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\r\n"
              "Style=3\r\n[User]\r\nName=\x88\xea\x96\xe7\r\n[Volume]\r\nBgm=300\r\n[Effect]\r\nSpeed=40\r\n");
  // 73 bytes: a user name holding a NUL and a font name of 40 digits.
  seeds.Write("settings", "hostile", std::string_view("[User]\r\nName=a\0b\r\n[Font]\r\nName=" "0123456789012345678901234567890123456789\r\n", 73));
}

void CursorSeeds(SeedFolder& seeds) {
  const std::string cursor = testing::TwoColourCursor();
  seeds.Write("cursor", "cur", cursor);
  // The same cursor bytes, wrapped by the animated fixture.
  seeds.Write("cursor", "ani", testing::Animated(cursor));
}

void KeySeeds(SeedFolder& seeds) {
  seeds.Write("game-folder-key", "key", "[halcyra]\nDir=/home/player/games/demo/\n");
  // The same key with a different section case, spaces around the equals sign, CRLF ends and a
  // later section that repeats the key.
  seeds.Write("game-folder-key", "crlf", "; written by hand\r\n[Halcyra]\r\ndir = /opt/game\r\n[other]\r\nDir=x\r\n");
}

void BoxTextSeeds(SeedFolder& seeds) {
  seeds.Write("box-text", "plain", "\x8a\x6d\x94\x46\xFF\x96\x7b\x93\x96\x82\xc9\xFF\x88\xea\x96\xe7\xFFline 1\r\nline 2");
  // 22 bytes, the explicit length keeping both NULs.
  seeds.Write("box-text", "controls", std::string_view("cg\0mode\xFF\x1b[31m\x7f\xFFname\0\xFF\x82", 22));
}

// A small game for the check: two scripts, a gallery line, an option line, a tint and a cast
// line, "\0\0\0" between them.
void CheckGameSeeds(SeedFolder& seeds) {
  // Given a count of three, since a literal of NULs alone would make an empty string.
  const std::string separator("\0\0\0", 3);
  seeds.Write("check-game", "small",
              "N\r\nwindow 0 0 400 800 200 64 72 28 4 _Window 20 8\r\nbg1 room\r\n"
              "\x81\x75\x82\xb1\x82\xf1\x81\x76\r\nret\r\n@again\r\nA=A+1\r\ngoto again\r\n"
              "change second\r\n" + separator + "N\r\ndefine X 1\r\ntitle\r\n" + separator +
              "0 ev01 F1100\r\n" + separator + "0 second F1101\r\n" + separator +
              "volume 1 10 10\r\n" + separator + "1 255 200 200\r\n" + separator +
              "Kai,kai_,80\r\n");
}

// The seed program itself, whole: the ELF check's inputs are programs and modules.
void ElfSeeds(SeedFolder& seeds) {
  std::string program;
  // ExecutablePath names this program's own file.
  if (!ReadWholeFile(ExecutablePath(), program)) seeds.Fail();
  seeds.Write("elf-image", "program", program);
  // The first 64 bytes, the length of an ELF header in the 64-bit class.
  seeds.Write("elf-image", "header", program.substr(0, 64));
}

// Changes to the save target's valid record: a byte of flags, the input seed, then patches of
// the record's head (place | 0x800000), its window layouts (place | 0xC00000) or any place.
Bytes SavePatch(std::uint32_t place, const Bytes& bytes) {
  // Place 0x800010 becomes bytes 0x80, 0x00, 0x10. The save target sees top bits 10 and takes 0x10
  // % kHeadBytes, byte 16 of the head. The length byte keeps only the low eight bits of the size.
  Bytes patch{static_cast<std::uint8_t>(place >> 16), static_cast<std::uint8_t>(place >> 8),
              static_cast<std::uint8_t>(place), static_cast<std::uint8_t>(bytes.size())};
  patch.insert(patch.end(), bytes.begin(), bytes.end());
  return patch;
}

Bytes SaveInput(std::uint8_t flags, std::vector<Bytes> parts) {
  // Flags first, then input seed 7 for every save seed.
  Bytes input{flags, 7};
  for (const Bytes& part : parts) input.insert(input.end(), part.begin(), part.end());
  return input;
}

Bytes LittleEndian(std::int32_t value) {
  // Least significant byte first: -7 gives F9 FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  return Bytes{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
               static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

void SaveSeeds(SeedFolder& seeds) {
  // Top bits 10 select the head and 11 the layouts, as the save target reads the first byte of a
  // place.
  constexpr std::uint32_t kHead = 0x800000;
  constexpr std::uint32_t kLayouts = 0xC00000;
  // A place in the record's head.
  auto head = [](std::size_t offset) { return kHead | static_cast<std::uint32_t>(offset); };
  // A place in the window layouts at the record's end, which start with the normal window.
  auto layouts = [](std::size_t offset) {
    // The target counts layout places from sizeof(GameState) - kLayoutBytes, which is the normal
    // window's offset, so offsets are taken relative to it.
    return kLayouts | static_cast<std::uint32_t>(offset - offsetof(GameState, normalWindow));
  };
  // A place in the page text of the third ring entry.
  auto thirdPage = [](std::size_t offset) {
    // With no top bits set, the target takes this as a place anywhere in the record.
    return static_cast<std::uint32_t>(offsetof(GameState, backlog) + 2 * sizeof(LogEntry) +
                                      offsetof(LogEntry, page) + offset);
  };
  seeds.Write("save", "valid", SaveInput(0, {}));
  seeds.Write("save", "backlog-first", SaveInput(8, {}));
  seeds.Write("save", "old-format",
              SaveInput(0, {SavePatch(head(offsetof(GameState, formatNumber)), LittleEndian(699))}));
  // Flag 1 keeps the base record's checksum while a variable changes.
  seeds.Write("save", "bad-checksum",
              SaveInput(1, {SavePatch(head(offsetof(GameState, variables)), LittleEndian(5))}));
  // Flag 2 takes the next three bytes as the file length: 0x001388 is 5000 bytes.
  seeds.Write("save", "cut-short", SaveInput(2, {Bytes{0, 0x13, 0x88}}));
  // Flag 4 also writes the record as the system data.
  seeds.Write("save", "system-data",
              SaveInput(4, {SavePatch(head(offsetof(GameState, flags) + 1024), Bytes(16, 1))}));
  // Each name is filled to the end of its patch with no NUL.
  seeds.Write("save", "unterminated-names",
              SaveInput(0, {SavePatch(head(offsetof(GameState, scriptName)), Bytes(64, 'f')),
                            SavePatch(head(offsetof(GameState, layerPicture)), Bytes(255, 'b')),
                            SavePatch(head(offsetof(GameState, music)), Bytes(64, 'm'))}));
  // Flag 8 opens the backlog first, over a negative write index and a count of 300.
  seeds.Write("save", "backlog-counters",
              SaveInput(8, {SavePatch(head(offsetof(GameState, backlogWriteIndex)), LittleEndian(-7)),
                            SavePatch(head(offsetof(GameState, backlogWrapped)), LittleEndian(1)),
                            SavePatch(head(offsetof(GameState, backlogCount)), LittleEndian(300))}));
  seeds.Write("save", "window-layouts",
              SaveInput(0, {SavePatch(layouts(offsetof(GameState, normalWindow.values)), LittleEndian(100000)),
                            SavePatch(layouts(offsetof(GameState, normalWindow.values[8])), LittleEndian(-5)),
                            SavePatch(head(offsetof(GameState, messageWindow.values[2])), LittleEndian(-800))}));
  // Two patches of 255 bytes fill 510 bytes of the third entry's page.
  seeds.Write("save", "long-page",
              SaveInput(8, {SavePatch(thirdPage(0), Bytes(255, 0x82)), SavePatch(thirdPage(255), Bytes(255, 0x82))}));
}

// Scenario scripts over the target's picture "bg"/"sp" and sound "se": a first byte of input
// seed, then the script.
void ScenarioSeeds(SeedFolder& seeds) {
  // Window 0 and window 2 definitions shared by every scenario seed.
  const std::string windows =
      "N\r\nwindow 0 0 400 800 200 24 16 30 5 NULL 0 0\r\nwindow 2 100 360 200 40 10 4 8 1 NULL 0 0\r\n";
  // First byte 0x05: input seed 5, debug mode off.
  seeds.Write("scenario", "story",
              "\x05" + windows +
                  "bg1 bg\r\nbgm1 se\r\nvo se\r\nmsg2 \x83\x7e\x83\x89\r\n\x81\x75\x82\xa0\x82\xa2"
                  "\x81\x76\r\nkey\r\nsp1_fi sp\r\nsp2_cf sp sp\r\n\x82\xa4$r\x82\xa6$\x8a\xbf\r\nret\r\n"
                  "bg1_cf bg\r\nvo_sel 2\r\ndef_selmes \x82\xa8\r\ndef_sel A\r\ndef_sel NULL\r\n"
                  "def_sel B\r\nselect 1\r\n[S=3]{\r\nse1 se\r\n}\r\ncls\r\n");
  // First byte 0x11: input seed 17.
  seeds.Write("scenario", "effects",
              "\x11" + windows +
                  "bg1 bg\r\nef2 bg bg\r\nshake SHAKE_1\r\nflash 255 255 255\r\nwait 0.1\r\n"
                  "flash -1 0 0\r\nflash2 0.1 0.1 0.2\r\nshake3 8 2 6 0\r\neffect FADE_IN 255 bg bg\r\n"
                  "mosaic 0 MOSAIC_OUTIN\r\nzoom 2 100 100 10\r\nrotate 30 10\r\nfade_all_out\r\n"
                  "fade_all_in\r\nscroll SCROLL_DOWN bg\r\n");
  // First byte 0x80 sets bit 7 for debug mode, with input seed 0.
  seeds.Write("scenario", "motion",
              "\x80" + windows +
                  "bg1 bg\r\nsp1 sp\r\nposi 1 100 100\r\nmove_xyposi 1 300 50 10\r\nmove_xywait 1\r\n"
                  "set_alpha 1 128\r\nsp_loop 1 2 2\r\nsp_wait\r\nset_rgb_ex2 20 -10 -30\r\nmono 1\r\n"
                  "novel_on\r\n\x82\xa0\r\nret\r\nnovel_off\r\nmask 50 50\r\nsp_fade_out\r\n");
}

}  // namespace
}  // namespace halcyra::fuzz

int main(int argc, char** argv) {
  // A wrong argument count exits with 2; a seed that could not be made exits with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: halcyra-fuzz-seeds FOLDER\n");
    return 2;
  }
  // Writers that take game paths write into the seed folder itself; their files are removed.
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  std::filesystem::current_path(argv[1], error);
  if (error) {
    std::fprintf(stderr, "halcyra-fuzz-seeds: cannot enter %s\n", argv[1]);
    return 1;
  }
  // The root is the absolute current path, so seed paths do not depend on how the argument was
  // written.
  halcyra::fuzz::SeedFolder seeds{std::filesystem::current_path()};
  halcyra::fuzz::PictureSeeds(seeds);
  halcyra::fuzz::ArchiveSeeds(seeds);
  halcyra::fuzz::SoundSeeds(seeds);
  halcyra::fuzz::ScriptSeeds(seeds);
  halcyra::fuzz::TextSeeds(seeds);
  halcyra::fuzz::ListSeeds(seeds);
  halcyra::fuzz::IniSeeds(seeds);
  halcyra::fuzz::SaveSeeds(seeds);
  halcyra::fuzz::ScenarioSeeds(seeds);
  halcyra::fuzz::TableSeeds(seeds);
  halcyra::fuzz::SettingsSeeds(seeds);
  halcyra::fuzz::CursorSeeds(seeds);
  halcyra::fuzz::KeySeeds(seeds);
  halcyra::fuzz::BoxTextSeeds(seeds);
  halcyra::fuzz::ElfSeeds(seeds);
  halcyra::fuzz::CheckGameSeeds(seeds);
  // Every group runs before this check, so a failure still leaves every seed that could be made in
  // place.
  if (seeds.Failed()) {
    std::fprintf(stderr, "halcyra-fuzz-seeds: a seed could not be made in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
