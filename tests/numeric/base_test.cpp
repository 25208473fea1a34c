// The library's base routines: checksums, hex digits, scanners, the XML tag
// and line readers, the comb sort, extended reals and the Gaussian draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "numeric/char_source.h"
#include "numeric/combsort.h"
#include "numeric/crc.h"
#include "numeric/extended.h"
#include "numeric/globals.h"
#include "numeric/matrix_xml.h"
#include "numeric/text_scan.h"
#include "tests/numeric/byte_stream.h"

namespace qm::numeric {
namespace {

TEST(HexDigits, KeepsTheLowestDigitsUpperCase) {
  EXPECT_EQ(HexDigits(0x1234ABCDu, 4), "ABCD");
  // The digit count is held between 1 and 8: asking for 0 still gives one digit, and asking for 12
  // gives the 8 that a 32-bit value has.
  EXPECT_EQ(HexDigits(0x1234ABCDu, 0), "D");
  EXPECT_EQ(HexDigits(0x1234ABCDu, 12), "1234ABCD");
  EXPECT_EQ(HexDigits(0, 8), "00000000");
}

TEST(CRC32Step, GivesTheStandardCheckValue) {
  // CRC32Step only carries the register on by one byte. The caller starts it with all ones and
  // inverts it at the end; leaving out either gives a different checksum. 0xCBF43926 is the
  // well-known CRC-32 check value for the digits 1 to 9.
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : std::string("abc")) crc = CRC32Step(static_cast<uint8_t>(c), crc);
  EXPECT_EQ(~crc, 0x352441C2u);
  crc = 0xFFFFFFFFu;
  for (char c : std::string("123456789")) crc = CRC32Step(static_cast<uint8_t>(c), crc);
  EXPECT_EQ(~crc, 0xCBF43926u);
}

TEST(TextScan, TrimsBlanksOnly) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  // Only spaces count as blanks. The last space goes, but the tab before it stays and also shields
  // whatever stands further in.
  EXPECT_EQ(TrimBlanks("\ta\t "), "\ta\t");
  EXPECT_EQ(TrimBlanks("    "), "");
}

TEST(TextScan, NthPosFindsNonOverlappingOccurrences) {
  // The arguments after the text are the start position, whether to ignore case, and which
  // occurrence is wanted, counted from 1. Occurrence 0 is never found, and the result counts from
  // the start of the text even when the search begins later.
  EXPECT_EQ(NthPos("a", "banana", 0, false, 3), 5u);
  EXPECT_EQ(NthPos("ana", "banana", 0, false, 1), 1u);
  // The matches at 1 and 3 share a letter. The search goes on behind the first match, at 4, so
  // there is no second one.
  EXPECT_EQ(NthPos("ana", "banana", 0, false, 2), std::string::npos);
  EXPECT_EQ(NthPos("A", "banana", 0, true, 1), 1u);
  EXPECT_EQ(NthPos("A", "banana", 0, false, 1), std::string::npos);
  EXPECT_EQ(NthPos("a", "banana", 2, false, 1), 3u);
  EXPECT_EQ(NthPos("a", "banana", 0, false, 0), std::string::npos);
}

TEST(TextScan, ScanIntegerSkipsBlanksAndStopsAtTheFirstNonDigit) {
  std::size_t pos = 0;
  EXPECT_EQ(ScanInteger("  -42abc", pos), -42);
  // pos ends behind the last digit: two blanks, the sign and two digits make 5. When no number is
  // found the result is 0, and only the unmoved pos tells that from a real zero.
  EXPECT_EQ(pos, 5u);
  pos = 0;
  EXPECT_EQ(ScanInteger("+7", pos), 7);
  pos = 0;
  EXPECT_EQ(ScanInteger("x", pos), 0);
  EXPECT_EQ(pos, 0u);
  // A start beyond the end of the text must be answered with 0, without reading and without moving
  // pos.
  pos = 3;
  EXPECT_EQ(ScanInteger("", pos), 0);
  EXPECT_EQ(pos, 3u);
}

TEST(TextScan, ScanIntegerWrapsInsteadOfOverflowing) {
  std::size_t pos = 0;
  // 4294967297 is 2^32 + 1, which wraps to 1. In the next case the digits alone make 2^31, one
  // more than the largest int32_t, and only the sign brings the value back into range.
  EXPECT_EQ(ScanInteger("4294967297", pos), 1);
  pos = 0;
  EXPECT_EQ(ScanInteger("-2147483648", pos), INT32_MIN);
}

// One call of ScanReal and its outcome; endPos is the index of the first character that was not
// consumed.
struct TScanRealCase {
  const char* name;
  const char* text;
  TDecimalPointMode mode;
  bool allowExp;
  double value;
  std::size_t endPos;
};

// GoogleTest finds this function through the namespace of the argument, so it has to stay beside
// the struct. It makes a failing case print its name instead of its raw bytes.
void PrintTo(const TScanRealCase& c, std::ostream* os) { *os << c.name; }

class ScanRealTest : public ::testing::TestWithParam<TScanRealCase> {};

TEST_P(ScanRealTest, ReadsByTheStateTable) {
  const TScanRealCase& c = GetParam();
  std::size_t pos = 0;
  EXPECT_DOUBLE_EQ(ScanReal(c.text, pos, c.allowExp, c.mode), c.value) << c.text;
  EXPECT_EQ(pos, c.endPos) << c.text;
}

constexpr auto kFullStop = TDecimalPointMode::FullStop;
constexpr auto kComma = TDecimalPointMode::Comma;

// A trailing point is consumed, a separator of the other kind ends the number. A lone sign moves
// the position to 1 though the value is 0. Values too large are held at plus or minus MaxReal and
// never become infinite; values too small become 0. With exponents not allowed, "2e5" stops before
// the e.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanRealTest,
    ::testing::Values(TScanRealCase{"exponent", "2.5e2", kFullStop, true, 250.0, 5},
                      TScanRealCase{"trailing_point", "3.", kFullStop, true, 3.0, 2},
                      TScanRealCase{"comma_not_a_separator", "1,5", kFullStop, true, 1.0, 1},
                      TScanRealCase{"lone_sign", "+", kFullStop, true, 0.0, 1},
                      TScanRealCase{"overflow", "1e999", kFullStop, true, MaxReal, 5},
                      TScanRealCase{"huge_exponent", "-1e99999", kFullStop, true, -MaxReal, 8},
                      TScanRealCase{"tiny_exponent", "1e-99999", kFullStop, true, 0.0, 8},
                      TScanRealCase{"comma_separator", "1,5", kComma, true, 1.5, 3},
                      TScanRealCase{"leading_blanks", "  -0.25 x", kFullStop, true, -0.25, 7},
                      TScanRealCase{"capital_exponent", "1.5E3", kFullStop, true, 1500.0, 5},
                      TScanRealCase{"exponent_not_allowed", "2e5", kFullStop, false, 2.0, 1},
                      TScanRealCase{"not_a_number", "abc", kFullStop, true, 0.0, 0},
                      TScanRealCase{"signed_exponent", "1.5E+3", kFullStop, true, 1500.0, 6}));

TEST(TextScan, FindTagIndexFallsBackToTheLastTag) {
  constexpr std::string_view tags[] = {"numcols", "numrows", "cell", "dummy"};
  // The comparison ignores case, and any unknown name gets the index of the last entry. A tag list
  // therefore has to end with an entry kept for that purpose, as "dummy" is here.
  EXPECT_EQ(FindTagIndex("CELL", tags), 2);
  EXPECT_EQ(FindTagIndex("other", tags), 3);
}

TEST(ReadXMLTag, ReadsAnElementWithAttributesAndContent) {
  // Text before the first tag is skipped, and a closing tag matches its opening tag without regard
  // to case. The attributes come back as one raw string. The third call finds the stream used up
  // and returns xtInvalidTag.
  testing::TByteStream stream(std::string("junk <cell ix=\"2\" iy=\"3\">1.5</cell><numcols>4</NUMCOLS>"));
  std::string attr, content;
  EXPECT_EQ(ReadXMLTag(stream, XMLTagNames, attr, content), xtCell);
  EXPECT_EQ(attr, "ix=\"2\" iy=\"3\"");
  EXPECT_EQ(content, "1.5");
  EXPECT_EQ(ReadXMLTag(stream, XMLTagNames, attr, content), xtNumCols);
  EXPECT_EQ(content, "4");
  EXPECT_EQ(ReadXMLTag(stream, XMLTagNames, attr, content), xtInvalidTag);
}

TEST(ReadXMLTag, ReadsAnEmptyElementAndAClosingTag) {
  testing::TByteStream stream(std::string("<matrix a=\"1\" /></matrix><mystery>x</mystery>"));
  std::string attr, content;
  EXPECT_EQ(ReadXMLTag(stream, XMLTagNames, attr, content), xtMatrix);
  // The slash of the empty element and the blank before it are not part of the attributes. A known
  // closing tag standing alone has a code of its own, while an unknown element gives the same code
  // as the end of the stream.
  EXPECT_EQ(attr, "a=\"1\"");
  EXPECT_EQ(ReadXMLTag(stream, XMLTagNames, attr, content), xtEndMatrix);
  EXPECT_EQ(ReadXMLTag(stream, XMLTagNames, attr, content), xtInvalidTag);
}

TEST(ReadStreamLine, EndsLinesAsTheModeSays) {
  struct TCase {
    TLineEndMode mode;
    const char* first;
  };
  // Control characters that do not end the line are dropped, except the tab, which is kept. In the
  // two-character modes a lone line feed or carriage return is such a character: the fourth mode
  // passes over the first line feed and stops at the later pair, giving "ab\tc".
  const TCase cases[] = {{TLineEndMode::LineFeed, "ab"},
                         {TLineEndMode::CarriageReturn, "a"},
                         {TLineEndMode::Either, "a"},
                         {TLineEndMode::LineFeedThenCarriageReturn, "ab\tc"},
                         {TLineEndMode::CarriageReturnThenLineFeed, "ab\tcd"}};
  for (const TCase& c : cases) {
    testing::TByteStream stream(std::string("a\rb\n\tc\x01\n\rd\r\ne"));
    // atEnd starts with the opposite of the expected value, so the check shows that the call sets
    // it.
    bool atEnd = true;
    std::string line;
    ReadStreamLine(stream, atEnd, c.mode, line);
    EXPECT_EQ(line, c.first) << static_cast<int>(c.mode);
    EXPECT_FALSE(atEnd);
  }
}

TEST(ReadStreamLine, ReportsTheEndOfTheStream) {
  testing::TByteStream stream(std::string("last"));
  bool atEnd = false;
  std::string line;
  ReadStreamLine(stream, atEnd, TLineEndMode::LineFeed, line);
  // A last line without a line end is still delivered in the same call that reports the end, so a
  // reading loop must use the line before it stops.
  EXPECT_EQ(line, "last");
  EXPECT_TRUE(atEnd);
}

TEST(CombSort, SortsBothWaysAndCountsPasses) {
  std::vector<double> values = {3, -1, 2.5, 9, 0, 2.5};
  const int32_t before = ProgressCounter;
  CombSortDoubles(values, true);
  EXPECT_EQ(values, (std::vector<double>{-1, 0, 2.5, 2.5, 3, 9}));
  // The counter is shared by all sorts and never reset here, so only its growth is checked; the
  // number of passes depends on the gaps the sort uses.
  EXPECT_GT(ProgressCounter, before);
  std::vector<int32_t> ints = {1, 5, 3};
  CombSortIntegers(ints, false);
  EXPECT_EQ(ints, (std::vector<int32_t>{5, 3, 1}));
}

TEST(CombSort, LeavesASingleElementAndTheCounterAlone) {
  std::vector<int32_t> one = {4};
  const int32_t before = ProgressCounter;
  CombSortIntegers(one, true);
  EXPECT_EQ(ProgressCounter, before);
}

TEST(CombSort, CallsTheProgressCallbackWithTheCounter) {
  std::vector<int32_t> seen;
  // The callback holds a reference to the local vector. It has to be cleared before the test ends,
  // or a later sort would write through a dead reference; the clearing stands ahead of the ASSERT
  // because that may return early.
  ProgressCallback = [&](int32_t counter) { seen.push_back(counter); };
  std::vector<double> values = {5, 4, 3, 2, 1};
  CombSortDoubles(values, true);
  ProgressCallback = nullptr;
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), ProgressCounter);
  // One call comes after each increase of the counter, so the values seen run without gaps and the
  // last one equals the counter.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] + 1);
}

TEST(Extended, WritesOneAsTheKnownBytes) {
  const TExtendedBytes one = DoubleToExtended(1.0);
  // Lowest byte first: eight bytes of significand, whose top bit is the written-out leading 1,
  // then the exponent with the sign in its highest bit. 1.0 has the exponent 0x3FFF; -2.0 has
  // 0x4000, which the sign turns into 0xC000.
  const TExtendedBytes expected = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(one, expected);
  const TExtendedBytes minusTwo = DoubleToExtended(-2.0);
  EXPECT_EQ(minusTwo[9], 0xC0);
  EXPECT_EQ(minusTwo[8], 0x00);
}

TEST(Extended, RoundTripsEveryKindOfDouble) {
  const double values[] = {0.0, -0.0, 1.0, -3.75, 1e308, -1e-300, std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(), 0.1};
  for (double v : values) {
    const double back = ExtendedToDouble(DoubleToExtended(v));
    EXPECT_EQ(back, v);
    // -0.0 compares equal to 0.0, so the sign bit needs a check of its own. NaN equals nothing,
    // itself included, and is therefore tested outside the loop.
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(std::nan("")))));
}

#if defined(__x86_64__) || defined(__i386__)
// The processor's own extended type is an independent reference for the
// byte layout.
TEST(Extended, MatchesTheProcessorsExtendedReal) {
  // The comparison makes sense only where long double is the 80-bit type with 64 significant bits;
  // elsewhere the build stops here.
  static_assert(std::numeric_limits<long double>::digits == 64);
  const double values[] = {1.0, -3.75, 1e308, -1e-300, std::numeric_limits<double>::denorm_min(), 0.1,
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    const long double wide = v;
    TExtendedBytes reference{};
    // A long double takes up more memory than its value needs. Only the bytes of the value are
    // copied, since the padding behind them has no fixed contents.
    std::memcpy(reference.data(), &wide, reference.size());
    EXPECT_EQ(DoubleToExtended(v), reference) << v;
  }
}
#endif

TEST(GaussRandom, HasMeanZeroAndUnitSpread) {
  // The fixed seed makes the draws repeatable. For 20000 draws the standard error is about 0.007
  // for the mean and 0.01 for the variance, so the limits of 0.05 leave ample room.
  SetRandSeed(1234);
  double sum = 0.0, sumSquares = 0.0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const double g = GaussRandom();
    sum += g;
    sumSquares += g * g;
  }
  const double mean = sum / kDraws;
  EXPECT_NEAR(mean, 0.0, 0.05);
  EXPECT_NEAR(sumSquares / kDraws - mean * mean, 1.0, 0.05);
}

TEST(Random, StaysInTheHalfOpenUnitInterval) {
  for (int i = 0; i < 1000; ++i) {
    // No seed is set, because the bounds must hold from any state of the generator. 0 is allowed
    // and 1 is not.
    const double u = Random();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
  }
}

}  // namespace
}  // namespace qm::numeric
