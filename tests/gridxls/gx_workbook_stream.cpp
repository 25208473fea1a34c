// The workbook tests' stream and its loading and saving.
#include "gx_workbook_stream.h"

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/font_records.h"
#include "gridxls/format_records.h"
#include "gridxls/rk_value.h"
#include "gridxls/xf_records.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"

namespace qm::gridxls::test {

namespace {

// The eight words make 16 bytes of data. The type tells the sections apart: 0x0005 for the
// globals, 0x0010 for the worksheet and 0x0020 for the chart sheet.
TBytes Bof(uint16_t type) { return Words({0x0600, type, 0x1234, 0x07CD, 0, 0, 0x0006, 0}); }

void AppendBytes(TBytes& out, const TBytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Cell records share these first six bytes; rest is what the kind of cell adds, such as a string
// index or a number.
TBytes Cell(uint16_t row, uint16_t col, uint16_t xf, const TBytes& rest) {
  TBytes data = Words({row, col, xf});
  AppendBytes(data, rest);
  return data;
}

// The first two words are the sheet's stream position in BIFF8. They stay zero, so the stream
// holds no usable offsets to its sheets.
TBytes BoundSheet(uint16_t flags, std::u16string_view name) {
  TBytes data = Words({0, 0, flags});
  AppendBytes(data, TExcelString(1, name, false).Bytes());
  return data;
}

TBytes DataOf(const TBaseRecord& record) { return TBytes(record.Data().begin(), record.Data().end()); }

// The value must be one that an RK can hold, as 12.5, 1 and 2 are.
uint32_t Rk(double value) {
  uint32_t rk = 0;
  EncodeRK(value, rk);
  return rk;
}

// The low word goes first, so Dword(3) gives 03 00 00 00.
TBytes Dword(uint32_t v) { return Words({static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16)}); }

void AppendGlobals(TBytes& s, const TWorkbookStreamOptions& Options) {
  AppendRecord(s, 0x0809, Bof(0x0005));
  AppendRecord(s, 0x0042, Words({1200}));
  AppendRecord(s, 0x003D, Words({360, 240, 14000, 9000, 0x0038, 0, 0, 1, 600}));
  AppendRecord(s, 0x0022, Words({0}));
  // These lists only serve CreateFromFormat while it builds the XFs and are not written
  // themselves. The FONT and FORMAT records of the stream are appended separately.
  TFontRecordList fonts;
  TFormatRecordList formats;
  TGxFont arial;
  arial.Name = u"Arial";
  arial.ColorIndex = 0x7FFF - 7;
  for (int i = 0; i < 4; ++i) AppendRecord(s, 0x0031, DataOf(*TFontRecord::CreateFromGxFont(arial)));
  AppendRecord(s, 0x041E, DataOf(*TFormatRecord::CreateFromData(u"0.0%", 164)));
  // The position in this loop is the XF index that cells use: 0 to 14 are style XFs, 15 is the
  // plain cell XF and 16 the one with the date format. Adding or removing an XF before them would
  // change what the worksheet's cells refer to.
  for (int i = 0; i < 17; ++i) {
    TGxFormat fmt;
    fmt.Font = arial;
    if (i == 16) fmt.Format = u"DD-MMM-YY";
    auto xf = TXFRecord::CreateFromFormat(fmt, fonts, formats);
    // 0xFFF5 sets the style bit and the parent index 0xFFF that BIFF8 gives to style XFs.
    if (i < 15) SetWord(xf->Data(), 4, 0xFFF5);  // style XFs
    AppendRecord(s, 0x00E0, DataOf(*xf));
  }
  AppendRecord(s, 0x0293, {0x00, 0x80, 0x00, 0xFF});
  // An empty std::function throws when called, so each hook is tested first.
  if (Options.ExtraGlobalsRecords) Options.ExtraGlobalsRecords(s);
  AppendRecord(s, 0x0085, BoundSheet(0, u"Words"));
  AppendRecord(s, 0x0085, BoundSheet(Options.SecondSheetFlags, u"Chart"));
  // The table starts with the number of uses (3) and the number of distinct strings (2); the
  // second must match the strings appended below. The Greek letter cannot be stored as a one-byte
  // character, unlike the whole of "alpha".
  TBytes sst = Dword(3);
  AppendBytes(sst, Dword(2));
  AppendBytes(sst, TExcelString(2, u"alpha", false).Bytes());
  AppendBytes(sst, TExcelString(2, u"\u03B2eta", false).Bytes());
  AppendRecord(s, 0x00FC, sst);
  AppendRecord(s, 0x00FF, Words({8}));
  AppendRecord(s, 0x000A, {});
}

void AppendWorksheet(TBytes& s, const TWorkbookStreamOptions& Options) {
  AppendRecord(s, 0x0809, Bof(0x0010));
  AppendRecord(s, 0x020B, TBytes(16, 0));  // INDEX: never written back
  AppendRecord(s, 0x000D, Words({1}));     // CALCMODE: kept as read
  AppendRecord(s, 0x0055, Words({8}));
  AppendRecord(s, 0x007D, Words({1, 2, 3000, 15, 0, 0}));
  // The ends lie one past the last cell: rows 0 to 2 and columns 0 to 4 cover cells in rows 0..1
  // and columns 0..3. The ROW records below count the same way, with column ends 3 and 4.
  AppendRecord(s, 0x0200, TBytes{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 4, 0, 0, 0});
  AppendRecord(s, 0x0208, Words({0, 0, 3, 255, 0, 0, 0x0100, 15}));
  AppendRecord(s, 0x0208, Words({1, 0, 4, 255, 0, 0, 0x0100, 15}));
  // String index 1 is the second entry of the shared table, the one with the Greek letter.
  AppendRecord(s, 0x00FD, Cell(0, 0, 15, Dword(1)));
  AppendRecord(s, 0x027E, Cell(0, 1, 15, Dword(Rk(12.5))));
  AppendRecord(s, 0x0203, Cell(0, 2, 16, Words({0, 0, 0, 0x40E6})));  // 45056: a date in XF 16
  // A MULRK record is the row, the first column, an XF and RK value for each cell, then the last
  // column. Two values from column 0 end at column 1, so another value needs a higher last word.
  TBytes mulrk = Words({1, 0});
  for (double v : {1.0, 2.0}) {
    AppendBytes(mulrk, Words({15}));
    AppendBytes(mulrk, Dword(Rk(v)));
  }
  AppendBytes(mulrk, Words({1}));
  AppendRecord(s, 0x00BD, mulrk);
  AppendRecord(s, 0x0205, Cell(1, 2, 15, {1, 0}));
  // The two 0xFF bytes that end the eight-byte result mark it as text, which is held by the STRING
  // record that follows; keep the two records together. The formula is one string token of 7
  // bytes: its id, a length, an option byte and four letters.
  TBytes formula = Cell(1, 3, 15, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
  AppendBytes(formula, {7, 0, 0x17, 4, 0, 'f', 'i', 'v', 'e'});
  AppendRecord(s, 0x0006, formula);
  AppendRecord(s, 0x0207, {4, 0, 0, 'f', 'i', 'v', 'e'});
  AppendRecord(s, 0x00D7, TBytes(8, 0));  // DBCELL: never written back
  if (Options.ExtraSheetRecords) Options.ExtraSheetRecords(s);
  AppendRecord(s, 0x023E, Words({0x06B6, 0, 0, 64, 0, 0, 0, 0, 0}));
  AppendRecord(s, 0x00E5, Words({1, 2, 3, 0, 1}));  // MERGEDCELLS, kept as read
  AppendRecord(s, 0x000A, {});
}

void AppendChartSheet(TBytes& s, const TWorkbookStreamOptions& Options) {
  AppendRecord(s, 0x0809, Bof(0x0020));
  if (Options.ExtraChartRecords) Options.ExtraChartRecords(s);
  AppendRecord(s, 0x1001, Words({0}));
  AppendRecord(s, 0x1002, TBytes(16, 7));
  AppendRecord(s, 0x000A, {});
}

}  // namespace

// The sections follow the order of the bound sheets in the globals. AfterLastSheet adds its bytes
// behind the chart sheet's EOF.
TBytes WorkbookStream(const TWorkbookStreamOptions& Options) {
  TBytes s;
  AppendGlobals(s, Options);
  AppendWorksheet(s, Options);
  AppendChartSheet(s, Options);
  if (Options.AfterLastSheet) Options.AfterLastSheet(s);
  return s;
}

void LoadWorkbook(TGxWorkbook& Workbook, const TBytes& Stream) {
  platform::TMemoryStream input(CompoundFileBytes({{u"Workbook", Stream}}));
  TOle2File file(input);
  // The stream has to be selected before loading, as the records are read from the selected one.
  file.SelectStream(u"Workbook");
  Workbook.LoadFromStream(file);
}

TBytes SavedStream(TGxWorkbook& Workbook) {
  return SavedBytes([&](TOle2File& file) { Workbook.SaveToStream(file); });
}

TBytes SavedFile(TGxWorkbook& Workbook) {
  // TOle2File starts from an existing compound file, so an empty Workbook stream is supplied just
  // to be replaced.
  platform::TMemoryStream source(CompoundFileBytes({{u"Workbook", {}}}));
  platform::TMemoryStream output;
  TOle2File file(source);
  file.PrepareForWrite(output, u"Workbook", {});
  Workbook.SaveToStream(file);
  // The output is taken only after Close has ended the writing.
  file.Close();
  return output.Bytes();
}

// PrintArguments is pasted into the script as Python code, so it must be a valid argument list
// such as s.cell_value(0, 1). The path travels as an argument of its own and needs no Python
// quoting. The output ends with the line break that print adds.
TPythonRun FirstSheetAsXlrdReadsIt(TGxWorkbook& Workbook, const TTempDir& Dir, const std::string& Name,
                                   const std::string& PrintArguments) {
  const std::string path = Dir.File(Name);
  WriteFile(path, SavedFile(Workbook));
  const std::string script =
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
      "print(" + PrintArguments + ")\n";
  return RunPython("xlrd", script, path);
}

std::vector<uint16_t> RecordIds(const TBytes& Stream) {
  std::vector<uint16_t> ids;
  for (const TRecordSpan& record : RecordSpans(Stream)) ids.push_back(record.Id);
  return ids;
}

// Each BOF counts, including that of a chart embedded in a sheet. For the plain stream 0, 1 and 2
// are the globals, worksheet and chart sheet; an index past the last gives the stream's size,
// which can serve as the end of the last section.
std::size_t SectionStart(const TBytes& Stream, int Index) {
  int seen = -1;
  for (const TRecordSpan& record : RecordSpans(Stream))
    if (record.Id == 0x0809 && ++seen == Index) return record.DataPos - RecordHeaderSize;
  return Stream.size();
}

}  // namespace qm::gridxls::test
