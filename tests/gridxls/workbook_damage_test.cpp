// Damaged Workbook streams: cut short or with a byte changed anywhere, a
// stream either loads (and then saves) or is refused with the engine's own
// error; nothing reads past its data.
#include <gtest/gtest.h>

#include <algorithm>

#include "gridxls/workbook.h"
#include "gridxls/xls_messages.h"
#include "gx_test_support.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::TBytes;

// Loads and, when that works, saves; true when the engine refused.
bool Refused(const TBytes& stream) {
  try {
    TGxWorkbook book;
    test::LoadWorkbook(book, stream);
    test::SavedStream(book);
    return false;
  } catch (const Exception&) {
    return true;
  }
}

// The stream without its records of that id.
TBytes WithoutRecords(const TBytes& stream, uint16_t id) {
  TBytes kept;
  for (std::size_t at = 0; at + 4 <= stream.size();) {
    const std::size_t size = stream[at + 2] | (stream[at + 3] << 8);
    const std::size_t end = std::min(stream.size(), at + 4 + size);
    if ((stream[at] | (stream[at + 1] << 8)) != id) kept.insert(kept.end(), stream.begin() + at, stream.begin() + end);
    at = end;
  }
  return kept;
}

TEST(WorkbookDamageTest, GlobalsWithoutFontsOrCellFormatsAreRefused) {
  const uint16_t kFont = 0x0031, kXF = 0x00E0;
  for (uint16_t id : {kFont, kXF}) EXPECT_TRUE(Refused(WithoutRecords(test::WorkbookStream(), id))) << id;
  EXPECT_FALSE(Refused(test::WorkbookStream()));
}

TEST(WorkbookDamageTest, ACellPastTheLastColumnIsRefused) {
  test::TWorkbookStreamOptions options;
  options.ExtraSheetRecords = [](TBytes& s) {
    // NUMBER at row 0, column 65,281 (0xFF01), XF 15, value 0.
    TBytes number = {0, 0, 0x01, 0xFF, 15, 0};
    number.resize(14, 0);
    test::AppendRecord(s, 0x0203, number);
  };
  EXPECT_TRUE(Refused(test::WorkbookStream(options)));
}

TEST(WorkbookDamageTest, AStreamCutShortAnywhereLoadsOrIsRefused) {
  const TBytes stream = test::WorkbookStream();
  int refused = 0;
  for (std::size_t size = 0; size < stream.size(); ++size)
    refused += Refused(TBytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(size))) ? 1 : 0;
  EXPECT_GT(refused, 0);
}

TEST(WorkbookDamageTest, AStreamWithAByteChangedAnywhereLoadsOrIsRefused) {
  const TBytes stream = test::WorkbookStream();
  for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
    for (std::size_t pos = 0; pos < stream.size(); ++pos) {
      TBytes damaged = stream;
      damaged[pos] = value;
      Refused(damaged);
    }
  }
}

}  // namespace
}  // namespace qm::gridxls
