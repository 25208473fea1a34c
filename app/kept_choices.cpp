// Choices kept for the next run; see kept_choices.h.
#include "app/kept_choices.h"

#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

void TellIfNotKept(bool kept) {
  if (kept || platform::SettingsFolder().empty() || platform::SettingsMessages().empty()) return;
  platform::ShowErrorMessage(u"Your choice is used now but could not be kept for the next run: " +
                             platform::Utf8ToUtf16(platform::SettingsMessages().front()));
}

void KeepMenuCheck(int32_t tag) { TellIfNotKept(platform::KeepMenuItemChecked(tag)); }

void KeepLastFile(int32_t tool, const std::string& file) {
  platform::SetLastFileName(tool, file);
  TellIfNotKept(platform::KeepLastFileName(tool));
}

void KeepLastOpenedFolder(int32_t tool, const std::string& folder) {
  platform::SetLastOpenedFolder(tool, folder);
  TellIfNotKept(platform::KeepLastOpenedFolder(tool));
}

}  // namespace qm::app
