// The demo game's extras and story pictures drawn for them: the two event pictures the gallery
// collects (the harbour at dawn, and the lighthouse at sunset, taller than the screen so that
// the viewer scrolls), the four extras backgrounds, tabs, numbered page tabs, return and stop
// buttons, the gallery and recollection sheets (cells locked, unlocked, highlighted over the
// places of their entries), the completion digits, the viewer's arrows, the music and voice
// buttons, and the affection display's name plates, level bars and close button. Titles, button
// labels and the heroines' names are lettered in a Japanese face of the system.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "system/SaveThumbnails.h"
#include "tools/demo-assets/DemoAssets.h"
#include "tools/demo-assets/Lettering.h"
#include "tools/demo-assets/PsdWriter.h"

namespace halcyra::demo {
namespace {

constexpr std::uint32_t kInk = 0xFF101820;
constexpr std::uint32_t kPlate = 0xFF2C3E50;
constexpr std::uint32_t kLit = 0xFFE0B050;
constexpr std::uint32_t kPale = 0xFFF6E8B8;
constexpr std::uint32_t kLocked = 0xFF454545;
constexpr int kTabs = 4;
constexpr int kTabWidth = 90;
constexpr int kTabPitch = 100;
constexpr int kPages = 6;
constexpr int kPageTabPitch = 60;
// The first gallery groups' places (the engine puts group i at 250 + 130 (i mod 4), 120) and the
// recollection entry's, as scr/kaisou.txt gives it.
constexpr int kGroupLeft = 250;
constexpr int kGroupPitch = 130;
constexpr int kGroupTop = 120;
constexpr int kGroupWidth = 120;
constexpr int kGroupHeight = 90;
constexpr int kDemoGroups = 2;
constexpr int kSceneLeft = 250;
constexpr int kSceneTop = 140;
constexpr int kSceneWidth = 300;
constexpr int kSceneHeight = 60;
// The affection strip: four name plates with their level bars at (98, 298, 488, 683) + 0..90.
constexpr int kStripWidth = 800;
constexpr int kStripHeight = 40;
constexpr int kPlateX[] = {10, 210, 400, 595};

// Shift-JIS labels.
constexpr char kGalleryLabel[] = "\x82\x62\x82\x66";                                  // ＣＧ
constexpr char kRecollectionLabel[] = "\x89\xf1\x91\x7a";                               // 回想
constexpr char kMusicLabel[] = "\x89\xb9\x8a\x79";                                      // 音楽
constexpr char kVoiceLabel[] = "\x83\x7b\x83\x43\x83\x58";                              // ボイス
constexpr char kReturnLabel[] = "\x96\xdf\x82\xe9";                                     // 戻る
constexpr char kStopLabel[] = "\x92\xe2\x8e\x7e";                                       // 停止
constexpr char kPlayLabel[] = "\x8d\xc4\x90\xb6";                                       // 再生
constexpr char kGalleryTitle[] = "\x82\x62\x82\x66\x83\x4d\x83\x83\x83\x89\x83\x8a\x81\x5b";  // ＣＧギャラリー
constexpr char kRecollectionTitle[] = "\x89\xf1\x91\x7a\x83\x56\x81\x5b\x83\x93";       // 回想シーン
constexpr char kMusicTitle[] = "\x83\x7e\x83\x85\x81\x5b\x83\x57\x83\x62\x83\x4e";     // ミュージック
constexpr char kVoiceTitle[] =  // ボイスコレクション
    "\x83\x7b\x83\x43\x83\x58\x83\x52\x83\x8c\x83\x4e\x83\x56\x83\x87\x83\x93";

void Paint(Cell& cell, const Rect& r, std::uint32_t colour) {
  for (int y = std::max(r.top, 0); y < std::min(r.top + r.height, cell.height); ++y) {
    std::uint32_t* row = &cell.At(0, y);
    std::fill(row + std::max(r.left, 0), row + std::min(r.left + r.width, cell.width), colour);
  }
}

// A bordered button face.
void Face(Cell& cell, const Rect& r, std::uint32_t fill) {
  Paint(cell, r, kPale);
  Paint(cell, {r.left + 2, r.top + 2, r.width - 4, r.height - 4}, fill);
}

std::vector<std::uint8_t> Bitmap(const Cell& cell) {
  const std::string bytes = EncodeBitmap(cell.pixels.data(), BitmapSize::kFull);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A full-screen background: a vertical gradient between two colours with a framed panel.
Cell Backdrop(std::uint32_t top, std::uint32_t bottom, std::string_view title, Lettering& lettering) {
  Cell cell(kCaptureWidth, kCaptureHeight);
  for (int y = 0; y < cell.height; ++y) {
    std::uint32_t colour = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
      const int from = static_cast<int>((top >> shift) & 0xFF);
      const int to = static_cast<int>((bottom >> shift) & 0xFF);
      colour |= static_cast<std::uint32_t>(from + (to - from) * y / cell.height) << shift;
    }
    Paint(cell, {0, y, cell.width, 1}, colour);
  }
  Paint(cell, {230, 60, 540, 2}, kLit);
  Paint(cell, {230, 520, 540, 2}, kLit);
  lettering.Centred(cell, title, {0, 8, 380, 44}, kPale);
  return cell;
}

// The harbour at dawn: sea, sky and a row of masts.
Cell Harbour(int width, int height) {
  Cell cell(width, height);
  const int horizon = height * 11 / 20;
  for (int y = 0; y < height; ++y) {
    const int glow = 255 - 140 * y / height;
    const std::uint32_t colour = y < horizon ? 0xFF000000u | static_cast<std::uint32_t>(glow) << 16 |
                                                   static_cast<std::uint32_t>(glow * 3 / 4) << 8 | 0x80u
                                             : 0xFF1A4A70u + static_cast<std::uint32_t>((y - horizon) / 8);
    Paint(cell, {0, y, width, 1}, colour);
  }
  for (int mast = 0; mast < 7; ++mast) {
    const int x = 90 + mast * 100;
    Paint(cell, {x, horizon - 160 + (mast % 3) * 30, 6, 160 - (mast % 3) * 30}, kInk);
    Paint(cell, {x - 40, horizon - 20, 90, 20}, 0xFF3A2A1A);
  }
  return cell;
}

// The lighthouse at sunset: a tower taller than the screen with its lamp at the top.
Cell Lighthouse() {
  Cell cell(800, 900);
  // The evening sky the story speaks of: deep violet overhead, the sunset's orange toward the
  // ground.
  constexpr int kGround = 780;
  for (int y = 0; y < kGround; ++y) {
    const auto t = static_cast<std::uint32_t>(255 * y / kGround);
    auto channel = [t](std::uint32_t top, std::uint32_t low) { return (top * (255 - t) + low * t) / 255; };
    const std::uint32_t sky = channel(0x2A, 0xE8) << 16 | channel(0x24, 0x90) << 8 | channel(0x50, 0x5A);
    Paint(cell, {0, y, cell.width, 1}, 0xFF000000u | sky);
  }
  Paint(cell, {0, kGround, 800, 120}, 0xFF2A3A2A);
  for (int y = 120; y < 800; y += 1) {
    const int half = 40 + (y - 120) / 12;
    Paint(cell, {400 - half, y, 2 * half, 1}, ((y / 60) % 2 == 0) ? 0xFFE8E8E8 : 0xFFC03030);
  }
  Paint(cell, {360, 60, 80, 60}, 0xFFFFF0A0);
  for (int beam = 0; beam < 300; ++beam) Paint(cell, {440 + beam, 80 + beam / 6, 1, 20 - beam / 20}, 0xFFFFF6C8);
  return cell;
}

// One cell per look (normal, highlighted, current) of a strip whose button n of count sits at
// pitch n; button holds the button's index and label its text.
std::vector<Cell> Strip(int count, int pitch, int width, int height, int button, std::string_view label,
                        Lettering& lettering) {
  const std::uint32_t fills[] = {kPlate, kLit, kPale};
  const std::uint32_t inks[] = {kPale, kInk, kInk};
  std::vector<Cell> cells;
  for (int look = 0; look < 3; ++look) {
    Cell cell(count * pitch, height);
    const Rect face{button * pitch, 0, width, height};
    Face(cell, face, fills[look]);
    lettering.Centred(cell, label, face, inks[look]);
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::vector<Cell> Button(int width, int height, std::string_view label, Lettering& lettering) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kPlate, kLit}) {
    Cell cell(width, height);
    Face(cell, {0, 0, width, height}, fill);
    lettering.Centred(cell, label, {0, 0, width, height}, fill == kPlate ? kPale : kInk);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// The picture shrunk into r, each pixel the nearest of the picture's.
void Miniature(Cell& cell, const Cell& picture, const Rect& r) {
  for (int y = 0; y < r.height; ++y) {
    const std::uint32_t* source = &picture.pixels[static_cast<std::size_t>(y * picture.height / r.height) *
                                                  static_cast<std::size_t>(picture.width)];
    std::uint32_t* row = &cell.At(r.left, r.top + y);
    for (int x = 0; x < r.width; ++x) row[x] = source[x * picture.width / r.width];
  }
}

// The gallery's sheet: locked, a grey face with a question mark; unlocked, a miniature of the
// group's first picture in a pale frame; highlighted, the same in a gold frame. The group's
// counter, white letters at the top left corner, stands on a dark tab over the miniature.
std::vector<Cell> GallerySheet(const std::vector<Rect>& places, const std::vector<const Cell*>& pictures,
                               Lettering& lettering) {
  constexpr int kFrame = 3;
  constexpr int kCounterTabWidth = 40;
  constexpr int kCounterTabHeight = 24;
  std::vector<Cell> cells;
  for (const std::uint32_t frame : {kLocked, kPale, kLit}) {
    Cell cell(kCaptureWidth, 240);
    for (std::size_t group = 0; group < places.size(); ++group) {
      const Rect& place = places[group];
      if (frame == kLocked) {
        Face(cell, place, kLocked);
        lettering.Centred(cell, Utf8ToShiftJis("？"), place, kPale);
        continue;
      }
      Paint(cell, place, frame);
      Miniature(cell, *pictures[group],
                {place.left + kFrame, place.top + kFrame, place.width - 2 * kFrame, place.height - 2 * kFrame});
      Paint(cell, {place.left, place.top, kCounterTabWidth, kCounterTabHeight}, frame);
      Paint(cell, {place.left, place.top, kCounterTabWidth - 2, kCounterTabHeight - 2}, kPlate);
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

// The recollection's sheet: the scene's name on a face, unknown while it is locked.
std::vector<Cell> SceneSheet(const Rect& place, std::string_view name, Lettering& lettering) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kLocked, kPlate, kLit}) {
    Cell cell(kCaptureWidth, 240);
    Face(cell, place, fill);
    lettering.Centred(cell, fill == kLocked ? Utf8ToShiftJis("？？？") : std::string(name), place,
                      fill == kLit ? kInk : kPale);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// The digits 0..9, one a cell, as seven segments.
std::vector<Cell> Digits() {
  constexpr int kWidth = 24;
  constexpr int kHeight = 36;
  // Segments a..g of each digit, as bits 0..6.
  constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const Rect segment[7] = {{4, 2, 16, 4}, {18, 4, 4, 14}, {18, 18, 4, 14}, {4, 30, 16, 4},
                           {2, 18, 4, 14}, {2, 4, 4, 14},  {4, 16, 16, 4}};
  std::vector<Cell> cells;
  for (const int bits : kSegments) {
    Cell cell(kWidth, kHeight);
    for (int s = 0; s < 7; ++s) {
      if (bits & (1 << s)) Paint(cell, segment[s], kLit);
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

// A triangle pointing along (dx, dy), two cells that pulse.
std::vector<Cell> Arrow(int dx, int dy) {
  constexpr int kSize = 40;
  std::vector<Cell> cells;
  for (const std::uint32_t colour : {kLit, kPale}) {
    Cell cell(kSize, kSize);
    for (int step = 0; step < kSize / 2; ++step) {
      const int half = step;
      const int along = dx + dy > 0 ? kSize / 2 + step - kSize / 4 : kSize / 2 - step + kSize / 4;
      const Rect line = dx != 0 ? Rect{along, kSize / 2 - (kSize / 2 - half) / 2, 1, kSize / 2 - half}
                                : Rect{kSize / 2 - (kSize / 2 - half) / 2, along, kSize / 2 - half, 1};
      Paint(cell, line, colour);
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

// Heroine h's name plate on the strip: cells dim, dim, lit, announced.
// A heroine's name plate, named in ink on her colour and on the highlight, pale on grey.
std::vector<Cell> NamePlate(int heroine, std::uint32_t colour, std::string_view name, Lettering& lettering) {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kLocked, kLocked, colour, kPale}) {
    Cell cell(kStripWidth, kStripHeight);
    const Rect plate{kPlateX[heroine], 6, 80, 28};
    Face(cell, plate, fill);
    lettering.Centred(cell, name, plate, fill == kLocked ? kPale : kInk);
    cells.push_back(std::move(cell));
  }
  return cells;
}

// The level bars: cells 2v - 2 (announced) and 2v - 1 for levels 1..4, 8 and 9 for 5 and up.
std::vector<Cell> LevelBars(std::uint32_t colour) {
  std::vector<Cell> cells;
  for (int cell = 0; cell < 10; ++cell) {
    Cell bars(90, 12);
    const int level = cell / 2 + 1;
    for (int bar = 0; bar < level; ++bar) Paint(bars, {bar * 18, 0, 14, 12}, cell % 2 == 0 ? kPale : colour);
    cells.push_back(std::move(bars));
  }
  return cells;
}

std::vector<Cell> CloseButton() {
  std::vector<Cell> cells;
  for (const std::uint32_t fill : {kPlate, kLit}) {
    Cell cell(kStripWidth, kStripHeight);
    Face(cell, {770, 8, 24, 24}, fill);
    for (int i = 0; i < 14; ++i) {
      Paint(cell, {775 + i, 13 + i, 2, 2}, kPale);
      Paint(cell, {788 - i, 13 + i, 2, 2}, kPale);
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

}  // namespace

bool MakeExtrasPictures(const std::filesystem::path& out, const ExtrasLabels& labels) {
  struct Picture {
    std::string name;
    std::vector<Cell> cells;
  };
  std::vector<Picture> pictures;
  Lettering lettering(20);
  Lettering titles(30);
  const char* const tabs[kTabs] = {"_Om_Cg", "_Om_Ks", "_Om_Mu", "_Om_Vo"};
  const char* const tabLabels[kTabs] = {kGalleryLabel, kRecollectionLabel, kMusicLabel, kVoiceLabel};
  for (int tab = 0; tab < kTabs; ++tab) {
    pictures.push_back({std::string(tabs[tab]) + ".psd", Strip(kTabs, kTabPitch, kTabWidth, 36, tab, tabLabels[tab], lettering)});
  }
  for (int page = 0; page < kPages; ++page) {
    const std::string number = std::to_string(page + 1);
    pictures.push_back({"_OmCgP" + number + ".psd", Strip(kPages, kPageTabPitch, 50, 28, page, number, lettering)});
  }
  std::vector<Rect> groups;
  for (int group = 0; group < kDemoGroups; ++group) {
    groups.push_back({kGroupLeft + group * kGroupPitch, kGroupTop, kGroupWidth, kGroupHeight});
  }
  const Cell harbour = Harbour(kCaptureWidth, kCaptureHeight);
  const Cell lighthouse = Lighthouse();
  pictures.push_back({"_OmCg1.psd", GallerySheet(groups, {&harbour, &lighthouse}, lettering)});
  pictures.push_back({"_OmKs1.psd", SceneSheet({kSceneLeft, kSceneTop, kSceneWidth, kSceneHeight},
                                               Utf8ToShiftJis(labels.scene), lettering)});
  pictures.push_back({"_OmCgRet.psd", Button(120, 40, kReturnLabel, lettering)});
  pictures.push_back({"_OmCgNo.psd", Digits()});
  pictures.push_back({"_OmCg_Up.psd", Arrow(0, -1)});
  pictures.push_back({"_OmCg_Down.psd", Arrow(0, 1)});
  pictures.push_back({"_OmCg_Left.psd", Arrow(-1, 0)});
  pictures.push_back({"_OmCg_Right.psd", Arrow(1, 0)});
  pictures.push_back({"_OmMu00.psd", Button(200, 40, Utf8ToShiftJis(labels.track), lettering)});
  pictures.push_back({"_OmMuStop.psd", Button(120, 40, kStopLabel, lettering)});
  pictures.push_back({"_OmVoPlay.psd", Button(160, 36, kPlayLabel, lettering)});
  pictures.push_back({"_OmVoStop.psd", Button(120, 36, kStopLabel, lettering)});
  const std::uint32_t heroineColours[] = {0xFF6A9FD8, 0xFFD88A6A, 0xFF7AC07A, 0xFFB08AD0};
  const char* const heroines[] = {"_KoNa", "_KoCu", "_KoYu", "_KoSh"};
  Lettering plateLettering(16);
  for (int heroine = 0; heroine < 4; ++heroine) {
    const std::string name = Utf8ToShiftJis(labels.heroines[heroine]);
    pictures.push_back({std::string(heroines[heroine]) + ".psd",
                        NamePlate(heroine, heroineColours[heroine], name, plateLettering)});
  }
  pictures.push_back({"_KoPara.psd", LevelBars(kLit)});
  pictures.push_back({"_KoPara2.psd", LevelBars(kLocked)});
  pictures.push_back({"_KoClose.psd", CloseButton()});
  pictures.push_back({"ev_lighthouse.psd", {lighthouse}});
  for (const Picture& picture : pictures) {
    if (!WriteAsset(out / picture.name, EncodePsd(picture.cells))) return false;
  }
  Cell gallery = Backdrop(0xFF203048, 0xFF0A0C14, kGalleryTitle, titles);
  Cell recollection = Backdrop(0xFF402838, 0xFF0C0A10, kRecollectionTitle, titles);
  Cell music = Backdrop(0xFF183A30, 0xFF080E0C, kMusicTitle, titles);
  Cell voice = Backdrop(0xFF3A3418, 0xFF0E0C08, kVoiceTitle, titles);
  // Whose voice each play button holds, right of the buttons that scr/voice.txt places at
  // (400, 150 + 50 n), 160 x 36.
  int top = 150;
  for (const std::string_view speaker : labels.speakers) {
    lettering.FromLeft(voice, Utf8ToShiftJis(speaker), {580, top, 200, 36}, kPale);
    top += 50;
  }
  return WriteAsset(out / "ev_harbour.bmp", Bitmap(harbour)) && WriteAsset(out / "_OmCgBack.bmp", Bitmap(gallery)) &&
         WriteAsset(out / "_OmKsBack.bmp", Bitmap(recollection)) && WriteAsset(out / "_OmMuBack.bmp", Bitmap(music)) &&
         WriteAsset(out / "_OmVoBack.bmp", Bitmap(voice));
}

}  // namespace halcyra::demo
