// CSS declarations from a cell's format.
#include "xlswriter/xls_writer_html_css.h"

#include <array>
#include <string_view>

#include "platform/rt/utf.h"
#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_palette.h"
#include "xlswriter/xls_writer_txt_file.h"

namespace qm::xlswriter {

namespace {


// Two digits even for small values, as the colour notation needs: 5 gives "05". Bits above the low
// eight are ignored.
std::string Hex2(uint32_t AByte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(AByte >> 4) & 0xF], kDigits[AByte & 0xF]};
}

// "#RRGGBB" of a colour kept as 0x00BBGGRR.
std::string CSSColor(TColor AColor) {
  // Red sits in the lowest byte, so the bytes are taken from the low end up: 0x00FF8000 becomes
  // "#0080FF".
  return "#" + Hex2(AColor & 0xFF) + Hex2((AColor >> 8) & 0xFF) + Hex2((AColor >> 16) & 0xFF);
}

// Compares ASCII ranges directly, so the answer does not depend on the locale. Every byte of a
// non-ASCII character fails the test.
bool IsPlainNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '_';
}

// A typeface name as it stands when it is plain, else as a quoted CSS
// string whose every other ASCII character is a hexadecimal escape, so
// that no name can end the declaration or the style element.
std::string CSSFontFamily(const std::u16string& AName) {
  const std::string name = platform::Utf16ToUtf8(AName);
  bool plain = true;
  for (char c : name) plain = plain && IsPlainNameCharacter(c);
  if (plain) return name;
  std::string quoted = "\"";
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The space after the escape ends it. The name A"B becomes "A\22 B"; without the space the B
    // would be read as another hexadecimal digit. Bytes from 0x80 up pass unchanged, because a CSS
    // escape names a whole character and not one byte of its UTF-8 form.
    if (IsPlainNameCharacter(c) || byte >= 0x80) quoted += c;
    else quoted += "\\" + Hex2(byte) + " ";
  }
  return quoted + "\"";
}

// Alignments without a case give an empty text, for which CellCSSText still adds a bare line end.
// That is only white space to CSS.
std::string_view HAlignDeclaration(TCellHAlignment AAlign) {
  switch (AAlign) {
    case TCellHAlignment::xlHAlignLeft: return "text-align: left;";
    case TCellHAlignment::xlHAlignCenter: return "text-align: center;";
    case TCellHAlignment::xlHAlignRight: return "text-align: right;";
    case TCellHAlignment::xlHAlignJustify: return "text-align: justify;";
    default: return "";
  }
}

std::string_view VAlignDeclaration(TCellVAlignment AAlign) {
  switch (AAlign) {
    case TCellVAlignment::xlVAlignTop: return "vertical-align:top;";
    case TCellVAlignment::xlVAlignCenter: return "vertical-align:middle;";
    case TCellVAlignment::xlVAlignBottom: return "vertical-align:bottom;";
    case TCellVAlignment::xlVAlignJustify: return "vertical-align:justify;";
  }
  // Reached only by a value outside the four cases.
  return "";
}

// Reduces the cell styles to the few CSS words: patterns with one dot per dash become dashed,
// those with two dots become dotted, and the remaining line styles fall to solid. Thickness is not
// lost here, since AddBorders writes it as a separate width.
std::string_view BorderStyleWord(TXLBorderStyle AStyle) {
  switch (AStyle) {
    case TXLBorderStyle::bsNone: return "none";
    case TXLBorderStyle::bsDashed:
    case TXLBorderStyle::bsMediumDashed:
    case TXLBorderStyle::bsDashDot:
    case TXLBorderStyle::bsMediumDashDot:
    case TXLBorderStyle::bsSlantedDashDot: return "dashed";
    case TXLBorderStyle::bsDotted:
    case TXLBorderStyle::bsDashDotDot:
    case TXLBorderStyle::bsMediumDashDotDot: return "dotted";
    case TXLBorderStyle::bsDouble: return "double";
    default: return "solid";
  }
}

void AddLine(std::string& ACSS, std::string_view ADeclaration) {
  ACSS += ADeclaration;
  ACSS += kLineEnd;
}

// Both lines go into one declaration, because a second text-decoration in the same rule would
// replace the first. The result is empty when the font has neither.
std::string TextDecoration(const TCell& ACell) {
  std::string lines;
  if (ACell.FontUnderline() && ACell.FontStrikeOut()) lines = "underline line-through";
  else if (ACell.FontUnderline()) lines = "underline";
  else if (ACell.FontStrikeOut()) lines = "line-through";
  return lines.empty() ? lines : "text-decoration: " + lines + ";";
}

void AddBorders(const TCell& ACell, std::string& ACSS) {
  struct TEdge {
    TCellBorderIndex Index;
    std::string_view Name;
  };
  // The fixed order of the edges is part of the class key: the same borders must always give the
  // same text.
  static constexpr std::array<TEdge, 4> kEdges = {{{TCellBorderIndex::xlBorderTop, "top"},
                                                   {TCellBorderIndex::xlBorderLeft, "left"},
                                                   {TCellBorderIndex::xlBorderBottom, "bottom"},
                                                   {TCellBorderIndex::xlBorderRight, "right"}}};
  for (const TEdge& edge : kEdges) {
    const TXLBorderStyle style = ACell.BorderStyle(edge.Index);
    // An edge without a line adds nothing, so its colour cannot make two otherwise equal formats
    // differ.
    if (style == TXLBorderStyle::bsNone) continue;
    const std::string prefix = "border-" + std::string(edge.Name);
    AddLine(ACSS, prefix + "-style: " + std::string(BorderStyleWord(style)) + ";");
    AddLine(ACSS, prefix + "-color: " + CSSColor(ACell.BorderColorRGB(edge.Index)) + ";");
    AddLine(ACSS, prefix + "-width: " + std::to_string(BorderStyleWidth(style)) + ";");
  }
}

}  // namespace

// The result doubles as the key under which the HTML page shares classes. Declarations must
// therefore keep a fixed order and depend on nothing but the format; a cell's position or value in
// here would give nearly every cell its own class.
std::string CellCSSText(const TCell& ACell) {
  std::string css;
  // Appends to css through a reference, so it can be mixed with the direct AddBorders call below
  // as long as the order stays fixed.
  const auto line = [&css](std::string_view ADeclaration) { AddLine(css, ADeclaration); };
  line("font-family: " + CSSFontFamily(ACell.FontName()) + ";");
  line("font-size: " + std::to_string(ACell.FontHeight()) + "pt;");
  line("color: " + CSSColor(ACell.FontColorRGB()) + ";");
  if (ACell.FontBold()) line("font-weight: bold;");
  if (ACell.FontItalic()) line("font-style: italic;");
  if (const std::string decoration = TextDecoration(ACell); !decoration.empty()) line(decoration);
  line(HAlignDeclaration(ACell.HAlign()));
  line(VAlignDeclaration(ACell.VAlign()));
  // Either automatic index means no background of the cell's own, so no declaration is written.
  // The test is on the index because the RGB value alone would not tell an automatic colour from a
  // chosen one.
  const TXLColorIndex background = ACell.FillPatternBGColorIndex();
  if (background != kAutomaticForegroundColorIndex && background != kAutomaticBackgroundColorIndex)
    line("background-color: " + CSSColor(ACell.FillPatternBGColorRGB()) + ";");
  AddBorders(ACell, css);
  return css;
}

}  // namespace qm::xlswriter
