// Loading, editing and saving the multi-report crash log.
#include "crashreport/report/logfile_log.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "crashreport/capture/utils_files.h"
#include "crashreport/report/logfile_entry.h"
#include "crashreport/report/logfile_text.h"
#include "crashreport/report/xmllog_convert.h"
#include "platform/rt/files.h"
#include "platform/rt/stream.h"

namespace qm::crashreport {
namespace {

constexpr std::string_view kEntryTail = "\r\n\r\n\r\n";
// Every report holds a table: a rule line followed by the table's first row.
constexpr std::string_view kReportMark = "-\r\n|";

std::string ReadWholeFile(const std::string& path) {
  platform::TFileStream stream;
  if (!stream.Open(path, platform::TFileStream::TMode::Read))
    throw std::system_error(errno, std::generic_category(), "Cannot open the log file " + path);
  std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
  if (!bytes.empty() && !stream.Read(bytes.data(), bytes.size()))
    throw std::system_error(EIO, std::generic_category(), "Cannot read the log file " + path);
  return bytes;
}

}  // namespace

TLogFile::TLogFile(const std::string& FileName, bool ReadOnly) : FFileName(FileName) {
  if (FFileName.empty()) return;
  // A log that cannot be kept where asked goes to the per-user folder; when
  // that fails too, the path as expanded is used and Save reports it.
  CheckFileAccess(FFileName, true, ReadOnly);
  if (!ReadOnly) fLock = std::make_unique<TLogFolderLock>(FFileName);
  if (!platform::DriveAndFileExist(FFileName)) return;
  fLoadedReadOnly = ReadOnly;
  LoadFromFile();
}

TLogFile::~TLogFile() = default;

void TLogFile::LoadFromFile() {
  std::string text = ReadWholeFile(FFileName);
  // Too short to hold a report; kept as found all the same.
  if (text.size() < kLogSeparator.size()) {
    if (!IsBlankText(text)) FList.push_back({text + std::string(kEntryTail), false});
    return;
  }
  if (!text.ends_with(kLogSeparator)) text += kLogSeparator;
  SplitReports(NormalizeLineBreaks(text));
}

void TLogFile::SplitReports(std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t separator = text.find(kLogSeparator, start);
    if (separator == std::string_view::npos) break;
    const std::string_view piece = text.substr(start, separator - start);
    if (piece.find(kReportMark) != std::string_view::npos)
      FList.push_back({std::string(piece) + std::string(kEntryTail), true});
    else if (!IsBlankText(piece))
      FList.push_back({std::string(piece) + std::string(kEntryTail), false});
    start = separator + kLogSeparator.size();
  }
}

std::size_t TLogFile::EntryIndex(int32_t ItemNumber) const {
  if (ItemNumber < 0) return FList.size();
  int32_t seen = 0;
  for (std::size_t i = 0; i < FList.size(); ++i) {
    if (!FList[i].IsReport) continue;
    if (seen == ItemNumber) return i;
    ++seen;
  }
  return FList.size();
}

int32_t TLogFile::Count() const {
  int32_t count = 0;
  for (const TLogEntry& entry : FList) count += entry.IsReport ? 1 : 0;
  return count;
}

const std::string& TLogFile::Report(int32_t ItemNumber) const {
  const std::size_t index = EntryIndex(ItemNumber);
  if (index == FList.size())
    throw std::out_of_range("List index out of bounds (" + std::to_string(ItemNumber) + ")");
  return FList[index].Text;
}

void TLogFile::Append(std::string_view Log, int32_t MaxNum) {
  if (MaxNum == 0) MaxNum = 1;
  if (MaxNum > 0)
    while (Count() >= MaxNum) DeleteItem(0);
  FList.push_back({std::string(Log) + std::string(kEntryTail), true});
}

void TLogFile::DeleteItem(int32_t ItemNumber) {
  const std::size_t index = EntryIndex(ItemNumber);
  if (index == FList.size())
    throw std::out_of_range("List index out of bounds (" + std::to_string(ItemNumber) + ")");
  FList.erase(FList.begin() + static_cast<std::ptrdiff_t>(index));
}

void TLogFile::Clear() {
  std::erase_if(FList, [](const TLogEntry& entry) { return entry.IsReport; });
}

int32_t TLogFile::FindItem(const std::vector<std::string>& IDs,
                           const std::vector<std::string>& Values) const {
  const std::size_t pairs = std::min(IDs.size(), Values.size());
  int32_t found = -1;
  int32_t number = 0;
  for (const TLogEntry& entry : FList) {
    if (!entry.IsReport) continue;
    for (std::size_t j = 0; j < pairs; ++j) {
      if (ItemValueMatches(entry.Text, IDs[j], Values[j])) {
        found = number;
        break;
      }
    }
    ++number;
  }
  return found;
}

std::string TLogFile::GetItemValue(std::string_view ID, int32_t ItemNumber) const {
  const std::size_t index = EntryIndex(ItemNumber);
  if (index == FList.size()) return {};
  return ReadItemValue(FList[index].Text, ID);
}

void TLogFile::SetItemValue(std::string_view ID, std::string_view Value, std::string_view Caption,
                            int32_t ItemNumber) {
  const std::size_t index = EntryIndex(ItemNumber);
  if (index == FList.size()) return;
  WriteItemValue(FList[index].Text, ID, Value, Caption);
}

std::string TLogFile::Text() const {
  std::string text;
  for (const TLogEntry& entry : FList) {
    if (!entry.IsReport) continue;
    text += entry.Text;
    text += kCRLF;
  }
  return text;
}

std::string TLogFile::FileText() const {
  std::string text;
  for (const TLogEntry& entry : FList) {
    text += entry.Text;
    text += kCRLF;
  }
  // Five or more closing pairs (a report that ended in its own line break):
  // the last one is left out, as the file has always been written.
  if (text.size() >= 10 && text.compare(text.size() - 10, 2, kCRLF) == 0) text.resize(text.size() - 2);
  return text;
}

std::string TLogFile::XML() const { return LogFileXML(*this); }

bool TLogFile::SaveXMLCopy(const std::string& FileName) const {
  return platform::Write8BitTextFile(FileName, XML());
}

bool TLogFile::Save() {
  fLastError.clear();
  if (FFileName.empty()) {
    fLastError = "The log has no file name";
    return false;
  }
  if (fLoadedReadOnly) {
    fLastError = "The log file " + FFileName + " was opened read-only";
    return false;
  }
  const std::string text = FileText();
  const bool saved = platform::SaveFileAtomically(
      FFileName, [&text](platform::TStream& out) { return out.Write(text.data(), text.size()); });
  if (!saved) fLastError = "Cannot write the log file " + FFileName;
  return saved;
}

}  // namespace qm::crashreport
