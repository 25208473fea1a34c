// What a refused data file is said to have wrong, and where: the count that
// does not fit, a negative count, an unknown layout version or an early
// end, at its byte, inside the parts being read; the first problem stands.
#include "platform/rt/read_problem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rt/stream.h"
#include "platform/rt/utf.h"

namespace qm::platform {
namespace {

// Checks the sentence kept when a reader refuses its data. Each case is a function that reads from
// a prepared stream and must fail, paired with the exact text expected afterwards. The problem is
// noted as shared state while the read fails and is fetched later by TakeReadProblem, which also
// empties it. A test therefore has to clear the note before it reads, or an older problem would
// stand in place of its own.
struct TProblemCase {
  const char* name;
  std::function<bool(TMemoryStream&)> read;
  std::u16string said;
};

// GoogleTest finds this by its argument's type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const TProblemCase& c, std::ostream* os) { *os << c.name; }

class ReadProblem : public ::testing::TestWithParam<TProblemCase> {};

// Twelve bytes of which the reader has read four.
TEST_P(ReadProblem, SaysWhatAndWhere) {
  TMemoryStream s;
  for (int k = 0; k < 3; ++k) WriteInt32(s, 7);
  s.Seek(4);
  ClearReadProblem();
  EXPECT_FALSE(GetParam().read(s));
  EXPECT_EQ(TakeReadProblem(), GetParam().said);
  EXPECT_EQ(TakeReadProblem(), u"") << "taken once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadProblem,
    ::testing::Values(
        TProblemCase{"CountTooLarge", [](TMemoryStream& s) { return CountFits(s, 5, 2, u"entries"); },
                     u"at byte 4: a count of 5 entries needs at least 10 bytes; only 8 are left"},
        TProblemCase{"NegativeCount", [](TMemoryStream& s) { return CountFits(s, -3, 2, u"entries"); },
                     u"at byte 4: a count of -3 entries is negative"},
        TProblemCase{"UnknownVersion",
                     [](TMemoryStream& s) {
                       // Noting the version does not itself fail the read, so the case returns
                       // false on its own.
                       NoteUnknownVersion(s, 3, u"the column headings");
                       return false;
                     },
                     u"at byte 4: the column headings is of layout version 3, which this program does not read"},
        TProblemCase{"NestedParts",
                     [](TMemoryStream& s) {
                       // Parts are told from the inside out: the entry comes first and the list
                       // that holds it follows in brackets.
                       return ReadPart(s, u"the key-word list", [&] {
                         return ReadPart(s, u"an entry", [&] { return CountFits(s, 1'000'000, 4, u"plot points"); });
                       });
                     },
                     u"in an entry (in the key-word list), at byte 4: a count of 1000000 plot points needs at least "
                     u"4000000 bytes; only 8 are left"},
        TProblemCase{"EarlyEnd",
                     [](TMemoryStream& s) {
                       // The first read takes bytes 4 to 11 and succeeds; the second starts at
                       // byte 12 with nothing left.
                       return ReadPart(s, u"the notes", [&] {
                         int64_t v = 0;
                         return ReadInt64(s, v) && ReadInt64(s, v);
                       });
                     },
                     u"in the notes, at byte 12: the file ends too soon"},
        // A fixed block longer than what is left.
        TProblemCase{"EarlyEndInABlock",
                     [](TMemoryStream& s) {
                       // The read starts at byte 4 and wants 68 bytes where 8 are left, yet the
                       // place told is byte 12, where the data ends.
                       return ReadPart(s, u"the settings", [&] {
                         uint8_t block[68];
                         return s.Read(block, sizeof block);
                       });
                     },
                     u"in the settings, at byte 12: the file ends too soon"},
        TProblemCase{"FirstProblemStands",
                     [](TMemoryStream& s) {
                       // The second check would fail too, as 99 entries need 99 bytes and 4 are
                       // left after the seek, but the note from byte 4 is kept.
                       CountFits(s, -1, 1, u"lines");
                       s.Seek(8);
                       return CountFits(s, 99, 1, u"entries");
                     },
                     u"at byte 4: a count of -1 lines is negative"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadProblem, FailedToReadSaysNothingMoreWithoutANote) {
  ClearReadProblem();
  EXPECT_EQ(TakeReadProblem(), u"");
}

}  // namespace
}  // namespace qm::platform
