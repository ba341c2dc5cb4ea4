/*
 * Runs the music room and the voice room of the extras with one set of code. A RoomKind constant
 * chooses each room's pictures, button places, table and channel. RunRoom draws the room with
 * DrawRoom, then hands ExtrasScreen::RunLoop two callbacks: TrackRoomPointer relights buttons as
 * the pointer moves, and ReadInput turns a click into Stop or Play. Room carries the state the
 * callbacks share: the playing entry (its button kept on cell 1), the hovered slot and whether the
 * music room touched the music channel. Play always stops first, so at most one entry plays at a
 * time.
 */
#include "system/SoundRoom.h"

#include <cstdio>
#include <string>

#include "graphics/SpriteTable.h"
#include "media/SoundChannels.h"
#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScreenSound.h"
#include "system/ExtrasScreen.h"

namespace halcyra {
namespace {

// Entry n sits in sprite slot 150 + n; the stop button lies below that range, so slot minus
// kFirstEntrySlot is negative for it.
constexpr int kStopSlot = 135;
constexpr int kFirstEntrySlot = 150;
constexpr int kMusicChannel = 0;
constexpr int kVoiceChannel = 4;
constexpr int kMusicFadeStep = -5;
constexpr int kPlayingCell = 1;
// Room::playing holds an entry index or this value; entries count from 0, so -1 cannot clash with
// one.
constexpr int kNothingPlaying = -1;

// What differs between the two rooms.
struct RoomKind {
  int screen;  // its ExtrasChoice
  const char* background;
  const char* stopPicture;
  int stopX;
  int stopY;
  int returnX;
  int returnY;
  int entries;
  bool music;
};

constexpr RoomKind kMusicKind{kExtrasMusic, "cg\\_OmMuBack.bmp", "cg\\_OmMuStop.psd", 352, 529, 649, 529,
                              ExtrasTables::kTracks, true};
constexpr RoomKind kVoiceKind{kExtrasVoice, "cg\\_OmVoBack.bmp", "cg\\_OmVoStop.psd", 177, 223, 90, 529, ExtrasTables::kVoices, false};

struct Room {
  ExtrasScreen& screen;
  const RoomKind& kind;
  int playing = kNothingPlaying;
  // A sprite slot, not an entry index, as ExtrasScreen::TrackPointer writes it; it is compared
  // with kFirstEntrySlot + entry when cells are set.
  int hovered = -1;
  bool themeStopped = false;  // the music room played or stopped something

  const ExtrasTables::Sound& Entry(int entry) const {
    return kind.music ? screen.Tables().Track(entry) : screen.Tables().Voice(entry);
  }
  bool Shown(int entry) const { return screen.Unlocked(Entry(entry).flag); }
};

// Voice buttons all share one picture, while a music button's picture carries its entry number in
// two digits: entry 3 loads cg\_OmMu03.psd.
std::string EntryPicture(const Room& room, int entry) {
  if (!room.kind.music) return "cg\\_OmVoPlay.psd";
  char name[32];
  std::snprintf(name, sizeof name, "cg\\_OmMu%02d.psd", entry);
  return name;
}

// Locked entries are skipped, so their slots stay unloaded; every later touch of an entry slot
// checks Shown again.
void DrawRoom(Room& room) {
  ExtrasScreen& screen = room.screen;
  const RoomKind& kind = room.kind;
  screen.DrawFrame(kind.background, kind.screen, kind.returnX, kind.returnY);
  screen.LoadButton(kStopSlot, kind.stopPicture, kind.stopX, kind.stopY);
  for (int entry = 0; entry < kind.entries; ++entry) {
    if (!room.Shown(entry)) continue;
    const ExtrasTables::Sound& sound = room.Entry(entry);
    screen.LoadButton(kFirstEntrySlot + entry, EntryPicture(room, entry), sound.x, sound.y);
  }
}

// Null when the engine has no sound channels; callers then skip the sound part but still update
// the highlight.
CDSB* Channel(Room& room) {
  Engine& engine = room.screen.GetEngine();
  if (engine.channels == nullptr) return nullptr;
  return &(*engine.channels)[room.kind.music ? kMusicChannel : kVoiceChannel];
}

void Stop(Room& room) {
  // Any stop in the music room, even with nothing playing, marks the theme for restarting when the
  // room closes.
  room.themeStopped = room.kind.music;
  if (room.playing != kNothingPlaying) room.screen.Sprite(kFirstEntrySlot + room.playing).SetFrame(0);
  room.playing = kNothingPlaying;
  CDSB* channel = Channel(room);
  if (channel == nullptr) return;
  const Settings& settings = room.screen.GetEngine().settings;
  if (room.kind.music) {
    // Music is faded with a negative step rather than cut, while the voice channel is stopped at
    // once.
    channel->StartFade(settings.volume.bgm, kMusicFadeStep);
  } else {
    channel->Stop();
  }
}

void Play(Room& room, int entry) {
  // Stopping first clears the previous entry's cell, so only one button shows as playing.
  Stop(room);
  const std::string& file = room.Entry(entry).file;
  CScript& script = room.screen.Script();
  // A sound the check rejects leaves nothing playing, because Stop already cleared playing.
  if (!CheckScreenSound(script, SoundPath(file), room.kind.music ? ExtrasTables::kMusicPath : ExtrasTables::kVoicePath)) return;
  if (room.kind.music) {
    RestoreSound(script, kMusicChannel, file, true);
  } else if (CDSB* channel = Channel(room)) {
    channel->LoadSound(SoundPath(file), 0);
    channel->SetVolume(room.screen.GetEngine().settings.volume.voice, true);
    channel->Play(false);
  }
  // Marked as playing even when the voice room has no channel; FollowVoice then clears it on the
  // next read, since no channel reports playing.
  room.playing = entry;
  room.screen.Sprite(kFirstEntrySlot + entry).SetFrame(kPlayingCell);
}

// A voice that ended takes its highlight with it.
void FollowVoice(Room& room) {
  // Music keeps its highlight until it is stopped; only a finished voice is followed here.
  if (room.kind.music || room.playing == kNothingPlaying) return;
  const CDSB* channel = Channel(room);
  if (channel != nullptr && channel->IsPlaying()) return;
  room.screen.Sprite(kFirstEntrySlot + room.playing).SetFrame(0);
  room.playing = kNothingPlaying;
}

int ReadInput(Room& room) {
  ExtrasScreen& screen = room.screen;
  FollowVoice(room);
  // Tab and return choices win over a click on this room's own buttons.
  const int common = screen.CommonChoice(room.kind.screen);
  if (common != kExtrasStay) return common;
  InputState& input = screen.GetEngine().input;
  if (input.IsLatched(kInputAdvance)) {
    input.ClearInput(0, true);
    // The pointer is tested from stop through the last entry slot; entry comes out negative for
    // stop and for any slot below 150.
    const int slot = screen.SlotUnderPointer(kStopSlot, kFirstEntrySlot + room.kind.entries - 1);
    const int entry = slot - kFirstEntrySlot;
    // A click on the playing entry stops it instead of restarting it.
    if (slot == kStopSlot || (entry >= 0 && entry == room.playing)) {
      Stop(room);
    } else if (entry >= 0 && room.Shown(entry)) {
      Play(room, entry);
    }
  }
  // Input is cleared every frame, so a latched key other than advance does not carry over.
  input.ClearInput(0, true);
  return kExtrasStay;
}

// The buttons light under the pointer: the tabs, stop and return as on every extras screen, and
// an entry in its lit cell, which the playing entry keeps.
bool TrackRoomPointer(Room& room, int lastEntrySlot) {
  ExtrasScreen& screen = room.screen;
  // Returns false when the pointer brought no change, so the loop skips the relight below.
  if (!screen.TrackPointer(room.hovered, kFirstEntrySlot, lastEntrySlot, [](int) { return false; })) return false;
  for (int entry = 0; entry < room.kind.entries; ++entry) {
    if (!room.Shown(entry)) continue;
    const int slot = kFirstEntrySlot + entry;
    // The playing entry stays on cell 1 while the pointer passes over other buttons.
    screen.Sprite(slot).SetFrame(entry == room.playing || slot == room.hovered ? kPlayingCell : 0);
  }
  return true;
}

int RunRoom(ExtrasScreen& screen, const RoomKind& kind) {
  Room room{screen, kind};
  DrawRoom(room);
  const int lastEntrySlot = kFirstEntrySlot + kind.entries - 1;
  const int choice =
      screen.RunLoop([&] { return TrackRoomPointer(room, lastEntrySlot); }, [&] { return ReadInput(room); });
  // Restarts the extras music whenever the music room played or stopped a track, even a stop with
  // nothing playing.
  if (room.themeStopped) PlayExtrasTheme(screen.Script());
  // A voice still sounding is cut on leaving; music is left to the theme restart above.
  if (!kind.music && room.playing != kNothingPlaying) Stop(room);
  return choice;
}

}  // namespace

int MusicRoom(ExtrasScreen& screen) { return RunRoom(screen, kMusicKind); }

int VoiceRoom(ExtrasScreen& screen) { return RunRoom(screen, kVoiceKind); }

}  // namespace halcyra
