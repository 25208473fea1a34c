// The texts the workbook bridge writes besides cell values: cell texts and
// comments cleaned of rich text, HTML markup and Windows line breaks, and
// the page header and footer built from a grid's print settings.
#pragma once

#include <string>

#include "gridxls/gv_string_grid.h"

namespace qm::gridxls {

// The text of a rich text (RTF): paragraph and line marks as line breaks,
// tabs, hex-escaped bytes of code page 1252 and \u escapes as characters;
// font, colour and style tables, pictures and other hidden groups left out.
std::u16string RtfToPlainText(const std::string& Rtf);

// A rich text ("{\rtf...") becomes its plain text unless RawRTF; CR LF and
// a lone CR become LF.
std::u16string CleanCellText(const std::u16string& Text, bool RawRTF, const TGvStringGrid& Grid);
// Every "<br>" (any case) becomes a line break (LF, as cleaned texts have).
std::u16string BreakTagsToLineBreaks(const std::u16string& Text);
// The text without its HTML tags.
std::u16string HTMLStrip(const std::u16string& Text);
// HTMLStrip, then "&nbsp;", "&amp;" and "&quot;" (any case) as the
// characters they stand for.
std::u16string HTMLToPlainText(const std::u16string& Text);

// The font code of a header or footer: "&" size "&" and the quoted name and
// style, then "&U", "&S" and "&K" with the colour as needed.
std::u16string HeaderFontCode(const TGvFont& Font);

struct TPageHeaderFooter {
  std::u16string Header;
  std::u16string Footer;
};
// The time, date, page number and title placed where the print settings
// put them.
TPageHeaderFooter PageHeaderAndFooter(const TGvPrintSettings& Print);

}  // namespace qm::gridxls
