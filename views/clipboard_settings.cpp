// The suite's shared clipboard settings as a grid takes them.
#include "views/clipboard_settings.h"

#include "platform/toolhub/toolhub.h"

namespace qm::views {

TQMClipboardSettings SharedClipboardSettings() {
  TQMClipboardSettings settings;
  platform::GetClipboardSettings(settings);
  return settings.AsksForSomething() ? settings : TQMClipboardSettings{};
}

}  // namespace qm::views
