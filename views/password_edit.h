// TPasswordEdit: an edit whose text is a secret. Settings files never
// hold it, so the walker of form states knows it by its kind.
#pragma once

#include "platform/window/edit.h"

namespace qm::views {

class TPasswordEdit : public platform::TEdit {};

}  // namespace qm::views
