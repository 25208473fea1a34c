// The page-setup and protection records of a worksheet.
#include <algorithm>
#include <string>

#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheet_writer.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

// The longest header or footer text the format takes.
constexpr size_t kMaxHeaderFooterLength = 255;

void WriteDoubleRecord(TBiffRecordWriter& ARecords, uint16_t AId, double AValue) {
  std::string body;
  AppendF64(body, AValue);
  ARecords.WriteRecord(AId, body);
}

void WriteSetup(const TPageSetup& APage, TBiffRecordWriter& ARecords) {
  uint16_t options = 0;
  if (APage.PrintPagesOrder == TXLSPrintOrder::xlOverDown) options |= 0x01;
  if (APage.Orientation == TXLSPageOrientation::xlPortrait) options |= 0x02;
  if (APage.BlackAndWhite) options |= 0x08;
  if (APage.Draft) options |= 0x10;
  // Marks the start number as one to be used; with automatic numbering the field is still written
  // but the bit stays clear.
  if (APage.StartPageNum != kAutomaticStartPageNum) options |= 0x80;
  std::string body;
  FmtAppendU16(body, static_cast<uint16_t>(APage.PaperSize));
  FmtAppendU16(body, APage.Scale);
  FmtAppendU16(body, APage.StartPageNum);
  // Zoom chooses between scaling and fitting. When it is on, Scale counts and both page counts go
  // out as 1; when it is off, the real counts go out and WsBoolOptions sets the fit bit that puts
  // them in force.
  FmtAppendU16(body, APage.Zoom ? 1 : APage.FitPagesWidth);
  FmtAppendU16(body, APage.Zoom ? 1 : APage.FitPagesHeight);
  FmtAppendU16(body, options);
  FmtAppendU16(body, 0);
  FmtAppendU16(body, 0);
  AppendF64(body, APage.HeaderMargin);
  AppendF64(body, APage.FooterMargin);
  FmtAppendU16(body, 0);
  ARecords.WriteRecord(kRecordSETUP, body);
}

// The two outline bits stand for summary rows below and summary columns to the right, hence the
// negations. With Zoom on and both group flags off the result is 0x04C0.
uint16_t WsBoolOptions(const TPageSetup& APage) {
  uint16_t options = 0x0400;
  if (!APage.Zoom) options |= 0x0100;
  if (!APage.RowGroupAtTop) options |= 0x0040;
  if (!APage.ColumnGroupAtLeft) options |= 0x0080;
  return options;
}

// Serves rows and columns alike; no lines give 0, which WriteGuts takes as no outline. std::max
// deduces one type from both arguments, so OutlineLevel() must return exactly uint8_t.
template <class TLines>
uint8_t HighestOutlineLevel(const TLines& ALines) {
  uint8_t level = 0;
  for (int i = 0; i < ALines.Count(); ++i) level = std::max(level, ALines.GetItemByIndex(i)->OutlineLevel());
  return level;
}

void WriteGuts(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  const uint16_t rowLevel = HighestOutlineLevel(ASheet.Rows());
  const uint16_t columnLevel = HighestOutlineLevel(ASheet.Columns());
  constexpr uint16_t kOutlineButtonSpace = 29;
  std::string body;
  FmtAppendU16(body, static_cast<uint16_t>(rowLevel * kOutlineButtonSpace));
  FmtAppendU16(body, static_cast<uint16_t>(columnLevel * kOutlineButtonSpace));
  // The level count is one more than the highest level, but stays 0 without an outline: level 2
  // gives a space of 58 and a count of 3, level 0 gives 0 and 0.
  FmtAppendU16(body, rowLevel == 0 ? 0 : rowLevel + 1);
  FmtAppendU16(body, columnLevel == 0 ? 0 : columnLevel + 1);
  ARecords.WriteRecord(kRecordGUTS, body);
}

// "&L" left, "&C" centre, "&R" right, each only when not empty; cut to
// the length the format takes, never inside a surrogate pair.
std::u16string ComposeHeaderFooter(const std::u16string& ALeft, const std::u16string& ACentre,
                                   const std::u16string& ARight) {
  // Left "A" and right "B" make "&LA&RB". The section codes count towards the length limit, and
  // since the cut is at the end, the right section loses its text first.
  std::u16string text;
  if (!ALeft.empty()) text += u"&L" + ALeft;
  if (!ACentre.empty()) text += u"&C" + ACentre;
  if (!ARight.empty()) text += u"&R" + ARight;
  if (text.size() > kMaxHeaderFooterLength) {
    size_t keep = kMaxHeaderFooterLength;
    // If the last unit kept, at index 254, is a high surrogate, its partner falls beyond the cut,
    // so it goes too and 254 units remain.
    if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
    text.resize(keep);
  }
  return text;
}

void WriteHeaderFooter(TBiffRecordWriter& ARecords, uint16_t AId, const std::u16string& AText) {
  if (AText.empty()) return;
  std::string body;
  // The count is in UTF-16 units, not bytes, and the option byte 1 says that each takes two bytes:
  // "AB" makes a body of 2 + 1 + 4 = 7 bytes.
  FmtAppendU16(body, static_cast<uint16_t>(AText.size()));
  FmtAppendU8(body, 1);
  AppendUTF16LE(body, AText);
  ARecords.WriteRecord(AId, body);
}

void WriteSheetProtection(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  // The password hash doubles as the protection switch: at 0 none of the five records is written,
  // whatever ProtectMode holds.
  if (ASheet.ProtectPasswordHash() == 0) return;
  ARecords.WriteWordRecord(kRecordPROTECT, 1);
  ARecords.WriteWordRecord(kRecordSCENPROTECT, 1);
  ARecords.WriteWordRecord(kRecordOBJPROTECT, 1);
  ARecords.WriteWordRecord(kRecordPASSWORD, ASheet.ProtectPasswordHash());
  constexpr uint16_t kProtectionFeature = 2;
  std::string body;
  // The body repeats the record's own id and follows it with ten zero bytes, a 12-byte header that
  // must precede the feature data.
  FmtAppendU16(body, kRecordFEATHEADR);
  FmtAppendU16(body, 0);
  body.append(8, '\0');
  FmtAppendU16(body, kProtectionFeature);
  FmtAppendU8(body, 1);
  FmtAppendU32(body, 0xFFFFFFFF);
  // The mode fills the low half of a 32-bit field of permitted actions; the zero word after it is
  // the high half.
  FmtAppendU16(body, ASheet.ProtectMode());
  FmtAppendU16(body, 0);
  ARecords.WriteRecord(kRecordFEATHEADR, body);
}

}  // namespace

void WritePageSetupRecords(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  const TPageSetup& page = ASheet.PageSetup();
  WriteSetup(page, ARecords);
  ARecords.WriteWordRecord(kRecordWSBOOL, WsBoolOptions(page));
  ARecords.WriteWordRecord(kRecordPRINTHEADERS, page.PrintRowColLabels ? 1 : 0);
  ARecords.WriteWordRecord(kRecordPRINTGRIDLINES, page.PrintGrid ? 1 : 0);
  // Needs the sheet itself and not only its page setup, because the outline space depends on the
  // stored rows and columns.
  WriteGuts(ASheet, ARecords);
  WriteDoubleRecord(ARecords, kRecordTOPMARGIN, page.TopMargin);
  WriteDoubleRecord(ARecords, kRecordBOTTOMMARGIN, page.BottomMargin);
  WriteDoubleRecord(ARecords, kRecordLEFTMARGIN, page.LeftMargin);
  WriteDoubleRecord(ARecords, kRecordRIGHTMARGIN, page.RightMargin);
  ARecords.WriteWordRecord(kRecordHCENTER, page.CenterHorizontally ? 1 : 0);
  ARecords.WriteWordRecord(kRecordVCENTER, page.CenterVertically ? 1 : 0);
  WriteHeaderFooter(ARecords, kRecordHEADER,
                    ComposeHeaderFooter(page.HeaderTextLeft, page.HeaderText, page.HeaderTextRight));
  WriteHeaderFooter(ARecords, kRecordFOOTER,
                    ComposeHeaderFooter(page.FooterTextLeft, page.FooterText, page.FooterTextRight));
  WriteSheetProtection(ASheet, ARecords);
}

}  // namespace qm::xlswriter
