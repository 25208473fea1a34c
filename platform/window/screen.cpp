// The desktop's measures and the order of the shown forms.
#include "platform/window/screen.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace qm::platform {

int32_t TScreen::PixelsPerInch() const { return kScreenPixelsPerInch; }

void TScreen::SetSize(int32_t width, int32_t height) {
  fWidth = std::max(0, width);
  fHeight = std::max(0, height);
}

void TScreen::AddForm(TForm& form) { fForms.push_back(&form); }

void TScreen::RemoveForm(TForm& form) {
  std::erase(fForms, &form);
  std::erase(fShown, &form);
}

bool TScreen::BringToTop(TForm& form) {
  if (ActiveForm() == &form) return false;
  std::erase(fShown, &form);
  fShown.push_back(&form);
  return true;
}

TForm* TScreen::TakeShown(TForm& form) {
  const bool was_active = ActiveForm() == &form;
  std::erase(fShown, &form);
  return was_active ? ActiveForm() : nullptr;
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

}  // namespace qm::platform
