// A sheet's HTML and text exports: the used area by default, nothing at
// all for a sheet without cells, and the same bytes on a file as on a
// stream.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "xlswriter/easy_stream.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {
namespace {

// One export of the whole sheet, to a file and to a stream.
struct ExportForm {
  // The name becomes the test's suffix and part of the file name, so it must be unique and made of
  // letters, digits or underscores.
  const char* Name;
  std::function<void(TSheet&, const std::string&)> ToFile;
  std::function<void(TSheet&, platform::TStream&)> ToStream;
};

const ExportForm kForms[] = {
    {"html", [](TSheet& S, const std::string& F) { S.SaveAsHTML(F); },
     [](TSheet& S, platform::TStream& O) { S.SaveToStreamAsHTML(O); }},
    {"csv", [](TSheet& S, const std::string& F) { S.SaveAsTXT(F, TTXTFileType::txtCSV); },
     [](TSheet& S, platform::TStream& O) { S.SaveToStreamAsTXT(O, TTXTFileType::txtCSV); }},
    {"tab", [](TSheet& S, const std::string& F) { S.SaveAsTXT(F, TTXTFileType::txtTab); },
     [](TSheet& S, platform::TStream& O) { S.SaveToStreamAsTXT(O, TTXTFileType::txtTab); }},
};

class SheetExport : public ::testing::TestWithParam<ExportForm> {
 protected:
  TSheet& Sheet() { return FBook.Sheets().GetItem(0); }
  std::string PathFor(const char* AName) {
    // The process id keeps test processes that run side by side from writing to the same file.
    return ::testing::TempDir() + "xlglue_" + std::to_string(getpid()) + "_" + AName;
  }
  std::string StreamBytes() {
    TEasyStream Stream;
    GetParam().ToStream(Sheet(), Stream);
    return std::string(Stream.Bytes().begin(), Stream.Bytes().end());
  }
  static std::string FileBytes(const std::string& APath) {
    std::ostringstream Bytes;
    // Binary mode keeps line ends as they were written. A file that can't be opened reads as an
    // empty string, so callers need to know that the expected bytes aren't empty.
    Bytes << std::ifstream(APath, std::ios::binary).rdbuf();
    return Bytes.str();
  }

  TWorkbook FBook{1};
};

TEST_P(SheetExport, ASheetWithoutCellsWritesNothingAndCreatesNoFile) {
  Sheet().Rows().GetItem(2)->SetFontBold(true);  // lines alone are no content
  const std::string Path = PathFor(GetParam().Name);
  // A file left by an earlier run would make the check below fail, and removing a missing file is
  // no error.
  std::filesystem::remove(Path);
  GetParam().ToFile(Sheet(), Path);
  EXPECT_FALSE(std::filesystem::exists(Path));
  EXPECT_EQ(StreamBytes(), "");
}

TEST_P(SheetExport, TheFileHoldsWhatTheStreamGets) {
  Sheet().Cells().GetItem(1, 1)->SetValue(TCellValue(std::u16string(u"a")));
  Sheet().Cells().GetItem(2, 3)->SetValue(TCellValue(std::u16string(u"b")));
  const std::string Path = PathFor(GetParam().Name);
  GetParam().ToFile(Sheet(), Path);
  const std::string Bytes = StreamBytes();
  // Without this check, two empty results would pass as equal.
  EXPECT_NE(Bytes, "");
  EXPECT_EQ(FileBytes(Path), Bytes);
  std::filesystem::remove(Path);
}

INSTANTIATE_TEST_SUITE_P(Forms, SheetExport, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<ExportForm>& Info) { return Info.param.Name; });

TEST(SheetExportArea, TheWholeSheetIsItsUsedRectangleAGivenOneIsWrittenAsItIs) {
  TWorkbook Book(1);
  TSheet& Sheet = Book.Sheets().GetItem(0);
  Sheet.Cells().GetItem(1, 1)->SetValue(TCellValue(std::u16string(u"a")));
  Sheet.Cells().GetItem(2, 3)->SetValue(TCellValue(std::u16string(u"b")));
  // Each call writes to a new stream, so the results of two exports can be compared without one
  // running into the other.
  auto Text = [&](const std::function<void(platform::TStream&)>& Save) {
    TEasyStream Stream;
    Save(Stream);
    return std::string(Stream.Bytes().begin(), Stream.Bytes().end());
  };
  // The used area is rows 1..2 and columns 1..3, so each line has three fields and two tabs. Row 0
  // and column 0 lie before the first cell and are left out.
  EXPECT_EQ(Text([&](platform::TStream& S) { Sheet.SaveToStreamAsTXT(S, TTXTFileType::txtTab); }),
            "a\t\t\r\n\t\tb\r\n");
  // Row 5 holds no cells, yet the given rectangle isn't cut to the used area: its two columns come
  // out as two quoted empty fields.
  EXPECT_EQ(Text([&](platform::TStream& S) {
              Sheet.SaveRectToStreamAsTXT(S, TTXTFileType::txtCSV, {5, 5, 0, 1, 0});
            }),
            "\"\",\"\"\r\n");

  TRangeRect Used;
  ASSERT_TRUE(Sheet.GetUsedRect(Used));
  // Comparing two exports instead of a fixed text ties the default area to GetUsedRect and leaves
  // the markup itself free to change.
  EXPECT_EQ(Text([&](platform::TStream& S) { Sheet.SaveToStreamAsHTML(S); }),
            Text([&](platform::TStream& S) { Sheet.SaveRectToStreamAsHTML(S, Used); }));
}

}  // namespace
}  // namespace qm::xlswriter
