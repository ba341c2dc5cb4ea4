// The settings file: read into the settings, written back and read again. Whatever the file
// holds, the values read stay in their ranges, the font name within its length, and the values
// written read back the same.
#include <cstddef>
#include <cstdint>

#include "config/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using halcyra::fuzz::Require;
  halcyra::fuzz::EnterFuzzFolder();
  halcyra::fuzz::WriteFuzzFile("fuzz-settings.ini", data, size);
  halcyra::Settings settings;
  halcyra::load_settings("fuzz-settings.ini", settings);
  Require(settings.font.name.size() <= halcyra::Settings::kMaxFontNameBytes, "a font name is cut");
  Require(settings.font.style >= 0 && settings.font.style <= 3, "a font style is 0..3");
  Require(settings.volume.bgm >= 0 && settings.volume.bgm <= 255, "a volume is 0..255");
  Require(settings.effect.speed >= -11 && settings.effect.speed <= 0, "an effect speed is -11..0");
  halcyra::fuzz::WriteFuzzFile("fuzz-settings-saved.ini", nullptr, 0);
  Require(halcyra::save_settings("fuzz-settings-saved.ini", settings, settings.display.window, true),
          "the settings can be written");
  halcyra::Settings again;
  halcyra::load_settings("fuzz-settings-saved.ini", again);
  // Names are left out: the file's reader trims the blanks around a value, and a cut name may
  // end in one.
  Require(again.font.style == settings.font.style && again.volume == settings.volume &&
              again.message == settings.message && again.window == settings.window,
          "written settings read back the same");
  return 0;
}
