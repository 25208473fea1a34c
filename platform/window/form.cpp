// Showing, hiding, the modal loop and closing of forms.
#include "platform/window/form.h"

#include <stdexcept>

#include "platform/window/application.h"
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
  Visible = true;
  if (was_hidden && OnShow) OnShow();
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

int32_t TForm::PixelsPerInch() const { return Screen().PixelsPerInch(); }

std::unique_ptr<TImage> TForm::PaintToImage() {
  auto image = std::make_unique<TImage>(Width(), Height());
  PaintTo(image->Canvas(), 0, 0);
  return image;
}

}  // namespace qm::platform
