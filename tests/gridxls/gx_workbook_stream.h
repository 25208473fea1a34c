// A small Workbook stream built record by record for the workbook tests: a
// globals section with fonts, formats, XFs, a style, two bound sheets and a
// shared string table; a worksheet with rows, every kind of constant cell,
// a formula with its cached text, column formats and records the engine
// keeps as read; and a chart sheet.
#pragma once

#include <functional>

#include "gridxls/ole2_file.h"
#include "gridxls/workbook.h"
#include "gx_test_support.h"

namespace qm::gridxls::test {

// Optional changes to the stream while it is built.
struct TWorkbookStreamOptions {
  uint16_t SecondSheetFlags = 0x0200;  // a visible chart sheet
  std::function<void(TBytes&)> ExtraGlobalsRecords;  // before the bound sheets
  std::function<void(TBytes&)> ExtraSheetRecords;  // before the sheet's WINDOW2
  std::function<void(TBytes&)> ExtraChartRecords;  // before the chart sheet's own records
  std::function<void(TBytes&)> AfterLastSheet;
};

TBytes WorkbookStream(const TWorkbookStreamOptions& Options = {});

// Loads a Workbook stream.
void LoadWorkbook(TGxWorkbook& Workbook, const TBytes& Stream);
// The Workbook stream the workbook saves, and the compound file holding it.
TBytes SavedStream(TGxWorkbook& Workbook);
TBytes SavedFile(TGxWorkbook& Workbook);
// Saves the workbook as Name in Dir and has xlrd print PrintArguments of its
// first sheet, which the script calls s (read with formatting information).
TPythonRun FirstSheetAsXlrdReadsIt(TGxWorkbook& Workbook, const TTempDir& Dir, const std::string& Name,
                                   const std::string& PrintArguments);

// The ids of the records of a stream, in order.
std::vector<uint16_t> RecordIds(const TBytes& Stream);
// The byte position of the BOF of section Index (0 the globals).
std::size_t SectionStart(const TBytes& Stream, int Index);

}  // namespace qm::gridxls::test
