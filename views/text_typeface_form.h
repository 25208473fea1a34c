// The small list dialogs take the typeface of the shared text settings
// when they are made, so that words in any script show in them.
#pragma once

#include "platform/window/component.h"

namespace qm::views {

void TakeTextSettingsTypeface(platform::TComponent& form);

}  // namespace qm::views
