// Damaged Workbook streams: cut short or with a byte changed anywhere, a
// stream either loads (and then saves) or is refused with the engine's own
// error; nothing reads past its data.
#include <gtest/gtest.h>

#include "gridxls/workbook.h"
#include "gridxls/xls_messages.h"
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
