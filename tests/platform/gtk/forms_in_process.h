// Forms the in-process screen tests build: a control placed on its form,
// and the shown main form that owns the dialog a test watches.
#pragma once

#include <cstdint>

#include "platform/window/application.h"
#include "platform/window/form.h"

namespace qm::platform::testing {

template <class T>
T& Placed(TForm& form, int32_t x, int32_t y, int32_t width, int32_t height) {
  T& control = form.Create<T>();
  control.SetParent(&form);
  control.SetBounds(x, y, width, height);
  return control;
}

inline TForm& ShownOwner(TApplication& application) {
  TForm& owner = application.CreateForm<TForm>();
  owner.Caption = u"Owner";
  owner.SetBounds(0, 0, 400, 300);
  owner.Show();
  return owner;
}

}  // namespace qm::platform::testing
