// The workbook reader's handlers of a sheet's page setup and window.
#include <algorithm>

#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_record_ids.h"
#include "xlswriter/xls_reader_values.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

namespace {

// Copies print and window settings from record bodies into the current sheet.
// DispatchPageAndWindow is the way in: it stores single-value records itself and passes the others
// to a Read method. The handlers keep nothing from one record to the next. The flag constants form
// three groups, for the option words of ReadSetup, ReadWsBool and ReadWindow2 in that order.
constexpr uint16_t kPrintOverThenDown = 0x0001;
constexpr uint16_t kPortrait = 0x0002;
constexpr uint16_t kBlackAndWhite = 0x0008;
constexpr uint16_t kDraft = 0x0010;
constexpr uint16_t kStartPageGiven = 0x0080;

constexpr uint16_t kSummaryRowsBelow = 0x0040;
constexpr uint16_t kSummaryColumnsRight = 0x0080;
constexpr uint16_t kFitToPage = 0x0100;

constexpr uint16_t kShowGrid = 0x0002;
constexpr uint16_t kShowHeaders = 0x0004;
constexpr uint16_t kShowZeros = 0x0010;
constexpr uint16_t kRightToLeft = 0x0040;
constexpr uint16_t kSelected = 0x0200;
constexpr uint16_t kPageBreakPreview = 0x0800;

// The zoom a window can show, in percent; the model keeps a byte.
constexpr uint32_t kMinZoomPercent = 10;
constexpr uint32_t kMaxZoomPercent = 255;

TXLPaperSize PaperSizeOf(uint8_t ACode) {
  // The bound keeps codes past the last enumerator out of the model; codes up to it are cast as
  // they are.
  if (ACode > static_cast<uint8_t>(TXLPaperSize::xlPaperFanfoldLegalGerman)) return TXLPaperSize::xlPaperDefault;
  return static_cast<TXLPaperSize>(ACode);
}

}  // namespace

void TXLSReader::DispatchPageAndWindow(uint16_t AId, TReaderBody& ABody) {
  // Only the records handled here may reach for the sheet.
  const auto page = [this]() -> TPageSetup& { return CurrentSheet().PageSetup(); };
  switch (AId) {
    case kRecordSETUP: ReadSetup(ABody); break;
    case kRecordWSBOOL: ReadWsBool(ABody); break;
    // Only the exact value 1 turns this setting on, as with the grid lines and centring below; any
    // other word turns it off.
    case kRecordPRINTHEADERS: page().PrintRowColLabels = ABody.U16() == 1; break;
    case kRecordPRINTGRIDLINES: page().PrintGrid = ABody.U16() == 1; break;
    case kRecordLEFTMARGIN: page().LeftMargin = ABody.F64(); break;
    case kRecordRIGHTMARGIN: page().RightMargin = ABody.F64(); break;
    case kRecordTOPMARGIN: page().TopMargin = ABody.F64(); break;
    case kRecordBOTTOMMARGIN: page().BottomMargin = ABody.F64(); break;
    case kRecordHCENTER: page().CenterHorizontally = ABody.U16() == 1; break;
    case kRecordVCENTER: page().CenterVertically = ABody.U16() == 1; break;
    case kRecordHEADER: ReadHeaderFooter(ABody, true); break;
    case kRecordFOOTER: ReadHeaderFooter(ABody, false); break;
    case kRecordPANE: ReadPane(ABody); break;
    case kRecordSCL: ReadScl(ABody); break;
    case kRecordWINDOW2: ReadWindow2(ABody); break;
    default: break;
  }
}

void TXLSReader::ReadSetup(TReaderBody& ABody) {
  // The fields are read into locals first, so a body that runs short throws before the page has
  // been changed in part.
  TPageSetup& page = CurrentSheet().PageSetup();
  // Only the low byte is the paper code: a word of 0x0109 gives 9.
  const auto paper = static_cast<uint8_t>(ABody.U16() & 0xFF);
  const uint16_t scale = ABody.U16();
  const uint16_t startPage = ABody.U16();
  const uint16_t fitWidth = ABody.U16();
  const uint16_t fitHeight = ABody.U16();
  const uint16_t options = ABody.U16();
  // These bytes lie between the options and the margins; without the skip both doubles would be
  // read from the wrong offset.
  ABody.Skip(4);
  const double headerMargin = ABody.F64();
  const double footerMargin = ABody.F64();
  page.PaperSize = PaperSizeOf(paper);
  page.Scale = scale;
  // The start page word counts only when its flag is set; otherwise the page keeps automatic
  // numbering, whatever the word holds.
  page.StartPageNum = (options & kStartPageGiven) != 0 ? startPage : kAutomaticStartPageNum;
  page.FitPagesWidth = fitWidth;
  page.FitPagesHeight = fitHeight;
  page.PrintPagesOrder = (options & kPrintOverThenDown) != 0 ? TXLSPrintOrder::xlOverDown : TXLSPrintOrder::xlDownOver;
  page.Orientation =
      (options & kPortrait) != 0 ? TXLSPageOrientation::xlPortrait : TXLSPageOrientation::xlLandscape;
  page.BlackAndWhite = (options & kBlackAndWhite) != 0;
  page.Draft = (options & kDraft) != 0;
  page.HeaderMargin = headerMargin;
  page.FooterMargin = footerMargin;
}

void TXLSReader::ReadWsBool(TReaderBody& ABody) {
  TPageSetup& page = CurrentSheet().PageSetup();
  const uint16_t options = ABody.U16();
  // The file's bits say below, right and fit to page, while the model's fields say the opposite,
  // hence the tests for zero. Options of 0x0040 give RowGroupAtTop false, ColumnGroupAtLeft true
  // and Zoom true.
  page.RowGroupAtTop = (options & kSummaryRowsBelow) == 0;
  page.ColumnGroupAtLeft = (options & kSummaryColumnsRight) == 0;
  page.Zoom = (options & kFitToPage) == 0;
}

void TXLSReader::ReadHeaderFooter(TReaderBody& ABody, bool AHeader) {
  // An empty body is accepted and leaves the sheet's texts as they were; reading a length from it
  // would fail.
  if (ABody.Remaining() == 0) return;
  const uint16_t length = ABody.U16();
  const bool wide = (ABody.U8() & k16BitCharacters) != 0;
  THeaderFooterSections sections = SplitHeaderFooter(ABody.Characters(length, wide));
  TPageSetup& page = CurrentSheet().PageSetup();
  (AHeader ? page.HeaderTextLeft : page.FooterTextLeft) = std::move(sections.Left);
  (AHeader ? page.HeaderText : page.FooterText) = std::move(sections.Centre);
  (AHeader ? page.HeaderTextRight : page.FooterTextRight) = std::move(sections.Right);
}

void TXLSReader::ReadPane(TReaderBody& ABody) {
  // The record holds the column word before the row word, but Freeze takes the row first. The
  // column is cut to its low byte, the row keeps all 16 bits.
  const auto column = static_cast<uint8_t>(ABody.U16() & 0xFF);
  const uint16_t row = ABody.U16();
  CurrentSheet().Freeze(row, column);
}

void TXLSReader::ReadScl(TReaderBody& ABody) {
  const uint32_t numerator = ABody.U16();
  const uint32_t denominator = ABody.U16();
  // A zero denominator would divide by zero, so the window keeps the zoom it has.
  if (denominator == 0) return;
  // The product is at most 65535 * 100, which fits in 32 bits. 3/4 gives 75, 1/20 gives 5 and is
  // raised to 10, and 4/1 gives 400 and is lowered to 255, so the cast to a byte loses nothing.
  const uint32_t zoom = std::clamp(numerator * 100 / denominator, kMinZoomPercent, kMaxZoomPercent);
  CurrentSheet().WindowOptions.ZoomPercent = static_cast<uint8_t>(zoom);
}

void TXLSReader::ReadWindow2(TReaderBody& ABody) {
  TSheet& sheet = CurrentSheet();
  const uint16_t options = ABody.U16();
  TSheetWindowOptions& window = sheet.WindowOptions;
  // The flags are assigned both ways, so a clear bit also switches off what the sheet had on
  // before.
  window.DisplayGrids = (options & kShowGrid) != 0;
  window.DisplayRowColHeaders = (options & kShowHeaders) != 0;
  window.DisplayZero = (options & kShowZeros) != 0;
  window.DisplayRightToLeft = (options & kRightToLeft) != 0;
  window.PageBreakPreview = (options & kPageBreakPreview) != 0;
  sheet.SetSelected((options & kSelected) != 0);
}

}  // namespace qm::xlswriter
