// Choices kept for the next run; see kept_choices.h.
#include "app/kept_choices.h"

#include <filesystem>
#include <system_error>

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
  // A name relative to this run's folder would name another file, or none,
  // in a run started elsewhere.
  std::error_code no_folder;
  const std::filesystem::path whole =
      file.empty() ? std::filesystem::path() : std::filesystem::absolute(file, no_folder).lexically_normal();
  platform::SetLastFileName(tool, no_folder ? file : whole.string());
  TellIfNotKept(platform::KeepLastFileName(tool));
}

void KeepLastOpenedFolder(int32_t tool, const std::string& folder) {
  platform::SetLastOpenedFolder(tool, folder);
  TellIfNotKept(platform::KeepLastOpenedFolder(tool));
}

}  // namespace qm::app
