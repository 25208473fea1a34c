// Files dropped on a window: WM_DROPFILES carries them in WParam, and they
// live until the message has been handled.
#pragma once

#include <string>
#include <vector>

#include "platform/window/window_handles.h"

namespace qm::platform {

struct TDropFiles {
  std::vector<std::string> Files;
};

// The files of a WM_DROPFILES message; nullptr for any other message.
const TDropFiles* DroppedFilesOf(const TMessage& message);

}  // namespace qm::platform
