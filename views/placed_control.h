// Making a form's controls: each is owned by the control it stands on.
#pragma once

#include <string>
#include <utility>

#include "platform/window/control.h"

namespace qm::views {

// A T owned by parent and placed on it, with caption.
template <class T>
T& Placed(platform::TControl& parent, std::u16string caption = {}) {
  T& control = parent.Create<T>();
  control.SetParent(&parent);
  control.Caption = std::move(caption);
  return control;
}

// The same, with the Name a script reaches it by.
template <class T>
T& Named(platform::TControl& parent, const char* name, std::u16string caption = {}) {
  T& control = Placed<T>(parent, std::move(caption));
  control.Name = name;
  return control;
}

}  // namespace qm::views
