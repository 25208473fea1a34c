// TFormBatchProcessSetup ("Batch Processing"): shown while a key-word batch
// is prepared and while it runs. The user chooses how results are grouped,
// the results folder, whether to zip them and whether to keep the result
// files beside the zip; then follows the progress and may stop.
//
// The form fills the run's batch record (BatchProcedures) and answers its
// events, which the holder's batch saving and zipping raise. The owner
// shows the form, waits for Ready (or for the form to go), runs the batch,
// marks it over (BatchBusy false) and hides the form: hiding a form whose
// batch is still busy asks the batch to stop.
//
// Result files are deleted (when the user keeps only the zip) once the
// archive that holds them has been closed and read back with each of them
// inside at its size: a zip that fails leaves every result where it was.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/folder_dialog.h"
#include "platform/rt/datetime.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/file_name_edits.h"
#include "views/stylable_form.h"
#include "platform/window/label.h"
#include "platform/window/progress_bar.h"
#include "platform/window/radio_group.h"

namespace qm::app {

// Whether the folder has room for the bytes, asking the user when it may
// not; the program installs the runtime layer's check.
using TDiskSpaceCheck = std::function<bool(const std::string& folder, int64_t bytes_needed)>;

class TFormBatchProcessSetup : public views::TGvStylableForm {
public:
  // More files than this ask whether one folder is to take all results.
  static constexpr int32_t kMostFilesWithoutAsking = 512;
  // The room a batch wants on the results folder, per byte of text.
  static constexpr int64_t kDiskBytesPerTextByte = 4;

  // Fills the batch record's events and zip name; the record's mode
  // starts at "not in a batch".
  TFormBatchProcessSetup();
  // The batch record's events go back to doing nothing.
  ~TFormBatchProcessSetup() override;

  platform::TRadioGroup& RadioGroupTool;
  platform::TCheckBox& CheckBoxZipToo;
  platform::TCheckBox& CheckBoxMinimalProcessing;
  platform::TCheckBox& CheckBoxKeepBoth;
  platform::TLabel& LabelFolder;
  platform::TFolderNameEdit& ElFolderNameEditBatch;
  platform::TLabel& Label1;
  platform::TButton& ButtonOK;
  platform::TButton& GvGlowButtonStop;
  platform::TPCProgressBar& PCProgressBar1;
  TFolderDialog& FolderDialog;

  std::u16string suggested_dir;
  std::array<std::u16string, 3> RBCaption;
  int32_t FilesToProcess = 0;
  int64_t TotalTextBytes = 0;
  bool BatchBusy = false;
  bool Ready = false;

  TDiskSpaceCheck ProceedIfLittleDiskSpace = [](const std::string&, int64_t) { return true; };
  // The moment the suggested folder is named after; the clock by default.
  std::function<platform::TDateTime()> Clock;

  void ButtonOKClick();
  void GvGlowButtonStopClick();
  void RadioButtonClick();
  // OK was pressed while the batch runs: the batch is asked to stop and
  // the form waits for the zip to be finished.
  void WaitToClose();
  void SetUseTempDir(bool Value);

  // ---- The batch record's events
  void BatchFileNameAndMaxN(const std::u16string& file_name, const std::u16string& message, int32_t maximum);
  void BatchProgressing(int32_t n);
  void AddingToZip(const std::string& member_name, uint64_t size);

  // Deletes the result files whose archive is complete; the others stay.
  // Runs as the next archive starts and when the form hides.
  void DeleteZippedResults();

private:
  struct TZippedResult {
    std::string archive;
    std::string member;
    uint64_t size = 0;
  };

  void FormShow();
  void FormHide();
  void RaiseStopLevel();
  // Step 3 of OK: a temporary zip folder that exists, or one the user chose.
  bool TempZipFolderReady();
  bool MayStart();
  std::string RootFolder() const;
  void RemoveEmptyFoldersAbove(const std::string& file) const;

  std::string fArchiveBeingZipped;
  std::vector<TZippedResult> fZippedResults;
};

}  // namespace qm::app
