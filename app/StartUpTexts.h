// Texts the main window shows at start-up and when closing: catalogue keys (the Japanese original
// in Shift-JIS bytes, the readable text beside each one), shown through Tr(); the few plain
// strings are never translated.
#pragma once

#include "platform/text/EngineLanguage.h"

namespace halcyra::texts {

inline constexpr char kSoftwareSuffix[] = " (software)";
// Where the machine has no sound to offer: the reason the system gave follows in brackets.
inline constexpr char kNoSoundDevice[] = "No sound device could be opened";
inline constexpr char kPlaysWithoutSound[] = "; the game plays without sound.";
// フォルダが変更できません
inline constexpr CatalogueKey kCannotChangeFolder{
    "\x83t\x83H\x83\x8b\x83_\x82\xaa\x95\xcf\x8dX\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"};
// データファイルが読めません + line feed; the archive's name follows
inline constexpr CatalogueKey kCannotReadData{
    "\x83""f\x81[\x83^\x83t\x83@\x83""C\x83\x8b\x82\xaa\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1\n"};
// シナリオが初期化できません
inline constexpr CatalogueKey kCannotStartScenario{
    "\x83V\x83i\x83\x8a\x83I\x82\xaa\x8f\x89\x8a\xfa\x89\xbb\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"};
// デスクトップを  (then "800", " × ", "600", " ", and ハイカラー以上にして下さい)
inline constexpr CatalogueKey kDesktopPrefix{"\x83""f\x83X\x83N\x83g\x83""b\x83v\x82\xf0 "};
inline constexpr CatalogueKey kTimes{" \x81~ "};  //  ×
inline constexpr CatalogueKey kHighColour{
    "\x83n\x83""C\x83J\x83\x89\x81[\x88\xc8\x8f\xe3\x82\xc9\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2"};
// 本当に終了してもよろしいですか？
//  行目が読めません (after a file name and a line number)
inline constexpr CatalogueKey kUnreadableLine{
    " \x8ds\x96\xda\x82\xaa\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1"};
inline constexpr CatalogueKey kQuitQuestion{
    "\x96{\x93\x96\x82\xc9\x8fI\x97\xb9\x82\xb5\x82\xc4\x82\xe0\x82\xe6\x82\xeb\x82\xb5\x82\xa2"
    "\x82\xc5\x82\xb7\x82\xa9\x81H"};
inline constexpr CatalogueKey kQuitCaption{"\x8am\x94""F"};  // 確認

}  // namespace halcyra::texts
