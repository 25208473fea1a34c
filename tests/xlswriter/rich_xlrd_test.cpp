// Shared-string runs read by an outside BIFF8 reader: xlrd's SST decoder
// takes the runs of a rich string to the character positions and FONT
// indexes we meant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats_xlrd_reader.h"
#include "html_txt_python_test.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_font.h"
#include "xlswriter/xls_rich_string.h"

namespace qm::xlswriter::testing {
namespace {

constexpr const char* kSSTReader = R"(import sys
from xlrd.book import unpack_SST_table
body = open(sys.argv[1], 'rb').read()
strings, runs = unpack_SST_table([body], 1)
print('=' + strings[0].encode('utf-8').hex())
for position, font in runs.get(0, []):
    print(position, font)
)";

// An SST body of one compressed rich string.
std::string RichSSTBody(const std::string& AText, const std::string& ARuns) {
  std::string body;
  FmtAppendU32(body, 1);
  FmtAppendU32(body, 1);
  FmtAppendU16(body, static_cast<uint16_t>(AText.size()));
  FmtAppendU8(body, 0x08);
  FmtAppendU16(body, static_cast<uint16_t>(ARuns.size() / 4));
  return body + AText + ARuns;
}

TEST(RichXlrd, SharedStringRunsReadBackAsPositionsAndFileFonts) {
  if (const std::string reason = XlrdMissingReason(); !reason.empty()) GTEST_SKIP() << reason;
  TVirtualFontTable fonts;
  for (uint16_t height : {11, 12, 13}) {
    fonts.ClearBuffer().Height = height;
    fonts.SaveChangedBuffer();
  }
  const std::string text = "keyness of words";
  const std::string runs = RichTextToRuns("1-7(style:b;);12-20(style:i;);", 0, fonts, text.size());
  const auto lines = RunPython(kSSTReader, {WriteTestFile("sst.bin", RichSSTBody(text, runs))});
  // Bold is table entry 4 and italic 5: FONT 5 and 6 in the file.
  const std::vector<TPythonLine> expected = {{text}, {"0", "5"}, {"7", "0"}, {"11", "6"}};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace qm::xlswriter::testing
