#include "tools/halcyra-tool/MessageOverflowCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "config/GameFontSettings.h"
#include "config/GameIdentity.h"
#include "config/Settings.h"
#include "graphics/CDIBSprite.h"
#include "graphics/GlyphTextRenderer.h"
#include "graphics/GraphicsContext.h"
#include "platform/text/FreeTypeFontRasterizer.h"
#include "platform/text/GameFonts.h"
#include "platform/text/ShiftJisText.h"
#include "scenario/MessageWindow.h"
#include "script/ScriptLint.h"
#include "script/ScriptReader.h"
#include "script/StatementShapes.h"
#include "tools/halcyra-tool/GameFiles.h"

namespace halcyra {
namespace {

constexpr int kBaseCharacterWidth = 24;  // a continued line is led by spaces of this width
constexpr char kFullWidthSpace[] = "\x81\x40";
constexpr std::string_view kGivenNamePlaceholder = "\x81\x9c\x96\xbc\x81\x9c";   // ●名●
constexpr std::string_view kFamilyNamePlaceholder = "\x81\xa3\x8e\x81\x81\xa3";  // ▲氏▲
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kWindowArguments = 12;

// A word of a script as the reader takes it, with its line and whether it ends that line.
struct Word {
  std::string_view text;
  int line = 0;
  bool endsLine = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsMessage(std::string_view word) {
  return (word[0] == '$' || IsScriptLeadByte(static_cast<unsigned char>(word[0]))) &&
         word.find('=') == std::string_view::npos;
}

// The words of every line up to its comment; a quoted word keeps its blanks.
std::vector<Word> WordsOf(std::string_view text) {
  std::vector<Word> words;
  int line = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view rest = text.substr(start, end - start);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    ++line;
    // The reader passes a line too long for its buffer over whole.
    if (rest.size() >= ScriptReader::kLineTextCapacity) rest = {};
    const std::size_t first = words.size();
    for (std::size_t i = 0; i < rest.size();) {
      if (IsBlank(rest[i])) {
        ++i;
        continue;
      }
      if (rest[i] == ';') break;
      const bool quoted = rest[i] == '"';
      std::size_t j = quoted ? rest.find('"', i + 1) : i;
      if (quoted) j = j == std::string_view::npos ? rest.size() : j + 1;
      while (!quoted && j < rest.size() && !IsBlank(rest[j])) {
        j += IsScriptLeadByte(static_cast<unsigned char>(rest[j])) ? 2 : 1;
      }
      j = std::min(j, rest.size());
      words.push_back({rest.substr(i, j - i), line, false});
      i = j;
    }
    if (words.size() > first) words.back().endsLine = true;
    start = end + 1;
  }
  return words;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Lays messages out as the message window types them, page after page, without drawing.
class PageLayout {
 public:
  PageLayout(GlyphTextRenderer& renderer, CDIBSprite& holder) : renderer_(renderer), holder_(holder) {}

  // The pages message takes from the cursor on (1 when it fits the page it starts on).
  int Lay(std::string part, const WindowLayout& grid, const TextFont* font, int size) {
    int pages = 1;
    int indent = -1;
    for (;;) {
      std::string lead;
      for (int k = 0; k < x_ / kBaseCharacterWidth; ++k) lead += kFullWidthSpace;
      const bool pageHeldText = x_ > 0 || y_ > 0;
      holder_.SetTextDirect(lead + part, font, kWhite, size, grid.columns, grid.rows, true);
      holder_.SetPosition(0, y_);
      const int rowsLeft = std::max(grid.rows - y_ / GlyphTextRenderer::LineHeight(size), 0);
      int noWait = 0;
      const GlyphTextRenderer::Typed typed =
          renderer_.TypeText(holder_, grid.columns, rowsLeft, nullptr, noWait, indent, true, {});
      x_ = holder_.GetPlacedX();
      y_ = holder_.GetPlacedY();
      if (typed.overflowAt == std::string::npos) return pages;
      const std::size_t shown = typed.overflowAt > lead.size() ? typed.overflowAt - lead.size() : 0;
      std::string rest = part.substr(std::min(shown, part.size()));
      const bool showsNothing = rest.find_first_not_of("\r\n \t") == std::string::npos;
      if (showsNothing || (shown == 0 && !pageHeldText)) return pages;
      if (shown > 0) ++pages;
      NewPage();
      part = std::move(rest);
      indent = holder_.Indent();
    }
  }

  void NewPage() { x_ = y_ = 0; }

 private:
  GlyphTextRenderer& renderer_;
  CDIBSprite& holder_;
  int x_ = 0;  // the cursor, from the window's first line
  int y_ = 0;
};

// The statements that shape the message window, followed through one script after another.
class OverflowWalk {
 public:
  OverflowWalk(GlyphTextRenderer& renderer, CDIBSprite& holder) : renderer_(renderer), layout_(renderer, holder) {}

  int Check(const GameFiles::Source& script) {
    const std::string text = ScriptLint::PlainText(script.bytes);
    const std::vector<Word> words = WordsOf(text);
    layout_.NewPage();
    int found = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
      const std::string_view word = words[k].text;
      // The first word holds the marker byte, which is never read.
      if (k == 0 || word.empty()) continue;
      if (StartsMessage(word)) {
        found += Message(script.label, words, k);
      } else if (word == "msg" && k + 1 < words.size()) {
        found += Message(script.label, words, ++k);
      } else {
        Statement(words, k);
      }
    }
    return found;
  }

 private:
  // The message at words[k] with the lines that continue it, as the window reads it: a word that
  // ends its line keeps the line break and takes the next line's first word when that is text.
  int Message(const std::string& label, const std::vector<Word>& words, std::size_t& k) {
    const int line = words[k].line;
    std::string message(words[k].text);
    while (words[k].endsLine) {
      message += '\n';
      if (k + 1 >= words.size() || !IsScriptLeadByte(static_cast<unsigned char>(words[k + 1].text[0]))) break;
      message += words[++k].text;
    }
    const WindowLayout& grid = pageMode_ ? pageWindow_ : normalWindow_;
    if (grid.columns <= 0) return 0;
    const int size = MessageTextSize(sizeCode_);
    message = Replaced(Replaced(message, kGivenNamePlaceholder, defaults_.user.name),
                       kFamilyNamePlaceholder, defaults_.user.family);
    const int pages = layout_.Lay(message, grid, Font(size), size);
    if (pages == 1) return 0;
    std::printf("%s:%d: the message runs past its window's %d rows: the rest shows on a new page "
                "after a click (%d pages)\n",
                label.c_str(), line, grid.rows, pages);
    return 1;
  }

  void Statement(const std::vector<Word>& words, std::size_t& k) {
    const std::string_view word = words[k].text;
    if (word == "ret" || word == "ret_noskip" || word == "cls") layout_.NewPage();
    if (word == "novel_on" || word == "novel_off") {
      pageMode_ = word == "novel_on";
      layout_.NewPage();
    }
    if (word == "moji" && k + 1 < words.size()) sizeCode_ = std::atoi(std::string(words[k + 1].text).c_str()) - 1;
    if (word == "window" && k + kWindowArguments < words.size()) Window(words, k);
    if (const StatementShape* shape = StatementShapes::Find(word)) {
      k += std::min(shape->arguments.size(), words.size() - 1 - k);
    }
  }

  // `window` 0 or 3 in plain numbers (a window given by variables is not followed).
  void Window(const std::vector<Word>& words, std::size_t k) {
    int values[kWindowArguments];
    for (int i = 0; i < kWindowArguments; ++i) {
      const std::string value(words[k + 1 + static_cast<std::size_t>(i)].text);
      char* end = nullptr;
      values[i] = static_cast<int>(std::strtol(value.c_str(), &end, 10));
      if (i != 9 && (end == value.c_str() || *end != '\0')) return;
    }
    WindowLayout layout;
    layout.textX = values[5];
    layout.textY = values[6];
    layout.columns = values[7];
    layout.rows = values[8];
    if (values[0] == 0) normalWindow_ = layout;
    if (values[0] == 3) pageWindow_ = layout;
    layout_.NewPage();
  }

  const TextFont* Font(int size) {
    const auto found = fonts_.find(size);
    if (found != fonts_.end()) return found->second;
    return fonts_[size] = renderer_.CreateFont({defaults_.font.name, size, false, false});
  }

  GlyphTextRenderer& renderer_;
  PageLayout layout_;
  Settings defaults_;
  std::map<int, const TextFont*> fonts_;
  WindowLayout normalWindow_;
  WindowLayout pageWindow_;
  bool pageMode_ = false;
  int sizeCode_ = 0;
};

}  // namespace

int CheckMessageOverflow(GameFiles& files) {
  GameFiles::Source ini;
  GameFontSettings fontSettings;
  if (files.ReadData(GameIdentity::kFileName, ini)) fontSettings.ReadIni(ini.bytes);
  // The game's own font, as the game chooses it; the system's fonts when it names none.
  GameFonts::Choose(".", fontSettings.FontFile(), fontSettings.Language());
  FreeTypeFontRasterizer rasterizer;
  const Settings defaults;
  const int grey = 255;  // nothing is drawn: the greys of read text do not matter
  GlyphTextRenderer renderer(rasterizer, {grey, grey, defaults.user.name, defaults.user.family},
                             nullptr);
  GraphicsContext context;
  std::minstd_rand random(1);
  CDIBSprite holder(context, random);
  OverflowWalk walk(renderer, holder);
  int found = 0;
  for (const GameFiles::Source& script : files.Scripts()) found += walk.Check(script);
  return found;
}

}  // namespace halcyra
