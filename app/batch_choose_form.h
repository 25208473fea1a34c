// TFormBatchChoose ("Batch"): lists the members of a batch zip, the result
// files of one batch, and opens the one the user picks. The results stay
// in the zip until then; opening a member hands its bytes and header to
// the owner's open event, which loads them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rt/check_signature.h"
#include "platform/rt/stream.h"
#include "views/stylable_form.h"
#include "platform/window/list_box.h"
#include "platform/window/status_bar.h"
#include "platform/zip/zip_reader.h"

namespace qm::app {

// The member's bytes (positioned after its header), its header and its
// place in the list; true when the owner loaded it.
using TOpenBatchFileEvent =
    std::function<bool(platform::TMemoryStream& member, const platform::TCheckSignature& header, int32_t index)>;

class TFormBatchChoose : public views::TGvStylableForm {
public:
  TFormBatchChoose();

  platform::TListBox& ListBox1;
  platform::TStatusBar& StatusBar1;

  int32_t fopen_file_num = -1;
  int32_t fSelected_file_num = -1;
  platform::TCheckSignature fcheck;
  TOpenBatchFileEvent fOnOpenBatchFile;
  bool OperatingWithZips = false;
  bool BatchChooseBusy = false;
  platform::TMemoryStream memStream;
  platform::TZipReader AZip;
  std::string OpenFileName;
  std::string ZipFilename;

  // Lists the archive's members in archive order and shows the form; true
  // when it has any. EAppError ("Cannot read the file ...") when the
  // archive cannot be read.
  bool OpenAZipAndChoose(const std::string& stored_file_name);

  // Lists the texts' names without their folders and shows the form; the
  // texts are read from disk when opened.
  bool ShowListOfTextsAndChoose(const std::vector<std::string>& list);
  // Takes the member opened last out of the archive and the list; true
  // when the archive has fewer members.
  bool DeletedCurrentFromZip();

  // The selected member (or text) read into memStream with its header in
  // fcheck; false unless it is a file of the running tool, with why not in
  // WhyNotRead ("it cannot be unpacked (...)", "it is no saved list of this
  // tool").
  bool ReadSelectedMember();
  std::string WhyNotRead;
  // Hands the selected member to the open event; true when it loaded it.
  // One that cannot be read is refused saying why.
  bool OpenSelectedMember();
  // The listed member (or text) at index as the user is told of it:
  // "text2.qkw, number 2 in the batch /home/me/batch.zip".
  std::u16string MemberShown(int32_t index) const;

  // Number from 1, a blank and the member's name, fitted to the bar.
  void UpdateStatusBar();

private:
  void ListBox1KeyDown(uint16_t& key);
  // Moves the selection one place (wrapping round) and opens that member.
  void StepAndOpen(int32_t step);

  // Archive indexes of the listed members.
  std::vector<std::size_t> fMemberIndexes;
  // The listed texts, with their folders, when not operating with zips.
  std::vector<std::string> TextFilesList;
};

}  // namespace qm::app
