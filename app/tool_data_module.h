// The data module of the tool: the main menu every list window shows, the
// pop-up menu that offers context help, and the two lists of menu items
// the user may customise. It decides which items a list window shows,
// keeps check marks and shortcuts in step with the shared settings, and
// chooses how help is shown.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/menu_tags.h"
#include "platform/window/component.h"
#include "platform/window/control.h"
#include "platform/window/menus.h"
#include "views/customise_menu.h"

namespace qm::app {

inline constexpr int32_t kNoHelpContext = 1000;

class TDataModuleQuillmark : public platform::TComponent {
public:
  // Builds the menus with the shortcuts of the shared settings and both
  // customisable lists. context: the tool, next-version flag and logging
  // switch the visible commands depend on.
  explicit TDataModuleQuillmark(TMenuTagContext context = CurrentMenuTagContext());

  platform::TMainMenu& MainMenuDModule;
  platform::TPopupMenu& PopupActionBar1;
  platform::TMenuItem& WhatsThis1;
  views::TCustomisableMenuItemsList CustomisableMenuItems;
  views::TCustomisableMenuItemsList PopupMenuItems;
  // Which command numbers the last menu set-up left visible (1) or not (0).
  std::array<uint8_t, 200> TagsInUse{};

  // ---- Menu set-up ----
  // Shows the items for a list of type t in display kind k (kNoListType and
  // kNoDisplayKind without a grid), takes the stored check marks, names the
  // items whose caption depends on the list or the last file, and sends
  // every click to onCommand with the item's Tag. list_has_index: the list's
  // data come with an index; want_related_texts: offer "Show related txts".
  // True when the grid's ruler is to follow the Ruler item (it is shown and
  // k is a plot or concordance kind).
  bool SetUpMenusForList(int32_t t, int32_t k, bool list_has_index, bool want_related_texts,
                         const std::function<void(int32_t)>& onCommand);
  // Every item of the main menu but separators, parents before children.
  std::vector<platform::TMenuItem*> AllMainMenuItemsAsList() const;
  // The caption (with its '&' marks) of the first top-level item with tag,
  // else of the first item directly below a top-level item; empty if none.
  std::u16string GetAMainMenuCaptionByTag(int32_t tag) const;

  // ---- Customisable items ----
  void BuildCustomisableMenuItems();
  std::u16string TagToCustomisableMenuCaption(int32_t ATag) const;
  // -1 when no customisable item has that caption.
  int32_t CustomisableCaptionToTag(const std::u16string& caption) const;
  // The pop-up menu offers the items named by the first ten texts of
  // AList ("caption" or "caption:shortcut"); nothing changes for none.
  void SetRightClickMenuItems(const std::vector<std::u16string>* AList);
  // Squares a stored "caption:shortcut" text with the customisable items.
  void CheckMenuCompatibility(std::u16string& popupstr) const;

  // ---- Check marks and shortcuts (kept in the shared settings) ----
  // Always false.
  bool SetAnyMenuItemsChecked();
  void UpdateAllMenuShortCutsFromTextbuf();
  // True when another command already has aShortcut; when that command has
  // a caption, the user is told which. No function name or no shortcut:
  // false.
  bool ShortcutInUse(int32_t ATag, const std::u16string& FunctionName, uint16_t aShortcut);
  // Stores aShortcut for the command unless another command has it.
  bool TryToSetAShortCut(int32_t ATag, const std::u16string& FunctionName, uint16_t aShortcut);
  // The same for an item, which takes the shortcut too.
  bool TryToSetAShortCut(platform::TMenuItem& AMenuItem, uint16_t aShortcut);

  // ---- Help ----
  // The control under the mouse (nullptr over empty screen) and the help
  // context of a control (0 none): by default the control the context-help
  // menu was opened over, and the control's own help context.
  std::function<const platform::TControl*()> ControlUnderMouse;
  std::function<int32_t(const platform::TControl&)> HelpContextOf;

  // Mode 0 of the shared settings: the help installed with the program,
  // true; mode 1: the help page in the browser, false; other modes nothing.
  bool HandleAHelpFileChoice(int32_t HelpContext);
  // The first help context above 0 from the control under the mouse up
  // through its parents; that of the last control looked at when none is;
  // kNoHelpContext over empty screen.
  int32_t GetTheBestHelpContext() const;
  // A window's request for help: its own context when it gives one above
  // 0, else the best one for where the mouse is.
  bool HandleHelpRequest(int32_t context);
  // The form's right-click menu becomes the context-help menu.
  void SetContextMenuHelp(platform::TControl& AForm);

private:
  // A submenu none of whose items shows is hidden with them.
  void HideEmptySubmenus();
  void ApplyListRules(platform::TMenuItem& item, int32_t t, bool list_has_index,
                      bool want_related_texts, bool& visible);
  std::u16string SaveAsCaption(int32_t t, bool& visible) const;

  TMenuTagContext fContext;
};

}  // namespace qm::app
