// The page setup of a sheet: paper, scaling, margins, header and footer
// texts, the print area and the rows and columns printed on every page.
// Plain data that the writer turns into the page-setup records and the
// print-area and print-title names.
#pragma once

#include <cstdint>
#include <string>

#include "xlswriter/xls_range.h"

namespace qm::xlswriter {

class TSheet;

// The paper codes of the file format, in their order (the writer stores
// the ordinal).
enum class TXLPaperSize : uint16_t {
  xlPaperDefault,
  xlPaperLetter,
  xlPaperLetterSmall,
  xlPaperTabloid,
  xlPaperLedger,
  xlPaperLegal,
  xlPaperStatement,
  xlPaperExecutive,
  xlPaperA3,
  xlPaperA4,
  xlPaperA4Small,
  xlPaperA5,
  xlPaperB4,
  xlPaperB5,
  xlPaperFolio,
  xlPaperQuarto,
  xlPaper10x14,
  xlPaper11x17,
  xlPaperNote,
  xlPaperEnvelope9,
  xlPaperEnvelope10,
  xlPaperEnvelope11,
  xlPaperEnvelope12,
  xlPaperEnvelope14,
  xlPaperCsheet,
  xlPaperDsheet,
  xlPaperEsheet,
  xlPaperEnvelopeDL,
  xlPaperEnvelopeC5,
  xlPaperEnvelopeC3,
  xlPaperEnvelopeC4,
  xlPaperEnvelopeC6,
  xlPaperEnvelopeC65,
  xlPaperEnvelopeB4,
  xlPaperEnvelopeB5,
  xlPaperEnvelopeB6,
  xlPaperEnvelopeItaly,
  xlPaperEnvelopeMonarch,
  xlPaperEnvelopePersonal,
  xlPaperFanfoldUS,
  xlPaperFanfoldStdGerman,
  xlPaperFanfoldLegalGerman,
};

enum class TXLSPrintOrder : uint8_t { xlDownOver, xlOverDown };
enum class TXLSPageOrientation : uint8_t { xlLandscape, xlPortrait };

// StartPageNum of pages numbered automatically.
inline constexpr uint16_t kAutomaticStartPageNum = 65535;
// A print-title end that is not set.
inline constexpr int32_t kPrintTitleNotSet = -1;

// The plain fields of a page setup, copied whole by TPageSetup::Assign.
struct TPageSetupOptions {
  TXLPaperSize PaperSize = TXLPaperSize::xlPaperDefault;
  // True: print at Scale percent; False: fit to FitPagesWidth x
  // FitPagesHeight pages.
  bool Zoom = true;
  uint16_t Scale = 100;
  uint16_t StartPageNum = kAutomaticStartPageNum;
  uint16_t FitPagesWidth = 1;
  uint16_t FitPagesHeight = 1;
  TXLSPrintOrder PrintPagesOrder = TXLSPrintOrder::xlDownOver;
  TXLSPageOrientation Orientation = TXLSPageOrientation::xlPortrait;
  // Inches.
  double HeaderMargin = 0.5;
  double FooterMargin = 0.5;
  double TopMargin = 1.0;
  double BottomMargin = 1.0;
  double LeftMargin = 0.8;
  double RightMargin = 0.8;
  bool BlackAndWhite = false;
  bool Draft = false;
  bool PrintGrid = false;
  bool PrintRowColLabels = false;
  bool CenterHorizontally = false;
  bool CenterVertically = false;
  // The centre, right and left parts of the header and the footer.
  std::u16string HeaderText;
  std::u16string HeaderTextRight;
  std::u16string HeaderTextLeft;
  std::u16string FooterText;
  std::u16string FooterTextRight;
  std::u16string FooterTextLeft;
  // Outline summary rows above the detail, summary columns left of it.
  bool RowGroupAtTop = false;
  bool ColumnGroupAtLeft = false;
};

class TPageSetup : public TPageSetupOptions {
 public:
  // Portrait at 100 percent on the default paper, the default margins, no
  // print area and no print titles.
  explicit TPageSetup(TSheet* ASheet);

  TSheet* Sheet() const { return FSheet; }
  const TRange& PrintArea() const { return FPrintArea; }
  TRange& PrintArea() { return FPrintArea; }

  // A pair of ends counts only when neither is kPrintTitleNotSet.
  int32_t PrintRowsOnEachPageFrom() const { return FPrintRowsOnEachPageFrom; }
  void SetPrintRowsOnEachPageFrom(int32_t Value) { FPrintRowsOnEachPageFrom = Value; }
  int32_t PrintRowsOnEachPageTo() const { return FPrintRowsOnEachPageTo; }
  void SetPrintRowsOnEachPageTo(int32_t Value) { FPrintRowsOnEachPageTo = Value; }
  int32_t PrintColumnsOnEachPageFrom() const { return FPrintColumnsOnEachPageFrom; }
  void SetPrintColumnsOnEachPageFrom(int32_t Value) { FPrintColumnsOnEachPageFrom = Value; }
  int32_t PrintColumnsOnEachPageTo() const { return FPrintColumnsOnEachPageTo; }
  void SetPrintColumnsOnEachPageTo(int32_t Value) { FPrintColumnsOnEachPageTo = Value; }

  void PrintTitleRows(int32_t RowFrom, int32_t RowTo);
  void PrintTitleColumns(int32_t ColumnFrom, int32_t ColumnTo);

  // Every field of the source; its print area's name, merged flag and
  // rectangles are added to this print area.
  void Assign(const TPageSetup& ASource);

 private:
  TSheet* FSheet;
  TRange FPrintArea;
  int32_t FPrintRowsOnEachPageFrom = kPrintTitleNotSet;
  int32_t FPrintRowsOnEachPageTo = kPrintTitleNotSet;
  int32_t FPrintColumnsOnEachPageFrom = kPrintTitleNotSet;
  int32_t FPrintColumnsOnEachPageTo = kPrintTitleNotSet;
};

}  // namespace qm::xlswriter
