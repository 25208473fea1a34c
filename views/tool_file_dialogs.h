// Preparing the program's open and save dialogs for a tool: the filter of
// the tool's own files with batch archives and texts, the entry chosen for
// an extension, the folder and default extension, and the save and open
// dialogs that keep the user's folder view whichever folder they come to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rt/types.h"
#include "platform/window/component.h"
#include "platform/window/file_dialogs.h"

namespace qm::views {

// The folder view that a force-view dialog keeps.
class TFolderViewForcing {
public:
  virtual ~TFolderViewForcing() = default;
  uint8_t fDisplayFolderOption = 0;
};

// A file dialog that shows every folder it comes to in fDisplayFolderOption's
// view.
template <class TDialog>
class TForceViewDialog : public TDialog, public TFolderViewForcing {
public:
  TForceViewDialog() { this->OnFolderChange = [this] { ForceFolderView(); }; }
  void ForceFolderView() { this->FolderView = fDisplayFolderOption; }
};

using TForceViewSaveFileDialog = TForceViewDialog<platform::TSaveDialog>;
using TForceViewOpenFileDialog = TForceViewDialog<platform::TOpenDialog>;

// "<tool> files (*.ext;*.ext2)|*.ext;*.ext2", then batch archives, then
// texts and all files. The viewer and aligner (tool 11) has its own entry
// and all files.
std::u16string ToolOpenDialogFilter(platform::tool_type tool);
// The same with the batch archives first, made the dialog's filter.
void ToolOpenDialogFilterBatchFirst(platform::tool_type tool, platform::TFileDialog& dialog);

// The 1-based number of the first bracketed part of filter that holds
// extension; one past the last bracketed part when none does.
int32_t FilterIndexOfExtension(std::u16string_view extension, std::u16string_view filter);

// Gives the dialog the current tool's filter, the folder, the default
// extension and the filter entry of that extension, and a force-view
// dialog the folder view.
void PrepareFileDialog(platform::TFileDialog& dialog, const std::string& folder, std::string_view default_extension,
                       uint8_t folder_view_option);

// Every file-name edit of the form starts in folder and every folder-name
// edit shows it, however deep among the form's controls it sits.
void SetInitialFolderOfFileEdits(platform::TComponent& form, const std::string& folder);

}  // namespace qm::views
