/*
 * Builds a format-0 Standard MIDI File in memory. TrackEvents turns the tempo, program changes and
 * notes into events with absolute ticks and sorts them. Build then writes each event's tick as a
 * delta from the one before, closes the track and puts the MThd and MTrk headers in front.
 * Channels, keys, velocities and programs are masked to their MIDI bit widths, not checked.
 */
#include "media/MidiFileWriter.h"

#include <algorithm>

namespace halcyra {
namespace {

struct Event {
  std::uint32_t tick;
  int order;  // at one tick: settings first, then note ends, then note starts
  std::vector<std::uint8_t> bytes;
};

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A delta time: seven bits a byte, most significant first, the high bit set on all but the last.
void AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // A 32-bit value needs at most five seven-bit groups; they are gathered least significant first
  // and written back in reverse, so 200 becomes 0x81 0x48.
  std::uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

std::vector<Event> TrackEvents(std::uint32_t microsecondsPerQuarter,
                               const std::vector<MidiFileWriter::Program>& programs,
                               const std::vector<MidiFileWriter::Note>& notes) {
  std::vector<Event> events;
  std::vector<std::uint8_t> tempo = {0xFF, 0x51, 0x03};
  // The tempo meta event holds three bytes, so only the low 24 bits of microsecondsPerQuarter are
  // written.
  AppendBigEndian(tempo, microsecondsPerQuarter, 3);
  events.push_back({0, 0, tempo});
  for (const MidiFileWriter::Program& program : programs) {
    events.push_back({0, 0, {static_cast<std::uint8_t>(0xC0 | (program.channel & 0x0F)),
                             static_cast<std::uint8_t>(program.program & 0x7F)}});
  }
  for (const MidiFileWriter::Note& note : notes) {
    const auto channel = static_cast<std::uint8_t>(note.channel & 0x0F);
    const auto key = static_cast<std::uint8_t>(note.key & 0x7F);
    events.push_back({note.start, 2,
                      {static_cast<std::uint8_t>(0x90 | channel), key,
                       static_cast<std::uint8_t>(note.velocity & 0x7F)}});
    // At the same tick this note-off sorts before any note-on, so a note ending where another
    // starts on the same key does not cut the new one short.
    events.push_back({note.start + note.length, 1,
                      {static_cast<std::uint8_t>(0x80 | channel), key, 0}});
  }
  // The sort is stable, so the tempo stays ahead of the programs, and events of equal tick and
  // kind keep their input order.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  return events;
}

}  // namespace

std::vector<std::uint8_t> MidiFileWriter::Build(std::uint16_t ticksPerQuarter,
                                                std::uint32_t microsecondsPerQuarter,
                                                const std::vector<Program>& programs,
                                                const std::vector<Note>& notes) {
  std::vector<std::uint8_t> track;
  std::uint32_t tick = 0;
  for (const Event& event : TrackEvents(microsecondsPerQuarter, programs, notes)) {
    // Events are sorted, so the delta never goes negative; the first delta is the first event's
    // own tick.
    AppendVariableLength(track, event.tick - tick);
    tick = event.tick;
    track.insert(track.end(), event.bytes.begin(), event.bytes.end());
  }
  const std::uint8_t endOfTrack[] = {0x00, 0xFF, 0x2F, 0x00};
  track.insert(track.end(), std::begin(endOfTrack), std::end(endOfTrack));

  // Header chunk of length 6, format 0 and one track; the division follows.
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
  AppendBigEndian(file, ticksPerQuarter, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  AppendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

}  // namespace halcyra
