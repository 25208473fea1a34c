// The batch set-up form; see batch_setup_form.h.
#include "app/batch_setup_form.h"

#include <filesystem>
#include <map>

#include "app/batch_folder_name.h"
#include "app/text_fitting.h"
#include "datamodel/batch_procedures.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/zip/zip_reader.h"
#include "views/message_routines.h"

namespace qm::app {

using datamodel::BatchProcedures;
using platform::TBatchMode;
namespace fs = std::filesystem;

namespace {

// Stop levels the user may ask for: 3 would end the program.
constexpr int32_t kHighestUserStopLevel = 2;

// Makes the folder ready for a name to be appended: "/home/me" and "/home/me/" both give
// "/home/me/", and an empty folder gives "/".
std::u16string WithTrailingSeparator(std::u16string folder) {
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  return folder;
}

int32_t CurrentTool() { return static_cast<int32_t>(platform::current_tool_var); }

}  // namespace

// Builds the controls, then hooks this form into the global BatchProcedures record. The three
// record events capture this, so the destructor has to take them back before the form is gone.
// FolderDialog is not given a parent with the others.
TFormBatchProcessSetup::TFormBatchProcessSetup()
    : RadioGroupTool(CreateNamed<platform::TRadioGroup>("RadioGroupTool")),
      CheckBoxZipToo(CreateNamed<platform::TCheckBox>("CheckBoxZipToo")),
      CheckBoxMinimalProcessing(CreateNamed<platform::TCheckBox>("CheckBoxMinimalProcessing")),
      CheckBoxKeepBoth(CreateNamed<platform::TCheckBox>("CheckBoxKeepBoth")),
      LabelFolder(CreateNamed<platform::TLabel>("LabelFolder")),
      ElFolderNameEditBatch(CreateNamed<platform::TFolderNameEdit>("ElFolderNameEditBatch")),
      Label1(CreateNamed<platform::TLabel>("Label1")),
      ButtonOK(CreateNamed<platform::TButton>("ButtonOK")),
      GvGlowButtonStop(CreateNamed<platform::TButton>("GvGlowButtonStop")),
      PCProgressBar1(CreateNamed<platform::TPCProgressBar>("PCProgressBar1")),
      FolderDialog(CreateNamed<TFolderDialog>("FolderDialog")) {
  Caption = u"Batch Processing";
  SetBounds(0, 0, 440, 260);
  RBCaption = {u"one file with all individual results in it", u"one file per folder, individual results",
               u"one file per folder with one amalgamated result in it"};
  RadioGroupTool.Items.Assign({RBCaption.begin(), RBCaption.end()});
  RadioGroupTool.Caption.clear();
  RadioGroupTool.SetBounds(8, 8, 420, 80);
  CheckBoxZipToo.Caption = u"zip them";
  CheckBoxZipToo.Hint = u"saves, then zips; needs temporary disk space";
  CheckBoxZipToo.SetChecked(true);
  CheckBoxZipToo.SetBounds(8, 96, 140, 20);
  CheckBoxMinimalProcessing.Caption = u"faster (minimal) processing";
  CheckBoxMinimalProcessing.Hint = u"avoids computing plots etc.";
  CheckBoxMinimalProcessing.SetBounds(150, 96, 200, 20);
  CheckBoxKeepBoth.Caption = u"keep both .zip && results";
  CheckBoxKeepBoth.Hint = u"requires double disk space";
  CheckBoxKeepBoth.SetBounds(8, 120, 200, 20);
  LabelFolder.Caption = u"folder:";
  LabelFolder.SetBounds(8, 148, 50, 20);
  ElFolderNameEditBatch.SetBounds(60, 148, 368, 22);
  Label1.SetBounds(8, 180, 320, 40);
  ButtonOK.Caption = u"OK";
  ButtonOK.Default = true;
  ButtonOK.SetBounds(340, 180, 88, 26);
  GvGlowButtonStop.Caption = u"Stop";
  GvGlowButtonStop.SetBounds(340, 210, 88, 26);
  PCProgressBar1.SetBounds(8, 226, 320, 18);
  for (platform::TControl* control :
       std::initializer_list<platform::TControl*>{&RadioGroupTool, &CheckBoxZipToo, &CheckBoxMinimalProcessing,
                                                 &CheckBoxKeepBoth, &LabelFolder, &ElFolderNameEditBatch, &Label1,
                                                 &ButtonOK, &GvGlowButtonStop, &PCProgressBar1})
    control->SetParent(this);

  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };
  ButtonOK.OnClick = [this] { ButtonOKClick(); };
  GvGlowButtonStop.OnClick = [this] { GvGlowButtonStopClick(); };
  RadioGroupTool.OnClick = [this] { RadioButtonClick(); };

  BatchProcedures.mode = TBatchMode::NotInBatch;
  BatchProcedures.OnAddingToZip = [this](const std::string& member, uint64_t size) { AddingToZip(member, size); };
  BatchProcedures.OnBatchFileNameAndMaxN = [this](const std::u16string& file, const std::u16string& message,
                                                  int32_t maximum) { BatchFileNameAndMaxN(file, message, maximum); };
  BatchProcedures.OnProgressing = [this](int32_t n) { BatchProgressing(n); };
  BatchProcedures.ZipShortFilename = platform::ResourceText("_QMBatchZipname");
  PCProgressBar1.SetRangePos(2, 0);
  PCProgressBar1.SetWithPercent(false);
  PCProgressBar1.SetText(platform::ResourceText("_QMInBatch"));
  PCProgressBar1.SetWithText(true);
}

// Copies the three events from a freshly made record, since a batch raising one after this would
// otherwise call into a destroyed form. The record's other fields keep their values.
TFormBatchProcessSetup::~TFormBatchProcessSetup() {
  const datamodel::TBatchProceduresRec idle;
  BatchProcedures.OnAddingToZip = idle.OnAddingToZip;
  BatchProcedures.OnBatchFileNameAndMaxN = idle.OnBatchFileNameAndMaxN;
  BatchProcedures.OnProgressing = idle.OnProgressing;
}

// Starts each showing afresh: not ready, not busy, a new suggested folder and no results left over
// for deletion. The minimal-processing box is ticked for KeyWordsTool, hidden for WordListTool and
// takes its stored setting for the other tools.
void TFormBatchProcessSetup::FormShow() {
  switch (platform::current_tool_var) {
    case platform::tool_type::KeyWordsTool:
      RadioGroupTool.Caption = platform::ResourceText("_QMKWZipfile");
      CheckBoxMinimalProcessing.Enabled = true;
      CheckBoxMinimalProcessing.SetChecked(true);
      break;
    case platform::tool_type::WordListTool:
      CheckBoxMinimalProcessing.Visible = false;
      break;
    default:
      CheckBoxMinimalProcessing.Enabled = true;
      CheckBoxMinimalProcessing.SetChecked(platform::GetFastMinimalProcessing(CurrentTool()));
      break;
  }
  const int32_t mode = static_cast<int32_t>(BatchProcedures.mode);
  // Modes 1, 2 and 3 are items 0, 1 and 2, and a lower mode also shows item 0; RadioButtonClick
  // turns the item back into a mode by adding 1.
  RadioGroupTool.SetItemIndex(mode <= 1 ? 0 : mode - 1);
  suggested_dir = SuggestedBatchFolderName(Clock ? Clock() : platform::Now());
  ElFolderNameEditBatch.SetText(
      WithTrailingSeparator(platform::Utf8ToUtf16(platform::GetDefaultFolder(CurrentTool()))) + suggested_dir);
  Label1.Caption.clear();
  BatchBusy = false;
  RadioGroupTool.Enabled = true;
  ButtonOK.Enabled = true;
  ButtonOK.Caption = platform::ResourceText("_QMOK");
  Ready = false;
  fZippedResults.clear();
  fArchiveBeingZipped.clear();
}

// The owner clears BatchBusy before hiding the form after a finished batch, so a busy form here
// means the batch is still running and is asked to stop. The last archive has no later
// BatchFileNameAndMaxN to delete its results, so that is done here.
void TFormBatchProcessSetup::FormHide() {
  Ready = false;
  if (BatchBusy) RaiseStopLevel();
  BatchBusy = false;
  DeleteZippedResults();
}

void TFormBatchProcessSetup::RadioButtonClick() {
  BatchProcedures.mode = static_cast<TBatchMode>(RadioGroupTool.ItemIndex() + 1);
}

void TFormBatchProcessSetup::RaiseStopLevel() {
  if (platform::panic_mode < kHighestUserStopLevel) ++platform::panic_mode;
}

void TFormBatchProcessSetup::GvGlowButtonStopClick() { RaiseStopLevel(); }

// Returns at once: it raises the stop level and leaves BatchBusy true, since the batch has yet to
// wind up.
void TFormBatchProcessSetup::WaitToClose() {
  ButtonOK.Enabled = false;
  Ready = false;
  RaiseStopLevel();
  Label1.Caption = platform::ResourceText("_QMWaitingForZip");
}

void TFormBatchProcessSetup::SetUseTempDir(bool Value) { BatchProcedures.Computations_In_Place_Not_temp_dir = !Value; }

// Copies the choices into BatchProcedures, then lets each step turn Ready off: the temporary
// folder, the question about many files, and MayStart. A second press while BatchBusy asks the
// running batch to stop instead. The owner takes a true Ready as the signal to run the batch.
void TFormBatchProcessSetup::ButtonOKClick() {
  if (BatchBusy) {
    WaitToClose();
    return;
  }
  // The item shown is the grouping asked for, whether or not it was clicked.
  RadioButtonClick();
  BatchProcedures.files_saved = 0;
  BatchProcedures.FolderAddonName.clear();
  BatchProcedures.ZipToStream = true;
  BatchProcedures.Zip_Too = CheckBoxZipToo.Checked();
  BatchProcedures.Delete_Results_After_Zipping = !CheckBoxKeepBoth.Checked();
  Ready = true;
  BatchBusy = true;
  BatchProcedures.BatchRootFolder = WithTrailingSeparator(ElFolderNameEditBatch.Text());
  if (BatchProcedures.Zip_Too && !BatchProcedures.Computations_In_Place_Not_temp_dir &&
      !platform::DriveAndFolderExist(platform::GetTempZipFolder()))
    Ready = TempZipFolderReady();
  BatchProcedures.ZipShortFilename.clear();
  // 512 files pass without a question; 513 ask. An earlier refusal skips it.
  if (Ready && FilesToProcess > kMostFilesWithoutAsking)
    Ready = views::AskUseFolderForAllResults(BatchProcedures.BatchRootFolder);
  Ready = MayStart();
  // A refused start leaves the form not busy, so the next OK tries again instead of going to
  // WaitToClose.
  BatchBusy = Ready;
  if (Ready) {
    if (CheckBoxMinimalProcessing.Enabled)
      platform::SetFastMinimalProcessing(CurrentTool(), CheckBoxMinimalProcessing.Checked());
    Label1.Caption = platform::ResourceText("_QMProcessing");
  } else {
    Label1.Caption = platform::ResourceText("_QMCloseOrTryAgain");
  }
}

// Returns true with the current setting when the user accepts it; otherwise a folder picked in the
// dialog becomes the new setting. Cancelling returns false, which keeps the batch from starting.
bool TFormBatchProcessSetup::TempZipFolderReady() {
  const std::string folder = platform::GetTempZipFolder();
  if (views::AskUseTempFolder(platform::Utf8ToUtf16(folder))) return true;
  FolderDialog.Folder = folder;
  if (!FolderDialog.Execute()) return false;
  platform::SetTempZipFolder(FolderDialog.Folder);
  return true;
}

// The order matters: a refusal so far creates no folder, and the folder is made before its disk
// space is checked. 1,000,000 bytes of text ask for 4,000,000 bytes of room.
bool TFormBatchProcessSetup::MayStart() {
  const std::string root = RootFolder();
  return Ready && platform::ForceDirectories(root) &&
         ProceedIfLittleDiskSpace(root, kDiskBytesPerTextByte * TotalTextBytes);
}

// Undoes the separator ButtonOKClick added: "/home/me/b/" gives "/home/me/b", while "/" alone is
// kept. RemoveEmptyFoldersAbove compares paths part by part and would not recognise the root with
// a slash at its end.
std::string TFormBatchProcessSetup::RootFolder() const {
  std::string root = platform::Utf16ToUtf8(BatchProcedures.BatchRootFolder);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// ---- Events of the batch ------------------------------------------------------------

void TFormBatchProcessSetup::BatchFileNameAndMaxN(const std::u16string& file_name, const std::u16string& message,
                                                  int32_t maximum) {
  // Whatever was zipped before is finished by now.
  DeleteZippedResults();
  ButtonOK.Enabled = false;
  RadioGroupTool.Enabled = false;
  if (maximum > 0) {
    // Back to 0 before the new maximum, so the old position cannot stand above a smaller one.
    PCProgressBar1.SetRangePos(2, 0);
    PCProgressBar1.SetRangePos(1, maximum);
  }
  // Zipping is recognised by the message text, so the event must pass this same resource.
  // AddingToZip files its results under the archive path set here.
  if (message == platform::ResourceText("_QMZipping")) {
    PCProgressBar1.SetText(platform::ResourceText("_QMInZipFile"));
    fArchiveBeingZipped = (fs::path(RootFolder()) / platform::Utf16ToUtf8(file_name)).string();
  }
  if (BatchProcedures.Zip_Too) {
    // Nine tenths of the gap between label and button: (340 - 8) * 9 / 10 gives 298.
    const int32_t room = (ButtonOK.Left() - Label1.Left()) * 9 / 10;
    Label1.Caption = message + u"\r" + ShortenedToWidth(file_name, room, Label1.Font);
  }
  platform::MyYieldProcess();
}

void TFormBatchProcessSetup::BatchProgressing(int32_t n) {
  PCProgressBar1.SetRangePos(2, n);
  platform::MyYieldProcess();
}

// Steps the bar back by one for each member added. The result is only noted here, with its size,
// because the archive is still being written; DeleteZippedResults decides later.
void TFormBatchProcessSetup::AddingToZip(const std::string& member_name, uint64_t size) {
  PCProgressBar1.SetWithText(false);
  PCProgressBar1.SetRangePos(2, PCProgressBar1.RangePos(2) - 1);
  if (BatchProcedures.Delete_Results_After_Zipping && !fArchiveBeingZipped.empty())
    fZippedResults.push_back({fArchiveBeingZipped, member_name, size});
  platform::MyYieldProcess();
}

// A result goes only when its archive reads back with the member inside at
// the size the file has: the archive has then been closed and put in place.
void TFormBatchProcessSetup::DeleteZippedResults() {
  std::map<std::string, std::vector<TZippedResult>> by_archive;
  for (TZippedResult& result : fZippedResults) by_archive[result.archive].push_back(std::move(result));
  // Emptied whatever happens below: a result that stays now is not tried again.
  fZippedResults.clear();
  const fs::path root = RootFolder();
  for (const auto& [archive, results] : by_archive) {
    platform::TZipReader zip;
    if (!zip.Open(archive)) continue;
    for (const TZippedResult& result : results) {
      const std::string file = (root / result.member).string();
      // A recorded 500 bytes must match both the member's unpacked size and the file on disk; a
      // file since grown to 520 stays.
      const std::optional<std::size_t> index = zip.FindMember(result.member);
      if (!index || zip.Members()[*index].uncompressed_size != result.size ||
          platform::FileSize(file) != static_cast<int64_t>(result.size))
        continue;
      std::error_code ignored;
      if (fs::remove(file, ignored)) RemoveEmptyFoldersAbove(file);
    }
  }
}

// Climbs from the file's folder towards the root, removing folders while they are empty. With root
// /r/b, deleting /r/b/x/y/f.txt can remove y and then x, but never /r/b. The "/" added to the root
// keeps /r/b2 from counting as inside it.
void TFormBatchProcessSetup::RemoveEmptyFoldersAbove(const std::string& file) const {
  const fs::path root = fs::path(RootFolder()).lexically_normal();
  fs::path folder = fs::path(file).parent_path().lexically_normal();
  std::error_code error;
  while (folder != root && folder.string().starts_with(root.string() + "/") && fs::is_empty(folder, error) && !error) {
    if (!fs::remove(folder, error)) break;
    folder = folder.parent_path();
  }
}

}  // namespace qm::app
