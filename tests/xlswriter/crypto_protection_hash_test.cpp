// The 16-bit protection hash against values worked by hand.
#include <gtest/gtest.h>

#include <string>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_protect.h"

namespace qm::xlswriter {
namespace {

// Worked from the algorithm: h := XOR over positions i = 1.. of the
// character rotated left by i within 15 bits; result h ^ length ^ 0xCE4B.
//   ""     : h = 0                                   -> 0xCE4B
//   "a"    : 0x61 << 1 = 0x00C2; 0x00C2 ^ 1 = 0x00C3 -> 0xCE4B ^ 0x00C3 = 0xCE88
//   "abc"  : 0x61<<1 = 0x00C2, 0x62<<2 = 0x0188, 0x63<<3 = 0x0318;
//            0x00C2 ^ 0x0188 ^ 0x0318 = 0x0252; ^ 3 = 0x0251
//                                                    -> 0x0251 ^ 0xCE4B = 0xCC1A
//   15 x 0x01: rotl(1, i) = 1 << i for i = 1..14 (XOR 0x7FFE), and at i = 15
//            the bit wraps to 1: h = 0x7FFF; ^ 15 = 0x7FF0
//                                                    -> 0x7FF0 ^ 0xCE4B = 0xB1BB
//   7 x 0x01 then 0xFF: 1<<1 .. 1<<7 XOR to 0x00FE; 0xFF at i = 8 gives
//            (0xFF << 8) & 0x7FFF = 0x7F00 | 0xFF >> 7 = 0x7F01;
//            h = 0x00FE ^ 0x7F01 = 0x7FFF; ^ 8 = 0x7FF7
//                                                    -> 0x7FF7 ^ 0xCE4B = 0xB1BC
struct THashCase {
  std::string password;
  uint16_t hash;
};

class ProtectionHashTest : public ::testing::TestWithParam<THashCase> {};

TEST_P(ProtectionHashTest, MatchesTheWorkedValue) {
  EXPECT_EQ(ProtectionHash(GetParam().password), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, ProtectionHashTest,
    ::testing::Values(THashCase{"", 0xCE4B}, THashCase{"a", 0xCE88},
                      THashCase{"abc", 0xCC1A},
                      THashCase{std::string(15, '\x01'), 0xB1BB},
                      THashCase{std::string(7, '\x01') + "\xFF", 0xB1BC}));

TEST(ProtectionHashLengthTest, SixteenCharactersAreRefused) {
  try {
    ProtectionHash(std::string(16, 'a'));
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Sheet protection password must have 0-15 characters.");
  }
}

}  // namespace
}  // namespace qm::xlswriter
