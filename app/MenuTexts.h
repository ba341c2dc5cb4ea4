// Captions of the menu items and the texts of the menu commands: catalogue keys, each the
// Japanese original in Shift-JIS bytes (the readable text is beside each one), shown through Tr().
// "&" marks an item's access key.
#pragma once

#include "platform/text/EngineLanguage.h"

namespace halcyra::menu_texts {

// タイトル画面に戻る(&T)
inline constexpr CatalogueKey kTitle{
    "\x83^\x83""C\x83g\x83\x8b\x89\xe6\x96\xca\x82\xc9\x96\xdf\x82\xe9(&T)"};
// kExit is the main menu's exit caption; the context menu's exit item uses kExitGame, although
// both run Command::kExit.
inline constexpr CatalogueKey kExit{"\x8fI\x97\xb9(&X)"};  // 終了(&X)
inline constexpr CatalogueKey kExitGame{"\x83Q\x81[\x83\x80\x82\xcc\x8fI\x97\xb9(&X)"};  // ゲームの終了(&X)
// メニューに戻る(&R)
inline constexpr CatalogueKey kBackToMenu{
    "\x83\x81\x83j\x83\x85\x81[\x82\xc9\x96\xdf\x82\xe9(&R)"};
// FollowPlayModes puts this caption on kMnSkip and kCmAuto while auto mode is off, and kAutoModeOn
// while it runs.
inline constexpr CatalogueKey kAutoMode{"\x8e\xa9\x93\xae\x8d\xc4\x90\xb6(&A)"};  // 自動再生(&A)
inline constexpr CatalogueKey kAutoModeOn{"\x8e\xa9\x93\xae\x8d\xc4\x90\xb6\x92\x86(&A)"};  // 自動再生中(&A)
// The "" break ends the \x83 escape; the next letter is a hex digit, and a hex escape takes every
// hex digit that follows it, so without the break the two would merge into one out-of-range value.
inline constexpr CatalogueKey kSkipMode{"\x83X\x83L\x83""b\x83v(&S)"};  // スキップ(&S)
// kMnSkip2's caption while skip mode runs; kSkipMode is used when it is off.
inline constexpr CatalogueKey kSkipModeOn{"\x83X\x83L\x83""b\x83v\x92\x86(&S)"};  // スキップ中(&S)
// The context menu's skip item: its S is the display switch's there.
inline constexpr CatalogueKey kSkipModeK{"\x83X\x83L\x83""b\x83v(&K)"};  // スキップ(&K)
// The context skip item's running caption, keeping the K access key of kSkipModeK.
inline constexpr CatalogueKey kSkipModeOnK{"\x83X\x83L\x83""b\x83v\x92\x86(&K)"};  // スキップ中(&K)
// 次の選択肢へ(&N)
inline constexpr CatalogueKey kNextChoice{
    "\x8e\x9f\x82\xcc\x91I\x91\xf0\x8e\x88\x82\xd6(&N)"};
// 最後に選択した選択肢へ(&P)
inline constexpr CatalogueKey kPreviousChoice{
    "\x8d\xc5\x8c\xe3\x82\xc9\x91I\x91\xf0\x82\xb5\x82\xbd\x91I\x91\xf0\x8e\x88\x82\xd6(&P)"};
// クイックロード(&1)
inline constexpr CatalogueKey kQuickLoad{
    "\x83N\x83""C\x83""b\x83N\x83\x8d\x81[\x83h(&1)"};
// Shared by both quick-save items. Unlike the quick-load caption, FollowSaveMenu never replaces it
// with a dated one.
inline constexpr CatalogueKey kQuickSave{"\x83N\x83""C\x83""b\x83N\x83Z\x81[\x83u(&2)"};  // クイックセーブ(&2)
// ウィンドウを隠す(&W)
inline constexpr CatalogueKey kHideWindow{
    "\x83""E\x83""B\x83\x93\x83h\x83""E\x82\xf0\x89""B\x82\xb7(&W)"};
// ウィンドウを表示する(&W)
inline constexpr CatalogueKey kShowWindow{
    "\x83""E\x83""B\x83\x93\x83h\x83""E\x82\xf0\x95\\\x8e\xa6\x82\xb7\x82\xe9(&W)"};
// バックログを終了(&B)
inline constexpr CatalogueKey kCloseBacklog{
    "\x83o\x83""b\x83N\x83\x8d\x83O\x82\xf0\x8fI\x97\xb9(&B)"};
// セーブ・ロードを終了(&V)
inline constexpr CatalogueKey kCloseSaveLoad{
    "\x83Z\x81[\x83u\x81""E\x83\x8d\x81[\x83h\x82\xf0\x8fI\x97\xb9(&V)"};
// Caption of kMnWindow, the item CheckDisplayMode ticks in window mode.
inline constexpr CatalogueKey kWindowMode{"\x83""E\x83""B\x83\x93\x83h\x83""E(&W)"};  // ウィンドウ(&W)
// Caption of kMnFull16, ticked by CheckDisplayMode in full screen.
inline constexpr CatalogueKey kFullScreen{"\x91S\x89\xe6\x96\xca(&0)"};  // 全画面(&0)
// Caption of kMnFull32, which the constructor hides; it marks no access key.
inline constexpr CatalogueKey kFullScreen32{"\x91S\x89\xe6\x96\xca 640x480x32"};  // 全画面 640x480x32
// ウィンドウ⇔全画面(&S)
inline constexpr CatalogueKey kSwitchDisplay{
    "\x83""E\x83""B\x83\x93\x83h\x83""E\x81\xcc\x91S\x89\xe6\x96\xca(&S)"};
// 標準のフォント(&N)
inline constexpr CatalogueKey kStandardFont{
    "\x95W\x8f\x80\x82\xcc\x83t\x83H\x83\x93\x83g(&N)"};
// フォントの設定(&F)...
inline constexpr CatalogueKey kChooseFont{
    "\x83t\x83H\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8(&F)..."};
// Shared by kMnOption and kCmOption.
inline constexpr CatalogueKey kOptions{"\x83I\x83v\x83V\x83\x87\x83\x93(&O)..."};  // オプション(&O)...
inline constexpr CatalogueKey kHelpMenu{"\x83w\x83\x8b\x83v(&H)"};  // ヘルプ(&H)
// キーボード説明(&K)...
inline constexpr CatalogueKey kKeyHelp{
    "\x83L\x81[\x83{\x81[\x83h\x90\xe0\x96\xbe(&K)..."};
// Quillforge ホームページ(&P)...
inline constexpr CatalogueKey kHomePage{
    "Quillforge \x83z\x81[\x83\x80\x83y\x81[\x83W(&P)..."};
// バージョン情報(&A)...
inline constexpr CatalogueKey kVersion{
    "\x83o\x81[\x83W\x83\x87\x83\x93\x8f\xee\x95\xf1(&A)..."};  // バージョン情報(&A)...
// The "" split keeps the following hex-digit letter out of the \x83 escape, as in the other keys.
inline constexpr CatalogueKey kManual{"\x83}\x83j\x83\x85\x83""A\x83\x8b(&H)..."};  // マニュアル(&H)...
// ウィンドウを標準の位置へ(&D)
inline constexpr CatalogueKey kWindowToStandardPlace{
    "\x83""E\x83""B\x83\x93\x83h\x83""E\x82\xf0\x95W\x8f\x80\x82\xcc\x88\xca\x92u\x82\xd6(&D)"};
// ウィンドウの移動(&M)
inline constexpr CatalogueKey kWindowDrag{
    "\x83""E\x83""B\x83\x93\x83h\x83""E\x82\xcc\x88\xda\x93\xae(&M)"};
// The first drag caption; PopupMenu1Popup ticks this item when windowDrag is 0, the next when it
// is 1, and the third when it is 2.
inline constexpr CatalogueKey kDragNone{"\x95s\x89\xc2(&N)"};  // 不可(&N)
inline constexpr CatalogueKey kDragFree{"\x8e\xa9\x97R\x88\xda\x93\xae(&F)"};  // 自由移動(&F)
inline constexpr CatalogueKey kDragUpDown{"\x8f\xe3\x89\xba\x82\xcc\x82\xdd(&U)"};  // 上下のみ(&U)
// Caption of kMnNone, whose command is kCancelMenu.
inline constexpr CatalogueKey kCancel{"\x83L\x83\x83\x83\x93\x83Z\x83\x8b(&A)"};  // キャンセル(&A)
// Caption of kMnDebug, a submenu with command kNone; the debug tools' items hang under it.
inline constexpr CatalogueKey kDebugMenu{"\x83""f\x83o\x83""b\x83O(&D)"};  // デバッグ(&D)
inline constexpr CatalogueKey kNowLine{"\x8e\xc0\x8ds\x92\x86\x82\xcc\x8ds(&L)..."};  // 実行中の行(&L)...
inline constexpr CatalogueKey kDebugCopy{"\x8ds\x82\xf0\x83R\x83s\x81[(&C)"};  // 行をコピー(&C)
// エディタで開く(&E)
inline constexpr CatalogueKey kEditor{
    "\x83G\x83""f\x83""B\x83^\x82\xc5\x8aJ\x82\xad(&E)"};
inline constexpr CatalogueKey kFlag{"\x83t\x83\x89\x83O(&F)..."};  // フラグ(&F)...
// 指定行番号までスキップ(&J)...
inline constexpr CatalogueKey kJump{
    "\x8ew\x92\xe8\x8ds\x94\xd4\x8d\x86\x82\xdc\x82\xc5\x83X\x83L\x83""b\x83v(&J)..."};
// 次のスクリプトまでスキップ(&G)
inline constexpr CatalogueKey kNextScript{
    "\x8e\x9f\x82\xcc\x83X\x83N\x83\x8a\x83v\x83g\x82\xdc\x82\xc5\x83X\x83L\x83""b\x83v(&G)"};
// おまけＡＬＬオン
inline constexpr CatalogueKey kOmake{
    "\x82\xa8\x82\xdc\x82\xaf\x82`\x82k\x82k\x83I\x83\x93"};
// 仮データを自動作成する(&M)
inline constexpr CatalogueKey kMakeCg{
    "\x89\xbc\x83""f\x81[\x83^\x82\xf0\x8e\xa9\x93\xae\x8d\xec\x90\xac\x82\xb7\x82\xe9(&M)"};
// Caption of the items FollowDebugSwitches ticks while ignoreBranches is on.
inline constexpr CatalogueKey kDebugRoot{"\x95\xaa\x8a\xf2\x96\xb3\x8e\x8b(&R)"};  // 分岐無視(&R)
// 選択肢を自動で選択
inline constexpr CatalogueKey kDebugSelect{
    "\x91I\x91\xf0\x8e\x88\x82\xf0\x8e\xa9\x93\xae\x82\xc5\x91I\x91\xf0"};
// タイトル画面に戻りますか？
inline constexpr CatalogueKey kTitleQuestion{
    "\x83^\x83""C\x83g\x83\x8b\x89\xe6\x96\xca\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7\x82\xa9\x81H"};
inline constexpr CatalogueKey kLaunchError{"\x8bN\x93\xae\x83G\x83\x89\x81["};  // 起動エラー

}  // namespace halcyra::menu_texts
