// What the exception dialogs' forms share: making a control on a form, the
// texts between the model's 8-bit strings and the controls, and a form
// (framed by the desktop or by itself, dialog_forms_frame.h) that runs
// modally until its model has ended, with the model's auto-close count
// ticking once a second.
#pragma once

#include <functional>
#include <string>

#include "crashreport/report/dialog_forms_frame.h"
#include "crashreport/report/facts_window_system.h"
#include "platform/rt/utf.h"
#include "platform/window/form.h"
#include "platform/window/timer.h"

namespace qm::crashreport {

// A caption without its accelerator marks ("&Send" reads "Send", "&&"
// reads "&").
std::string WithoutAccelerators(const std::string& caption);

template <class T>
T& NamedControl(platform::TControl& parent, std::string name, const std::string& caption, int32_t left,
                int32_t top, int32_t width, int32_t height) {
  T& control = parent.CreateNamed<T>(std::move(name));
  control.SetParent(&parent);
  control.Caption = platform::Utf8ToUtf16(WithoutAccelerators(caption));
  control.SetBounds(left, top, width, height);
  return control;
}

inline platform::TRect Bounds(const TWindowRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The control with its caption and font, at the layout's rectangle.
template <class T>
T& Placed(platform::TControl& form, std::string name, const std::string& caption, const TWindowRect& rect,
          const platform::TFont& font) {
  T& control = NamedControl<T>(form, std::move(name), caption, rect.left, rect.top, rect.Width(), rect.Height());
  control.Font = font;
  return control;
}

// The control at the layout's rectangle; an empty one hides it.
inline void Place(platform::TControl* control, const TWindowRect& rect) {
  if (control == nullptr) return;
  control->Visible = rect.Width() > 0 && rect.Height() > 0;
  if (control->Visible) control->SetBounds(rect.left, rect.top, rect.Width(), rect.Height());
}

// The text as labels of one line each, wrapped at blanks to fit Width
// pixels, named Name, Name2, Name3...; returns the height they take.
int32_t AddTextLines(platform::TControl& parent, const std::string& Name, const std::string& text, int32_t left,
                     int32_t top, int32_t Width);

inline std::string TextOf(const platform::TControl& control) { return platform::Utf16ToUtf8(control.Text()); }

// The model's auto-close tick, while its count runs.
template <class TDialog>
std::function<void()> AutoCloseTicker(TDialog& dialog) {
  return [&dialog] {
    if (dialog.AutoClose().Running()) dialog.AutoCloseTick();
  };
}

class TModelForm : public TDialogForm {
public:
  // Ended tells whether the model is over; Tick is its auto-close tick;
  // Closing ends it when the window is closed (or the program ends).
  TModelForm(std::function<bool()> Ended, std::function<void()> Tick, std::function<void()> Closing);
  // Shows the form modally until the model has ended.
  void Run();
  // After a click: the form closes once the model has ended.
  void CloseWhenEnded();

protected:
  // What was typed and ticked goes back to the model, before each
  // auto-close tick and before closing, so that a window closed or timed
  // out keeps what the user entered.
  virtual void WriteBack() {}

private:
  std::function<bool()> fEnded;
  std::function<void()> fClosing;
  platform::TTimer& fTicker;
};

}  // namespace qm::crashreport
