// TScreen: the desktop the forms stand on: its size and work area (the
// whole screen when headless; there is no task bar), 96 pixels per inch,
// the forms that exist and which shown form is active.
//
// Showing a form makes it the active one; hiding the active form makes the
// form shown before it active again, which then hears OnActivate once more,
// as a window does when the dialog over it closes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/graphics.h"

namespace qm::platform {

class TForm;

class TScreen {
public:
  int32_t PixelsPerInch() const;
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  // The whole screen unless a display said otherwise.
  TRect WorkAreaRect() const { return fWorkArea.value_or(TRect{0, 0, fWidth, fHeight}); }
  // What a display would report; negative sizes count as 0.
  void SetSize(int32_t width, int32_t height);
  void SetWorkArea(const TRect& area) { fWorkArea = area; }

  // Every form that exists, in creation order.
  const std::vector<TForm*>& Forms() const { return fForms; }
  // The shown form most recently activated; nullptr when none is shown.
  TForm* ActiveForm() const { return fShown.empty() ? nullptr : fShown.back(); }

private:
  friend class TForm;
  void AddForm(TForm& form);
  void RemoveForm(TForm& form);
  // Puts the form on top of the shown ones; true when it was not on top.
  bool BringToTop(TForm& form);
  // Takes the form from the shown ones; the form now on top, when the
  // hidden one was on top, else nullptr.
  TForm* TakeShown(TForm& form);

  int32_t fWidth = 1920;
  int32_t fHeight = 1080;
  std::optional<TRect> fWorkArea;
  std::vector<TForm*> fForms;
  std::vector<TForm*> fShown;
};

// The one screen of the process.
TScreen& Screen();

}  // namespace qm::platform
