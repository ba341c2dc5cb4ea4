/*
 * Writes a starter game folder in a fixed order. It creates the scr, cg, wav and tests subfolders,
 * then writes the text files from the strings embedded below, then the generated pictures, then
 * the sounds through the demo makers. Every step is joined with &&, so the first failure stops the
 * rest, and files already written are left in place. The two scripts get a UTF-8 byte order mark
 * written ahead of them; the tables and INI files are written as they stand, and the README has
 * the game's title put in.
 */
#include "tools/halcyra-tool/StarterGame.h"

#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/files/FileSystem.h"
#include "tools/demo-assets/DemoAssets.h"

namespace halcyra {
namespace {

// The mark that tells the engine a script is UTF-8 rather than Shift-JIS.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view kOpenScript = R"(N
; scr/open.scr: every game starts here, and `title` comes back here.
; This file is UTF-8 with a byte order mark (an invisible mark at its start): keep that form
; when you save it, and Japanese text reads as written. The first character of a script ("N")
; is a marker, never read. Lines starting with ";" are comments. The engine's
; docs/script-reference.md explains every statement.

; The title menu: start goes on below; load, options and end (the extras appear once F2000 is set).
menu
; The message window (window 0) and the name window above its left end (window 2): place and
; size, where the text starts, 28 characters a line and 4 lines, the pictures cg/_Window.psd
; and cg/_Name.psd with their frames cg/_Window_F.psd and cg/_Name_F.psd.
window 0 0 400 800 200 64 72 28 4 _Window 20 8
window 2 40 356 200 40 0 8 8 1 _Name 0 0
; The choice bars cg/_Sel.psd (highlighted: cg/_Sel_S.psd); each text 6 pixels below its top.
window_sel 1 0 0 0 0 0 6 0 0 0 0 _Sel 0 0
; Where a single standing sprite stands: x of its left edge (the sprites are 240 wide).
def_sp_center 280
; Showing the harbour picture unlocks it in the extras' gallery (scr/cgmode.txt).
def_cg ev_harbour F1100
; From here on `ret` and `key` wait for a click.
auto_ret_off

; A new scene: the background cg/meadow.psd (1000 x 600, drawn at x = -100) fades in and the
; music wav/theme.wav loops.
bg1_fi meadow
bgm1 theme
; A standing sprite, cg/ayla.psd, fades in at the centre place.
sp1_fi ayla
; A checkpoint for `halcyra-tool test`: the engine passes this comment over; the test keeps
; what the screen, the speakers and the variables hold here in tests/golden/ and tells you
; when a change alters it.
;@check meadow
; A spoken line: its voice (wav/ayl0001.wav), the speaker's name, the text, a wait at the end
; of the page.
vo ayl0001
msg2 アイラ
「ようこそ！　ここからあなたのゲームが始まるの。」
ret
; Narration has no name. `key` waits at the end of a line: the next text goes on the same page.
vo nar0001
丘の草を、やわらかな風が揺らしている。
key
; Text in ASCII letters goes in quotes after msg: a line that starts with a Japanese character
; is text by itself, but an ASCII one would be read as a statement.
vo nar0002
msg "Every line here is in scr/open.scr."
ret

; A choice: S becomes 1 for the first entry, 2 for the second.
vo ayl0002
msg2 アイラ
「どこへ行ってみる？」
ret
def_selmes どこへ行ってみる？
def_sel 港を見に行く
def_sel 丘に残る
select2 1
; The branches: a block runs when its condition holds.
[S=1]{
; An event picture (800 x 600): the harbour, which def_cg above unlocks in the gallery.
ev1_fi ev_harbour
;@check harbour
vo nar0003
港には白い帆の船が並んでいた。
ret
}
[S=2]{
; Ayla smiles: another picture of the same size at the same place, cross-faded.
sp1_cf ayla_smile
vo ayl0003
msg2 アイラ
「じゃあ、もう少しここにいましょう。」
ret
}

; A save point: the save screen opens; the player picks a place, or leaves it with the right
; button or Escape. (The icon bar under the message window saves at any time too.)
vo nar0004
ここまでの物語を記録しておこう。
ret
save

; The end: the extras open on the title menu (F2000) with the recollection, the music room and
; the voice room (F1102); flags from F1024 up are kept for every play-through in Save000.dat.
F2000=1
F1102=1
flag_update
fo
bgm_fo
; Back to the title menu: a script must end in `title`, `change` or a jump.
title
)";

// Repeats open.scr's window setup and first scene on its own, since a recollection starts from
// this script, and it ends in kaisou_end rather than title.
constexpr std::string_view kMemoryScript = R"(N
; scr/memory.scr: a recollection, replayed from the extras (scr/kaisou.txt names it) on a copy
; of the game's state, where K is 1 and L the value of its line in scr/kaisou.txt.
window 0 0 400 800 200 64 72 28 4 _Window 20 8
window 2 40 356 200 40 0 8 8 1 _Name 0 0
def_sp_center 280
auto_ret_off
bg1_fi meadow
sp1_fi ayla
vo ayl0001
msg2 アイラ
「ようこそ！　ここからあなたのゲームが始まるの。」
ret
; Back to the recollection list.
kaisou_end
)";

// The extras tables are Shift-JIS text; these hold ASCII only, which reads the same either way.
constexpr std::string_view kGalleryTable = R"(; The gallery: GROUP PICTURE FLAG. A picture unlocks when def_cg has given it its flag and it
; is shown. Groups count from 0; the sheet cg/_OmCg1.psd draws the first two.
0 ev_harbour 1100
1 ev_lighthouse 1101
)";

// The single entry runs the script named memory (scr/memory.scr) and is gated by flag 1102, which
// open.scr sets at its end.
constexpr std::string_view kRecollectionTable = R"(; The recollections: ENTRY FLAG SCRIPT VALUE X Y WIDTH HEIGHT (the place on cg/_OmKs1.psd).
0 1102 memory 1 250 140 300 60
)";

// The theme track is gated by the same flag, 1102, as the recollection.
constexpr std::string_view kMusicTable = R"(; The music room: TRACK FILE FLAG X Y (the button cg/_OmMu00.psd at X, Y).
0 theme 1102 300 200
)";

// Lists ayl0001 and ayl0003, two of the voices that WriteSounds makes, both gated by flag 1102.
constexpr std::string_view kVoiceTable = R"(; The voice room: ENTRY FILE FLAG X Y (the button cg/_OmVoPlay.psd at X, Y).
0 ayl0001 1102 400 150
1 ayl0003 1102 400 200
)";

// Holds only '#' lines, so beyond the ;@check comments no checkpoint is defined until a maker adds
// one.
constexpr std::string_view kCheckpoints = R"(# Checkpoints for halcyra-tool test besides the ;@check comments of the scripts, one a line:
# NAME SCRIPT LINE, taken before the statement at that line, for instance
# harbour scr/open.scr 57
)";

// The prefixes ayl and nar are the same as those of the voice files WriteSounds makes and the vo
// statements in open.scr.
constexpr std::string_view kCast = R"(; The cast, for the voice settings: NAME VOICE(1 on, 0 off) VOLUME(0..255) FILE-PREFIXES.
Ayla 1 255 ayl
Narrator 1 220 nar
)";

// Closing the backlog goes back to where the player was (Log/Exit=0); resuming at a line the
// backlog shows stays its own command.
constexpr std::string_view kDefaultSettings = R"([Message]
Speed=4
[Window]
Alpha=160
[Volume]
Bgm=160
Se=200
Voice=255
[Log]
Exit=0
)";

// The {TITLE} mark in the heading is replaced by WithTitle before the file is written.
constexpr std::string_view kReadme = R"(# {TITLE}

A game for the Halcyra engine, made by `halcyra-tool new`. It plays as it is:

```sh
halcyra --game .                         # play it in a window (from this folder)
halcyra OpenDebugMode --window --game .  # debug mode: Shift+R reloads the script you edit
halcyra-tool check .                     # every script and table read, each fault listed
```

## What is here

| File or folder | What it holds |
|---|---|
| `game.ini` | the game's name (`Title=`, the window caption) and `Version=` |
| `scr/open.scr` | the story: the game starts here; read its comments first |
| `scr/memory.scr` | a recollection the extras replay |
| `scr/cgmode.txt`, `scr/kaisou.txt`, `scr/music.txt`, `scr/voice.txt` | the extras: gallery, recollections, music room, voice room |
| `characters.txt` | the cast, for the voice settings |
| `Default.ini` | a new player's first settings, which the settings dialog's "デフォルトに更新" restores too |
| `cg/` | pictures: backgrounds (1000 x 600), event pictures (800 x 600), sprites, interface |
| `wav/` | sounds: `theme.wav` (music), `bgm00.wav` (the title menu's music), `chime.wav`, voices |
| `tests/` | the checkpoints' accepted results (`golden/`) and `checkpoints.txt`, for `halcyra-tool test` |

Scripts are UTF-8 with a byte order mark (the starter's scripts carry it: copy one to begin a
new script); without the mark a script is read as Shift-JIS. The tables are Shift-JIS; these
hold only ASCII.

The pictures whose names start with `_` are the interface: the message and name windows
(`_Window`, `_Name` and their `_F` frames), the choice bars (`_Sel`, `_Sel_S`), the key-wait
icons (`_Ret`...), the icon bar (`_iLog`...), the backlog (`_WinLog`..., `_l`...), the title menu
(`_Mn`...), the save/load screen (`_ML`...), the option screen (`_Op`...), the extras (`_Om`...)
and the affection display (`_Ko`...). They are layered PSD files, one cell a layer (normal,
highlighted, current), and open in GIMP and ImageMagick: paint over them keeping their size and
layers. The backgrounds of the screens (`_MnBack.bmp`, `_MLLoadBack.bmp`...) are BMP files,
800 x 600. The engine's docs/script-reference.md lists every picture, its cells and its place.

## Testing it

```sh
halcyra-tool test . --routes             # every route played; checkpoints compared
halcyra-tool test . --routes --update    # accept what the checkpoints show now
```

The test plays every route from the title (both answers of the choice), reports script
errors, missing files and lines no route reaches, and compares the checkpoints (the
`;@check` comments in `scr/open.scr`) with `tests/golden/`. A picture or voice you change
makes its checkpoint fail, with the old and new frames side by side in
`tests/differences/`; `--update` accepts the change. It exits 1 on any failure, so a CI can
run it as it is.

## Handing it out

```sh
halcyra-tool arc pack scr.dat scr --scramble
halcyra-tool arc pack cg.dat cg --scramble
halcyra-tool arc pack wav.dat wav
```

A friend needs the three archives, `game.ini`, `characters.txt` and `Default.ini` (without the
`scr/`, `cg/` and `wav/` folders, which would win over the archives), and the engine.
)";

// The extras as the tables above fill them: the theme, the meeting on the meadow, Ayla's two
// lines in the voice room; she is the only heroine the story has met.
const demo::ExtrasLabels kExtrasLabels{
    "テーマ曲", "丘での出会い", {"アイラ", "アイラ"}, {"アイラ", "？？？", "？？？", "？？？"}};

// Joins the prefix (the byte order mark, or nothing) and the text into one write; on failure the
// path is named on stderr, so callers only pass false along.
bool WriteText(const std::filesystem::path& path, std::string_view prefix, std::string_view text) {
  if (WriteFileAtomically(path.string(), std::string(prefix) + std::string(text))) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// Replaces only the first {TITLE}, and kReadme holds exactly one.
std::string WithTitle(std::string_view text, const std::string& title) {
  std::string result(text);
  const std::string mark = "{TITLE}";
  result.replace(result.find(mark), mark.size(), title);
  return result;
}

}  // namespace

// The title is kept as given and is used in game.ini, README.md and the title menu picture.
StarterGame::StarterGame(std::string title) : title_(std::move(title)) {}

// The error_code form of create_directories reports failure instead of throwing, and it also
// succeeds when the folder already exists.
bool StarterGame::Write(const std::filesystem::path& folder) const {
  for (const char* sub : {"scr", "cg", "wav", "tests"}) {
    std::error_code error;
    std::filesystem::create_directories(folder / sub, error);
    if (error) {
      std::fprintf(stderr, "cannot make %s: %s\n", (folder / sub).c_str(), error.message().c_str());
      return false;
    }
  }
  // The subfolders must exist before any file is written into them; after that, texts, pictures
  // and sounds follow in order, and the first false stops the rest.
  return WriteTexts(folder) && WritePictures(folder / "cg", title_) && WriteSounds(folder / "wav");
}

bool StarterGame::WriteTexts(const std::filesystem::path& folder) const {
  const std::filesystem::path scr = folder / "scr";
  // The title goes into game.ini exactly as given; Version always starts at 0.1.
  return WriteText(folder / "game.ini", "", "[Game]\nTitle=" + title_ + "\nVersion=0.1\n") &&
         WriteText(folder / "Default.ini", "", kDefaultSettings) &&
         WriteText(folder / "characters.txt", "", kCast) &&
         WriteText(folder / "README.md", "", WithTitle(kReadme, title_)) &&
         WriteText(folder / "tests" / "checkpoints.txt", "", kCheckpoints) &&
         WriteText(scr / "open.scr", kByteOrderMark, kOpenScript) &&
         WriteText(scr / "memory.scr", kByteOrderMark, kMemoryScript) &&
         WriteText(scr / "cgmode.txt", "", kGalleryTable) &&
         WriteText(scr / "kaisou.txt", "", kRecollectionTable) &&
         WriteText(scr / "music.txt", "", kMusicTable) &&
         WriteText(scr / "voice.txt", "", kVoiceTable);
}

bool StarterGame::WritePictures(const std::filesystem::path& cg, const std::string& title) {
  // The screen pictures get both the game's title and the engine's name; the extras pictures get
  // the labels from kExtrasLabels.
  return demo::MakeWindowPictures(cg) && demo::MakeScreenPictures(cg, title, "Halcyra") &&
         demo::MakeExtrasPictures(cg, kExtrasLabels) && demo::MakeScenePictures(cg);
}

bool StarterGame::WriteSounds(const std::filesystem::path& wav) {
  // Each voice: its speaker's pitch and pace, about as many syllables as its line; number 0 is
  // the speaker's sample the settings dialog plays.
  struct Voice {
    const char* prefix;
    int number;
    double pitch;
    double syllable;
    int syllables;
  };
  // Entries 1 to 3 of ayl and 1 to 4 of nar match the vo statements of open.scr, and each entry
  // uses its prefix's pitch and syllable length (ayl 290.0 and 0.11, nar 170.0 and 0.14).
  constexpr Voice kVoices[] = {{"ayl", 1, 290.0, 0.11, 14}, {"ayl", 2, 290.0, 0.11, 7},
                               {"ayl", 3, 290.0, 0.11, 12}, {"nar", 1, 170.0, 0.14, 12},
                               {"nar", 2, 170.0, 0.14, 10}, {"nar", 3, 170.0, 0.14, 11},
                               {"nar", 4, 170.0, 0.14, 11}, {"ayl", 0, 290.0, 0.11, 6},
                               {"nar", 0, 170.0, 0.14, 6}};
  // The shared sounds are made first; any failing maker ends the loop and returns false.
  if (!demo::MakeSounds(wav)) return false;
  for (const Voice& voice : kVoices) {
    if (!demo::MakeVoice(wav, voice.prefix, voice.number, voice.pitch, voice.syllable,
                         voice.syllables)) {
      return false;
    }
  }
  return true;
}

}  // namespace halcyra
