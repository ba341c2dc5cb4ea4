// The debug flag viewer "フラグ": a page of the flag array (ten rows of ten flags from the number
// in EdStart, moved by a hundred with BtPrev and BtNext, and row by row with the TbScroll bar,
// which runs through every flag and follows EdStart), the 26 variables A to Z, and a macro
// look-up that shows a `define` name's definition and, for a flag, that flag's value.
//
// The grids are drawn as text: SgFlag's header row "  +0".."  +9" and rows of "%4d" row bases
// and "%4d" values; SgSystem's rows of the letters A..Z, kVariablesPerRow a row, each over a row
// of their "%7d" values (eight characters a column), where F shows "XXXXXXX" because the letter F
// names the flag array. The variables are cut into rows so that all 26 fit on the screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"
#include "resource/CList.h"
#include "script/GameState.h"

namespace halcyra {

class TFlagForm : public DialogHandler {
 public:
  static constexpr int kPageStep = 100;
  static constexpr int kLastPageStart = 2000;
  static constexpr int kRows = 10;
  static constexpr int kVariablesPerRow = 9;
  static constexpr char kStart[] = "EdStart";
  static constexpr char kPrev[] = "BtPrev";
  static constexpr char kNext[] = "BtNext";
  static constexpr char kScroll[] = "TbScroll";
  static constexpr char kFlagGrid[] = "SgFlag";
  static constexpr char kSystemGrid[] = "SgSystem";
  static constexpr char kMacro[] = "EdMacro";
  static constexpr char kDefine[] = "EdDefine";
  static constexpr char kValue[] = "EdValue";
  static constexpr char kClose[] = "BtClose";

  TFlagForm(const GameState& state, CList& defines) : state_(state), defines_(defines) {}

  void Build(Dialog& dialog);
  static void Run(Platform& platform, PlatformEvents& sink, const GameState& state,
                  CList& defines);

  // The first flag of the page EdStart names: a number read from its digits (none: 0), kept
  // within the flags.
  static int StartOf(std::string_view text);
  // The flag grid as text lines: the header row, then up to kRows rows from start, none at or
  // beyond the last flag.
  static std::string FlagGrid(const GameState& state, int start);
  // The rows of the variables grid: letters over values, kVariablesPerRow at a time.
  static std::string SystemGrid(const GameState& state);
  // EdStart after BtPrev (-1) or BtNext (+1): moved by kPageStep within 0..kLastPageStart.
  static int MovedStart(int start, int direction);
  // The macro's definition ("" when it has none) and, when the definition names a flag ("F12"),
  // that flag's value as text ("" otherwise).
  static std::string MacroValue(const GameState& state, std::string_view definition);

  void OnChange(Dialog& dialog, DialogControl& control) override;
  bool OnButton(Dialog& dialog, const std::string& button) override;

 private:
  void ShowFlags(Dialog& dialog);
  void LookUpMacro(Dialog& dialog, const std::string& name);

  const GameState& state_;
  CList& defines_;
};

}  // namespace halcyra
