// halcyra-tool check: reads every script and data file of a game folder without playing it and
// lists what the game would report or trip over, one "file:line: problem" a line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/StartUpTexts.h"
#include "config/CharacterTable.h"
#include "platform/text/ShiftJis.h"
#include "resource/CArcFile.h"
#include "script/BadTableLines.h"
#include "script/ScriptLint.h"
#include "script/ScriptTexts.h"
#include "script/TintTable.h"
#include "system/ExtrasTables.h"
#include "system/OptionLayout.h"
#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/FontGlyphCheck.h"
#include "tools/halcyra-tool/MessageOverflowCheck.h"
#include "tools/halcyra-tool/GameFiles.h"
#include "tools/halcyra-tool/InterfacePictureCheck.h"
#include "tools/halcyra-tool/MediaFileCheck.h"
#include "tools/halcyra-tool/PatchCheck.h"

namespace halcyra {
namespace {

// Printed to stdout for --help and after an argument error on stderr.
constexpr char kUsage[] =
    "usage: halcyra-tool check GAMEDIR\n"
    "       halcyra-tool check GAMEDIR --since OLDGAMEDIR\n"
    "Reads every script (loose in scr/, in scr.dat and in the patch arc2.scr) and every data\n"
    "file of the game in GAMEDIR without playing it, and lists each problem as FILE:LINE: what is\n"
    "wrong, with the game's own message in brackets where it has one: unknown statement words,\n"
    "statements with too few arguments or arguments of the wrong kind, pictures, sounds,\n"
    "scripts, movies, MIDI files and labels that are named but missing, names too long to be\n"
    "saved, conditions that cannot be read, blocks that are not closed, scripts that run off\n"
    "their end, text that cannot be Shift-JIS (each character named with its column), messages\n"
    "that run past their window's last row, interface pictures missing for the features the\n"
    "scripts use, and table lines the screens would refuse. Exit status 0 when nothing was\n"
    "found, 1 when anything was.\n"
    "With --since, compares the game with its older version in OLDGAMEDIR instead: for each\n"
    "script, the lines where saves and read marks of the old version will be found (when they\n"
    "moved), those that are gone and where play will resume instead (the start of their scene),\n"
    "and how many read marks are dropped because their lines changed. Exit status 1 only when a\n"
    "save's place falls back to a scene start.\n";

// The problems found so far; each is printed as it is found.
struct Report {
  // The exit status follows from this: any problem makes it 1.
  int count = 0;
};

// The message must already be UTF-8, while the engine text is Shift-JIS and is converted here; a
// null or empty engine text leaves out the brackets.
void AddUtf8(Report& report, const std::string& label, int line, const std::string& message,
             const char* engine) {
  // A file's entry that names a missing file has no line of its own to point at.
  if (line > 0) {
    std::printf("%s:%d: %s", label.c_str(), line, message.c_str());
  } else {
    std::printf("%s: %s", label.c_str(), message.c_str());
  }
  if (engine != nullptr && engine[0] != '\0') std::printf(" (%s)", ShiftJisToUtf8(engine).c_str());
  std::printf("\n");
  ++report.count;
}

// For messages still in Shift-JIS.
void Add(Report& report, const std::string& label, int line, const std::string& message,
         const char* engine) {
  AddUtf8(report, label, line, ShiftJisToUtf8(message), engine);
}

void CheckScripts(GameFiles& files, Report& report) {
  // The linter learns whether a named file exists by asking GameFiles.
  ScriptLint lint([&files](ScriptLint::FileKind kind, std::string_view name) {
    return files.Exists(kind, name);
  });
  InterfacePictureCheck pictures(
      [&files](const std::string& gamePath) { return files.HasPicture(gamePath); });
  MediaFileCheck media(files);
  const std::vector<GameFiles::Source> scripts = files.Scripts();
  // First pass: defines from every script are gathered before any check, so a define made in one
  // script is known while checking any other.
  for (const GameFiles::Source& script : scripts) lint.CollectDefines(script.bytes);
  // Second pass: only teaches the picture check what every script uses, and the lint findings
  // returned here are dropped.
  for (const GameFiles::Source& script : scripts) {
    lint.Check(script.bytes, true,
               [&pictures](const LintStatement& statement) { pictures.Learn(statement); });
  }
  for (const GameFiles::Source& script : scripts) {
    // Third pass: the picture check's per-script state is reset before each script is checked.
    pictures.StartScript();
    std::vector<LintFinding> missing;
    std::vector<LintFinding> findings =
        lint.Check(script.bytes, true, [&](const LintStatement& statement) {
          for (LintFinding& finding : pictures.Check(statement)) missing.push_back(finding);
          for (LintFinding& finding : media.Check(statement)) missing.push_back(finding);
        });
    // Picture and media findings are appended after the linter's; the stable sort by line keeps
    // that order within a line.
    findings.insert(findings.end(), missing.begin(), missing.end());
    std::stable_sort(findings.begin(), findings.end(),
                     [](const LintFinding& a, const LintFinding& b) { return a.line < b.line; });
    for (const LintFinding& finding : findings) {
      // Each finding tells whether its message is UTF-8 already or still Shift-JIS.
      AddUtf8(report, script.label, finding.line,
              finding.utf8Message ? finding.message : ShiftJisToUtf8(finding.message),
              finding.engineMessage);
    }
  }
}

// What stops the game at its start, as it would show it: a base archive that is there but cannot
// be read, no scripts at all, and a missing first script. A game without pictures or sounds of
// its own starts (a missing cg.dat or wav.dat is an empty one), so only scr.dat is missed. An
// empty or half copied folder is found here rather than passing as clean.
void CheckStartUp(GameFiles& files, Report& report) {
  // Each base archive with the loose folder that can stand in for it, whether it is opened
  // scrambled, and whether the game needs it.
  const struct {
    const char* archive;
    const char* folder;
    bool scrambled;
    bool needed;  // the game stops without it (or a loose folder standing in)
  } bases[] = {{"scr.dat", "scr", true, true}, {"cg.dat", "cg", true, false}, {"wav.dat", "wav", false, false}};
  // Trailing newlines are removed so the engine's text fits in brackets on one line.
  std::string cannotRead = Tr(texts::kCannotReadData);
  while (!cannotRead.empty() && cannotRead.back() == '\n') cannotRead.pop_back();
  for (const auto& base : bases) {
    CArcFile archive;
    // An archive that opens is fine; paths are relative to the game folder made current by
    // RunCheckCommand.
    if (archive.Open(base.archive, base.scrambled, false)) continue;
    std::error_code error;
    const bool there = std::filesystem::exists(base.archive, error);
    // A missing archive passes when the game can do without it, or when its loose folder exists.
    if (!there && (!base.needed || std::filesystem::is_directory(base.folder, error))) continue;
    // An archive that exists is reported as unreadable; one that is missing, needed, and has no
    // folder standing in is reported as missing.
    Add(report, base.archive, 0,
        there ? std::string("cannot be read as an archive: the game stops at its start")
              : std::string("is missing and no ") + base.folder +
                    "/ folder stands in for it: the game stops at its start",
        cannotRead.c_str());
  }
  if (!files.Exists(ScriptLint::FileKind::kScript, "open")) {
    Add(report, "scr/open.scr", 0, "the script the game starts with is missing",
        Tr(script_texts::kCannotOpen));
  }
}

// What is wrong with a table line, in a maker's words.
const char* FaultWords(TableFault fault) {
  // kNone and kForm fall out of the switch and get the generic words below.
  switch (fault) {
    case TableFault::kRange: return "a number out of range";
    case TableFault::kDuplicate: return "an entry an earlier line gave";
    case TableFault::kTooMany: return "more entries than the table holds";
    case TableFault::kUnknownName: return "no such item";
    case TableFault::kUnknownPicture: return "no such picture";
    case TableFault::kNone:
    case TableFault::kForm: break;
  }
  return "not of the table's form";
}

// A table: the lines its screen refuses, then the files its good lines name.
template <typename Parse>
void CheckTable(GameFiles& files, const char* path, const char* screen, Parse parse,
                Report& report) {
  GameFiles::Source source;
  // A table that cannot be read is skipped without a report.
  if (!files.ReadData(path, source)) return;
  // The parser calls back once per line it refuses, with the line's number, text and fault.
  parse(source.bytes, [&](int line, std::string_view text, TableFault fault) {
    Add(report, source.label, line,
        std::string(screen) + " cannot use this line (" + FaultWords(fault) + "): " + std::string(text),
        BadTableLines::FaultText(fault).data());
  });
}

void CheckNamedFile(GameFiles& files, ScriptLint::FileKind kind, const std::string& name,
                    const char* path, const char* what, Report& report) {
  // An empty name means nothing is named, so there is nothing to find.
  if (name.empty() || files.Exists(kind, name)) return;
  std::string label = path;
  // Paths are given with backslashes, as the game writes them; the label uses slashes, so
  // "wav\bgm12.wav" is shown as "wav/bgm12.wav".
  std::replace(label.begin(), label.end(), '\\', '/');
  Add(report, label, 0, std::string(what) + " \"" + name + "\" not found",
      Tr(script_texts::kFileMissing));
}

// The sounds the engine's screens name themselves: the extras' theme once the game has an extras
// table, the affection display's chime once a script shows the display.
void CheckBuiltInSounds(GameFiles& files, Report& report) {
  using Kind = ScriptLint::FileKind;
  GameFiles::Source table;
  // Only whether some extras table can be read matters; || stops at the first one found, and the
  // table's content is not used.
  const bool extras = files.ReadData(ExtrasTables::kGalleryPath, table) ||
                      files.ReadData(ExtrasTables::kRecollectionPath, table) ||
                      files.ReadData(ExtrasTables::kMusicPath, table) || files.ReadData(ExtrasTables::kVoicePath, table);
  if (extras) CheckNamedFile(files, Kind::kSound, "bgm12", "wav\\bgm12.wav", "the extras' music", report);
  for (const GameFiles::Source& script : files.Scripts()) {
    // A plain substring search, so the word anywhere in the script's bytes counts.
    if (script.bytes.find("koukando_disp") == std::string::npos) continue;
    CheckNamedFile(files, Kind::kSound, "se1000", "wav\\se1000.wav", "the affection display's sound", report);
    // The sound is reported at most once, however many scripts show the display.
    break;
  }
}

void CheckExtras(GameFiles& files, Report& report) {
  ExtrasTables tables;
  using BadLine = ExtrasTables::BadLine;
  // Each parse both reports refused lines and fills tables, whose good entries the loops below
  // read.
  CheckTable(
      files, ExtrasTables::kGalleryPath, "the gallery",
      [&](std::string_view text, const BadLine& bad) { tables.ParseGallery(text, bad); }, report);
  CheckTable(
      files, ExtrasTables::kRecollectionPath, "the recollection list",
      [&](std::string_view text, const BadLine& bad) { tables.ParseRecollections(text, bad); },
      report);
  CheckTable(
      files, ExtrasTables::kMusicPath, "the music room",
      [&](std::string_view text, const BadLine& bad) { tables.ParseMusic(text, bad); }, report);
  CheckTable(
      files, ExtrasTables::kVoicePath, "the voice room",
      [&](std::string_view text, const BadLine& bad) { tables.ParseVoices(text, bad); }, report);
  using Kind = ScriptLint::FileKind;
  for (int group = 0; group < ExtrasTables::kGalleryGroups; ++group) {
    for (const ExtrasTables::Picture& picture : tables.Group(group)) {
      CheckNamedFile(files, Kind::kPicture, picture.name, ExtrasTables::kGalleryPath, "picture",
                     report);
    }
  }
  // Every slot is checked; empty script names are passed over by CheckNamedFile.
  for (int entry = 0; entry < ExtrasTables::kRecollections; ++entry) {
    CheckNamedFile(files, Kind::kScript, tables.RecollectionAt(entry).script,
                   ExtrasTables::kRecollectionPath, "script", report);
  }
  for (int track = 0; track < ExtrasTables::kTracks; ++track) {
    CheckNamedFile(files, Kind::kSound, tables.Track(track).file, ExtrasTables::kMusicPath, "sound",
                   report);
  }
  for (int entry = 0; entry < ExtrasTables::kVoices; ++entry) {
    CheckNamedFile(files, Kind::kSound, tables.Voice(entry).file, ExtrasTables::kVoicePath, "sound",
                   report);
  }
}

void CheckSettingsTables(GameFiles& files, Report& report) {
  OptionLayout layout;
  CheckTable(
      files, OptionLayout::kPath, "the option screen",
      [&](std::string_view text, const OptionLayout::BadLine& bad) { layout.Parse(text, bad); },
      report);
  for (const OptionControl& control : layout.Controls()) {
    CheckNamedFile(files, ScriptLint::FileKind::kSound, control.voice, OptionLayout::kPath, "sound", report);
  }
  TintTable tints;
  CheckTable(
      files, TintTable::kPath, "the tint table",
      [&](std::string_view text, const TintTable::BadLine& bad) { tints.Parse(text, bad); },
      report);
  GameFiles::Source cast;
  std::vector<CharacterTable::Record> records;
  int badLine = 0;
  // A cast table that cannot be read gives no report and leaves records empty, so no sample voice
  // is checked.
  if (files.ReadData(CharacterTable::kFileName, cast) &&
      !CharacterTable::Parse(cast.bytes, records, badLine)) {
    Add(report, cast.label, badLine,
        "the cast cannot use this line, so every voice plays at full volume", "");
  }
  // The settings dialog's sample of each speaker's voice.
  for (const CharacterTable::Record& record : records) {
    if (record.voicePrefixes.empty()) continue;
    // The sample is the first voice prefix followed by "test": a prefix "ak" names the sound
    // "aktest".
    CheckNamedFile(files, ScriptLint::FileKind::kSound, record.voicePrefixes.front() + "test",
                   CharacterTable::kFileName, "sample voice", report);
  }
}

}  // namespace

int RunCheckCommand(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // --since needs both folders to exist; otherwise the arguments fall through to the error below.
  if (argc == 4 && std::string(argv[2]) == "--since" && std::filesystem::is_directory(argv[1]) &&
      std::filesystem::is_directory(argv[3])) {
    // Any non-zero result becomes exit status 1.
    return CheckPlacesSince(argv[1], argv[3]) == 0 ? 0 : 1;
  }
  if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
    // The temporary string lives until the end of the whole call, so its c_str() stays valid while
    // fprintf runs.
    std::fprintf(stderr, "halcyra-tool check: %s\n%s",
                 argc == 2 ? (std::string("no such game folder: ") + argv[1]).c_str()
                           : "one game folder expected",
                 kUsage);
    return 1;
  }
  const std::filesystem::path start = std::filesystem::current_path();
  // Every relative path the checks use, archives included, now resolves inside the game folder;
  // this must come before GameFiles is built.
  std::filesystem::current_path(argv[1]);
  Report report;
  {
    GameFiles files;
    CheckStartUp(files, report);
    CheckScripts(files, report);
    CheckExtras(files, report);
    CheckSettingsTables(files, report);
    CheckBuiltInSounds(files, report);
    // These two checks print their own problems and return how many they found.
    report.count += CheckFontGlyphs(files);
    report.count += CheckMessageOverflow(files);
  }
  std::filesystem::current_path(start);
  if (report.count == 0) {
    std::printf("%s: no problems found\n", argv[1]);
    return 0;
  }
  // The summary goes to stderr, and argv[1] is meaningful again because the former working folder
  // is back.
  std::fprintf(stderr, "%s: %d problem(s) found\n", argv[1], report.count);
  return 1;
}

}  // namespace halcyra
