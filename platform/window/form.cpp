// Showing, hiding, the modal loop and closing of forms.
#include "platform/window/form.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/window/application.h"
#include "platform/window/auto_layout.h"
#include "platform/window/button.h"
#include "platform/window/menus.h"
#include "platform/window/screen.h"

namespace qm::platform {

TForm::TForm() {
  Visible = false;
  Screen().AddForm(*this);
}

TForm::~TForm() {
  if (OnDestroy) OnDestroy();
  Screen().RemoveForm(*this);
}

void TForm::Show() {
  const bool was_hidden = !Visible;
  if (was_hidden) FitFormToControls(*this);
  Visible = true;
  ++fShowings;
  if (was_hidden && OnShow) {
    OnShow();
    // OnShow may have sized the form or shown more of it.
    FitFormToControls(*this);
  }
  if (Screen().BringToTop(*this)) Activate();
}

void TForm::Hide() {
  if (!Visible) return;
  Visible = false;
  if (OnHide) OnHide();
  if (TForm* uncovered = Screen().TakeShown(*this)) uncovered->Activate();
}

void TForm::Activate() {
  if (OnActivate) OnActivate();
}

TModalResult TForm::ShowModal() {
  if (Visible || fModal) throw std::logic_error("a visible form cannot be made modal");
  TApplication* application = Application();
  if (application == nullptr) throw std::logic_error("a modal form needs the application object");
  ModalResult = mrNone;
  fModal = true;
  try {
    Show();
    for (;;) {
      if (!application->Messages().RunModal([this] { return ModalResult != mrNone; })) {
        ModalResult = mrCancel;
        break;
      }
      if (AgreesToClose()) break;
      ModalResult = mrNone;
    }
  } catch (...) {
    fModal = false;
    Hide();
    throw;
  }
  fModal = false;
  Hide();
  return ModalResult;
}

void TForm::Close() {
  if (fModal) {
    ModalResult = mrCancel;
    return;
  }
  if (!AgreesToClose()) return;
  Hide();
  TApplication* application = Application();
  if (application != nullptr && application->MainForm() == this) application->Terminate();
}

bool TForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(can_close);
  return can_close;
}

bool TForm::AgreesToClose() {
  if (!CloseQuery()) return false;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(action);
  return action != TCloseAction::caNone;
}

TControl* TForm::ActiveControl() const {
  auto* control = dynamic_cast<TControl*>(FindWindowTarget(fActiveControl));
  return control != nullptr && control->ParentForm() == this ? control : nullptr;
}

void TForm::SetActiveControl(TControl* control) {
  TControl* previous = ActiveControl();
  if (previous == control) return;
  fActiveControl = control == nullptr ? 0 : control->Handle();
  if (previous != nullptr && previous->OnExit) previous->OnExit();
  if (control != nullptr && control->OnEnter) control->OnEnter();
}

namespace {

// The first visible, enabled button of the control's tree, in index order,
// that is wanted; with usable_only false, hidden and greyed ones count too.
TButton* FindButton(const TControl& control, const std::function<bool(const TButton&)>& wanted,
                    bool usable_only = true) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    TControl& child = control.Controls(i);
    if (usable_only && (!child.Visible || !child.Enabled)) continue;
    if (auto* button = dynamic_cast<TButton*>(&child); button != nullptr && wanted(*button)) return button;
    if (TButton* inner = FindButton(child, wanted, usable_only)) return inner;
  }
  return nullptr;
}

// The button that answers Enter (Default) or Escape (Cancel).
TButton* AnsweringButton(const TControl& control, uint16_t key) {
  return FindButton(control, [key](const TButton& button) {
    return (key == VK_RETURN && button.Default) || (key == VK_ESCAPE && button.Cancel);
  });
}

// The form's Help button, captioned "Help" (its accelerator mark aside).
TButton* HelpButton(const TControl& control) {
  return FindButton(control, [](const TButton& button) {
    std::u16string caption = button.Caption;
    std::erase(caption, u'&');
    return caption == u"Help";
  });
}

bool IsShortCutOf(TMenu* menu, uint16_t key, TShiftState shift) {
  return menu != nullptr && menu->IsShortCut(key, shift);
}

}  // namespace

bool TForm::DispatchShortCut(uint16_t key, TShiftState shift) {
  TControl* focused = ActiveControl();
  return (focused != nullptr && IsShortCutOf(focused->PopupMenu, key, shift)) || IsShortCutOf(Menu, key, shift) ||
         IsShortCutOf(PopupMenu, key, shift);
}

bool TForm::DispatchKeyDown(uint16_t key, TShiftState shift) {
  if (DispatchShortCut(key, shift)) return true;
  TControl* focused = ActiveControl();
  if (KeyPreview && OnKeyDown) {
    OnKeyDown(key, shift);
    if (key == 0) return true;
  }
  if (focused != nullptr) {
    focused->KeyDown(key, shift);
    if (key == 0) return true;
  }
  return ClickDefaultOrCancelButton(key) || ClickHelpButton(key);
}

bool TForm::ClickDefaultOrCancelButton(uint16_t key) {
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  auto* focused_button = dynamic_cast<TButton*>(ActiveControl());
  TButton* button = key == VK_RETURN && focused_button != nullptr ? focused_button : AnsweringButton(*this, key);
  if (button != nullptr) {
    button->Click();
    return true;
  }
  // A window without a Cancel button (a word cloud, a form of choices)
  // closes on Escape as dialogs do; one whose Cancel button is greyed
  // cannot be left now, and the main window, whose Escape stops the work
  // under way, does not close.
  if (key != VK_ESCAPE || (Application() != nullptr && Application()->MainForm() == this) ||
      FindButton(*this, [](const TButton& button) { return button.Cancel; }, false) != nullptr)
    return false;
  Close();
  return true;
}

bool TForm::ClickHelpButton(uint16_t key) {
  if (key != VK_F1) return false;
  TButton* button = HelpButton(*this);
  if (button == nullptr) return false;
  button->Click();
  return true;
}

bool TForm::DispatchKeyPress(char16_t key) {
  if (KeyPreview && OnKeyPress) OnKeyPress(key);
  if (TControl* focused = ActiveControl(); focused != nullptr && key != 0) focused->KeyPress(key);
  return key == 0;
}

TRect TForm::RoomOnScreen() const {
  TRect room = Screen().RoomForWindows();
  // A menu bar taller than the room leaves none, not less than none.
  if (Menu != nullptr)
    room.Bottom = static_cast<int32_t>(std::max<int64_t>(room.Top, int64_t{room.Bottom} - Screen().MenuBarHeight()));
  return room;
}

int32_t TForm::PixelsPerInch() const { return Screen().PixelsPerInch(); }

std::unique_ptr<TImage> TForm::PaintToImage() {
  FitFormToControls(*this);
  auto image = std::make_unique<TImage>(Width(), Height());
  PaintTo(image->Canvas(), 0, 0);
  return image;
}

}  // namespace qm::platform
