// The batch choice form; see batch_choose_form.h.
#include "app/batch_choose_form.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app_error.h"
#include "app/text_fitting.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/services/stored_file_check.h"
#include "platform/zip/zip_delete.h"

namespace qm::app {

namespace {

// Keys that step to the member above or below and open it.
constexpr uint16_t kNumPad4 = 0x64;
constexpr uint16_t kNumPad6 = 0x66;
constexpr uint16_t kNumPadAdd = 0x6B;
constexpr uint16_t kNumPadSubtract = 0x6D;
constexpr uint16_t kPlusKey = 0xBB;
constexpr uint16_t kMinusKey = 0xBD;

// The status bar's text keeps clear of its right edge by this much.
constexpr int32_t kStatusBarMargin = 10;

}  // namespace

TFormBatchChoose::TFormBatchChoose()
    : ListBox1(CreateNamed<platform::TListBox>("ListBox1")), StatusBar1(CreateNamed<platform::TStatusBar>("StatusBar1")) {
  Caption = u"Batch";
  // The main window shows the lists opened here, and a click on it would
  // bury this window under it.
  BelongsToMainForm = true;
  SetBounds(0, 0, 360, 420);
  ListBox1.Hint = u"double-click to open";
  ListBox1.ShowHint = true;
  ListBox1.SetBounds(0, 0, 360, 396);
  StatusBar1.AddPanel().Width = 360;
  StatusBar1.SetBounds(0, 396, 360, 24);
  ListBox1.SetParent(this);
  StatusBar1.SetParent(this);
  ListBox1.OnClick = [this] { UpdateStatusBar(); };
  ListBox1.OnDblClick = [this] { OpenSelectedMember(); };
  ListBox1.OnKeyDown = [this](uint16_t& key, platform::TShiftState) { ListBox1KeyDown(key); };
}

// Fills ListBox1 and fMemberIndexes side by side, so that row r of the list is member
// fMemberIndexes[r] of the archive. Folders get no row: an archive holding a folder and then two
// files gives rows 0 and 1 with indexes 1 and 2. The old list is cleared before the archive is
// opened, so one that cannot be read leaves the list empty. The archive is closed again before the
// form shows; ReadSelectedMember reopens it for each member.
bool TFormBatchChoose::OpenAZipAndChoose(const std::string& stored_file_name) {
  OpenFileName = stored_file_name;
  ZipFilename = stored_file_name;
  ListBox1.Items.Clear();
  fMemberIndexes.clear();
  // A row number from the former list would point DeletedCurrentFromZip at the wrong member.
  fopen_file_num = -1;
  if (!AZip.Open(ZipFilename))
    throw EAppError(platform::FormatResource("_QMCantReadFile", {platform::Utf8ToUtf16(ZipFilename)}));
  const std::vector<platform::TZipMember>& members = AZip.Members();
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].is_folder) continue;
    ListBox1.Items.Add(platform::Utf8ToUtf16(members[i].name));
    fMemberIndexes.push_back(i);
  }
  const bool listed = !fMemberIndexes.empty();
  Caption = platform::FormatResource("_QMBasedOnNmanyFiles", {static_cast<double>(AZip.EntryCount())});
  AZip.Close();
  OperatingWithZips = true;
  Show();
  return listed;
}

// Here a row is itself the index into TextFilesList, so fMemberIndexes stays empty. The full paths
// are kept there because the rows show only file names.
bool TFormBatchChoose::ShowListOfTextsAndChoose(const std::vector<std::string>& list) {
  TextFilesList = list;
  ListBox1.Items.Clear();
  fMemberIndexes.clear();
  fopen_file_num = -1;
  for (const std::string& name : TextFilesList)
    ListBox1.Items.Add(platform::Utf8ToUtf16(std::filesystem::path(name).filename().string()));
  OperatingWithZips = false;
  Caption = platform::ResourceText("_QMResults");
  Show();
  return !TextFilesList.empty();
}

// Works on the row opened last, not the one selected now, and changes the list only after the
// archive, counted again, has lost an entry. With indexes 1, 2 and 4, deleting row 1 takes member
// 2 out, lowers the 4 to 3 and leaves 1 and 3.
bool TFormBatchChoose::DeletedCurrentFromZip() {
  if (!OperatingWithZips || OpenFileName != ZipFilename || fopen_file_num < 0 ||
      fopen_file_num >= static_cast<int32_t>(fMemberIndexes.size()))
    return false;
  const auto open = static_cast<std::size_t>(fopen_file_num);
  if (!AZip.Open(ZipFilename)) return false;
  const int32_t before = AZip.EntryCount();
  AZip.Close();
  if (!platform::DeleteZipMember(ZipFilename, fMemberIndexes[open])) return false;
  const bool fewer = AZip.Open(ZipFilename) && AZip.EntryCount() < before;
  AZip.Close();
  if (!fewer) return false;
  // The members after it move up one place in the archive.
  for (std::size_t i = open + 1; i < fMemberIndexes.size(); ++i) --fMemberIndexes[i];
  // The index and the row go together; dropping just one would shift the later rows onto a
  // neighbour's member.
  fMemberIndexes.erase(fMemberIndexes.begin() + static_cast<std::ptrdiff_t>(open));
  ListBox1.Items.Delete(fopen_file_num);
  fopen_file_num = -1;
  return true;
}

// Collects the bytes from the text or the archive, then tests them; memStream is filled only when
// no reason against them was found. With no row selected it returns false and leaves WhyNotRead
// empty.
bool TFormBatchChoose::ReadSelectedMember() {
  memStream.Clear();
  WhyNotRead.clear();
  const int32_t selected = ListBox1.ItemIndex();
  std::vector<uint8_t> bytes;
  if (!OperatingWithZips) {
    if (selected < 0 || selected >= static_cast<int32_t>(TextFilesList.size())) return false;
    std::ifstream text(TextFilesList[static_cast<std::size_t>(selected)], std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
    // A file that did not open has failbit without eofbit and is caught here; one that opens but
    // holds nothing is left for the test for empty bytes.
    if (!text.good() && !text.eof()) WhyNotRead = "it cannot be read";
  } else {
    if (selected < 0 || selected >= static_cast<int32_t>(fMemberIndexes.size())) return false;
    if (!AZip.Open(ZipFilename) || !AZip.ExtractToMemory(fMemberIndexes[static_cast<std::size_t>(selected)], bytes))
      WhyNotRead = "it cannot be unpacked (" + AZip.LastError() + ")";
    AZip.Close();
  }
  // Each test runs only while no reason has been found, so the first cause is the one the user
  // reads.
  if (WhyNotRead.empty() && bytes.empty()) WhyNotRead = "it is empty";
  if (WhyNotRead.empty()) {
    const std::string why_not_list = platform::WhyNoListOfTool(bytes, platform::current_tool_var);
    if (!why_not_list.empty()) WhyNotRead = "it " + why_not_list;
  }
  if (!WhyNotRead.empty()) return false;
  memStream.Bytes() = std::move(bytes);
  return platform::ReadCheckSignature(memStream, fcheck);
}

bool TFormBatchChoose::OpenSelectedMember() {
  if (BatchChooseBusy) return false;
  // Refuses a second open that arrives while the open event or the message is still running.
  BatchChooseBusy = true;
  fSelected_file_num = ListBox1.ItemIndex();
  bool opened = false;
  if (fOnOpenBatchFile && fSelected_file_num >= 0) {
    if (!ReadSelectedMember()) {
      platform::FailedToRead(MemberShown(fSelected_file_num), platform::Utf8ToUtf16(WhyNotRead));
    } else {
      opened = fOnOpenBatchFile(memStream, fcheck, fSelected_file_num);
      // Only a loaded member becomes the open one, which DeletedCurrentFromZip may later remove.
      if (opened)
        fopen_file_num = fSelected_file_num;
      else
        ModalResult = platform::mrOk;
    }
  }
  BatchChooseBusy = false;
  return opened;
}

std::u16string TFormBatchChoose::MemberShown(int32_t index) const {
  if (!OperatingWithZips)
    return index >= 0 && index < static_cast<int32_t>(TextFilesList.size())
               ? platform::Utf8ToUtf16(TextFilesList[static_cast<std::size_t>(index)])
               : std::u16string();
  return platform::FormatResource("_QMFilenameNinBatch", {ListBox1.Items[index], static_cast<int64_t>(index) + 1}) +
         u" " + platform::Utf8ToUtf16(ZipFilename);
}

void TFormBatchChoose::UpdateStatusBar() {
  const int32_t selected = ListBox1.ItemIndex();
  std::u16string text;
  if (selected >= 0)
    text = ShortenedToWidth(platform::Utf8ToUtf16(std::to_string(selected + 1)) + u" " + ListBox1.Items[selected],
                            StatusBar1.Width() - kStatusBarMargin, StatusBar1.Font);
  StatusBar1.SetPanelText(0, text);
}

void TFormBatchChoose::ListBox1KeyDown(uint16_t& key) {
  UpdateStatusBar();
  if (key == kNumPad4 || key == kNumPadSubtract || key == kMinusKey) {
    key = 0;
    StepAndOpen(-1);
  } else if (key == kNumPad6 || key == kNumPadAdd || key == kPlusKey) {
    key = 0;
    StepAndOpen(1);
  }
}

void TFormBatchChoose::StepAndOpen(int32_t step) {
  const int32_t count = ListBox1.Items.Count();
  if (count == 0) return;
  const int32_t from = std::max(ListBox1.ItemIndex(), 0);
  // Adding count before the second remainder keeps a step back from going negative: with 5 rows,
  // from 0 by -1 gives (-1 + 5) % 5 = 4, and from 4 by 1 gives 0. With nothing selected the step
  // starts from row 0.
  ListBox1.SetItemIndex(((from + step) % count + count) % count);
  UpdateStatusBar();
  OpenSelectedMember();
}

}  // namespace qm::app
