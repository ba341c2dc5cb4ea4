#include "platform/speech/SpeechDispatcherOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// Waits for the speaking thread to give up on the connection; the bound only keeps a broken
// build from hanging the test run.
bool WaitUntilSettled(const SpeechDispatcherOutput& output) {
  for (int step = 0; step < 2000 && !output.ConnectionSettled(); ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return output.ConnectionSettled();
}

// Nothing listens on the socket: the requests return at once, the sink turns unavailable, and
// later requests are refused without a new attempt.
TEST(SpeechDispatcherOutputTest, AServiceThatIsNotThereLeavesSpeechUnavailable) {
  testing::TempFolder folder;
  SpeechDispatcherOutput output(folder.File("no-speech-service.sock"));
  EXPECT_TRUE(output.Available());  // not known before the first text
  EXPECT_FALSE(output.ConnectionSettled());
  output.Speak("ミラ", "ja");
  output.Stop();
  ASSERT_TRUE(WaitUntilSettled(output));
  EXPECT_FALSE(output.Available());
  EXPECT_FALSE(output.Speak("はい", "ja"));
  output.Stop();
}

// A sink never asked to speak starts no thread and connects to nothing.
TEST(SpeechDispatcherOutputTest, NothingIsConnectedUntilTheFirstText) {
  testing::TempFolder folder;
  SpeechDispatcherOutput output(folder.File("no-speech-service.sock"));
  EXPECT_FALSE(output.ConnectionSettled());
  EXPECT_TRUE(output.Available());
}

}  // namespace
}  // namespace halcyra
