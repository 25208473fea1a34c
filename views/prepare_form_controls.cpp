// Preparation of a list window's controls.
#include "views/prepare_form_controls.h"

#include "platform/window/label.h"

namespace qm::views {

void PrepareFormControls(platform::TControl& window) {
  for (int i = 0; i < window.ControlCount(); ++i) {
    platform::TControl& control = window.Controls(i);
    if (auto* label = dynamic_cast<platform::TLabel*>(&control)) label->Transparent = true;
    PrepareFormControls(control);
  }
}

}  // namespace qm::views
