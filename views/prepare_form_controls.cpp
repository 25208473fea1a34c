// Preparation of a list window's controls.
#include "views/prepare_form_controls.h"

#include <cstdint>
#include <filesystem>

#include "platform/toolhub/toolhub.h"
#include "platform/window/dead_keys.h"
#include "platform/window/file_name_edits.h"
#include "platform/window/label.h"

namespace qm::views {

namespace {

void LoadCustomisedDeadKeysOnce() {
  static bool loaded = false;
  if (loaded || !platform::GetDeadKeyListCustomised()) return;
  const std::filesystem::path file = std::filesystem::path(platform::GetUserReadWriteFolder()) / kCustomisedDeadKeysFile;
  loaded = platform::GlobalDeadKeys().LoadFromFile(file.string());
}

void PrepareControlsOf(platform::TControl& parent, uint8_t folder_view) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    platform::TControl& control = parent.Controls(i);
    if (auto* label = dynamic_cast<platform::TLabel*>(&control)) label->Transparent = true;
    if (auto* edit = dynamic_cast<platform::TFileNameEdit*>(&control)) edit->Dialog().FolderView = folder_view;
    PrepareControlsOf(control, folder_view);
  }
}

}  // namespace

void PrepareFormControls(platform::TControl& window) {
  LoadCustomisedDeadKeysOnce();
  PrepareControlsOf(window, static_cast<uint8_t>(platform::GetOpenAndSaveDialogOption()));
}

}  // namespace qm::views
