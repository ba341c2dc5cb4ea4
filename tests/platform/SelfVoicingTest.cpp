/*
 * Checks how SelfVoicing turns text into spoken requests on a SpeechRecorder, which keeps each
 * spoken text with its language tag, counts stops and can report itself unavailable. The tests
 * cover choosing a language from UTF-8 text, speaking nothing but Announce while disabled,
 * converting Shift JIS, reading a message box as its text and button labels, sending stops only
 * while enabled, and handing out the notice of a missing service once each time voicing is turned
 * on.
 */
#include "platform/speech/SelfVoicing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/speech/SpeechRecorder.h"

namespace halcyra {
namespace {

TEST(SelfVoicingTest, JapaneseTextAsksForTheJapaneseVoice) {
  struct Case {
    const char* utf8;
    const char* language;
  };
  // Any kana or full-width form tags the text "ja"; Latin text, accented letters and the empty
  // string get no tag. The last two inputs are lone bytes of a cut multibyte sequence, so
  // LanguageOf must judge broken UTF-8 rather than reject it.
  const std::vector<Case> cases = {
      {"Hello", ""},       {"ミラ", "ja"},  {"「OK」", "ja"}, {"ＯＫ", "ja"},
      {"霧港", "ja"},       {"café", ""},    {"", ""},         {"Ünïcödé ½", ""},
      {"save 1 ー", "ja"},  {"\xEF", ""},    {"\xE3", "ja"},
  };
  for (const Case& c : cases) {
    // Adds the input text to any failure message raised inside the loop.
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(SelfVoicing::LanguageOf(c.utf8), c.language);
  }
}

TEST(SelfVoicingTest, OffSpeaksNothingButTheKeysOwnNotice) {
  SpeechRecorder recorder;
  SelfVoicing speech(recorder);
  // Self-voicing starts disabled; while off, every Say call returns false and the recorder stays
  // empty.
  EXPECT_FALSE(speech.Enabled());
  EXPECT_FALSE(speech.SayUtf8("Hello"));
  EXPECT_FALSE(speech.SayShiftJis("\x83\x7e\x83\x89"));
  MessageBoxRequest request;
  request.text = "Quit?";
  EXPECT_FALSE(speech.SayMessageBox(MessageBoxDialog(request)));
  EXPECT_TRUE(recorder.Spoken().empty());
  // Announce is the one call that speaks while disabled, so the notice that voicing went off is
  // still heard; its text is tagged "ja" like any Japanese text.
  EXPECT_TRUE(speech.Announce("読み上げ オフ"));
  EXPECT_EQ(recorder.Spoken(), (std::vector<SpokenText>{{"読み上げ オフ", "ja"}}));
}

TEST(SelfVoicingTest, OnSpeaksShiftJisAsUtf8AndPassesOverEmptyText) {
  SpeechRecorder recorder;
  SelfVoicing speech(recorder);
  speech.SetEnabled(true);
  EXPECT_TRUE(speech.SayShiftJis("\x83\x7e\x83\x89"));  // ミラ
  EXPECT_TRUE(speech.SayUtf8("Save 1"));
  // Empty text is refused with false in both encodings and never reaches the recorder, which holds
  // just the two spoken texts.
  EXPECT_FALSE(speech.SayUtf8(""));
  EXPECT_FALSE(speech.SayShiftJis(""));
  EXPECT_EQ(recorder.Spoken(), (std::vector<SpokenText>{{"ミラ", "ja"}, {"Save 1", ""}}));
}

TEST(SelfVoicingTest, ABoxIsSpokenAsItsTextThenItsButtons) {
  SpeechRecorder recorder;
  SelfVoicing speech(recorder);
  speech.SetEnabled(true);
  MessageBoxRequest request;
  request.text = "\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";  // 終了しますか？
  request.caption = "\x8am\x94\x46";                                    // 確認
  request.buttons = MessageBoxButtons::kYesNo;
  // A box is spoken as one text: its body, then each button label on its own line; the caption is
  // not spoken. The labels are Japanese, so even "Disk full" is tagged "ja".
  EXPECT_TRUE(speech.SayMessageBox(MessageBoxDialog(request)));
  request.text = "Disk full";
  request.buttons = MessageBoxButtons::kRetryCancel;
  EXPECT_TRUE(speech.SayMessageBox(MessageBoxDialog(request)));
  EXPECT_EQ(recorder.Spoken(), (std::vector<SpokenText>{{"終了しますか？\nはい\nいいえ", "ja"},
                                                        {"Disk full\n再試行\nキャンセル", "ja"}}));
}

TEST(SelfVoicingTest, TurningItOffSilencesWhatIsBeingSpoken) {
  SpeechRecorder recorder;
  SelfVoicing speech(recorder);
  // A Stop before enabling and a disable while already off both reach the recorder as no stop at
  // all.
  speech.Stop();
  speech.SetEnabled(false);
  EXPECT_EQ(recorder.Stops(), 0);  // nothing was on
  speech.SetEnabled(true);
  speech.Stop();
  EXPECT_EQ(recorder.Stops(), 1);
  // Turning voicing off while it is on sends its own stop to the sink, on top of the explicit Stop
  // before it.
  speech.SetEnabled(false);
  EXPECT_EQ(recorder.Stops(), 2);
}

// The player hears of a missing service once each time self-voicing is turned on.
TEST(SelfVoicingTest, AMissingServiceIsToldOnceEachTimeItIsTurnedOn) {
  SpeechRecorder recorder;
  SelfVoicing speech(recorder);
  recorder.SetAvailable(false);
  // While off, no notice is given even though the recorder already reports itself unavailable.
  EXPECT_FALSE(speech.TakeUnavailableNotice());  // off: nobody to tell
  speech.SetEnabled(true);
  EXPECT_FALSE(speech.Available());
  EXPECT_FALSE(speech.SayUtf8("Hello"));
  // The notice is handed out once; further takes return false until voicing is disabled and
  // enabled again.
  EXPECT_TRUE(speech.TakeUnavailableNotice());
  EXPECT_FALSE(speech.TakeUnavailableNotice());
  speech.SetEnabled(false);
  speech.SetEnabled(true);
  EXPECT_TRUE(speech.TakeUnavailableNotice());
  // The notice is only a flag for the caller; nothing is spoken through the unavailable recorder.
  EXPECT_TRUE(recorder.Spoken().empty());
}

TEST(SelfVoicingTest, TheRecordersLogHoldsOneTextALine) {
  SpeechRecorder recorder;
  SelfVoicing speech(recorder);
  speech.SetEnabled(true);
  // The recorder's log puts a space where a text holds a newline and ends each text with a
  // newline, so each spoken text is one line.
  speech.SayUtf8("ミラ\n「ようこそ」");
  speech.SayUtf8("はい");
  EXPECT_EQ(recorder.Log(), "ミラ 「ようこそ」\nはい\n");
}

}  // namespace
}  // namespace halcyra
