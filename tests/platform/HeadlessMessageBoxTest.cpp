#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "platform/window/IgnoredEvents.h"
#include "platform/window/SdlPlatform.h"

namespace halcyra {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The keys the game receives.
class KeyLog : public IgnoredEvents {
 public:
  void OnKey(int key, bool down, bool, bool) override {
    if (down) keys.push_back(key);
  }

  std::vector<int> keys;
};

// A frame in which neighbouring pixels differ, so that anything drawn over it shows.
std::vector<std::uint32_t> PatternFrame() {
  std::vector<std::uint32_t> frame;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      frame.push_back(0xFF000000u | static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF) << 16 |
                      static_cast<std::uint32_t>((x ^ y) & 0xFF) << 8 |
                      static_cast<std::uint32_t>(y & 0xFF));
    }
  }
  return frame;
}

MessageBoxRequest Question(MessageBoxButtons buttons,
                           std::optional<MessageBoxResult> defaultButton = std::nullopt) {
  MessageBoxRequest request;
  request.caption = Utf8ToShiftJis("確認");
  request.text = Utf8ToShiftJis("本当に終了してもよろしいですか？");
  request.buttons = buttons;
  request.icon = MessageBoxIcon::kQuestion;
  request.defaultButton = defaultButton;
  return request;
}

// One box shown over a patterned frame, answered from an input file; every frame observed kept.
struct BoxRun {
  MessageBoxResult answer = MessageBoxResult::kOk;
  MessageBoxRecord record;
  std::vector<int> observedNumbers;
  std::vector<std::vector<std::uint32_t>> observedFrames;  // the first is the frame under the box
  int presentedFrames = 0;
};

BoxRun RunBox(const MessageBoxRequest& request, const std::string& input) {
  HeadlessPlatform platform;
  EXPECT_TRUE(platform.OpenWindow(kWidth, kHeight));
  std::string error;
  EXPECT_TRUE(platform.LoadInputScript(input, error)) << error;
  BoxRun run;
  platform.SetFrameObserver([&](int number, const std::uint32_t* pixels, int width, int height) {
    run.observedNumbers.push_back(number);
    run.observedFrames.emplace_back(pixels, pixels + static_cast<std::size_t>(width) * height);
  });
  const std::vector<std::uint32_t> under = PatternFrame();
  platform.PresentFrame(under.data(), kWidth, kHeight, kWidth);
  run.answer = platform.ShowMessageBox(request);
  if (!platform.MessageBoxes().empty()) run.record = platform.MessageBoxes().back();
  run.presentedFrames = platform.PresentedFrames();
  return run;
}

TEST(HeadlessMessageBoxTest, WaitAndFollowingLinesAnswerWithKeysOrButtonsElseTheDefault) {
  using B = MessageBoxButtons;
  using R = MessageBoxResult;
  struct Case {
    B buttons;
    std::optional<R> named;
    const char* input;
    R answer;
  };
  const Case cases[] = {
      {B::kYesNo, R::kNo, "", R::kNo},
      {B::kYesNo, std::nullopt, "", R::kYes},
      {B::kYesNo, R::kNo, "wait key Enter\n", R::kNo},
      {B::kYesNo, std::nullopt, "wait key Escape\n", R::kNo},
      {B::kYesNo, R::kNo, "wait key Left\n+1 key Enter\n", R::kYes},
      {B::kYesNo, R::kNo, "wait key Tab\n+30 key Space\n", R::kYes},
      {B::kYesNo, R::kNo, "wait key Left\n+1 key Shift down\n+1 key Tab\n+1 key Enter\n", R::kNo},
      {B::kYesNo, R::kNo, "wait box はい\n", R::kYes},
      {B::kYesNo, R::kNo, "wait box Yes\n", R::kYes},
      {B::kYesNo, std::nullopt, "wait box いいえ\n", R::kNo},
      {B::kRetryCancel, std::nullopt, "wait box キャンセル\n", R::kCancel},
      {B::kRetryCancel, R::kCancel, "wait box Retry\n", R::kRetry},
      {B::kRetryCancel, std::nullopt, "wait key Right\n+1 key Enter\n", R::kCancel},
      {B::kRetryCancel, std::nullopt, "wait key Escape\n", R::kCancel},
      {B::kOk, std::nullopt, "wait box No\n", R::kOk},   // a button the box lacks
      {B::kYesNo, R::kNo, "0 key Left\n0 key Enter\n", R::kNo},  // timed lines are the game's
  };
  for (const Case& c : cases) {
    const BoxRun run = RunBox(Question(c.buttons, c.named), c.input);
    EXPECT_EQ(run.answer, c.answer) << c.input;
    EXPECT_EQ(run.record.answer, c.answer) << c.input;
  }
}

TEST(HeadlessMessageBoxTest, AClickTakesTheButtonUnderIt) {
  const MessageBoxRequest request = Question(MessageBoxButtons::kYesNo, MessageBoxResult::kNo);
  const std::vector<MessageBoxDialog::Area> areas = RunBox(request, "").record.buttonAreas;
  ASSERT_EQ(areas.size(), 2u);
  const MessageBoxResult buttons[] = {MessageBoxResult::kYes, MessageBoxResult::kNo};
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const MessageBoxDialog::Area& area = areas[i];
    ASSERT_GT(area.right - area.left, 20.0f);
    ASSERT_GT(area.bottom - area.top, 10.0f);
    const int x = static_cast<int>((area.left + area.right) / 2.0f);
    const int y = static_cast<int>((area.top + area.bottom) / 2.0f);
    const std::string click = "wait click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    EXPECT_EQ(RunBox(request, click).answer, buttons[i]) << click;
  }
  // A click beside the buttons takes nothing, so the box takes its default.
  const int besideX = static_cast<int>(areas[0].left) - 5;
  const int besideY = static_cast<int>(areas[0].top) + 5;
  EXPECT_EQ(RunBox(request, "wait click " + std::to_string(besideX) + " " +
                                std::to_string(besideY) + "\n")
                .answer,
            MessageBoxResult::kNo);
}

// The smallest rectangle holding every pixel in which two frames differ; empty when none does.
struct Bounds {
  int left = kWidth;
  int top = kHeight;
  int right = 0;  // one past
  int bottom = 0;
  int differing = 0;
};

Bounds Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  Bounds bounds;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
      if (a[at] == b[at]) continue;
      ++bounds.differing;
      bounds.left = std::min(bounds.left, x);
      bounds.top = std::min(bounds.top, y);
      bounds.right = std::max(bounds.right, x + 1);
      bounds.bottom = std::max(bounds.bottom, y + 1);
    }
  }
  return bounds;
}

TEST(HeadlessMessageBoxTest, TheBoxIsDrawnOverTheFrameItOpensOnAndTheRestStays) {
  const BoxRun run = RunBox(Question(MessageBoxButtons::kYesNo, MessageBoxResult::kNo),
                            "wait key Left\n+1 key Enter\n");
  // The frame under the box, the box, the box with the focus moved; no frame passed meanwhile.
  ASSERT_EQ(run.observedFrames.size(), 3u);
  EXPECT_EQ(run.observedNumbers, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(run.presentedFrames, 1);
  const std::vector<std::uint32_t>& under = run.observedFrames[0];
  const Bounds box = Difference(under, run.observedFrames[1]);
  // A box in the middle of the screen, smaller than it: everything around it is the frame under.
  EXPECT_NEAR(box.left + box.right, kWidth, 2);
  EXPECT_NEAR(box.top + box.bottom, kHeight, 2);
  EXPECT_LT(box.right - box.left, kWidth * 3 / 4);
  EXPECT_GT(box.right - box.left, 200);
  EXPECT_LT(box.bottom - box.top, kHeight / 2);
  EXPECT_GT(box.bottom - box.top, 80);
  // The box covers its area: nearly every pixel in it differs from the frame under it.
  EXPECT_GT(box.differing, (box.right - box.left) * (box.bottom - box.top) * 9 / 10);
  for (const MessageBoxDialog::Area& area : run.record.buttonAreas) {
    EXPECT_GE(area.left, box.left);
    EXPECT_LE(area.right, box.right);
    EXPECT_GE(area.top, box.top);
    EXPECT_LE(area.bottom, box.bottom);
  }
  // Moving the focus redraws the buttons and nothing outside the box.
  const Bounds moved = Difference(run.observedFrames[1], run.observedFrames[2]);
  EXPECT_GT(moved.differing, 0);
  EXPECT_GE(moved.left, box.left);
  EXPECT_LE(moved.right, box.right);
  EXPECT_GE(moved.top, static_cast<int>(run.record.buttonAreas[0].top) - 2);
  EXPECT_LE(moved.bottom, box.bottom);
}

TEST(HeadlessMessageBoxTest, TimedLinesStayForTheGameAndABoxLineWithoutABoxIsDropped) {
  HeadlessPlatform platform;
  ASSERT_TRUE(platform.OpenWindow(kWidth, kHeight));
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("0 key Left\nwait box Yes\nwait key Right\n", error))
      << error;
  const std::vector<std::uint32_t> under = PatternFrame();
  platform.PresentFrame(under.data(), kWidth, kHeight, kWidth);
  // The box takes the first wait line; the timed line waits for the game.
  EXPECT_EQ(platform.ShowMessageBox(Question(MessageBoxButtons::kYesNo, MessageBoxResult::kNo)),
            MessageBoxResult::kYes);
  KeyLog game;
  platform.PumpEvents(game);
  EXPECT_EQ(game.keys, std::vector<int>{kKeyLeft});
  platform.WaitingForInput();
  platform.PumpEvents(game);
  EXPECT_EQ(game.keys, (std::vector<int>{kKeyLeft, kKeyRight}));
}

TEST(HeadlessMessageBoxTest, BoxesWriteTheirCaptionAndTextToStandardErrorInUtf8) {
  HeadlessPlatform platform;
  ::testing::internal::CaptureStderr();
  platform.ShowMessageBox(Question(MessageBoxButtons::kYesNo));
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("確認: 本当に終了してもよろしいですか？\n"), std::string::npos) << written;
}

// Without a display nothing can be drawn: the box says so on standard error and takes its
// default button instead of answering silently.
TEST(HeadlessMessageBoxTest, AWindowPlatformThatCannotDrawTheBoxSaysItTookTheDefault) {
  setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
  {
    SdlPlatform platform;
    ASSERT_FALSE(platform.IsUsable());
    ::testing::internal::CaptureStderr();
    const MessageBoxResult answer =
        platform.ShowMessageBox(Question(MessageBoxButtons::kYesNo, MessageBoxResult::kNo));
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, MessageBoxResult::kNo);
    EXPECT_NE(written.find("確認: 本当に終了してもよろしいですか？\n"), std::string::npos) << written;
    EXPECT_NE(written.find("could not be shown"), std::string::npos) << written;
    EXPECT_NE(written.find("いいえ"), std::string::npos) << written;
  }
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace halcyra
