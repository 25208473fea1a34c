// Helpers of the workbook-writer and facade tests: the records of a saved
// workbook read back from its compound file, a folder of its own per test,
// and the system's Python (xlrd, olefile) run over a saved file as a reader
// that shares no code with ours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::xlswriter {
class TXLSFile;
}

namespace qm::xlswriter::testing {

struct TRecord {
  uint16_t Id = 0;
  std::string Body;
  int64_t Offset = 0;  // of the record header in the stream
};

// The records of a record stream, up to an identifier 0 (the padding) or
// a record that does not fit.
std::vector<TRecord> ParseRecords(std::string_view AStream);
// The identifiers, in order.
std::vector<uint16_t> RecordIds(const std::vector<TRecord>& ARecords);
// The first record with the identifier at or after AFrom; nullptr if none.
const TRecord* FindRecord(const std::vector<TRecord>& ARecords, uint16_t AId, size_t AFrom = 0);
size_t CountRecords(const std::vector<TRecord>& ARecords, uint16_t AId);
// The bodies of every record with the identifier, in order.
std::vector<std::string> BodiesOf(const std::vector<TRecord>& ARecords, uint16_t AId);

// The "Workbook" stream of a compound file's bytes (fails the test when
// there is none).
std::string WorkbookStreamOf(const std::string& ACompoundFile);
// The facade saved to a memory stream: the compound file's bytes.
std::string SaveToBytes(TXLSFile& AFile);

uint16_t U16At(std::string_view ABytes, size_t AOffset);
uint32_t U32At(std::string_view ABytes, size_t AOffset);
double F64At(std::string_view ABytes, size_t AOffset);
std::string Bytes(std::initializer_list<uint8_t> AValues);
// A number as the eight bytes of an IEEE double, as records hold it.
std::string F64(double AValue);

// A fresh folder per test, removed afterwards.
class TWriterFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string PathOf(const std::string& AName) const { return FFolder + "/" + AName; }
  std::u16string WidePathOf(const std::string& AName) const;
  static std::string ReadFile(const std::string& APath);
  static void WriteFile(const std::string& APath, const std::string& ABytes);

  std::string FFolder;
};

// Empty when /usr/bin/python3 can import every module of AModules (space
// separated), else why not.
std::string PythonMissingReason(const std::string& AModules);
// A script for RunPython that lists, with xlrd, every sheet (name,
// selection), every non-empty cell (type, value, font weight, alignment,
// fill, bottom border, number format), the column widths, merged areas,
// hyperlinks and formatting runs of the workbook file in sys.argv[1].
const char* XlrdListingScript();
// Runs AScript with /usr/bin/python3 and AArgument as sys.argv[1]; the
// standard output, and in AExitCode the exit status.
std::string RunPython(const std::string& AScript, const std::string& AArgument, int& AExitCode);

// A folder test whose files are read by python3 with xlrd: skipped when
// /usr/bin/python3 cannot import it.
class TXlrdFolderTest : public TWriterFolderTest {
 protected:
  void SetUp() override;
  // AScript's output over APath; the script must succeed.
  std::string RunChecked(const char* AScript, const std::string& APath);
};

}  // namespace qm::xlswriter::testing
