// Reading and saving the two forms of a chosen-texts file.
#include "textinput/file_details.h"

#include <filesystem>
#include <fstream>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "platform/text/encoding_detection.h"
#include "textinput/chosen_file_names.h"
#include "textinput/chosen_text_lines.h"
#include "textinput/raw_text.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

// The unit's shut-down line in the log. Touching the log's name first makes
// the log outlive this object at shut-down.
struct TUnitQuitLog {
  TUnitQuitLog() { LogFilename(); }
  ~TUnitQuitLog() { LogUnitQuit("chosenfilesBaseU"); }
} unit_quit_log;

// The text of a plain list: UTF-16 or UTF-8 by its byte-order mark, else
// UTF-8 when it is valid UTF-8, else the system code page.
std::u16string DecodedList(const std::string& bytes) {
  // A byte-order mark settles the coding before the bytes are looked at in any other way. Its two
  // bytes are cut off, or they would become part of the first file name.
  switch (ByteOrderMarkOf(bytes)) {
    case TByteOrderMark::LittleEndian: return UnitsOf(std::string_view(bytes).substr(2), false);
    case TByteOrderMark::BigEndian: return UnitsOf(std::string_view(bytes).substr(2), true);
    case TByteOrderMark::None: break;
  }
  if (IsUTF8Signature(bytes)) return Utf8ToUtf16(std::string_view(bytes).substr(3));
  // Plain ASCII is valid UTF-8 too, so only bytes that cannot be UTF-8 come down to the code page.
  if (IsValidUTF8(bytes)) return Utf8ToUtf16(bytes);
  return ConvertedToWideString(kSystemDefaultCodePage, bytes);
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
  // Both readers append, so the set is emptied here, before the file is even looked for: a failed
  // read loses the former choice.
  ClearThem();
  if (AsciiLowerCase(ExtensionOf(AFilename)) == ".txt") return ReadChosenFromPlainTextFile(AFilename);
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
    std::u16string_view text = TrimmedOfBlanks(line);
    if (text.empty()) continue;
    std::u16string_view date_text;
    const std::size_t tab = text.find(u'\t');
    // A tab parts a name from a date only when an existing file is named before it; otherwise the
    // whole line, tab included, is tried as a name. "/a/b.txt", a tab and "2001-05-03" give that
    // file and that date.
    if (tab != std::u16string_view::npos && DriveAndFileExist(Utf16ToUtf8(text.substr(0, tab)))) {
      date_text = TrimmedOfBlanks(text.substr(tab + 1));
      text = text.substr(0, tab);
    } else if (!DriveAndFileExist(Utf16ToUtf8(text))) {
      continue;
    }
    TChosenFile_BaseRec rec;
    std::string folder;
    if (!ChosenRecordOfFile(Utf16ToUtf8(text), rec, folder)) continue;
    // A date that cannot be parsed, such as "2001-5-3", gives 0 like a missing one, and the record
    // then keeps the date it got from ChosenRecordOfFile.
    const double date = date_text.empty() ? 0 : UserStrDateAndTimeParsed(date_text);
    if (date != 0) rec.textual_date = date;
    MyYieldProcess();
    AddIfNotInAlready(rec, folder);
  }
  // The count is that of the whole set, with the files it held before this call. The note is added
  // even when no line named a file.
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
  // The ".dat" ending sends ReadChosenFromFile to the binary form, so tvl_dat is the one success
  // here. Without a temporary folder the set stays untouched; after a failed read its former files
  // are gone.
  return !name.empty() && ReadChosenFromFile(name) == TVLFileReadMode::tvl_dat;
}

bool TQMFileDetails::SavedToTempFile() {
  const std::string name = TempFilename();
  return !name.empty() && SaveAllChosenToFile(name);
}

bool TQMFileDetails::SaveAllChosenToFile(const std::string& AFilename) {
  // SaveToStream's result is handed on, so that a set written only in part does not replace the
  // old file.
  return SaveFileAtomically(AFilename, [this](TStream& s) { return SaveToStream(s); });
}

bool TQMFileDetails::WriteAllChosenToFileAsPlainText(const std::string& AFilename) {
  std::u16string text;
  // Only names are written: a date set for a text is lost when the list is read back.
  for (int32_t i = 0; i < FileCount(); ++i) text += Utf8ToUtf16(FullFilename(i)) + u"\r\n";
  return WriteUTF16TextFile(AFilename, text);
}

}  // namespace qm::textinput
