// A sheet's HTML and text exports: the used area, or a given rectangle,
// handed to the HTML and text writers.
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_writer_html.h"
#include "xlswriter/xls_writer_txt.h"

namespace qm::xlswriter {

// The whole-sheet exports ask GetUsedRect for the area and pass it to the rectangle variants,
// which build a writer on this sheet for that one call and hand it the target. When GetUsedRect
// returns false no writer is built, so a named file is not touched and a stream stays as it was.
void TSheet::SaveAsHTML(const std::string& AFileName) {
  TRangeRect Used;
  if (GetUsedRect(Used)) SaveRectAsHTML(AFileName, Used);
}

void TSheet::SaveToStreamAsHTML(platform::TStream& AStream) {
  TRangeRect Used;
  if (GetUsedRect(Used)) SaveRectToStreamAsHTML(AStream, Used);
}

// ARect goes to the writer as given, with no comparison with the used area; the writer is a
// temporary that ends with the statement.
void TSheet::SaveRectAsHTML(const std::string& AFileName, const TRangeRect& ARect) {
  TXLSWriterHTML(*this).Save(AFileName, ARect);
}

void TSheet::SaveRectToStreamAsHTML(platform::TStream& AStream, const TRangeRect& ARect) {
  TXLSWriterHTML(*this).SaveToStream(AStream, ARect);
}

void TSheet::SaveAsTXT(const std::string& AFileName, TTXTFileType AFileType) {
  TRangeRect Used;
  if (GetUsedRect(Used)) SaveRectAsTXT(AFileName, AFileType, Used);
}

void TSheet::SaveToStreamAsTXT(platform::TStream& AStream, TTXTFileType AFileType) {
  TRangeRect Used;
  if (GetUsedRect(Used)) SaveRectToStreamAsTXT(AStream, AFileType, Used);
}

void TSheet::SaveRectAsTXT(const std::string& AFileName, TTXTFileType AFileType, const TRangeRect& ARect) {
  TXLSWriterTXT(*this).Save(AFileName, AFileType, ARect);
}

void TSheet::SaveRectToStreamAsTXT(platform::TStream& AStream, TTXTFileType AFileType,
                                   const TRangeRect& ARect) {
  TXLSWriterTXT(*this).SaveToStream(AStream, AFileType, ARect);
}

}  // namespace qm::xlswriter
