// Reading saved workbooks back, and running the outside readers.
#include "writer_test_support.h"

#include <sys/wait.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "xlswriter/cfile.h"
#include "python_path.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter::testing {

// Turns a saved workbook back into records that tests can search, and runs Python scripts over
// saved files. SaveToBytes yields a compound file, WorkbookStreamOf takes the record stream out of
// it, and this function walks that stream header by header; the lookup and number helpers then
// work on the result. The folder fixtures give each test a place for files, and the xlrd fixture
// adds a check that the module can be imported.
std::vector<TRecord> ParseRecords(std::string_view AStream) {
  std::vector<TRecord> records;
  size_t offset = 0;
  while (offset + 4 <= AStream.size()) {
    const uint16_t id = U16At(AStream, offset);
    const uint16_t length = U16At(AStream, offset + 2);
    if (id == 0 || offset + 4 + length > AStream.size()) break;
    records.push_back({id, std::string(AStream.substr(offset + 4, length)), static_cast<int64_t>(offset)});
    offset += 4 + length;
  }
  return records;
}

std::vector<uint16_t> RecordIds(const std::vector<TRecord>& ARecords) {
  std::vector<uint16_t> ids;
  for (const TRecord& record : ARecords) ids.push_back(record.Id);
  return ids;
}

// The pointer leads into ARecords, so it is good only while that vector lives unchanged; on a
// temporary, use it within the same expression. BodiesOf returns copies and has no such limit.
const TRecord* FindRecord(const std::vector<TRecord>& ARecords, uint16_t AId, size_t AFrom) {
  for (size_t i = AFrom; i < ARecords.size(); ++i)
    if (ARecords[i].Id == AId) return &ARecords[i];
  return nullptr;
}

size_t CountRecords(const std::vector<TRecord>& ARecords, uint16_t AId) {
  size_t count = 0;
  for (const TRecord& record : ARecords) count += record.Id == AId ? 1 : 0;
  return count;
}

std::vector<std::string> BodiesOf(const std::vector<TRecord>& ARecords, uint16_t AId) {
  std::vector<std::string> bodies;
  for (const TRecord& record : ARecords)
    if (record.Id == AId) bodies.push_back(record.Body);
  return bodies;
}

std::string WorkbookStreamOf(const std::string& ACompoundFile) {
  platform::TMemoryStream bytes(std::vector<uint8_t>(ACompoundFile.begin(), ACompoundFile.end()));
  const std::unique_ptr<TCFile> file = TCFile::CreateFromStream(bytes);
  // The cast gives nullptr both when there is no such item and when it is not a stream. EXPECT is
  // used since ASSERT cannot return from a function with a result, hence the separate return
  // below.
  auto* stream = dynamic_cast<TCFileStream*>(file->Root()->FindItem("Workbook"));
  EXPECT_NE(stream, nullptr) << "no Workbook stream";
  if (stream == nullptr) return {};
  std::string content(static_cast<size_t>(stream->Size()), '\0');
  stream->SetPosition(0);
  EXPECT_EQ(stream->Read(content.data(), static_cast<int32_t>(content.size())), static_cast<int32_t>(content.size()));
  return content;
}

std::string SaveToBytes(TXLSFile& AFile) {
  platform::TMemoryStream stream;
  AFile.SaveToStream(stream);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

uint16_t U16At(std::string_view ABytes, size_t AOffset) {
  // Each byte goes through uint8_t first, because a signed char of 0x80 or more would fill the
  // upper bits. Bytes 0x58, 0x02 give 0x0258 = 600. The caller must make sure both bytes exist.
  return static_cast<uint16_t>(static_cast<uint8_t>(ABytes[AOffset]) |
                               (static_cast<uint8_t>(ABytes[AOffset + 1]) << 8));
}

uint32_t U32At(std::string_view ABytes, size_t AOffset) {
  // The upper half is widened before the shift, which could otherwise overflow a signed int.
  return U16At(ABytes, AOffset) | (static_cast<uint32_t>(U16At(ABytes, AOffset + 2)) << 16);
}

double F64At(std::string_view ABytes, size_t AOffset) {
  // Building the bits by shifts makes the result independent of the host's byte order: six zero
  // bytes, then 0xF8, 0x3F, give 0x3FF8000000000000, which is 1.5.
  const uint64_t bits = U32At(ABytes, AOffset) | (static_cast<uint64_t>(U32At(ABytes, AOffset + 4)) << 32);
  return std::bit_cast<double>(bits);
}

// Zero bytes are kept, since the string grows byte by byte and not from a C string. Wider
// variables need a cast, as braces refuse narrowing.
std::string Bytes(std::initializer_list<uint8_t> AValues) {
  std::string bytes;
  for (uint8_t value : AValues) bytes += static_cast<char>(value);
  return bytes;
}

std::string F64(double AValue) {
  std::string bytes;
  AppendF64(bytes, AValue);
  return bytes;
}

void TWriterFolderTest::SetUp() {
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char folderTemplate[] = "/tmp/qm_xls_writer_XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  FFolder = folderTemplate;
}

void TWriterFolderTest::TearDown() {
  std::error_code ignored;
  // With an error code a failed removal does not throw, so it cannot fail the test.
  std::filesystem::remove_all(FFolder, ignored);
}

std::u16string TWriterFolderTest::WidePathOf(const std::string& AName) const {
  return platform::Utf8ToUtf16(PathOf(AName));
}

std::string TWriterFolderTest::ReadFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void TWriterFolderTest::WriteFile(const std::string& APath, const std::string& ABytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the function returns.
  std::ofstream(APath, std::ios::binary) << ABytes;
}

// Opening with formatting_info makes xlrd load the fonts, formats and column data listed here.
// Text over 40 characters is shortened to its length and its first and last two characters, so 400
// times "f" prints as 400 chars 'ff'..'ff'.
const char* XlrdListingScript() {
  return R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print('sheets', ascii(book.sheet_names()))
for sheet in book.sheets():
    print('sheet', ascii(sheet.name), 'selected' if sheet.sheet_selected else '-')
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            value = cell.value
            if isinstance(value, str) and len(value) > 40:
                value = '%d chars %s..%s' % (len(value), ascii(value[:2]), ascii(value[-2:]))
            else:
                value = ascii(value)
            print(r, c, cell.ctype, value, 'weight', font.weight,
                  'align', xf.alignment.hor_align,
                  'fill', xf.background.fill_pattern, xf.background.pattern_colour_index,
                  'bottom', xf.border.bottom_line_style, xf.border.bottom_colour_index,
                  'format', ascii(book.format_map[xf.format_key].format_str))
    for c, info in sorted(sheet.colinfo_map.items()):
        print('column', c, info.width, 'hidden' if info.hidden else '-')
    if sheet.merged_cells:
        print('merged', sheet.merged_cells)
    for link in sheet.hyperlink_list:
        print('link', link.frowx, link.fcolx, link.type, ascii(link.url_or_path))
    for (r, c), runs in sorted(sheet.rich_text_runlist_map.items()):
        print('runs', r, c, [(p, book.font_list[f].weight) for p, f in runs])
)";
}

namespace {
}

std::string PythonMissingReason(const std::string& AModules) {
  std::string imports;
  std::istringstream names(AModules);
  for (std::string name; names >> name;) imports += "import " + name + ";";
  // For "xlrd olefile" Python runs import xlrd;import olefile; and any failure, even a missing
  // interpreter, gives a status other than 0.
  const std::string command = std::string(kPython) + " -c '" + imports + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (status == 0) return {};
  return std::string(kPython) + " cannot import " + AModules +
         " (Debian packages python3-xlrd and python3-olefile)";
}

std::string RunPython(const std::string& AScript, const std::string& AArgument, int& AExitCode) {
  char folderTemplate[] = "/tmp/qm_xls_writer_py_XXXXXX";
  // The value -1 stays if the folder or the pipe cannot be made, and is also given when the
  // command did not exit normally.
  AExitCode = -1;
  if (mkdtemp(folderTemplate) == nullptr) return {};
  const std::filesystem::path script = std::filesystem::path(folderTemplate) / "check.py";
  std::ofstream(script) << AScript;
  const std::string command = std::string(kPython) + " " + script.string() + " '" + AArgument + "' 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    // An int tells EOF apart from a byte 0xFF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
    const int status = pclose(pipe);
    AExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folderTemplate, ignored);
  return output;
}

void TXlrdFolderTest::SetUp() {
  TWriterFolderTest::SetUp();
  const std::string missing = PythonMissingReason("xlrd");
  // The skip comes after the base set-up, and TearDown still runs, so the folder is removed for
  // skipped tests too.
  if (!missing.empty()) GTEST_SKIP() << missing;
}

std::string TXlrdFolderTest::RunChecked(const char* AScript, const std::string& APath) {
  int exitCode = 0;
  const std::string output = RunPython(AScript, APath, exitCode);
  // The output includes standard error, so a failing script's traceback appears in the message.
  EXPECT_EQ(exitCode, 0) << output;
  return output;
}

}  // namespace qm::xlswriter::testing
