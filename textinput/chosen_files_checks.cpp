// Walks over a whole set of chosen texts: whether each still exists and what
// each holds. Every file is looked for on its own; one missing file never
// counts its neighbours in the same folder as missing.
#include <cmath>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/zip/zip_open_archive.h"
#include "textinput/chosen_file_contents.h"
#include "textinput/chosen_files.h"
#include "textinput/chosen_zip_names.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

// Percent of done out of all, halves to the even neighbour.
int32_t Percent(int32_t done, int32_t all) {
  return all <= 0 ? 100 : static_cast<int32_t>(std::nearbyint(done * 100.0 / all));
}

bool ChosenFileExists(int32_t zip_member, const std::string& full_name) {
  if (zip_member <= 0) return DriveAndFileExist(full_name);
  return ZipMemberExists(ZipFileFullFileName(full_name), ZipFileWantedFileNameWithin(full_name));
}

// The kind of a member of an archive; None when it cannot be read.
TFileContentsSet ZipMemberContentsType(const std::string& full_name, bool thorough) {
  TZipReader* zip = OpenedArchive(ZipFileFullFileName(full_name));
  std::vector<uint8_t> bytes;
  if (zip == nullptr) return TFileContentsSet::None;
  const auto member = zip->FindMember(ZipFileWantedFileNameWithin(full_name));
  if (!member || !zip->ExtractToMemory(*member, bytes)) return TFileContentsSet::None;
  return FileBufferType(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), thorough);
}

}  // namespace

int32_t TSharedChosenFilesClass::CheckFilesExist() {
  Processing_Files = true;
  const int32_t start = FileCount();
  int32_t last = -1;
  int32_t checked = 0;
  for (int32_t i = 0; i < FileCount() && Processing_Files; ++checked) {
    MyYieldProcess();
    if (OnFilesPercent) {
      const int32_t p = Percent(checked, start);
      if (p != last) OnFilesPercent(last = p);
    }
    if (ChosenFileExists(fFiles[i].data.zip_member, FullFilename(i)))
      ++i;
    else
      fFiles.Delete(i);
  }
  return FileCount();
}

void TSharedChosenFilesClass::CheckForUnicode(bool thorough, bool& mixed_formats, bool& someUTF8) {
  Processing_Files = true;
  const int32_t n = FileCount();
  mixed_formats = false;
  someUTF8 = false;
  int32_t last = -1;
  bool typed_before = false;
  TFileContentsSet last_kind = TFileContentsSet::None;
  for (int32_t i = 0; i < n && Processing_Files; ++i) {
    MyYieldProcess();
    const std::string full_name = FullFilename(i);
    if (OnFilesPercent) {
      const int32_t p = Percent(i, n);
      if (p != last) OnFilesPercent(last = p);
    }
    TFileContentsSet kind = TFileContentsSet::None;
    if (fFiles[i].data.zip_member > 0 && IsWithinAZipFile(full_name))
      kind = ZipMemberContentsType(full_name, thorough);
    else if (DriveAndFileExist(full_name))
      kind = FileContentsType(full_name, thorough);
    else
      continue;
    SetFileContentsKind(i, kind);
    if (typed_before && kind != last_kind) mixed_formats = true;
    typed_before = true;
    last_kind = kind;
    if (Has(kind, TFileContentsSet::UTF8)) someUTF8 = true;
  }
  if (Processing_Files && OnFilesPercent) OnFilesPercent(100);
}

}  // namespace qm::textinput
