// Reading and saving the two forms of a chosen-texts file.
#include "textinput/file_details.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "textinput/raw_text.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

// The unit's shut-down line in the log.
struct TUnitQuitLog {
  ~TUnitQuitLog() { LogUnitQuit("chosenfilesBaseU"); }
} unit_quit_log;

std::string LowerCaseExtension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext;
}

// The text of a plain list: UTF-16 or UTF-8 by its byte-order mark, else
// UTF-8 when it is valid UTF-8, else the system code page.
std::u16string DecodedList(const std::string& bytes) {
  switch (ByteOrderMarkOf(bytes)) {
    case TByteOrderMark::LittleEndian: return UnitsOf(std::string_view(bytes).substr(2), false);
    case TByteOrderMark::BigEndian: return UnitsOf(std::string_view(bytes).substr(2), true);
    case TByteOrderMark::None: break;
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return Utf8ToUtf16(bytes.substr(3));
  if (IsValidUTF8(bytes)) return Utf8ToUtf16(bytes);
  return ConvertedToWideString(kSystemDefaultCodePage, bytes);
}

std::vector<std::u16string> LinesOf(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + ((end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ? 2 : 1);
  }
  return lines;
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

TQMFileDetails::TQMFileDetails(bool ARestrictTo3LetterExtensions, tool_type ATool, TNotifyEvent AOnError)
    : TSharedChosenFilesClass(ARestrictTo3LetterExtensions, std::move(AOnError), ATool) {}

TVLFileReadMode TQMFileDetails::ReadChosenFromFile(const std::string& AFilename) {
  ClearThem();
  if (LowerCaseExtension(AFilename) == ".txt") return ReadChosenFromPlainTextFile(AFilename);
  if (!DriveAndFileExist(AFilename)) return TVLFileReadMode::tvl_failed;
  TFileStream stream;
  if (!stream.Open(AFilename, TFileStream::TMode::Read) || !ReadFromStream(stream))
    return TVLFileReadMode::tvl_failed;
  return TVLFileReadMode::tvl_dat;
}

TVLFileReadMode TQMFileDetails::ReadChosenFromPlainTextFile(const std::string& AFilename) {
  std::string bytes;
  if (!DriveAndFileExist(AFilename) || !ReadWholeFile(AFilename, bytes)) return TVLFileReadMode::tvl_failed;
  for (const std::u16string& line : LinesOf(DecodedList(bytes))) {
    std::u16string_view text = Trimmed(line);
    if (text.empty()) continue;
    std::u16string_view date_text;
    const std::size_t tab = text.find(u'\t');
    if (tab != std::u16string_view::npos && DriveAndFileExist(Utf16ToUtf8(text.substr(0, tab)))) {
      date_text = Trimmed(text.substr(tab + 1));
      text = text.substr(0, tab);
    } else if (!DriveAndFileExist(Utf16ToUtf8(text))) {
      continue;
    }
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(Utf16ToUtf8(text), ec);
    if (ec) continue;
    const std::string name = path.string();
    const std::string folder = path.parent_path().string();
    TChosenFile_BaseRec rec;
    rec.folder_index = FolderIndex(folder);
    struct stat info {};
    if (stat(name.c_str(), &info) == 0) rec.time_stamp = DateTimeFromUnixTime(info.st_mtime);
    const double date = date_text.empty() ? 0 : UserStrDateAndTimeParsed(date_text);
    rec.textual_date = date != 0 ? date : DateTimeToJulianAddingConst(rec.time_stamp);
    rec.size = FileSize(name);
    rec.words = -1;
    rec.short_name = path.filename().string();
    MyYieldProcess();
    AddIfNotInAlready(rec, folder);
  }
  fNotes.Add(FormatResource("_QMNManyTextFilesLoadedFrom",
                            {static_cast<double>(FileCount()), Utf8ToUtf16(AFilename)}));
  return FileCount() > 0 ? TVLFileReadMode::tvl_txt : TVLFileReadMode::tvl_failed;
}

std::string TQMFileDetails::TempFilename() const {
  const std::string& folder = PrivateTempFolder();
  if (folder.empty()) return {};
  return folder + "/" + Utf16ToUtf8(Tool_Name(Tool())) + ".dat";
}

bool TQMFileDetails::LoadedChosenFromTempFile() {
  const std::string name = TempFilename();
  return !name.empty() && ReadChosenFromFile(name) == TVLFileReadMode::tvl_dat;
}

bool TQMFileDetails::SavedToTempFile() {
  const std::string name = TempFilename();
  return !name.empty() && SaveAllChosenToFile(name);
}

bool TQMFileDetails::SaveAllChosenToFile(const std::string& AFilename) {
  return SaveFileAtomically(AFilename, [this](TStream& s) { return SaveToStream(s); });
}

bool TQMFileDetails::WriteAllChosenToFileAsPlainText(const std::string& AFilename) {
  std::u16string text;
  for (int32_t i = 0; i < FileCount(); ++i) text += Utf8ToUtf16(FullFilename(i)) + u"\r\n";
  return WriteUTF16TextFile(AFilename, text);
}

}  // namespace qm::textinput
