/*
 * Turns the error-reporter calls into message-box requests captioned and iconed as errors and not
 * owned by the game window. Every box, including the ready-made ones Report receives, goes through
 * errorBoxes_.Show together with the platform.
 */
#include "app/PlatformErrorReporter.h"

#include <string>

#include "platform/Platform.h"
#include "resource/CArcFile.h"

namespace halcyra {
namespace {

constexpr std::size_t kMaxDetail = 255;

}  // namespace

void PlatformErrorReporter::SystemError(std::string_view source, int number,
                                        std::string_view message, std::string_view detail) {
  MessageBoxRequest box;
  box.caption = "System Error";
  // substr keeps at most kMaxDetail bytes of detail, and a shorter detail is kept whole. For
  // example, number 5 gives the member name, " (5)", a line break, the message, a space and the
  // detail.
  box.text = std::string(CArcFile::MemberName(source)) + " (" + std::to_string(number) + ")\n" +
             std::string(message) + " " + std::string(detail.substr(0, kMaxDetail));
  box.icon = MessageBoxIcon::kError;
  box.ownedByWindow = false;
  errorBoxes_.Show(platform_, box);
}

void PlatformErrorReporter::ErrorBox(std::string_view caption, std::string_view text) {
  MessageBoxRequest box;
  box.caption = std::string(caption);
  box.text = std::string(text);
  box.icon = MessageBoxIcon::kError;
  box.ownedByWindow = false;
  errorBoxes_.Show(platform_, box);
}

void PlatformErrorReporter::Report(const MessageBoxRequest& box) { errorBoxes_.Show(platform_, box); }

}  // namespace halcyra
