// References to sheets that live in the workbook globals: the table of
// external references and the defined names (names, print areas, print
// titles) follow their sheets when sheets are inserted, copied and deleted,
// in the model and in the saved file as an outside reader reads it.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/references.h"
#include "gridxls/workbook.h"
#include "gridxls/xls_file.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::TBytes;
using test::Words;

// Builds the SUPBOOK that the references take as the workbook's own: the sheet count, then the
// word 0x0401. Entries that point at it are the ones that move with the sheets.
std::unique_ptr<TBaseRecord> LocalSupBook(uint16_t SheetCount) {
  return std::make_unique<TBaseRecord>(xlr::SUPBOOK, Words({SheetCount, 0x0401}));
}

// Lays out the count of entries, then three words for each, so n entries take 2 + 6n bytes.
TBaseRecord ExternSheet(const std::vector<TExternRef>& entries) {
  TBytes data = Words({static_cast<uint16_t>(entries.size())});
  for (const TExternRef& e : entries) {
    const TBytes entry = Words({e.SupBookRecord, e.FirstSheet, e.LastSheet});
    data.insert(data.end(), entry.begin(), entry.end());
  }
  return TBaseRecord(xlr::EXTERNSHEET, data);
}

TEST(ReferencesTest, LocalEntriesFollowInsertedAndDeletedSheets) {
  // before is the zero-based sheet where the change starts. A negative count deletes that many
  // sheets from there on, and a positive one inserts them. sheetsAfter is the count the saved
  // SUPBOOK must hold, starting from four.
  struct TCase {
    const char* what;
    int32_t before, count;
    TExternRef entry, expected;
    uint16_t sheetsAfter;
  };
  // Deleting sheets 1 and 2 shortens (0, 3) to (0, 1), as old sheet 3 becomes 1. An entry whose
  // sheets are all gone becomes 0xFFFF in both fields and keeps its place, so the indexes that
  // names hold stay right. Inserting two sheets at 1 moves (1, 2) to (3, 4). 0xFFFE stands for the
  // workbook and not for a sheet number, so it does not move.
  const TCase cases[] = {
      {"deleting sheets 1..2 of (0, 3)", 1, -2, {0, 0, 3}, {0, 0, 1}, 2},
      {"deleting the one sheet of (1, 1)", 1, -2, {0, 1, 1}, {0, 0xFFFF, 0xFFFF}, 2},
      {"inserting before the entry", 1, 2, {0, 1, 2}, {0, 3, 4}, 6},
      {"inserting after the entry", 3, 1, {0, 0, 2}, {0, 0, 2}, 5},
      {"a workbook-level entry", 0, 1, {0, 0xFFFE, 0xFFFE}, {0, 0xFFFE, 0xFFFE}, 5},
      {"another book's entry", 0, 1, {1, 0, 0}, {1, 0, 0}, 5},
  };
  for (const TCase& c : cases) {
    TReferences refs;
    refs.AddSupBook(LocalSupBook(4));
    // A second book at index 1. The last case points at it, and its sheet numbers must not follow
    // changes in this workbook.
    refs.AddSupBook(std::make_unique<TBaseRecord>(xlr::SUPBOOK, Words({1, 0x3A01})));
    refs.AddExternRef(ExternSheet({c.entry}));
    refs.InsertSheets(c.before, c.count);
    EXPECT_EQ(refs.Entry(0).FirstSheet, c.expected.FirstSheet) << c.what;
    EXPECT_EQ(refs.Entry(0).LastSheet, c.expected.LastSheet) << c.what;
    const TBytes saved = test::SavedBytes([&](TOle2File& f) { refs.SaveToStream(f); });
    // Offset 4 is just past the header of the first record, the local SUPBOOK, whose first word is
    // its sheet count.
    EXPECT_EQ(GetWord(saved, 4), c.sheetsAfter) << c.what;
  }
}

TEST(ReferencesTest, ALongTableGoesOnInContinueRecords) {
  TReferences refs;
  refs.AddSupBook(LocalSupBook(1));
  // 1371 entries need 2 + 6 * 1371 = 8228 bytes, four more than the 8224 a BIFF8 record can hold.
  refs.AddExternRef(ExternSheet(std::vector<TExternRef>(1371, TExternRef{0, 0, 0})));
  const TBytes saved = test::SavedBytes([&](TOle2File& f) { refs.SaveToStream(f); });
  const std::vector<test::TRecordSpan> spans = test::RecordSpans(saved);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[1].Id, xlr::EXTERNSHEET);
  // An entry is not cut in two: 1370 of them end at 2 + 8220 = 8222, and the last one goes whole
  // into the CONTINUE with its 6 bytes.
  EXPECT_EQ(spans[1].Size, 8222);
  EXPECT_EQ(spans[2].Id, xlr::CONTINUE);
  EXPECT_EQ(spans[2].Size, 6);
  EXPECT_EQ(refs.TotalSize(), static_cast<int64_t>(saved.size()));
  TReferences loaded;
  // The SUPBOOK takes the first 8 bytes, 4 of header and 4 of data, and the EXTERNSHEET header the
  // next 4. The CONTINUE data is the last 6 bytes of the stream.
  TBaseRecord head(xlr::EXTERNSHEET, TBytes(saved.begin() + 8 + 4, saved.begin() + 8 + 4 + 8222));
  head.AddContinue(std::make_unique<TContinueRecord>(xlr::CONTINUE, TBytes(saved.end() - 6, saved.end())));
  loaded.AddExternRef(head);
  EXPECT_EQ(loaded.EntryCount(), 1371);
}

// A NAME record: built-in names carry their code as a one-character name.
// The formula is one absolute 3-D area through EXTERNSHEET entry Ixti.
std::unique_ptr<TNameRecord> Name(std::u16string_view name, bool builtIn, uint16_t itab, uint16_t ixti,
                                  uint16_t r1, uint16_t r2, uint16_t c1, uint16_t c2) {
  // Bit 0x0020 marks a built-in name. A zero byte and the length of the name in characters follow.
  TBytes data = Words({static_cast<uint16_t>(builtIn ? 0x0020 : 0)});
  data.push_back(0);
  data.push_back(static_cast<uint8_t>(name.size()));
  // 11 is the size of the formula at the end: one token byte and five words. The sheet number is
  // one-based, with 0 for a name of the whole workbook.
  const TBytes rest = Words({11, itab, itab, 0, 0});
  data.insert(data.end(), rest.begin(), rest.end());
  data.push_back(0);
  // The zero byte before the name says eight-bit characters, so the names passed in must stay
  // below 0x100.
  for (char16_t ch : name) data.push_back(static_cast<uint8_t>(ch));
  data.push_back(0x3B);
  const TBytes area = Words({ixti, r1, r2, c1, c2});
  data.insert(data.end(), area.begin(), area.end());
  return std::make_unique<TNameRecord>(xlr::NAME, data);
}

// Sheets A, B, C with a print area on B, print titles on C, a workbook
// name on C and a name of sheet A.
void AddNamedSheets(TGxXLSFile& File) {
  // The sheets must exist before they are renamed and before records refer to them.
  File.NewFile(3);
  TWorkbookGlobals& globals = File.GetTWorkbook().Globals();
  globals.SetSheetName(0, u"A");
  globals.SetSheetName(1, u"B");
  globals.SetSheetName(2, u"C");
  globals.References().AddSupBook(LocalSupBook(3));
  // Entry i points at sheet i, so an ixti equals the zero-based sheet index.
  globals.References().AddExternRef(ExternSheet({{0, 0, 0}, {0, 1, 1}, {0, 2, 2}}));
  // itab counts from one and ixti from zero: sheet B is 2 as the owner and 1 as the target. Rows 0
  // to 3 and columns 0 to 2 are both inclusive.
  globals.Names().Add(Name(u"\x06", true, 2, 1, 0, 3, 0, 2));
  globals.Names().Add(Name(u"\x07", true, 3, 2, 0, 1, 0, 255));
  globals.Names().Add(Name(u"Sales", false, 0, 2, 1, 4, 1, 1));
  globals.Names().Add(Name(u"Local", false, 1, 0, 0, 0, 0, 0));
}

// Each name as xlrd reads it: its name, the sheet it belongs to (* for the
// workbook) and the sheet and cells it refers to.
constexpr const char* kNamesScript =
    "import sys, xlrd\n"
    "b = xlrd.open_workbook(sys.argv[1])\n"
    "print(','.join(b.sheet_names()))\n"
    "for n in b.name_obj_list:\n"
    "    s, r1, r2, c1, c2 = n.area2d(clipped=False)\n"
    "    scope = '*' if n.scope < 0 else b.sheet_names()[n.scope]\n"
    "    print(n.name, scope, s.name, r1, r2, c1, c2)\n";

TEST(SheetReferencesTest, NamesAndPrintAreasFollowTheirSheetsIntoTheSavedFile) {
  // expected is the full output of the script: the sheet names, then one line per name.
  struct TCase {
    const char* what;
    std::function<void(TGxXLSFile&)> change;
    std::string expected;
  };
  // xlrd gives the ends of an area exclusive, so rows 0 to 3 and columns 0 to 2 print as 0 4 0 3.
  // After an insertion the names must still report their own sheets, though the sheet numbers
  // behind B or C have changed. A copied sheet brings a print area of its own, which points at the
  // copy and comes last in the list.
  const TCase cases[] = {
      {"nothing changed", [](TGxXLSFile&) {},
       "A,B,C\nPrint_Area B B 0 4 0 3\nPrint_Titles C C 0 2 0 256\nSales * C 1 5 1 2\nLocal A A 0 1 0 1\n"},
      {"a sheet inserted before B", [](TGxXLSFile& f) { f.InsertAndCopySheets(-1, 2, 1); },
       "A,Sheet,B,C\nPrint_Area B B 0 4 0 3\nPrint_Titles C C 0 2 0 256\nSales * C 1 5 1 2\nLocal A A 0 1 0 1\n"},
      {"sheet B copied before C", [](TGxXLSFile& f) { f.InsertAndCopySheets(2, 3, 1); },
       "A,B,Sheet,C\nPrint_Area B B 0 4 0 3\nPrint_Titles C C 0 2 0 256\nSales * C 1 5 1 2\nLocal A A 0 1 0 1\n"
       "Print_Area Sheet Sheet 0 4 0 3\n"},
      {"sheet A deleted",
       [](TGxXLSFile& f) {
         // Sheet numbers start at 1 here, so A is active when the deletion runs. Its own name
         // Local goes with it, while the names on B and C stay and follow the lower indexes.
         f.SetActiveSheet(1);
         f.DeleteSheet(1);
       },
       "B,C\nPrint_Area B B 0 4 0 3\nPrint_Titles C C 0 2 0 256\nSales * C 1 5 1 2\n"},
  };
  for (const TCase& c : cases) {
    test::TTempDir dir;
    // A new file for each case, as the change made in one would shift the sheets of the next.
    TGxXLSFile file(nullptr, true);
    file.Connect();
    AddNamedSheets(file);
    // The change comes after the names are in place, so it has to update records that exist
    // already.
    c.change(file);
    const std::string path = dir.File("named.xls");
    file.Save(false, platform::Utf8ToUtf16(path));
    const test::TPythonRun run = test::RunPython("xlrd", kNamesScript, path);
    // Without xlrd the first case already ends the whole test as skipped.
    if (!run.available) GTEST_SKIP() << "xlrd is not installed";
    EXPECT_EQ(run.status, 0) << c.what << "\n" << run.output;
    EXPECT_EQ(run.output, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace qm::gridxls
