// The fixture of the tests that drive the spreadsheet file through its
// abstract interface: a new workbook in a folder of the test's own, saved
// and opened again through the adapter, and read by an outside reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls::test {

class TExcelFileTest : public ::testing::Test {
 protected:
  explicit TExcelFileTest(int32_t Sheets = 1) : fSheets(Sheets) {}
  void SetUp() override {
    fFile.Connect();
    fFile.NewFile(fSheets);
  }
  std::u16string Path(const std::string& name) const { return platform::Utf8ToUtf16(fDir.File(name)); }
  // The file saved and opened again through a new object of the adapter.
  std::unique_ptr<TExcelFile> SavedAndReopened(const std::string& name) { return SavedAndReopened(fFile, name); }
  std::unique_ptr<TExcelFile> SavedAndReopened(TExcelFile& File, const std::string& name) {
    File.Save(false, Path(name));
    std::unique_ptr<TExcelFile> reopened = fAdapter.GetWorkbook();
    reopened->Connect();
    reopened->OpenFile(Path(name));
    return reopened;
  }
  // What the script prints about the saved file, with Debian's Python and
  // its modules; NoReader when they cannot be imported.
  static constexpr const char* NoReader = "<no outside reader>";
  std::string ReadOutside(const std::string& modules, const std::string& name, const std::string& script) {
    const TPythonRun run = RunPython(modules, script, fDir.File(name));
    if (!run.available) return NoReader;
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
  }

  TTempDir fDir;
  TXLSAdapter fAdapter;
  std::unique_ptr<TExcelFile> fOwned = fAdapter.GetWorkbook();
  TExcelFile& fFile = *fOwned;

 private:
  int32_t fSheets;
};

}  // namespace qm::gridxls::test
