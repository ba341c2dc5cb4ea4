/*
 * Keeps every menu item in an array indexed by MenuItemId, filled once from a constant table whose
 * length and order are checked at compile time. The constructor copies each row, sets captions
 * through Tr and applies the starting visibility. The Follow methods and CheckDisplayMode then
 * rewrite captions, enabled flags and ticks from game state, and PopupMenu1Popup fixes visibility
 * for the open screen. ContextMenu only copies the current flags into a tree, so it should run
 * after PopupMenu1Popup. TakeFixedCaptions overwrites the state-dependent captions, so the Follow
 * methods and PopupMenu1Popup must run again after it.
 */
#include "app/MainMenu.h"

#include <initializer_list>
#include <iterator>

#include "app/MenuTexts.h"

namespace halcyra {
namespace {

using Id = MenuItemId;
using Command = MenuCommand;
namespace t = menu_texts;

// One row of the item table. An empty parent makes the item top-level. The first letter of name
// later decides which menu the item belongs to.
struct ItemDefinition {
  Id id;
  const char* name;
  CatalogueKey caption;
  Command command;
  std::optional<Id> parent;
};

// Every item in MenuItemId order. The context menu shows its items in this order.
constexpr ItemDefinition kItems[] = {
    {Id::kMnTitle, "MnTitle", t::kTitle, Command::kTitle, {}},
    {Id::kMnExit, "MnExit", t::kExit, Command::kExit, {}},
    {Id::kMnKaisouExit, "MnKaisouExit", t::kBackToMenu, Command::kBackToMenu, {}},
    {Id::kMnSkip, "MnSkip", t::kAutoMode, Command::kAutoMode, {}},
    {Id::kMnSkip2, "MnSkip2", t::kSkipMode, Command::kSkipMode, {}},
    {Id::kMnNext, "MnNext", t::kNextChoice, Command::kNextChoice, {}},
    {Id::kMnPrev, "MnPrev", t::kPreviousChoice, Command::kPreviousChoice, {}},
    {Id::kMnQLoad, "MnQLoad", t::kQuickLoad, Command::kQuickLoad, {}},
    {Id::kMnQSave, "MnQSave", t::kQuickSave, Command::kQuickSave, {}},
    {Id::kMnWindow, "MnWindow", t::kWindowMode, Command::kDisplayItem, {}},
    {Id::kMnFull16, "MnFull16", t::kFullScreen, Command::kDisplayItem, {}},
    {Id::kMnFull32, "MnFull32", t::kFullScreen32, Command::kDisplayItem, {}},
    {Id::kMnFontNormal, "MnFontNormal", t::kStandardFont, Command::kStandardFont, {}},
    {Id::kMnFont, "MnFont", t::kChooseFont, Command::kChooseFont, {}},
    {Id::kMnOption, "MnOption", t::kOptions, Command::kOptions, {}},
    {Id::kMnKeyHelp, "MnKeyHelp", t::kKeyHelp, Command::kKeyHelp, Id::kCmHelp},
    {Id::kMnHP, "MnHP", t::kHomePage, Command::kHomePage, Id::kCmHelp},
    {Id::kMnVersion, "MnVersion", t::kVersion, Command::kAbout, Id::kCmHelp},
    {Id::kMnManual, "MnManual", t::kManual, Command::kManual, Id::kCmHelp},
    {Id::kMnWinDef, "MnWinDef", t::kWindowToStandardPlace, Command::kWindowToStandardPlace, {}},
    {Id::kMnNone, "MnNone", t::kCancel, Command::kCancelMenu, {}},
    {Id::kMnDebug, "MnDebug", t::kDebugMenu, Command::kNone, {}},
    {Id::kMnNowLine, "MnNowLine", t::kNowLine, Command::kNowLine, Id::kMnDebug},
    {Id::kMnDebugCopy, "MnDebugCopy", t::kDebugCopy, Command::kDebugCopy, Id::kMnDebug},
    {Id::kMnEditor, "MnEditor", t::kEditor, Command::kEditor, Id::kMnDebug},
    {Id::kMnFlag, "MnFlag", t::kFlag, Command::kFlag, Id::kMnDebug},
    {Id::kMnJump, "MnJump", t::kJump, Command::kJump, Id::kMnDebug},
    {Id::kMnNextScr, "MnNextScr", t::kNextScript, Command::kNextScript, Id::kMnDebug},
    {Id::kMnOmake, "MnOmake", t::kOmake, Command::kOmake, Id::kMnDebug},
    {Id::kMnMakeCg, "MnMakeCg", t::kMakeCg, Command::kMakeCg, Id::kMnDebug},
    {Id::kMnDebugRoot, "MnDebugRoot", t::kDebugRoot, Command::kDebugRoot, Id::kMnDebug},
    {Id::kMnDebugSelect, "MnDebugSelect", t::kDebugSelect, Command::kDebugSelect, Id::kMnDebug},
    {Id::kCmHide, "CmHide", t::kHideWindow, Command::kHideWindow, {}},
    {Id::kCmAuto, "CmAuto", t::kAutoMode, Command::kAutoMode, {}},
    {Id::kCmSkip, "CmSkip", t::kSkipModeK, Command::kSkipMode, {}},
    {Id::kCmLogClose, "CmLogClose", t::kCloseBacklog, Command::kCloseBacklog, {}},
    {Id::kCmLoadClose, "CmLoadClose", t::kCloseSaveLoad, Command::kCloseSaveLoad, {}},
    {Id::kCmQSave, "CmQSave", t::kQuickSave, Command::kQuickSave, {}},
    {Id::kCmQLoad, "CmQLoad", t::kQuickLoad, Command::kQuickLoad, {}},
    {Id::kCmPrev, "CmPrev", t::kPreviousChoice, Command::kPreviousChoice, {}},
    {Id::kCmNext, "CmNext", t::kNextChoice, Command::kNextChoice, {}},
    {Id::kCmWinDrag, "CmWinDrag", t::kWindowDrag, Command::kNone, {}},
    {Id::kCmWinDragNone, "CmWinDragNone", t::kDragNone, Command::kWindowDrag, Id::kCmWinDrag},
    {Id::kCmWinDragFree, "CmWinDragFree", t::kDragFree, Command::kWindowDrag, Id::kCmWinDrag},
    {Id::kCmWinDragUpDown, "CmWinDragUpDown", t::kDragUpDown, Command::kWindowDrag,
     Id::kCmWinDrag},
    {Id::kCmDisp, "CmDisp", t::kSwitchDisplay, Command::kSwitchDisplay, {}},
    {Id::kCmOption, "CmOption", t::kOptions, Command::kOptions, {}},
    {Id::kCmHelp, "CmHelp", t::kHelpMenu, Command::kNone, {}},
    {Id::kCmNowLine, "CmNowLine", t::kNowLine, Command::kNowLine, {}},
    {Id::kCmDebugCopy, "CmDebugCopy", t::kDebugCopy, Command::kDebugCopy, {}},
    {Id::kCmEditor, "CmEditor", t::kEditor, Command::kEditor, {}},
    {Id::kCmFlag, "CmFlag", t::kFlag, Command::kFlag, {}},
    {Id::kCmJump, "CmJump", t::kJump, Command::kJump, {}},
    {Id::kCmNextScr, "CmNextScr", t::kNextScript, Command::kNextScript, {}},
    {Id::kCmDebugRoot, "CmDebugRoot", t::kDebugRoot, Command::kDebugRoot, {}},
    {Id::kCmDebugSelect, "CmDebugSelect", t::kDebugSelect, Command::kDebugSelect, {}},
    {Id::kCmOmake, "CmOmake", t::kOmake, Command::kOmake, {}},
    {Id::kCmTitle, "CmTitle", t::kTitle, Command::kTitle, {}},
    {Id::kCmExit, "CmExit", t::kExitGame, Command::kExit, {}},
};
// The table must have exactly one row per MenuItemId; with this check, every slot of items_ is
// written by the constructor and none keeps its default values.
static_assert(std::size(kItems) == MainMenu::kItemCount, "one definition per item");

// Row i must hold id i. FollowSaveMenu relies on this when it reads kItems[id] directly; a row
// moved out of place stops the build instead of giving an item another item's caption.
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < std::size(kItems); ++i) {
    if (static_cast<std::size_t>(kItems[i].id) != i) return false;
  }
  return true;
}
static_assert(InIdOrder(), "definitions in MenuItemId order");

// The debug tools' entries, shown only in debug mode.
constexpr Id kDebugItems[] = {Id::kMnDebug,     Id::kCmNowLine, Id::kCmDebugCopy,
                              Id::kCmEditor,    Id::kCmFlag,    Id::kCmJump,
                              Id::kCmNextScr,   Id::kCmDebugRoot, Id::kCmDebugSelect,
                              Id::kCmOmake};

}  // namespace

MainMenu::MainMenu(bool debugMode) {
  for (const ItemDefinition& definition : kItems) {
    MenuItem& item = Item(definition.id);
    item.id = definition.id;
    // The name prefix picks the menu: "CmHide" becomes kContext, while "MnTitle" and every other
    // name not starting with 'C' become kMain.
    item.menu = definition.name[0] == 'C' ? MenuKind::kContext : MenuKind::kMain;
    item.name = definition.name;
    item.command = definition.command;
    item.parent = definition.parent;
  }
  // Captions are set after the loop, so every item already has its id; Item(definition.id) inside
  // TakeFixedCaptions addresses the same slots.
  TakeFixedCaptions();
  Item(Id::kMnKaisouExit).visible = false;
  Item(Id::kMnFull32).visible = false;
  Item(Id::kMnManual).visible = false;
  // Both items are hidden and disabled. kCmWinDrag stays the parent of the three drag items, so
  // they remain nested under a hidden entry.
  for (Id id : {Id::kMnWinDef, Id::kCmWinDrag}) {
    Item(id).visible = false;
    Item(id).enabled = false;
  }
  // kMnDebug is the only main-menu entry in the list. Its child items keep visible true but sit
  // under it, while the context-menu debug items are top-level and are hidden one by one.
  for (Id id : kDebugItems) Item(id).visible = debugMode;
  CheckDisplayMode(true);
}

// Restores every caption from the table, including the auto, skip, previous-choice, quick-load and
// hide-window captions that other methods replaced. Those methods have to be called again
// afterwards.
void MainMenu::TakeFixedCaptions() {
  for (const ItemDefinition& definition : kItems)
    Item(definition.id).caption = Tr(definition.caption);
}

// A linear scan in MenuItemId order that compares the std::string with each item's C string and
// returns the first match; the result points into items_ and lives as long as this object.
const MenuItem* MainMenu::Find(const std::string& name) const {
  for (const MenuItem& item : items_) {
    if (name == item.name) return &item;
  }
  return nullptr;
}

void MainMenu::FollowPlayModes(bool autoMode, bool skipMode) {
  // The chained assignment gives the main auto item and the context auto item the same caption,
  // chosen by autoMode.
  Item(Id::kMnSkip).caption = Item(Id::kCmAuto).caption =
      autoMode ? Tr(menu_texts::kAutoModeOn) : Tr(menu_texts::kAutoMode);
  // The main skip item and the context skip item use different keys: the main one keeps its S
  // access key, the context one its K key.
  Item(Id::kMnSkip2).caption = skipMode ? Tr(menu_texts::kSkipModeOn) : Tr(menu_texts::kSkipMode);
  Item(Id::kCmSkip).caption = skipMode ? Tr(menu_texts::kSkipModeOnK) : Tr(menu_texts::kSkipModeK);
}

// Matches on command, not id, so both members of a pair follow one switch. For example, allExtras
// true ticks both kMnOmake and kCmOmake; only the main menu has a kMakeCg item.
void MainMenu::FollowDebugSwitches(const DebugSwitches& switches) {
  for (MenuItem& item : items_) {
    switch (item.command) {
      case Command::kOmake: item.checked = switches.allExtras; break;
      case Command::kMakeCg: item.checked = switches.makePlaceholders; break;
      case Command::kDebugRoot: item.checked = switches.ignoreBranches; break;
      case Command::kDebugSelect: item.checked = switches.chooseAutomatically; break;
      default: break;
    }
  }
}

void MainMenu::FollowSaveMenu(const SaveMenuItems& saveMenu) {
  const struct {
    Id id;
    bool enabled;
  } items[] = {{Id::kMnNext, saveMenu.mnNext},   {Id::kMnPrev, saveMenu.mnPrev},
               {Id::kMnQLoad, saveMenu.mnQLoad}, {Id::kMnQSave, saveMenu.mnQSave},
               {Id::kCmNext, saveMenu.cmNext},   {Id::kCmPrev, saveMenu.cmPrev},
               {Id::kCmQLoad, saveMenu.cmQLoad}, {Id::kCmQSave, saveMenu.cmQSave}};
  // Copies each enabled flag from the save code onto its item, for the four main and the four
  // context save items.
  for (const auto& item : items) Item(item.id).enabled = item.enabled;
  // An empty dated caption falls back to the fixed caption of the given id's table row. Passing
  // the Mn id for both items works because kMnPrev and kCmPrev share kPreviousChoice, and both
  // quick-load items share kQuickLoad.
  const auto captionOr = [](const std::string& dated, Id id) -> std::string {
    return dated.empty() ? Tr(kItems[static_cast<std::size_t>(id)].caption) : dated;
  };
  Item(Id::kMnPrev).caption = Item(Id::kCmPrev).caption =
      captionOr(saveMenu.prevCaption, Id::kMnPrev);
  Item(Id::kMnQLoad).caption = Item(Id::kCmQLoad).caption =
      captionOr(saveMenu.quickLoadCaption, Id::kMnQLoad);
}

// Exactly one of the two items is ticked. kMnFull32 is never ticked here.
void MainMenu::CheckDisplayMode(bool windowed) {
  Item(Id::kMnWindow).checked = windowed;
  Item(Id::kMnFull16).checked = !windowed;
}

// Everything in among is hidden first, and then the items in shown are made visible, so a shown
// item that is also in among ends up visible. The order of the two loops matters.
void MainMenu::ShowOnly(std::initializer_list<MenuItemId> shown,
                        std::initializer_list<MenuItemId> among) {
  for (Id id : among) Item(id).visible = false;
  for (Id id : shown) Item(id).visible = true;
}

// The cases are checked in priority order, and each early return skips the later steps. If
// backlogOpen and saveLoadOpen are both true, only CmLogClose appears among the screen items. On
// early returns the drag ticks and, except for the hidden-window case, the kCmHide caption keep
// their previous values.
void MainMenu::PopupMenu1Popup(const PopupMenuState& state) {
  // Debug visibility is refreshed from the state at each opening, overriding what the constructor
  // set.
  for (Id id : kDebugItems) Item(id).visible = state.debugMode;
  Item(Id::kCmTitle).enabled = !state.titleMenuActive;
  Item(Id::kCmHide).enabled = !state.titleMenuActive;
  const std::initializer_list<Id> screenItems = {Id::kCmHide,  Id::kCmAuto,   Id::kCmSkip,
                                                 Id::kCmLogClose, Id::kCmLoadClose,
                                                 Id::kCmQLoad, Id::kCmQSave,    Id::kCmNext,
                                                 Id::kCmPrev};
  if (state.backlogOpen) return ShowOnly({Id::kCmLogClose}, screenItems);
  if (state.saveLoadOpen) return ShowOnly({Id::kCmLoadClose}, screenItems);
  // The script switched the window off, so the play items show but kCmHide stays hidden, because
  // the player cannot bring the window back.
  if (!state.messageWindowShown && state.windowSwitchedOff) {
    return ShowOnly({Id::kCmAuto, Id::kCmSkip, Id::kCmQLoad, Id::kCmQSave, Id::kCmNext, Id::kCmPrev},
                    screenItems);
  }
  if (!state.messageWindowShown) {
    // With the window hidden, the hide item becomes the show-window item; the next full path sets
    // the hide caption back.
    Item(Id::kCmHide).caption = Tr(menu_texts::kShowWindow);
    return ShowOnly({Id::kCmHide}, screenItems);
  }
  Item(Id::kCmHide).caption = Tr(menu_texts::kHideWindow);
  ShowOnly({Id::kCmHide, Id::kCmAuto, Id::kCmSkip, Id::kCmQLoad, Id::kCmQSave, Id::kCmNext, Id::kCmPrev},
           screenItems);
  // Only windowDrag 0, 1 or 2 ticks an item; any other value leaves all three unticked.
  Item(Id::kCmWinDragNone).checked = state.windowDrag == 0;
  Item(Id::kCmWinDragFree).checked = state.windowDrag == 1;
  Item(Id::kCmWinDragUpDown).checked = state.windowDrag == 2;
}

// Builds an item's node and then finds its children by scanning every item for a matching parent,
// recursing into each. The scan does not check the child's menu kind. The node id is the
// MenuItemId as an int.
PopupMenuItem MainMenu::ModelOf(const MenuItem& item) const {
  PopupMenuItem model{static_cast<int>(item.id), item.name, item.caption, item.visible,
                      item.enabled, item.checked, {}};
  for (const MenuItem& child : items_) {
    if (child.parent == item.id) model.children.push_back(ModelOf(child));
  }
  return model;
}

// Collects top-level context items in MenuItemId order. kCmHelp's children are main-menu items,
// and they reach the tree only through ModelOf's parent scan, because the kind test here applies
// to top-level items alone.
PopupMenuModel MainMenu::ContextMenu() const {
  PopupMenuModel model;
  for (const MenuItem& item : items_) {
    if (item.menu == MenuKind::kContext && !item.parent) model.items.push_back(ModelOf(item));
  }
  return model;
}

}  // namespace halcyra
