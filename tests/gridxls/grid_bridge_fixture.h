// The fixture of the workbook bridge's tests: a bridge and a folder of the
// test's own for the workbooks it writes and reads.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gridxls/grid_excel_io.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls::test {

class TGridBridgeTest : public ::testing::Test {
 protected:
  std::u16string Path(const std::string& name) const { return platform::Utf8ToUtf16(folder.File(name)); }

  TTempDir folder;
  TGvGridExcelIO io;
};

}  // namespace qm::gridxls::test
