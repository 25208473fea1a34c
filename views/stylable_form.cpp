// Restyling a form on activation, and placing it beside another.
#include "views/stylable_form.h"

#include "platform/window/application.h"
#include "platform/window/list_box.h"
#include "platform/window/memo.h"
#include "platform/window/menus.h"
#include "platform/window/panel.h"
#include "platform/window/rich_edit.h"
#include "platform/window/screen.h"
#include "platform/window/status_bar.h"
#include "views/place_beside.h"

namespace qm::views {

namespace {

using namespace platform;

void ColourBackgroundAndText(TControl& control, TGvStyle style) {
  control.Color = StyleBackgroundColour(style);
  control.Font.Color = StyleTextColour(style);
}

// One control by its kind; the first kind that fits applies.
void StyleControl(TControl& control, TGvStyle style, bool is_form) {
  // These kinds are tested before IGvStyle, so a panel, memo or rich edit takes the table's
  // colours even if it also has a look of its own.
  if (dynamic_cast<TPanel*>(&control) || dynamic_cast<TMemo*>(&control) || dynamic_cast<TRichEdit*>(&control)) {
    ColourBackgroundAndText(control, style);
  } else if (auto* own_look = dynamic_cast<IGvStyle*>(&control); own_look != nullptr && !is_form) {
    // The form is excluded here because ApplyStyleToForm has already given it the style directly.
    own_look->SetComponentStyle(style);
  } else if (auto* checks = dynamic_cast<TCheckListBox*>(&control)) {
    ColourBackgroundAndText(*checks, style);
    // Header rows take the selection colours, which sets them apart from the items.
    checks->HeaderBackgroundColor = StyleSelectionColour(style);
    checks->HeaderColor = StyleSelectionTextColour(style);
  } else if (dynamic_cast<TListBox*>(&control)) {
    ColourBackgroundAndText(control, style);
  } else if (dynamic_cast<TStatusBar*>(&control)) {
    control.Color = StyleBackgroundColour(style);
  }
}

// Goes depth first, each parent before its children. Only the root call passes is_form as true, so
// a nested control that answers IGvStyle is styled through it.
void StyleControlTree(TControl& control, TGvStyle style, bool is_form) {
  StyleControl(control, style, is_form);
  for (int i = 0; i < control.ControlCount(); ++i) StyleControlTree(control.Controls(i), style, false);
}

}  // namespace

TGvStylableForm::TGvStylableForm() {
  OnActivate = [this] { ActivateVizorer(); };
}

void TGvStylableForm::ActivateVizorer() {
  // Leaving early does not record the style, so a hidden form still takes it at a later activation
  // once it is visible.
  if (!Visible || CurrentComponentStyle() == fCurrentStyle) return;
  fCurrentStyle = CurrentComponentStyle();
  ApplyStyleToForm(fCurrentStyle);
  // ApplyStyleToForm has called this already, before the controls were coloured. The second call
  // lets a derived form's override have the last word over the colours that the walk put on its
  // controls.
  SetComponentStyle(fCurrentStyle);
}

void TGvStylableForm::SetComponentStyle(TGvStyle style) { Color = StyleBackgroundColour(style); }

void TGvStylableForm::ApplyStyleToForm(TGvStyle style) {
  TMenu* menu = nullptr;
  // Only the first menu among the components is held; the search stops as soon as one is found.
  for (int i = 0; i < ComponentCount() && menu == nullptr; ++i) menu = dynamic_cast<TMenu*>(&Components(i));
  if (menu != nullptr) menu->BeginUpdate();

  static_cast<IGvStyle&>(*this).SetComponentStyle(style);

  TGvMenuOfficeStyler* menu_styler = nullptr;
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent& component = Components(i);
    // Controls are left to StyleControlTree, so this loop reaches only the non-visual components,
    // such as stylers.
    if (dynamic_cast<TControl*>(&component) != nullptr) continue;
    if (auto* styler = dynamic_cast<IGvStyle*>(&component)) styler->SetComponentStyle(style);
    // With several menu stylers, the last one found is used.
    if (auto* found = dynamic_cast<TGvMenuOfficeStyler*>(&component)) menu_styler = found;
  }

  StyleControlTree(*this, style, true);

  if (menu == nullptr) return;
  // The styler is attached before EndUpdate, while the menu is still held. A menu that is not a
  // TGvPopupMenu skips this but must still reach EndUpdate to match the BeginUpdate above.
  if (auto* popup = dynamic_cast<TGvPopupMenu*>(menu); popup != nullptr && menu_styler != nullptr)
    popup->MenuStyler = menu_styler;
  menu->EndUpdate();
}

void TGvStylableForm::PlaceBesideForm(const TForm& other) {
  if (!other.Visible) return;
  const TFormPlace place = PlaceBeside(other.BoundsRect(), Screen().WorkAreaRect(), Width(), Height());
  // Only the position comes from PlaceBeside; the form keeps its own size.
  SetBounds(place.Left, place.Top, Width(), Height());
}

void TGvStylableForm::PlaceBesideMainForm() {
  const TApplication* application = Application();
  if (application != nullptr && application->MainForm() != nullptr && application->MainForm() != this)
    PlaceBesideForm(*application->MainForm());
}

}  // namespace qm::views
