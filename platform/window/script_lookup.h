// Finding what a script names: forms by class name (TFormStartWizardK) or
// Name, their controls and menu items by Name or else by caption, the tab
// sheet of a caption, and controls of a kind below a control.
#pragma once

#include <string>

#include "platform/window/component.h"
#include "platform/window/control.h"
#include "platform/window/form.h"
#include "platform/window/page_control.h"

namespace qm::platform {

// The class of the component as written in the program, without
// namespaces.
std::string ClassNameOf(const TComponent& component);
std::string FormClassName(const TForm& form);
// The form of that class name or Name: the active one first, then a shown
// one, then any; nullptr when there is none.
TForm* FindForm(const std::string& name);
// The component of form (owned, or a control standing on it) with that
// Name; else, for "CLASS#N", the N-th component of that class (from 1,
// owned components first, in the order they were made); else the control
// or menu item whose caption (without its '&' marks) is name; nullptr
// when none is.
TComponent* FindFormPart(const TForm& form, const std::string& name);
// The tab sheet of form whose caption (without '&') is caption.
TTabSheet* FindTabSheet(const TForm& form, const std::u16string& caption);

// The first visible control of type T at or below root, depth first.
template <class T>
T* FindVisible(TControl& root) {
  if (!root.Visible) return nullptr;
  if (auto* found = dynamic_cast<T*>(&root)) return found;
  for (int i = 0; i < root.ControlCount(); ++i) {
    if (T* found = FindVisible<T>(root.Controls(i))) return found;
  }
  return nullptr;
}

}  // namespace qm::platform
