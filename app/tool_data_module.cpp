// The data module's menus, customisable items, check marks, shortcuts and
// help.
#include "app/tool_data_module.h"

#include <algorithm>
#include <filesystem>

#include "app/documents.h"
#include "app/help_topics.h"
#include "app/main_menu_tree.h"
#include "app/menu_tables.h"
#include "platform/rt/message_dialog.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/keys.h"

namespace qm::app {

using platform::TMenuItem;

namespace {

constexpr int32_t kConcordanceTool = 1;
constexpr int32_t kToolWithFixedSaveAsCaption = 7;
constexpr int32_t kRulerTag = 46;
// The length of TagsInUse and of the check mark and shortcut arrays of the shared settings, so 0
// to 199 are the only tags that may index them.
constexpr int32_t kTagCount = 200;
constexpr std::size_t kMostRightClickItems = 10;

// The customisable commands: those the user may give shortcuts or put on
// the pop-up menu.
const TMenuTagSet& CustomisableTags() {
  // Built once, at the first call. Both ends of a range are included, so range(72, 72) adds one
  // tag, and the tags between ranges, such as 27, stay out.
  static const TMenuTagSet tags = [] {
    TMenuTagSet s;
    auto range = [&s](int32_t from, int32_t to) {
      for (int32_t tag = from; tag <= to; ++tag) s.Include(tag);
    };
    range(0, 26), range(28, 55), range(59, 66), range(69, 70), range(72, 72), range(77, 87);
    range(89, 91), range(95, 104), range(110, 112), range(114, 121), range(126, 127);
    range(130, 131), range(141, 145), range(150, 150), range(164, 167), range(175, 184);
    range(186, 186), range(194, 194), range(196, 198);
    return s;
  }();
  return tags;
}

bool IsMenuTag(int32_t tag) { return tag >= 0 && tag < kTagCount; }

// A tag from 0 to 199 is looked up itself and a higher one is hidden. An item with a negative tag
// has no command of its own: it shows when an item directly below it has a visible tag; deeper
// levels are not looked at.
bool IsVisibleFor(const TMenuItem& item, const TMenuTagSet& visible) {
  if (IsMenuTag(item.Tag)) return visible.Contains(item.Tag);
  if (item.Tag >= 0) return false;
  for (int i = 0; i < item.Count(); ++i) {
    if (visible.Contains(item.Items(i).Tag)) return true;
  }
  return false;
}

std::u16string ListTypeName(int32_t t) {
  return platform::list_type_as_string(static_cast<platform::list_type>(t));
}

// Only spaces and tabs at the two ends go; a text of nothing else becomes empty.
std::u16string Trimmed(const std::u16string& s) {
  const auto first = s.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  return s.substr(first, s.find_last_not_of(u" \t") - first + 1);
}

void TellShortcutInUse(uint16_t shortcut, const std::u16string& function_name,
                       const std::u16string& holder_caption) {
  platform::TMessageDlgOptions dialog_options;
  dialog_options.kind = platform::TMessageKind::Warning;
  platform::FormCentredMessageDlg(
      "MenuShortcutAlreadyInUse",
      platform::ShortCutToText(shortcut) + u" is already the shortcut of \"" +
          platform::StripHotkey(holder_caption) + u"\", so it cannot be given to \"" +
          function_name + u"\".",
      dialog_options);
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// WhatsThis1 is added to PopupActionBar1, so it must stay declared after it.
TDataModuleQuillmark::TDataModuleQuillmark(TMenuTagContext context)
    : MainMenuDModule(Create<platform::TMainMenu>()),
      PopupActionBar1(Create<platform::TPopupMenu>()),
      WhatsThis1(PopupActionBar1.Items().Add(u"context help")),
      fContext(context) {
  WhatsThis1.ImageIndex = 0;
  WhatsThis1.OnClick = [this] { HandleAHelpFileChoice(WhatsThis1.HelpContext); };
  // The help context is worked out as the menu opens and kept on the item, so the click opens help
  // for the control the menu was opened over.
  PopupActionBar1.OnPopup = [this] { WhatsThis1.HelpContext = GetTheBestHelpContext(); };
  // The cast gives nullptr when the target is no control, which GetTheBestHelpContext answers with
  // kNoHelpContext.
  ControlUnderMouse = [this]() -> const platform::TControl* {
    return dynamic_cast<const platform::TControl*>(platform::FindWindowTarget(PopupActionBar1.PopupComponent));
  };
  HelpContextOf = [](const platform::TControl& control) { return control.HelpContext; };
  // The menu must exist before the shortcuts are read: the update walks its items and then fills
  // both customisable lists from them.
  BuildMainMenu(MainMenuDModule);
  UpdateAllMenuShortCutsFromTextbuf();
}

// ---- Menu set-up ------------------------------------------------------------

std::vector<TMenuItem*> TDataModuleQuillmark::AllMainMenuItemsAsList() const {
  // The list holds pointers to the menu's own items, so a change made through it shows in the
  // menu.
  std::vector<TMenuItem*> items;
  MainMenuDModule.Items().ForEachItem([&items](TMenuItem& item) {
    if (!item.IsLine()) items.push_back(&item);
  });
  return items;
}

// Each top-level item is tested before the items directly below it. Items nested deeper are not
// searched; ShortcutInUse then finds no caption and refuses without a message.
std::u16string TDataModuleQuillmark::GetAMainMenuCaptionByTag(int32_t tag) const {
  const TMenuItem& root = MainMenuDModule.Items();
  for (int i = 0; i < root.Count(); ++i) {
    const TMenuItem& top = root.Items(i);
    if (top.Tag == tag) return top.Caption;
    for (int j = 0; j < top.Count(); ++j) {
      if (top.Items(j).Tag == tag) return top.Items(j).Caption;
    }
  }
  return {};
}

// Only the default case writes visible, hiding the item unless the type's file data type is 0. The
// word list and viewer tools leave it as it was. Two types are named directly instead of through
// SaveAsListType: 1 as type 0 for word lists, and 22 as type 29 for the viewer.
std::u16string TDataModuleQuillmark::SaveAsCaption(int32_t t, bool& visible) const {
  switch (fContext.tool) {
    case kWordListTool:
      return ListTypeName(t == 1 ? 0 : SaveAsListType(t));
    case kViewerTool:
      return ListTypeName(t == 22 ? 29 : SaveAsListType(t));
    default:
      visible = ListTypeToFileDataType(t) == 0;
      return ListTypeName(SaveAsListType(t));
  }
}

// Called only for items the tag set already shows, so a rule here can hide such an item or rename
// it but cannot bring back one the tag set left out.
void TDataModuleQuillmark::ApplyListRules(TMenuItem& item, int32_t t, bool list_has_index,
                                          bool want_related_texts, bool& visible) {
  const bool next_version = fContext.reserved_for_next_version;
  switch (item.Tag) {
    case 42: case 53:
      visible = fContext.tool != kWordListTool || t == 23;
      break;
    case kToolSettingsTag:
      item.Caption = platform::FormatResource(
          "_QMXToolMainControllerSettings",
          {platform::Tool_Name(static_cast<platform::tool_type>(fContext.tool))});
      break;
    case 73: case 151:
      visible = next_version;
      break;
    case 75:
      visible = want_related_texts && fContext.tool == kConcordanceTool;
      break;
    case kSaveAsListTypeTag:
      if (fContext.tool != kToolWithFixedSaveAsCaption) item.Caption = SaveAsCaption(t, visible);
      break;
    case 102:
      visible = fContext.tool == kWordListTool && list_has_index && t == 0;
      break;
    case 175:
      // In the word list tool only types 2 and 23 offer this item; in other tools every type may.
      // Type 2 needs the next-version flag in both cases.
      visible = (fContext.tool != kWordListTool || t == 2 || t == 23) && (t != 2 || next_version);
      break;
    default:
      break;
  }
}

bool TDataModuleQuillmark::SetUpMenusForList(int32_t t, int32_t k, bool list_has_index,
                                             bool want_related_texts,
                                             const std::function<void(int32_t)>& onCommand) {
  // The loop below only ever sets entries to 1, so those of the last list must be cleared first.
  TagsInUse.fill(0);
  bool ruler_present = false;
  const std::array<bool, 200> checked = platform::GetAllMenuCheckStates();
  const TMenuTagSet visible_tags = VisibleMenuTags(t, k, fContext);
  const std::filesystem::path last_file = platform::GetLastFileName(fContext.tool);

  // EndUpdate has to follow on every path, so a return added between the two calls would need its
  // own.
  MainMenuDModule.BeginUpdate();
  for (TMenuItem* item : AllMainMenuItemsAsList()) {
    bool visible = IsVisibleFor(*item, visible_tags);
    const int32_t tag = item->Tag;
    // Each item holds its own copy of onCommand, replacing the handler of the last set-up, and
    // hidden items get it too. An empty onCommand is allowed: the click then does nothing.
    item->OnClick = [onCommand, tag] { if (onCommand) onCommand(tag); };
    if (tag == kLastFileTag) {
      // Without a last file that still exists the item would be a blank
      // line of the menu that opens nothing.
      const bool there = !last_file.empty() && std::filesystem::exists(last_file);
      item->Caption = there ? platform::Utf8ToUtf16(last_file.filename().string()) : std::u16string();
      visible = visible && there;
    }
    // In the viewer tool this menu is kept for type 21 alone. The continue skips the marking
    // below, so its TagsInUse entry stays 0.
    if (tag == kComputeMenuTag && fContext.tool == kViewerTool && t != 21) {
      item->Visible = false;
      continue;
    }
    if (visible) ApplyListRules(*item, t, list_has_index, want_related_texts, visible);
    item->Visible = visible;
    // Items with a tag outside 0 to 199 can be visible too, by way of their children, and must not
    // reach the array accesses below.
    if (!visible || !IsMenuTag(tag)) continue;
    if (tag == kRulerTag) ruler_present = true;
    TagsInUse[tag] = 1;
    if (CheckableMenuItems().Contains(tag)) item->Checked = checked[tag];
  }
  // Runs after the loop because a submenu can be judged only once the visibility of all its items
  // is settled.
  HideEmptySubmenus();
  MainMenuDModule.EndUpdate();
  return ruler_present && (k == 2 || k == 10 || k == 16);
}

void TDataModuleQuillmark::HideEmptySubmenus() {
  // "Search-word" carries a command number of its own, so the list's rules
  // can show it while none of its items suit the list: it would open a
  // blank box. Children come after their parents in the list, so walking
  // it backwards settles a nested submenu before the one that holds it.
  const std::vector<TMenuItem*> items = AllMainMenuItemsAsList();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    TMenuItem& item = **it;
    if (item.Count() == 0 || !item.Visible) continue;
    bool any_shown = false;
    for (int i = 0; i < item.Count() && !any_shown; ++i) any_shown = item.Items(i).Visible;
    if (any_shown) continue;
    item.Visible = false;
    // TagsInUse was set while the submenu still counted as visible, so it is taken back here to
    // agree with what is shown.
    if (IsMenuTag(item.Tag)) TagsInUse[item.Tag] = 0;
  }
}

// ---- Customisable items ------------------------------------------------------

void TDataModuleQuillmark::BuildCustomisableMenuItems() {
  // Both lists are rebuilt from the main menu and the shared settings. PopupMenuItems gets those
  // customisable items whose tag is marked for the pop-up menu, so it is always a subset of
  // CustomisableMenuItems.
  CustomisableMenuItems.Clear();
  PopupMenuItems.Clear();
  for (TMenuItem* item : AllMainMenuItemsAsList()) {
    const int32_t tag = item->Tag;
    // Items captioned "o" and items that hold a submenu are left out even when their tag is
    // customisable.
    if (item->Caption == u"o" || item->Count() > 0 || !CustomisableTags().Contains(tag)) continue;
    item->Checked = CheckableMenuItems().Contains(tag) && platform::GetMenuItemChecked(tag);
    // "Stop-, Lemma- && Matchlists" keeps its literal &, or the menu would
    // take it for a hotkey mark and show "Stop-, Lemma-  Matchlists".
    item->Caption = platform::WithoutHotkeyMark(item->Caption);
    CustomisableMenuItems.AddOne({item, tag});
    if (platform::GetPopupMenuTagInUse(tag)) PopupMenuItems.AddOne({item, tag});
  }
  // Only this list is sorted; PopupMenuItems keeps the order of the main menu.
  if (CustomisableMenuItems.Count() > 1) CustomisableMenuItems.SortByCaption();
}

std::u16string TDataModuleQuillmark::TagToCustomisableMenuCaption(int32_t ATag) const {
  for (int i = 0; i < CustomisableMenuItems.Count(); ++i) {
    if (CustomisableMenuItems.GetTagNum(i) == ATag) return CustomisableMenuItems.GetMenuItem(i)->Caption;
  }
  return {};
}

int32_t TDataModuleQuillmark::CustomisableCaptionToTag(const std::u16string& caption) const {
  const int i = CustomisableMenuItems.CaptionIndexOf(caption);
  return i < 0 ? -1 : CustomisableMenuItems.GetTagNum(i);
}

void TDataModuleQuillmark::SetRightClickMenuItems(const std::vector<std::u16string>* AList) {
  // A null list leaves the stored choice alone, but an empty one goes on to clear it.
  if (AList == nullptr) return;
  // Only the shared settings change here. PopupMenuItems follows at the next
  // BuildCustomisableMenuItems.
  platform::ClearPopupMenuTagsInUse();
  const std::size_t n = std::min(AList->size(), kMostRightClickItems);
  for (std::size_t i = 0; i < n; ++i) {
    const std::u16string& text = (*AList)[i];
    // "Copy : Ctrl+C" is cut at the colon to "Copy " and trimmed to "Copy". Without a colon, find
    // gives npos and the whole text is taken. A caption that matches no item is skipped but still
    // counts as one of the ten.
    const int32_t tag = CustomisableCaptionToTag(Trimmed(text.substr(0, text.find(u':'))));
    if (tag >= 0) platform::SetPopupMenuTagInUse(tag, true);
  }
}

void TDataModuleQuillmark::CheckMenuCompatibility(std::u16string& popupstr) const {
  views::ReconcileMenuCaptionShortcut(u':', popupstr, CustomisableMenuItems);
}

// ---- Check marks and shortcuts -----------------------------------------------

bool TDataModuleQuillmark::SetAnyMenuItemsChecked() {
  views::ForEachMenuItemOf(*this, [](TMenuItem& item) {
    // Items with tag 0 or below, and those that cannot be checked, keep the mark they have.
    if (item.Tag >= 1 && CheckableMenuItems().Contains(item.Tag)) {
      item.Checked = platform::GetMenuItemChecked(item.Tag);
    }
  });
  return false;
}

// The items take their shortcuts first; the customisable lists are then rebuilt so that they agree
// with the same settings.
void TDataModuleQuillmark::UpdateAllMenuShortCutsFromTextbuf() {
  views::ForEachMenuItemOf(*this, [](TMenuItem& item) {
    if (item.Tag > 0) item.ShortCut = platform::GetMenuShortcut(item.Tag, 0);
  });
  BuildCustomisableMenuItems();
}

bool TDataModuleQuillmark::ShortcutInUse(int32_t ATag, const std::u16string& FunctionName,
                                         uint16_t aShortcut) {
  // 0 stands for no shortcut. Without this test, taking a shortcut away would clash with every
  // command that has none.
  if (FunctionName.empty() || aShortcut == 0) return false;
  const std::array<uint16_t, 200> shortcuts = platform::GetMenuCurrentShortcuts();
  for (int32_t tag = 0; tag < kTagCount; ++tag) {
    // The command's own entry is passed over, so giving it the shortcut it already has is no
    // clash.
    if (tag == ATag || shortcuts[tag] != aShortcut) continue;
    const std::u16string holder = GetAMainMenuCaptionByTag(tag);
    if (!holder.empty()) TellShortcutInUse(aShortcut, FunctionName, holder);
    return true;
  }
  return false;
}

bool TDataModuleQuillmark::TryToSetAShortCut(int32_t ATag, const std::u16string& FunctionName,
                                             uint16_t aShortcut) {
  // ShortcutInUse answers false for an empty FunctionName, so a caller must pass a name for the
  // clash test to take place.
  if (ShortcutInUse(ATag, FunctionName, aShortcut)) return false;
  platform::SetMenuShortcut(ATag, 0, aShortcut);
  return true;
}

bool TDataModuleQuillmark::TryToSetAShortCut(TMenuItem& AMenuItem, uint16_t aShortcut) {
  if (!TryToSetAShortCut(AMenuItem.Tag, AMenuItem.Caption, aShortcut)) return false;
  // The item changes only after the settings took the shortcut, so a refusal leaves both as they
  // were.
  AMenuItem.ShortCut = aShortcut;
  return true;
}

// ---- Help --------------------------------------------------------------------

bool TDataModuleQuillmark::HandleAHelpFileChoice(int32_t HelpContext) {
  switch (platform::GetQMHelpAccessMode()) {
    case 0:
      OpenHelpPage(HelpPageURL(HelpContext));
      return true;
    case 1:
      OpenHelpAddress(HelpPageURL(HelpContext));
      return false;
    default:
      return false;
  }
}

int32_t TDataModuleQuillmark::GetTheBestHelpContext() const {
  const platform::TControl* control = ControlUnderMouse ? ControlUnderMouse() : nullptr;
  if (control == nullptr) return kNoHelpContext;
  int32_t context = 0;
  // For a button with context 0 on a panel with 0 in a form with 120, the climb ends at the form
  // and gives 120. When HelpContextOf is unset, each control counts as 0.
  for (; control != nullptr; control = control->Parent()) {
    context = HelpContextOf ? HelpContextOf(*control) : 0;
    if (context > 0) return context;
  }
  return context;
}

bool TDataModuleQuillmark::HandleHelpRequest(int32_t context) {
  return HandleAHelpFileChoice(context > 0 ? context : GetTheBestHelpContext());
}

void TDataModuleQuillmark::SetContextMenuHelp(platform::TControl& AForm) {
  // All forms share this one menu; its PopupComponent tells which control it was opened over.
  AForm.PopupMenu = &PopupActionBar1;
}

}  // namespace qm::app
