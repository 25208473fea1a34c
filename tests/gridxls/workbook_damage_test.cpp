// Damaged Workbook streams: cut short or with a byte changed anywhere, a
// stream either loads (and then saves) or is refused with the engine's own
// error; nothing reads past its data, and what it saves it loads again.
#include <gtest/gtest.h>

#include <algorithm>

#include "gridxls/chart_sheet.h"
#include "gridxls/workbook.h"
#include "gridxls/xls_messages.h"
#include "gx_test_support.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::TBytes;

// Loads and, when that works, saves; true when the engine refused. What
// the engine saved it must load again.
bool Refused(const TBytes& stream) {
  TBytes saved;
  try {
    TGxWorkbook book;
    test::LoadWorkbook(book, stream);
    saved = test::SavedStream(book);
  } catch (const Exception&) {
    return true;
  }
  TGxWorkbook again;
  try {
    test::LoadWorkbook(again, saved);
  } catch (const Exception& e) {
    ADD_FAILURE() << "the saved stream is refused: " << e.what();
  }
  return false;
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
      SCOPED_TRACE(testing::Message() << "byte " << pos << " made " << int{value});
      Refused(damaged);
    }
  }
}

// The byte position of the body of the Nth record of that id.
std::size_t BodyOf(const TBytes& stream, uint16_t id, int nth) {
  for (std::size_t at = 0; at + 4 <= stream.size();) {
    if ((stream[at] | (stream[at + 1] << 8)) == id && nth-- == 0) return at + 4;
    at += 4 + (stream[at + 2] | (stream[at + 3] << 8));
  }
  ADD_FAILURE() << "no such record " << id;
  return 0;
}

// A sheet whose type the engine does not know is kept whole: a worksheet
// with a text formula so marked was saved with the formula's text twice,
// and that save was then refused.
TEST(WorkbookDamageTest, ASheetOfUnknownTypeIsKeptWholeAndItsSaveLoads) {
  const uint16_t kBoundSheet = 0x0085;
  const TBytes stream = test::WorkbookStream();
  struct TCase {
    const char* what;
    std::size_t at;
    uint8_t value;
    bool keptWhole;
  };
  const TCase cases[] = {
      {"worksheet's section type 0x0000", test::SectionStart(stream, 1) + 6, 0x00, true},
      {"worksheet's section type 0x00FF", test::SectionStart(stream, 1) + 6, 0xFF, true},
      {"worksheet's section type 0xFF10", test::SectionStart(stream, 1) + 7, 0xFF, true},
      {"chart's section type 0x0021", test::SectionStart(stream, 2) + 6, 0x21, true},
      {"chart's sheet type in its bound sheet", BodyOf(stream, kBoundSheet, 1) + 5, 0x07, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes damaged = stream;
    damaged[c.at] = c.value;
    TGxWorkbook book;
    test::LoadWorkbook(book, damaged);
    ASSERT_EQ(book.SheetCount(), 2);
    EXPECT_EQ(!book.IsWorksheet(0) || dynamic_cast<TGxChart*>(&book.Sheets(1)) == nullptr, c.keptWhole);
    const TBytes saved = test::SavedStream(book);
    TGxWorkbook again;
    ASSERT_NO_THROW(test::LoadWorkbook(again, saved));
    EXPECT_EQ(test::SavedStream(again), saved);
  }
}

}  // namespace
}  // namespace qm::gridxls
