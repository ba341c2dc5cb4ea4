/*
 * Checks the MainMenu model: what PopupMenu1Popup shows, enables and ticks for each
 * PopupMenuState, the captions FollowPlayModes sets, the starting items the constructor builds
 * from its debug flag, and the PopupMenuModel that ContextMenu exports. Captions are held as Shift
 * JIS bytes, so every comparison converts them to UTF-8 first. Several tests reuse one MainMenu
 * across many states, which proves that each preparation overwrites what the previous one set
 * instead of adding to it. Helpers near the end walk the exported model level by level to find
 * access letters used twice among visible siblings.
 */
#include "app/MainMenu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

using Id = MenuItemId;

// Converting the stored Shift JIS caption to UTF-8 lets the tests compare it with the literals in
// this source.
std::string Caption(const MainMenu& menu, Id id) { return ShiftJisToUtf8(menu.Item(id).caption); }

// Only the given level is read, never the children, so a submenu has to be checked with its own
// call.
std::vector<std::string> Names(const std::vector<PopupMenuItem>& items) {
  std::vector<std::string> names;
  for (const PopupMenuItem& item : items) names.push_back(item.name);
  return names;
}

TEST(MainMenuTest, TheContextMenuFollowsTheOpenScreen) {
  // Each case gives the visibility expected for CmHide, CmLogClose, CmLoadClose and the six play
  // items.
  struct Case {
    PopupMenuState state;
    bool hide, logClose, loadClose, playItems;
    const char* hideCaption;  // when CmHide is shown
  };
  // The state fields are positional. From these cases, a true second field shows only CmLogClose,
  // and a true third field shows only CmLoadClose. When both are true the second wins, as the
  // third case shows. With neither set, the fourth field picks between the two CmHide captions and
  // matches the play items.
  const Case cases[] = {
      {{false, true, false, true, 1}, false, true, false, false, nullptr},
      {{false, false, true, true, 1}, false, false, true, false, nullptr},
      {{false, true, true, false, 1}, false, true, false, false, nullptr},
      {{false, false, false, true, 1}, true, false, false, true, "ウィンドウを隠す(&W)"},
      {{false, false, false, false, 1}, true, false, false, false, "ウィンドウを表示する(&W)"},
      {{true, false, false, true, 1}, true, false, false, true, "ウィンドウを隠す(&W)"},
      // Switched off by the script: nothing to show, the play items stay.
      {{false, false, false, false, 1, true}, false, false, false, true, nullptr},
      {{false, true, false, false, 1, true}, false, true, false, false, nullptr},
  };
  // One menu prepared again and again, in both orders, as the window's menu is.
  MainMenu menu(false);
  // The cases run forward and then backward on the same menu, so no item can pass by keeping a
  // value left over from the state before it.
  for (const bool reversed : {false, true}) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      // The same index expression feeds the trace below, so a failure names the case in its place
      // in the table.
      const Case& c = cases[reversed ? std::size(cases) - 1 - i : i];
      menu.PopupMenu1Popup(c.state);
      SCOPED_TRACE(::testing::Message() << "case " << (reversed ? std::size(cases) - 1 - i : i));
      EXPECT_EQ(menu.Item(Id::kCmHide).visible, c.hide);
      EXPECT_EQ(menu.Item(Id::kCmLogClose).visible, c.logClose);
      EXPECT_EQ(menu.Item(Id::kCmLoadClose).visible, c.loadClose);
      // The six play items always share one visibility, so they are checked against a single flag.
      for (Id id : {Id::kCmAuto, Id::kCmSkip, Id::kCmQLoad, Id::kCmQSave, Id::kCmNext, Id::kCmPrev}) {
        EXPECT_EQ(menu.Item(id).visible, c.playItems) << menu.Item(id).name;
      }
      // nullptr marks the cases where CmHide is hidden; its caption is not compared there.
      if (c.hideCaption != nullptr) {
        EXPECT_EQ(Caption(menu, Id::kCmHide), c.hideCaption);
      }
      // These four items stay shown and enabled in every state in the table.
      for (Id id : {Id::kCmTitle, Id::kCmExit, Id::kCmDisp, Id::kCmOption}) {
        EXPECT_TRUE(menu.Item(id).visible && menu.Item(id).enabled) << menu.Item(id).name;
      }
    }
  }
}

TEST(MainMenuTest, DebugItemsShowOnlyInDebugMode) {
  // These ten items all follow the debug flag together, both at construction and at each popup
  // preparation.
  const Id debugItems[] = {Id::kMnDebug,  Id::kCmNowLine, Id::kCmDebugCopy, Id::kCmEditor,
                           Id::kCmFlag,   Id::kCmJump,    Id::kCmNextScr,   Id::kCmDebugRoot,
                           Id::kCmDebugSelect, Id::kCmOmake};
  for (const bool debug : {false, true}) {
    MainMenu menu(debug);
    for (Id id : debugItems) EXPECT_EQ(menu.Item(id).visible, debug) << menu.Item(id).name;
    // The first state field is the opposite of the constructor's flag. This shows that each
    // preparation overrides what construction set, and that the constructor applied the flag in
    // the first place.
    menu.PopupMenu1Popup({!debug, false, false, true, 1});
    for (Id id : debugItems) EXPECT_EQ(menu.Item(id).visible, !debug) << menu.Item(id).name;
  }
}

TEST(MainMenuTest, TheDragItemsAreTickedFromTheSettingWhileTheWindowShows) {
  MainMenu menu(false);
  const Id dragItems[] = {Id::kCmWinDragNone, Id::kCmWinDragFree, Id::kCmWinDragUpDown};
  // Drag values 0, 1 and 2 tick the None, Free and UpDown items in that order, and only one item
  // is ticked at a time.
  for (int drag = 0; drag < 3; ++drag) {
    menu.PopupMenu1Popup({false, false, false, true, drag});
    for (int item = 0; item < 3; ++item) {
      EXPECT_EQ(menu.Item(dragItems[item]).checked, item == drag) << drag << " " << item;
    }
  }
  // Other states leave the ticks alone.
  menu.PopupMenu1Popup({false, true, false, false, 0});
  EXPECT_TRUE(menu.Item(Id::kCmWinDragUpDown).checked);
  EXPECT_FALSE(menu.Item(Id::kCmWinDragNone).checked);
}

TEST(MainMenuTest, ItemsStartAsTheWindowMakesThem) {
  const MainMenu menu(false);
  // These four items start hidden with debug off.
  for (Id id : {Id::kMnKaisouExit, Id::kMnFull32, Id::kMnWinDef, Id::kCmWinDrag}) {
    EXPECT_FALSE(menu.Item(id).visible) << menu.Item(id).name;
  }
  // Only the hidden window-placement item and the drag group are disabled.
  for (std::size_t i = 0; i < MainMenu::kItemCount; ++i) {
    const MenuItem& item = menu.Item(static_cast<Id>(i));
    EXPECT_EQ(item.enabled, item.id != Id::kMnWinDef && item.id != Id::kCmWinDrag) << item.name;
    EXPECT_EQ(item.id, static_cast<Id>(i));
  }
  EXPECT_TRUE(menu.Item(Id::kMnFull16).visible);
  EXPECT_EQ(Caption(menu, Id::kMnFull16), "全画面(&0)");
  EXPECT_EQ(Caption(menu, Id::kMnHP), "Quillforge ホームページ(&P)...");
  EXPECT_EQ(Caption(menu, Id::kMnTitle), "タイトル画面に戻る(&T)");
  EXPECT_EQ(Caption(menu, Id::kCmExit), "ゲームの終了(&X)");
  EXPECT_EQ(Caption(menu, Id::kMnExit), "終了(&X)");
  EXPECT_TRUE(menu.Item(Id::kMnWindow).checked);
  EXPECT_FALSE(menu.Item(Id::kMnFull16).checked);
  // A pair of items shares one handler.
  EXPECT_EQ(menu.Item(Id::kMnQSave).command, menu.Item(Id::kCmQSave).command);
  EXPECT_EQ(menu.Item(Id::kMnFull32).command, menu.Item(Id::kMnWindow).command);
  // Find looks items up by their name string and returns nullptr for a name no item has.
  EXPECT_EQ(menu.Find("CmQLoad"), &menu.Item(Id::kCmQLoad));
  EXPECT_EQ(menu.Find("CmNothing"), nullptr);
}

TEST(MainMenuTest, ModeCaptionsSayWhetherTheModeRuns) {
  struct Case {
    bool autoMode, skipMode;
    const char* autoCaption;
    const char* skipCaption;
  };
  // kMnSkip carries the auto-play caption and kMnSkip2 the skip caption. Each switches to its
  // other caption only while its own flag is set, and the last case clears both.
  const Case cases[] = {
      {true, false, "自動再生中(&A)", "スキップ(&S)"},
      {false, true, "自動再生(&A)", "スキップ中(&S)"},
      {false, false, "自動再生(&A)", "スキップ(&S)"},
  };
  MainMenu menu(false);
  for (const Case& c : cases) {
    menu.FollowPlayModes(c.autoMode, c.skipMode);
    EXPECT_EQ(Caption(menu, Id::kMnSkip), c.autoCaption);
    EXPECT_EQ(Caption(menu, Id::kMnSkip2), c.skipCaption);
  }
}

// The context menu's auto and skip items say, as the main menu's do, which mode runs.
TEST(MainMenuTest, TheContextMenusAutoAndSkipItemsFollowThePlayModes) {
  MainMenu menu(false);
  const struct {
    bool autoMode;
    bool skipMode;
    const char* autoCaption;
    const char* skipCaption;
  } cases[] = {{false, false, "自動再生(&A)", "スキップ(&K)"}, {true, false, "自動再生中(&A)", "スキップ(&K)"},
               {false, true, "自動再生(&A)", "スキップ中(&K)"}};
  for (const auto& c : cases) {
    menu.FollowPlayModes(c.autoMode, c.skipMode);
    EXPECT_EQ(Caption(menu, Id::kCmAuto), c.autoCaption);
    EXPECT_EQ(Caption(menu, Id::kCmSkip), c.skipCaption);
    // The context items are bound to the same commands as the main menu's auto and skip items, so
    // either one switches the same mode.
    EXPECT_EQ(menu.Item(Id::kCmAuto).command, menu.Item(Id::kMnSkip).command);
    EXPECT_EQ(menu.Item(Id::kCmSkip).command, menu.Item(Id::kMnSkip2).command);
  }
}

TEST(MainMenuTest, TheModelHoldsTheContextMenuWithItsDragSubmenu) {
  MainMenu menu(true);
  // Debug is on and drag is 2. The model then lists all 24 context items in display order, hidden
  // ones included, each carrying its own visible flag.
  menu.PopupMenu1Popup({true, false, false, true, 2});
  const PopupMenuModel model = menu.ContextMenu();
  EXPECT_EQ(Names(model.items),
            (std::vector<std::string>{"CmHide", "CmAuto", "CmSkip", "CmLogClose", "CmLoadClose", "CmQSave", "CmQLoad",
                                      "CmPrev", "CmNext", "CmWinDrag", "CmDisp", "CmOption",
                                      "CmHelp", "CmNowLine", "CmDebugCopy", "CmEditor", "CmFlag", "CmJump",
                                      "CmNextScr", "CmDebugRoot", "CmDebugSelect", "CmOmake",
                                      "CmTitle", "CmExit"}));
  // Index 9 is CmWinDrag in the order above. It is hidden and disabled, yet its children still
  // carry the drag ticks.
  const PopupMenuItem& drag = model.items[9];
  EXPECT_FALSE(drag.visible);
  EXPECT_FALSE(drag.enabled);
  EXPECT_EQ(Names(drag.children),
            (std::vector<std::string>{"CmWinDragNone", "CmWinDragFree", "CmWinDragUpDown"}));
  EXPECT_TRUE(drag.children[2].checked);
  // Each exported id maps back to the MainMenu item that has the same name and the same raw Shift
  // JIS caption.
  for (const PopupMenuItem& item : model.items) {
    EXPECT_EQ(menu.Item(static_cast<Id>(item.id)).name, item.name);
    EXPECT_EQ(menu.Item(static_cast<Id>(item.id)).caption, item.caption);
  }
  EXPECT_EQ(ShiftJisToUtf8(model.items[0].caption), "ウィンドウを隠す(&W)");
  // The drag items cannot be chosen while their group is hidden.
  EXPECT_EQ(FindChoosableItem(model.items, "CmWinDragFree"), nullptr);
  // CmLogClose is hidden in this state, so FindChoosableItem skips it as well.
  EXPECT_EQ(FindChoosableItem(model.items, "CmLogClose"), nullptr);
  // ASSERT stops the test before the dereference below if nothing is found.
  ASSERT_NE(FindChoosableItem(model.items, "CmQSave"), nullptr);
  EXPECT_EQ(FindChoosableItem(model.items, "CmQSave")->id, static_cast<int>(Id::kCmQSave));
}

// The letter a caption marks with "&" ("&&" is a plain "&"), upper case; 0 when none.
char AccessLetter(const std::string& caption) {
  // The loop stops one short of the end, so a trailing "&" marks nothing. For "A&&B&c", the pair
  // at index 1 is stepped over by the extra increment and 'C' is returned.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return static_cast<char>(std::toupper(caption[i + 1]));
    ++i;
  }
  return 0;
}

// Every access letter shown twice in one menu (the visible items of one level), named by its
// items.
void CollectClashes(const std::vector<PopupMenuItem>& items, std::vector<std::string>& clashes) {
  // Each recursive call gets its own set, so letters are compared only among siblings. A hidden
  // item is skipped along with its whole submenu.
  std::set<char> seen;
  for (const PopupMenuItem& item : items) {
    if (!item.visible) continue;
    const char letter = AccessLetter(item.caption);
    // insert reports false for a letter already seen, so the second and later items with that
    // letter are named, not the first.
    if (letter != 0 && !seen.insert(letter).second) clashes.push_back(item.name);
    CollectClashes(item.children, clashes);
  }
}

// Whatever the context menu shows, each of its menus marks every letter once, so that the letter
// takes one item.
TEST(MainMenuTest, AccessLettersAreUniqueInEveryMenuShown) {
  // Each state is tried with the menu's debug flag written over its first field, covering both
  // modes.
  const PopupMenuState states[] = {
      {false, true, false, true, 1},  {false, false, true, true, 1},
      {false, false, false, true, 1}, {false, false, false, false, 1},
      {false, false, false, false, 1, true}, {false, false, false, false, 1, false, true},
  };
  for (const bool debug : {false, true}) {
    MainMenu menu(debug);
    for (PopupMenuState state : states) {
      // The state's debug field is matched to the constructor's flag, so each menu is checked as
      // it would appear in that mode.
      state.debugMode = debug;
      menu.PopupMenu1Popup(state);
      std::vector<std::string> clashes;
      CollectClashes(menu.ContextMenu().items, clashes);
      EXPECT_EQ(clashes, std::vector<std::string>{}) << "debug " << debug;
    }
  }
}

// The keyboard help, the home page and the about box are the main menu's items, shown in the
// context menu's help submenu and chosen there by their main-menu names.
TEST(MainMenuTest, TheHelpSubmenuHoldsTheMainMenusHelpItems) {
  MainMenu menu(false);
  menu.PopupMenu1Popup({false, false, false, true, 1});
  const PopupMenuModel model = menu.ContextMenu();
  const PopupMenuItem* help = nullptr;
  for (const PopupMenuItem& item : model.items) {
    if (item.name == "CmHelp") help = &item;
  }
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(ShiftJisToUtf8(help->caption), "ヘルプ(&H)");
  // The submenu lists MnManual even though it is hidden, so the names include it.
  EXPECT_EQ(Names(help->children),
            (std::vector<std::string>{"MnKeyHelp", "MnHP", "MnVersion", "MnManual"}));
  for (const char* name : {"MnKeyHelp", "MnHP", "MnVersion"}) {
    const PopupMenuItem* item = FindChoosableItem(model.items, name);
    ASSERT_NE(item, nullptr) << name;
    // The choosable child's id is the main-menu item's id, so choosing it runs the main-menu
    // command.
    EXPECT_EQ(menu.Find(name)->id, static_cast<Id>(item->id));
  }
  EXPECT_EQ(FindChoosableItem(model.items, "MnManual"), nullptr);  // hidden, as the form has it
}

// On the title menu, the return to the title and the message window's switch would do nothing:
// they are shown disabled, and enabled again once the game runs.
TEST(MainMenuTest, ItemsThatDoNothingOnTheTitleAreDisabledThere) {
  MainMenu menu(true);
  // The order on, off, on checks that items enabled after the title are disabled again when the
  // title returns.
  for (const bool title : {true, false, true}) {
    PopupMenuState state{true, false, false, false, 1};
    state.titleMenuActive = title;
    menu.PopupMenu1Popup(state);
    const PopupMenuModel model = menu.ContextMenu();
    for (const char* name : {"CmTitle", "CmHide"}) {
      // CmTitle and CmHide are visible here, so FindChoosableItem returning nullptr shows that it
      // also refuses disabled items.
      EXPECT_EQ(FindChoosableItem(model.items, name) != nullptr, !title) << name << " " << title;
    }
    EXPECT_NE(FindChoosableItem(model.items, "CmExit"), nullptr);
  }
}

}  // namespace
}  // namespace halcyra
