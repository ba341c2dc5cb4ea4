/*
 * Sets up an engine for script tests in a temporary working folder, with a seeded random source
 * and a display on the headless platform. OpenSound, OpenScene and OpenText add sound, sprites and
 * text for the tests that need them. Load writes a script and loads it, and RunToEnd ticks it.
 * Boxes and Reported read the message boxes the platform recorded.
 */
#include "tests/support/ScriptFixture.h"

#include "platform/text/FreeTypeFontRasterizer.h"

namespace halcyra::testing {
void TestHost::ProcessMessages() {
  // Events are discarded rather than handled; onPoll, when set, runs after each poll so a test can
  // act mid-script.
  platform_.DiscardEvents();
  if (onPoll) onPoll();
}

ScriptFixture::ScriptFixture() {
  std::filesystem::current_path(folder_.Path());
  // A fixed seed makes random choices repeat from run to run.
  engine_.random.seed(1234);
  engine_.display = std::make_unique<CDIB>();
  engine_.display->Init(platform_, painter_, true);
  painter_.display = engine_.display.get();
}

ScriptFixture::~ScriptFixture() {
  // Reset in reverse order of creation: upkeep refers to the channels and to the device's MIDI,
  // and the channels refer to the device, so each goes before what it uses.
  engine_.upkeep.reset();
  engine_.channels.reset();
  engine_.sound.reset();
  std::filesystem::current_path(startFolder_);
}

void ScriptFixture::OpenSound() {
  engine_.sound = std::make_unique<CDS>(platform_.Audio(), soundErrors_);
  ASSERT_TRUE(engine_.sound->OpenDevice(CDS::kChannels, CDS::kSampleRate, CDS::kBits));
  ASSERT_TRUE(engine_.vorbis.LoadDriver());
  // The device must be open and the driver loaded first; a failed assert returns early and leaves
  // channels and upkeep null.
  engine_.channels = std::make_unique<SoundChannels>(*engine_.sound, &engine_.sounds,
                                                     engine_.vorbis, engine_.settings);
  engine_.upkeep = std::make_unique<SoundUpkeep>(engine_.settings, *engine_.channels,
                                                 &engine_.sound->Midi());
}

void ScriptFixture::OpenScene() {
  CDIB& display = *engine_.display;
  // Sprites are made with the display's context and the current virtual time.
  engine_.sprites = std::make_unique<SpriteTable>(display.Context(), platform_.Ticks());
  display.SetSprites(engine_.sprites.get());
  display.SetPictureArchive(&engine_.pictures);
}

void ScriptFixture::OpenText() {
  engine_.fontRasterizer = std::make_unique<FreeTypeFontRasterizer>();
  const Settings& settings = engine_.settings;
  engine_.text = std::make_unique<GlyphTextRenderer>(
      *engine_.fontRasterizer,
      TextSettingsView{settings.message.readedLumi, settings.message.readedLumi2,
                       settings.heroName, settings.familyName},
      nullptr);
  engine_.display->SetTextRenderer(engine_.text.get());
  auto font = [&](int height) {
    FontRequest request;
    request.faceName = settings.font.name;
    request.height = height;
    return engine_.text->CreateFont(request);
  };
  // Three 24-pixel fonts and one of 12; the first serves for labels and the 12-pixel one for ruby.
  engine_.fonts = {font(24), font(24), font(24), font(12)};
  engine_.text->SetLabelFont(engine_.fonts[0]);
  engine_.text->SetRubyFont(engine_.fonts[3]);
}

void ScriptFixture::WriteScript(const std::string& name, const std::string& body) {
  // Every script file is written with a leading N before its body.
  folder_.Write("scr/" + name + ".scr", "N" + body);
}

bool ScriptFixture::Load(const std::string& body, const std::string& name) {
  WriteScript(name, body);
  engine_.state->SetScriptName(name);
  return script_.LoadScript(ScriptPath(name), true);
}

bool ScriptFixture::RunToEnd(int maxSteps) {
  // The script counts as finished once the position is past the end or only spaces, tabs and line
  // ends follow it.
  auto onlyBlanksRemain = [&] {
    const std::string_view text = script_.Reader().Text();
    const auto position = static_cast<std::size_t>(script_.Reader().Position());
    return position >= text.size() ||
           text.find_first_not_of(" \t\r\n", position) == std::string_view::npos;
  };
  // At most maxSteps ticks. A failed tick returns false at once, but true also comes when the
  // limit is reached, so it does not prove the script ended.
  for (int step = 0; step < maxSteps && !onlyBlanksRemain(); ++step) {
    if (!script_.Tick()) return false;
  }
  return true;
}

std::vector<std::string> ScriptFixture::Boxes() const {
  std::vector<std::string> texts;
  for (const MessageBoxRecord& box : platform_.MessageBoxes()) texts.push_back(box.request.text);
  return texts;
}

// Matches a substring of any box's text, in the bytes the platform recorded, with no conversion.
bool ScriptFixture::Reported(const std::string& text) const {
  for (const std::string& box : Boxes()) {
    if (box.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace halcyra::testing
