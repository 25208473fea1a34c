// Rich strings: stretches of a cell's or a comment's text drawn in another
// font, kept beside the text as a short 8-bit text of entries
//
//   from "-" to "(" properties ")" ";"
//
// with from and to the first and last character of the stretch counted
// from 1, and properties the keys "style:" (letters b, i, u), "script:"
// (super or sub), "color:" (six hexadecimal digits 0xBBGGRR, optionally
// after "$"), "size:" (points) and "font:" (typeface), each value ended by
// ";". Every run font is an entry of the workbook's font table, added when
// the combination is new.
//
// Faults of number syntax (a from, to, size or colour that is not a number)
// throw Exception with the text "'<text>' is not a valid integer value".
//
// The BIFF8 forms of the runs are ascending and lie inside the text: where
// entries overlap the later one wins, a stretch in the base font needs no
// run of its own, and what lies past the text is dropped, so that a reader
// never meets runs out of order or beyond the characters they format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::xlswriter {

class TVirtualFontTable;

// One entry of a rich format, positions as written (1-based, inclusive).
struct TRichTextEntry {
  int32_t From = 0;
  int32_t To = 0;
  std::string Properties;  // between "(" and the ")" of ");"

  bool operator==(const TRichTextEntry&) const = default;
};

// The entries in order. Text after the last ");" is ignored.
std::vector<TRichTextEntry> ParseRichText(std::string_view RichFormat);

// A stretch starting at zero-based character Position in font-table entry
// FontIndex, up to the next run.
struct TFormatRun {
  int32_t Position = 0;
  int FontIndex = 0;

  bool operator==(const TFormatRun&) const = default;
};

// The font-table index of BaseFont with Properties applied; BaseFont
// itself, and the table untouched, when no key is found.
int ApplyRunStyle(std::string_view Properties, int BaseFont, TVirtualFontTable& FontTable);

// The runs of a text of TextLength characters in cell font BaseFont:
// ascending, each in another font than the one before it (BaseFont before
// the first), all at positions below TextLength.
std::vector<TFormatRun> RichTextToFormatRuns(std::string_view RichFormat, int BaseFont,
                                             TVirtualFontTable& FontTable, size_t TextLength);

// The formatting runs of a shared string (SST): per run u16 position and
// u16 file font index (FileFontIndex). Empty when the text needs no run.
std::string RichTextToRuns(std::string_view RichFormat, int BaseFont, TVirtualFontTable& FontTable,
                           size_t TextLength);
// The runs of a comment's text object (TXO): 8 bytes per run, the same two
// fields and 4 zero bytes. The closing run at the text length, in font 0,
// is the caller's.
std::string RichTextToTxoRuns(std::string_view RichFormat, int BaseFont, TVirtualFontTable& FontTable,
                              size_t TextLength);

// Entry := the rich-format entry of a run read from a file, From and To as
// given, the properties those of font FontIndex; empty for an index outside
// the table. An automatic colour writes no "color:", so that the entry
// keeps the colour of the font it is applied to.
void RunToRichText(int From, int To, int FontIndex, std::string& Entry, const TVirtualFontTable& FontTable);

// Every entry with Offset added to its from and to, properties unchanged.
std::string ShiftRichText(std::string_view RichFormat, int Offset);

// The width in pixels a text needs, each stretch measured in its own font,
// for column auto-fit: the measured width widened for the cell's margins,
// turned by Rotation degrees (90: the height), at least 12.
int MeasureRichText(std::u16string_view Text, int Rotation, std::string_view RichFormat,
                    TVirtualFontTable& FontTable, int BaseFont);

}  // namespace qm::xlswriter
