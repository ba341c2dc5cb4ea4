/*
 * Builds the sound classes' message-box requests and their log lines. The MMSystem and DirectSound
 * entry points pick the box's words, either the caller's own or the step's words from
 * SoundFaultWords. They then format the classic code line, naming the code by a linear search of
 * one of two tables. MakeBox puts the words and the optional file path into the box and writes the
 * code line, with the path, to GameLog. The log entry is written while the request is built,
 * whether or not the box is ever shown.
 */
#include "media/SoundErrorBox.h"

#include <cstdio>
#include <string>

#include "media/SoundFaultWords.h"
#include "platform/files/GameLog.h"
#include "platform/text/EngineLanguage.h"

namespace halcyra {
namespace {

// One entry in a lookup table, pairing a numeric fault code with its symbolic name for the log and
// the box.
struct CodeName {
  std::uint32_t code;
  const char* name;
};

// These are the box titles: file parsing and decoding faults take the first, and device and buffer
// faults take the second.
constexpr char kFileCaption[] = "Sound File Error";
constexpr char kDeviceCaption[] = "Sound Device Error";

// 未定義のエラー
constexpr CatalogueKey kUndefinedError{"\x96\xa2\x92\xe8\x8b\x60\x82\xcc\x83\x47\x83\x89\x81\x5b"};

// Multimedia file I/O codes (256 to 272) and audio conversion codes (512 to 515), searched by
// NameOf.
constexpr CodeName kMMSystemNames[] = {
    {256, "MMIOERR_BASE"},         {257, "MMIOERR_FILENOTFOUND"},
    {258, "MMIOERR_OUTOFMEMORY"},  {259, "MMIOERR_CANNOTOPEN"},
    {260, "MMIOERR_CANNOTCLOSE"},  {261, "MMIOERR_CANNOTREAD"},
    {262, "MMIOERR_CANNOTWRITE"},  {263, "MMIOERR_CANNOTSEEK"},
    {264, "MMIOERR_CANNOTEXPAND"}, {265, "MMIOERR_CHUNKNOTFOUND"},
    {266, "MMIOERR_UNBUFFERED"},   {267, "MMIOERR_PATHNOTFOUND"},
    {268, "MMIOERR_ACCESSDENIED"}, {269, "MMIOERR_SHARINGVIOLATION"},
    {270, "MMIOERR_NETWORKERROR"}, {271, "MMIOERR_TOOMANYOPENFILES"},
    {272, "MMIOERR_INVALIDFILE"},  {512, "ACMERR_NOTPOSSIBLE"},
    {513, "ACMERR_BUSY"},          {514, "ACMERR_UNPREPARED"},
    {515, "ACMERR_CANCELED"},
};

// Device codes written as unsigned 32-bit values, so the high bit compares as part of the number.
constexpr CodeName kDirectSoundNames[] = {
    {0x80004001, "DSERR_UNSUPPORTED"},     {0x80004002, "DSERR_NOINTERFACE"},
    {0x80004005, "DSERR_GENERIC"},         {0x80040110, "DSERR_NOAGGREGATION"},
    {0x80070005, "DSERR_ACCESSDENIED"},    {0x8007000E, "DSERR_OUTOFMEMORY"},
    {0x80070057, "DSERR_INVALIDPARAM"},    {0x8878000A, "DSERR_ALLOCATED"},
    {0x8878001E, "DSERR_CONTROLUNAVAIL"},  {0x88780032, "DSERR_INVALIDCALL"},
    {0x88780046, "DSERR_PRIOLEVELNEEDED"}, {0x88780064, "DSERR_BADFORMAT"},
    {0x88780078, "DSERR_NODRIVER"},        {0x88780082, "DSERR_ALREADYINITIALIZED"},
    {0x88780096, "DSERR_BUFFERLOST"},      {0x887800A0, "DSERR_OTHERAPPHASPRIO"},
    {0x887800AA, "DSERR_UNINITIALIZED"},
};

// N is deduced from the array, so either table can gain entries without a count to update. The
// first matching entry wins.
template <std::size_t N>
const char* NameOf(const CodeName (&table)[N], std::uint32_t code) {
  for (const CodeName& entry : table) {
    if (entry.code == code) return entry.name;
  }
  // A code in neither table gets the translated undefined-error text instead of a name.
  return Tr(kUndefinedError);
}

std::string CodeLine(const char* source, int step, const char* name, std::uint32_t code) {
  // Sixteen characters hold "0x", eight hex digits and the terminator, with room to spare.
  char codeText[16];
  std::snprintf(codeText, sizeof codeText, "0x%08X", static_cast<unsigned>(code));
  // Worked example: source "MMSystem", step 3, name MMIOERR_CHUNKNOTFOUND and code 265 give
  // "MMSystem (3)\nMMIOERR_CHUNKNOTFOUND : 0x00000109".
  return std::string(source) + " (" + std::to_string(step) + ")\n" + name + " : " + codeText;
}

// The code line goes to the log with the file's name, since the box that shows the words may be
// the only trace the player can describe.
MessageBoxRequest MakeBox(const std::string& codeLine, std::string_view words, const char* caption,
                          bool ownedByWindow, std::string_view path) {
  MessageBoxRequest box;
  box.text = std::string(words);
  // The path goes on its own last line only when one is given.
  if (!path.empty()) box.text += "\n" + std::string(path);
  box.caption = caption;
  box.buttons = MessageBoxButtons::kOk;
  box.icon = MessageBoxIcon::kNone;
  box.ownedByWindow = ownedByWindow;
  // The same path is added to the log line, so the log entry names the file just as the box does.
  GameLog::Write(path.empty() ? codeLine : codeLine + "\n" + std::string(path));
  return box;
}

}  // namespace

MessageBoxRequest SoundErrorBox::MMSystem(int step, std::uint32_t code, std::string_view path,
                                          std::string_view words) {
  // Empty words mean the step's own explanation, chosen from the step number and code.
  const std::string text =
      words.empty() ? SoundFaultWords::ForFileStep(step, code) : std::string(words);
  return MakeBox(MMSystemCodeLine(step, code), text, kFileCaption, false, path);
}

MessageBoxRequest SoundErrorBox::DirectSound(int step, std::uint32_t code, std::string_view path,
                                             std::string_view words) {
  const std::string text =
      words.empty() ? SoundFaultWords::ForDeviceStep(step, code) : std::string(words);
  // Device boxes are owned by the game window, while file boxes are not.
  return MakeBox(DirectSoundCodeLine(step, code), text, kDeviceCaption, true, path);
}

std::string SoundErrorBox::MMSystemCodeLine(int step, std::uint32_t code) {
  return CodeLine("MMSystem", step, MMSystemCodeName(code), code);
}

std::string SoundErrorBox::DirectSoundCodeLine(int step, std::uint32_t code) {
  return CodeLine("DSOUND", step, DirectSoundCodeName(code), code);
}

const char* SoundErrorBox::MMSystemCodeName(std::uint32_t code) {
  return NameOf(kMMSystemNames, code);
}

const char* SoundErrorBox::DirectSoundCodeName(std::uint32_t code) {
  return NameOf(kDirectSoundNames, code);
}

}  // namespace halcyra
