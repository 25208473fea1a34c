// The columns dialog's layout edits: each changes the selected headings
// (or the focused one) and hands the whole set to the grid's owner.
#include "views/columns_dialog.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "datamodel/grid_headings.h"
#include "platform/rt/format.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/window/keys.h"
#include "views/dialog_questions.h"
#include "views/help_request.h"
#include "views/shown_numbers.h"

namespace qm::views {

namespace {

using datamodel::grid_head_type32;

constexpr uint16_t kInsertKey = 45;
constexpr uint16_t kDeleteKey = 46;

// Alignments of 4 and above belong to columns whose alignment is fixed.
constexpr uint8_t kFirstFixedAlignment = 4;
// Upper, title, lower and as in the source: the case group's buttons.
constexpr int32_t kCaseStyles = 4;

// The file name is held as UTF-8 and converted here for the messages. ButtonRestorePreviousClick
// passes the unconverted name to the file system.
std::u16string CustomisedFilePath(platform::list_type t) {
  return platform::Utf8ToUtf16(datamodel::TGridHeaderList::CustomisedFileName(t));
}

}  // namespace

// A sender that matches none of the three tests, such as AlignCentre, leaves 0. In a mixed
// selection the headings with a fixed alignment keep theirs and the others change.
void TFormColumns::AlignmentClick(const platform::TControl& Sender) {
  uint8_t alignment = 0;
  if (&Sender == &AlignLeft) alignment = 1;
  if (&Sender == &AlignRight) alignment = 2;
  if (&Sender == &AlignDecimal) alignment = 3;
  EditSelected([alignment](grid_head_type32& h) {
    if (h.alignment < kFirstFixedAlignment) h.alignment = alignment;
  });
}

// Each box owns one bit of font_style, with bold as the starting value. Only that bit is touched:
// unticking Italics on a heading with style 6 gives 6 & ~4 = 2, so bold survives.
void TFormColumns::TypefaceRadioClick(const platform::TCheckBox& Sender) {
  uint8_t bit = 2;
  if (&Sender == &Italics) bit = 4;
  if (&Sender == &Underlined) bit = 8;
  if (&Sender == &Strikeout) bit = 16;
  const bool on = Sender.Checked();
  EditSelected([bit, on](grid_head_type32& h) {
    h.font_style = static_cast<uint8_t>(on ? h.font_style | bit : h.font_style & ~bit);
  });
}

// The sign of a width carries visibility: 120 pixels are stored as 120 for a shown heading and
// -120 for a hidden one. Text that does not read must return early, since WidthBoxPixels would
// give 0 and every selected column would lose its width.
void TFormColumns::ElFloatSpinEditWidthAlter() {
  if (!ReadShownNumber(WidthEdit.Text())) return;
  const int16_t pixels = WidthBoxPixels();
  EditSelected([pixels](grid_head_type32& h) { h.width = static_cast<int16_t>(h.visible ? pixels : -pixels); });
}

// The number is read before fUnits changes, as it is still in the old unit. One inch is then shown
// as 2.54 centimetres.
void TFormColumns::RadioButtonUnitsClick() {
  const TColumnWidthUnits chosen =
      UnitCentimetres.Checked() ? TColumnWidthUnits::Centimetres : TColumnWidthUnits::Inches;
  if (ColumnsBusy || chosen == fUnits) return;
  const std::optional<double> shown = ReadShownNumber(WidthEdit.Text());
  const TColumnWidthUnits previous = std::exchange(fUnits, chosen);
  if (shown) {
    // The pixels stay as they are: only the shown number changes.
    ColumnsBusy = true;
    // ColumnsBusy is set around this because changing the text raises the width event, which would
    // otherwise turn the rounded number back into pixels and alter the headings.
    WidthEdit.SetText(WithUserDecimal(platform::Format(u"%.2f", {ConvertedWidth(*shown, previous, chosen)})));
    ColumnsBusy = false;
  }
  NotifyHeadingsChanged();
}

void TFormColumns::ElSpinEditDecimalsChange() {
  const auto decimals = static_cast<uint8_t>(DecimalsEdit.Value());
  EditSelected([decimals](grid_head_type32& h) { h.decimals = decimals; });
}

// Refilling the controls afterwards brings them into line with what the heading now holds.
void TFormColumns::DecimalsSpinEditChange() {
  ElSpinEditDecimalsChange();
  ListBoxHeadingsAdjustToSelected();
}

// Headings whose case_change is 0 are passed over, so a mixed selection changes only in part.
// RadioGroupCaseClick keeps the same rule.
void TFormColumns::CheckBoxCaseClick(int32_t tab_order) {
  if (tab_order < 0 || tab_order >= kCaseStyles) return;
  EditSelected([tab_order](grid_head_type32& h) {
    if (h.case_change != 0) h.case_style = static_cast<uint8_t>(tab_order);
  });
}

// The busy test comes first so that filling the box from a heading neither edits nor repaints.
void TFormColumns::MinFreqComboChange() {
  if (ColumnsBusy) return;
  const std::optional<float> threshold = [this]() -> std::optional<float> {
    if (const std::optional<double> typed = ReadShownNumber(ThresholdBox.Text())) return static_cast<float>(*typed);
    return std::nullopt;
  }();
  // Text that is not a number leaves every threshold as it was.
  if (!threshold) {
    RefreshViews();
    return;
  }
  EditSelected([threshold](grid_head_type32& h) { h.min_shown = *threshold; });
}

// The two lists share one handler and one colour table. The sender decides the field: BackColours
// sets the background, another list the text.
void TFormColumns::ColourListBoxClick(const platform::TListBox& Sender) {
  const int32_t index = Sender.ItemIndex();
  if (index < 0) return;
  const datamodel::TColor colour = ColourOfItem(index);
  const bool background = &Sender == &BackColours;
  EditSelected([colour, background](grid_head_type32& h) { (background ? h.back_colour : h.text_colour) = colour; });
}

void TFormColumns::RadioGroupCaseClick() {
  const int32_t style = CaseGroup.ItemIndex();
  // With no button chosen the index is -1, which the cast below would store as 255.
  if (style < 0) return;
  EditSelected([style](grid_head_type32& h) {
    if (h.case_change != 0) h.case_style = static_cast<uint8_t>(style);
  });
}

// Showing gives every selected heading the width in the box. Hiding keeps each heading's own width
// and only makes it negative; std::abs stops a heading that is already hidden, at -120 say, from
// turning positive.
void TFormColumns::RadioHideOrShowClick() {
  const bool show = VisibilityGroup.ItemIndex() == 0;
  const int16_t pixels = WidthBoxPixels();
  EditSelected([show, pixels](grid_head_type32& h) {
    h.visible = show;
    h.width = static_cast<int16_t>(show ? pixels : -std::abs(h.width));
  });
}

// Acts on the focused heading alone, not on the whole selection as the EditSelected handlers do.
void TFormColumns::ListBoxHeadingsKeyDown(uint16_t& Key) {
  const int32_t index = ListBoxHeadings.ItemIndex();
  if ((Key != kInsertKey && Key != kDeleteKey) || !ValidHeading(index)) return;
  // Only the flag changes: the width keeps its sign until the next edit.
  Headings[index].visible = Key == kInsertKey;
  FillHeadingLists();
  NotifyHeadingsChanged();
  RefreshViews();
}

// The question works on a copy of the caption, so cancelling leaves the heading as it was. A new
// text also sets caption_edited, even if the user typed the same words.
void TFormColumns::ListBoxHeadingsDblClick() {
  const int32_t index = ListBoxHeadings.ItemIndex();
  if (!ValidHeading(index) || !AskNewHeading) return;
  std::u16string caption = Headings[index].caption;
  if (!AskNewHeading(caption)) return;
  Headings[index].caption = caption;
  Headings[index].caption_edited = true;
  FillHeadingLists();
  NotifyHeadingsChanged();
  RefreshViews();
}

// Moves exactly one selected heading by swapping it with its neighbour. Heading 3 with direction
// -1 trades places with heading 2; heading 1 cannot go up, as place 0 is fixed.
bool TFormColumns::UpDown1ChangingEx(int32_t direction) {
  if (ListBoxHeadings.SelCount() != 1) return false;
  // The search starts at 1 for the same reason. If only the first heading is selected it runs past
  // the last item, and the index is then refused.
  int32_t from = 1;
  while (from < ListBoxHeadings.Items.Count() && !ListBoxHeadings.Selected(from)) ++from;
  const int32_t to = from + direction;
  // Nothing moves out of or into the first place.
  if (!ValidHeading(from) || to < 1 || !ValidHeading(to)) return false;
  std::swap(Headings[from], Headings[to]);
  FillHeadingLists();
  // Focus and selection must follow the heading to its new place before the controls are refilled,
  // or they would show the neighbour and a repeated click would move the wrong one.
  ListBoxHeadings.ClearSelection();
  ListBoxHeadings.SetItemIndex(to);
  ListBoxHeadings.SetSelected(to, true);
  ListBoxHeadingsAdjustToSelected();
  NotifyHeadingsChanged();
  RefreshViews();
  return true;
}

// Deleting the customised file is optional and needs consent, but the headings go back to
// PreviousHeadings whatever the answer.
void TFormColumns::ButtonRestorePreviousClick() {
  const std::string customised = datamodel::TGridHeaderList::CustomisedFileName(fList_type);
  std::error_code error;
  // The overload taking an error code does not throw; a path that cannot be checked counts as
  // absent, so no question is asked.
  if (!customised.empty() && std::filesystem::exists(customised, error) &&
      OKtoDelete(platform::Utf8ToUtf16(customised))) {
    std::filesystem::remove(customised, error);
  }
  const int32_t focused = ListBoxHeadings.ItemIndex();
  Headings = PreviousHeadings;
  ColumnsBusy = true;
  // Unticking raises the typeface event, and ColumnsBusy keeps that from clearing styles in the
  // headings just restored.
  for (platform::TCheckBox* box : {&Bold, &Italics, &Underlined, &Strikeout}) box->SetChecked(false);
  ColumnsBusy = false;
  ListBoxHeadings.Items.Clear();
  FillHeadingLists();
  // The restored set may be shorter than the edited one, so the old focus is set again only if it
  // still points at a heading.
  if (ValidHeading(focused)) {
    ListBoxHeadings.SetItemIndex(focused);
    ListBoxHeadings.SetSelected(focused, true);
  }
  ListBoxHeadingsAdjustToSelected();
  NotifyHeadingsChanged();
  RefreshViews();
}

// The event receives the grid and not Headings: what is saved is the set the owner already got
// through NotifyHeadingsChanged. An edit that skipped that call would be missing from the file.
void TFormColumns::ButtonSaveClick() {
  if (!OnSaveCustomisedHeadings || Grid == nullptr) return;
  const std::u16string question =
      platform::FormatResource("_QMSaveTheseSettings", {platform::list_type_as_string(fList_type)});
  if (!AreYouSureYouWantTo(question, kHelpContext)) return;
  if (OnSaveCustomisedHeadings(*Grid)) {
    SavedOK(CustomisedFilePath(fList_type));
  } else {
    platform::FailedToSave(CustomisedFilePath(fList_type));
  }
}

// There is nothing to apply here, since each edit was handed over when it was made.
void TFormColumns::ButtonOKClick() { Close(); }

void TFormColumns::ButtonHelpClick() { PostHelpRequest(kHelpContext); }

}  // namespace qm::views
