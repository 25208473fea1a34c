// Code-set names of the locale to character-set numbers.
#include "crashreport/report/net_charset.h"

#include <gtest/gtest.h>

namespace qm::crashreport {
namespace {

TEST(CharsetTest, CodeSetsMapToTheirCharacterSets) {
  struct Case {
    const char* code_set;
    int32_t charset;
  } cases[] = {
      {"UTF-8", 0},     {"ANSI_X3.4-1968", 0}, {"ISO-8859-1", 0}, {"iso-8859-2", 238}, {"CP1251", 204},
      {"KOI8-R", 204},  {"ISO-8859-7", 161},   {"EUC-JP", 128},   {"Shift_JIS", 128},  {"GB18030", 134},
      {"BIG5", 136},    {"ISO-8859-13", 186},  {"TIS-620", 222},  {"", 0},            {"made-up", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CharsetOfCodeSet(c.code_set), c.charset) << c.code_set;
}

}  // namespace
}  // namespace qm::crashreport
