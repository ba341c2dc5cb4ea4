/*
 * Builds, once, a table of every statement word with the kinds and names of its arguments, and
 * answers questions about it. MakeShapes fills the table on the first call of All, Find indexes it
 * by word, and CountMessage phrases a wrong argument count from a shape. ArgumentsOnLine, IsChoice
 * and IsNumber work on raw script text and take no shape, so a caller pairs their results with a
 * shape's argument list itself.
 */
#include "script/StatementShapes.h"

#include <algorithm>
#include <unordered_map>

#include "script/ScriptReader.h"

namespace halcyra {
namespace {

// Choice lists are bar-separated and matched whole by IsChoice, so FADE_IN does not match
// FADE_IN2.
constexpr char kKinds[] =
    "FADE_NONE|FADE_SET|FADE_IN|FADE_IN2|FADE_OUT|FADE_CROSS|FADE_STOP|MOSAIC_OUT|MOSAIC_IN|"
    "SCROLL_LEFT_OUT|SCROLL_RIGHT_OUT";
constexpr char kLoopModes[] = "LOOP|LOOP_NONE";
constexpr char kAnchors[] = "OBJECT_UNDER|OBJECT_CENTER|DISPLAY_CENTER";

// Each helper gives an argument with no choice list; only Choice fills the third field, and Kind
// is a choice over kKinds named kind.
ArgumentShape Number(const char* name) { return {name, ArgumentKind::kNumber, ""}; }
ArgumentShape Decimal(const char* name) { return {name, ArgumentKind::kDecimal, ""}; }
ArgumentShape Choice(const char* name, const char* choices) {
  return {name, ArgumentKind::kChoice, choices};
}
ArgumentShape Word(const char* name) { return {name, ArgumentKind::kWord, ""}; }
ArgumentShape Text(const char* name) { return {name, ArgumentKind::kText, ""}; }
ArgumentShape Picture(const char* name) { return {name, ArgumentKind::kPicture, ""}; }
ArgumentShape Sound(const char* name) { return {name, ArgumentKind::kSound, ""}; }
ArgumentShape Kind() { return Choice("kind", kKinds); }

// Turns plain names into number arguments in the same order: Numbers({"x", "y"}) gives two kNumber
// shapes named x and y.
std::vector<ArgumentShape> Numbers(std::initializer_list<const char*> names) {
  std::vector<ArgumentShape> shapes;
  for (const char* name : names) shapes.push_back(Number(name));
  return shapes;
}

// The shared lists below are copied into each entry that names them, so entries never alias each
// other's argument vectors. The returned order is the order All gives; a word listed twice would
// keep only its first entry in Find's index, since emplace leaves an existing key alone.
std::vector<StatementShape> MakeShapes() {
  const std::vector<ArgumentShape> none;
  const std::vector<ArgumentShape> name = {Picture("picture")};
  const std::vector<ArgumentShape> two = {Picture("left"), Picture("right")};
  const std::vector<ArgumentShape> three = {Picture("left"), Picture("centre"), Picture("right")};
  const std::vector<ArgumentShape> colour = Numbers({"red", "green", "blue"});
  const std::vector<ArgumentShape> position = Numbers({"position"});
  const std::vector<ArgumentShape> sound = {Sound("sound")};
  const std::vector<ArgumentShape> script = {{"script", ArgumentKind::kScript, ""}};
  const std::vector<ArgumentShape> x = Numbers({"x"});
  const std::vector<ArgumentShape> shake = Numbers({"count", "hold", "x", "y"});
  const std::vector<ArgumentShape> date = {Number("x"), Number("y"), Text("format")};
  return {
      {"msg", {Text("text")}},
      {"minigame", none},
      {"msg2", {Text("name")}},
      {"set_read_mode", Numbers({"value"})},
      {"bg", {Picture("picture"), Kind()}},
      {"bg1", name}, {"bg1_fi", name}, {"bg1_cf", name}, {"bg1_mi", name}, {"bg1_", name},
      {"bg2", {Picture("background"), Picture("sprite")}},
      {"bg2_fi", {Picture("background"), Picture("sprite")}},
      {"bg3", {Picture("background"), Picture("left"), Picture("right")}},
      {"bg3_fi", {Picture("background"), Picture("left"), Picture("right")}},
      {"bg4_fi", {Picture("background"), Picture("left"), Picture("centre"), Picture("right")}},
      {"ev", {Picture("picture"), Kind()}},
      {"ev1", name}, {"ev1_fi", name}, {"ev1_cf", name}, {"ev1_", name},
      {"exchg", Numbers({"position1", "position2"})},
      {"sp", {Number("position"), Picture("picture"), Kind()}},
      {"spl", {Number("position"), Picture("picture"), Kind()}},
      {"spr", {Number("position"), Picture("picture"), Kind()}},
      {"sp_loop", {Number("position"), Number("interval"),
                   Choice("mode", "LOOP|LOOP_STOP|LOOP_NONE")}},
      {"sp_wait", position},
      {"set_hsv", Numbers({"hue", "saturation", "value"})},
      {"set_rgb2", colour}, {"set_rgb_ex1", colour}, {"set_rgb_ex2", colour},
      {"set_rgb_ex3", colour},
      {"spx_", {Picture("picture"), Number("position"), Decimal("vx"), Decimal("vy"),
                Choice("mode", "LOOP|NOLOOP")}},
      {"sp4_", name},
      {"sp1", {Picture("centre")}}, {"sp1_fi", {Picture("centre")}},
      {"sp1_cf", {Picture("centre")}}, {"sp1_", {Picture("centre")}},
      {"sp2", two}, {"sp2_fi", two}, {"sp2_cf", two}, {"sp2_", two},
      {"sp3", three}, {"sp3_cf", three}, {"sp3_", three},
      {"sp_fade", {Kind()}}, {"sp_fade_out", none}, {"sp_fade_in", none}, {"sp_fo", none},
      {"fade", {Kind()}}, {"fade_out", none}, {"fade_in", none}, {"fo", none}, {"fo2", none},
      {"fi", none}, {"fi2", none},
      {"mono", {Number("slot"), Choice("mode", "SET|RESET")}},
      {"mosaic", {Number("n"), Choice("mode", "MOSAIC_OUTIN|MOSAIC_OUT|MOSAIC_IN")}},
      {"posi", Numbers({"position", "x", "y"})},
      {"mask", Numbers({"top", "bottom"})},
      {"move_yposi", Numbers({"position", "y", "step"})},
      {"move_xyposi", Numbers({"position", "x", "y", "frames"})},
      {"move_xyset", Numbers({"position", "x", "y", "frames", "bright-speed", "opacity-speed"})},
      {"move_xywait", position},
      {"set_all_fade", Numbers({"value"})},
      {"set_fade", Numbers({"position", "value"})},
      {"set_alpha", Numbers({"position", "value"})},
      {"set_alpha2", Numbers({"position", "value", "step"})},
      {"scroll", {Number("position"), Choice("mode", "UP|SCROLL_UP|SCROLL_DOWN")}},
      {"shake", {Choice("mode", "SHAKE_1|SHAKE_2")}},
      {"shake2", shake}, {"shake3", shake},
      {"fade_all_out", none}, {"fade_all_in", none}, {"fade_all_white_out", none},
      {"fade_all_white_in", none},
      {"flash", colour},
      {"flash1", {Decimal("t1")}},
      {"flash2", {Decimal("t1"), Decimal("t2"), Decimal("t3")}},
      {"flash3", {Decimal("t1"), Decimal("t2"), Decimal("t3"), Decimal("t4"), Decimal("t5")}},
      {"zoom", {Choice("mode", "ZOOM_OUT|ZOOM_IN")}},
      {"zoom2", {Number("position"), Decimal("sx"), Decimal("sy"), Number("frames")}},
      {"zoom_set", {Number("position"), Decimal("sx"), Decimal("sy"), Number("frames"),
                    Choice("anchor", kAnchors)}},
      {"zoom_wait", position},
      {"bgm", {Sound("sound"), Choice("mode", kLoopModes), Decimal("start")}},
      {"bgm1", sound}, {"bgm2", sound}, {"bgm_stop", none}, {"bgm_fo", none},
      {"bgm1_ex", {Sound("sound"), Decimal("start")}},
      {"bgm2_ex", {Sound("sound"), Decimal("start")}},
      {"se", {Sound("sound"), Choice("mode", kLoopModes)}},
      {"se1", sound}, {"se2", sound}, {"se3", sound}, {"se_bgm1", sound}, {"se_bgm2", sound},
      {"sex", sound}, {"se_stop", none}, {"se_fo", none}, {"se_wait", none}, {"vo_wait", none},
      {"bgm_wait", none},
      {"vo", sound}, {"vox", sound}, {"pan", x}, {"set_pan", Numbers({"frames"})},
      {"calc_pan", none}, {"vol", sound}, {"vor", sound}, {"vo2", sound},
      {"vo_sel", Numbers({"count"})},
      {"window", {Number("no"), Number("x"), Number("y"), Number("width"), Number("height"),
                  Number("textX"), Number("textY"), Number("columns"), Number("rows"),
                  Picture("picture"), Number("frameX"),
                  Number("frameY")}},
      {"ret", none}, {"ret_noskip", none}, {"key", none},
      {"window_sel", {Number("no"), Number("i1"), Number("i2"), Number("i3"), Number("i4"),
                      Number("i5"), Number("textY"), Number("i7"), Number("i8"), Number("i9"),
                      Number("i10"), Picture("picture"),
                      Number("a"), Number("barY")}},
      {"def_sel", {Text("text")}}, {"def_selmes", {Text("text")}},
      {"def_selmes2", {Text("name")}},
      {"select", Numbers({"window"})}, {"select2", Numbers({"window"})},
      {"movie", {{"movie", ArgumentKind::kMovie, ""}}},
      {"midi", {{"midi", ArgumentKind::kMidi, ""}}},
      {"midi2", {{"midi", ArgumentKind::kMidi, ""}}},
      {"change", script}, {"change_kaisou", script},
      {"rotate", {Number("position"), Number("angle"), Choice("mode", "ROTATE_SET|ROTATE_MOVE")}},
      {"rotate_set", {Number("position"), Number("angle"), Number("frames"),
                      Choice("centre", kAnchors)}},
      {"rotate_wait", position},
      {"name_check", none},
      {"wait", {Decimal("seconds")}}, {"sleep", {Decimal("seconds")}},
      {"title", none}, {"window_off", none}, {"window_on", none}, {"flag_update", none},
      {"auto_ret_on", none}, {"auto_ret_off", none}, {"select_center_on", none},
      {"select_center_off", none},
      {"moji", Numbers({"size"})},
      {"define", {Word("name"), Word("value")}},
      {"def_cg", {Picture("picture"), {"flag", ArgumentKind::kFlag, ""}}},
      {"cls", none}, {"kaisou_end", none}, {"menu", none}, {"map", none},
      {"ending", {Word("word")}},
      {"\\n", none}, {"\\i", none}, {"\\k", none},
      {"load", none}, {"save", none},
      {"goto", {{"label", ArgumentKind::kLabel, ""}}},
      {"def_indent", {Text("characters")}}, {"def_kinsoku", {Text("characters")}},
      {"def_sp_left", x}, {"def_sp_center", x}, {"def_sp_right", x}, {"def_sp_left3", x},
      {"def_sp_right3", x},
      {"set_ff", {Word("word")}},
      {"random", Numbers({"n"})},
      {"effect", {Choice("kind", "FADE_IN"), Number("value"), Picture("rule"), Picture("picture")}},
      {"ef2", {Picture("rule"), Picture("picture")}},
      {"bg_effect_on", none}, {"bg_effect_off", none}, {"bg_effect", Numbers({"value"})},
      {"date_disp", date}, {"date_disp2", date},
      {"trans_sp4", none}, {"fade_sp4", none}, {"blue_sky", none},
      {"param_calc", none}, {"break", none},
      {"macro", {Word("word")}},
      {"koukando_disp", Numbers({"n"})},
      {"novel_on", none}, {"novel_off", none},
      {"set_effect", Numbers({"position", "mode"})},
  };
}

// A zero byte counts as a line end as well, so a scan stops at a terminator in the text.
bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// How a kind of argument is named in a count message.
const char* Category(ArgumentKind kind) {
  // Every kind not listed, from pictures and sounds to labels and flags, is called a name.
  switch (kind) {
    case ArgumentKind::kNumber:
    case ArgumentKind::kDecimal: return "numbers";
    case ArgumentKind::kChoice:
    case ArgumentKind::kWord: return "words";
    case ArgumentKind::kText: return "texts";
    default: return "names";
  }
}

}  // namespace

// Built on the first call; C++ makes the initialisation of a function-local static happen once,
// even with concurrent callers.
const std::vector<StatementShape>& StatementShapes::All() {
  static const std::vector<StatementShape> shapes = MakeShapes();
  return shapes;
}

const StatementShape* StatementShapes::Find(std::string_view word) {
  // The keys view the literal words and the values point into All's vector, which is never changed
  // after it is built, so both stay valid for the program's life.
  static const std::unordered_map<std::string_view, const StatementShape*> index = [] {
    std::unordered_map<std::string_view, const StatementShape*> entries;
    for (const StatementShape& shape : All()) entries.emplace(shape.word, &shape);
    return entries;
  }();
  const auto found = index.find(word);
  return found == index.end() ? nullptr : found->second;
}

std::string StatementShapes::CountMessage(const StatementShape& shape, std::size_t given) {
  // Categories are kept in first-appearance order without repeats. Example: sp takes a number, a
  // picture and a kind, giving numbers, names, words.
  std::vector<std::string> categories;
  for (const ArgumentShape& argument : shape.arguments) {
    const std::string category = Category(argument.kind);
    if (std::find(categories.begin(), categories.end(), category) == categories.end()) {
      categories.push_back(category);
    }
  }
  std::string kinds;
  // Items are joined with commas and the last with and: the three above give numbers, names and
  // words, so the message reads sp: 3 numbers, names and words expected, 1 given.
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (i > 0) kinds += i + 1 == categories.size() ? " and " : ", ";
    kinds += categories[i];
  }
  const std::size_t expected = shape.arguments.size();
  // "1 numbers" reads badly; one argument is named by its own name instead.
  const std::string what = expected == 1 ? std::string("1 ") + shape.arguments[0].name
                                         : std::to_string(expected) + " " + kinds;
  // Example with one argument: msg with two given reads msg: 1 text expected, 2 given.
  return std::string(shape.word) + ": " + what + " expected, " + std::to_string(given) + " given";
}

// Counts without consuming anything: p is a local copy, and the result is only a count of
// separated words and quoted runs.
std::size_t StatementShapes::ArgumentsOnLine(std::string_view text, std::size_t position) {
  std::size_t count = 0;
  std::size_t p = position;
  for (;;) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    // A semicolon ends the count only where an argument would start; inside an unquoted word it is
    // part of the word.
    if (p >= text.size() || IsLineEnd(text[p]) || text[p] == ';') return count;
    ++count;
    if (text[p] == '"') {
      const std::size_t close = text.find('"', p + 1);
      // An unclosed quote still counts as one argument and ends the scan there.
      if (close == std::string_view::npos) return count;
      p = close + 1;
      continue;
    }
    // A lead byte and its second byte are passed together, so the second byte is never tested as a
    // separator. Example: 1 "a b" x ;c counts 3: the 1, the quoted run and x, and then the
    // semicolon stops the scan.
    while (p < text.size() && !IsLineEnd(text[p]) && text[p] != ' ' && text[p] != '\t') {
      p += ScriptReader::IsLeadByte(static_cast<unsigned char>(text[p])) ? 2 : 1;
    }
  }
}

// Walks the list one segment at a time; an empty list matches nothing. Example: for LOOP|LOOP_NONE
// and the word LOOP_NONE, the first segment LOOP differs, the prefix up to the bar is dropped, and
// the second segment matches.
bool StatementShapes::IsChoice(std::string_view choices, std::string_view word) {
  while (!choices.empty()) {
    const std::size_t bar = choices.find('|');
    // With no bar left, substr takes the whole rest, so the last segment is compared before the
    // false return.
    if (choices.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) return false;
    choices.remove_prefix(bar + 1);
  }
  return false;
}

bool StatementShapes::IsNumber(std::string_view text, bool decimal) {
  if (text.empty()) return false;
  // A word starting with a lead byte is accepted without looking further, whatever follows.
  if (ScriptReader::IsLeadByte(static_cast<unsigned char>(text[0]))) return true;
  bool point = false;
  for (const char c : text) {
    // Only uppercase letters pass; a lowercase letter, a blank or any other sign makes the text
    // not a number.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) continue;
    if (std::string_view("+-*/%&|^").find(c) != std::string_view::npos) continue;
    // Example: 1.5 passes as a decimal, while 1.5.2 fails at its second point, and 1.5 fails when
    // decimal is false.
    if (c == '.' && decimal && !point) {
      point = true;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace halcyra
