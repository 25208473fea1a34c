// Fonts of a workbook: the font record every cell format points to, its
// BIFF8 FONT record body, and the de-duplicating font table.
//
// The table works by value: a font is kept once per distinct byte image
// (FontDataImage), and a cell format keeps only its index. To change a font
// a caller loads an entry into the table's edit buffer, changes fields there
// and saves the buffer back, which yields the index of an equal entry or of
// a new one. Entries are never changed or removed while the table lives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "xlswriter/xls_fmt_data_table.h"
#include "xlswriter/xls_palette.h"

namespace qm::xlswriter {

enum class TXLFontUnderlineStyle : uint8_t {
  xlFontUnderlineNone,
  xlFontUnderlineSingle,
  xlFontUnderlineDouble,
  xlFontUnderlineSingleAcc,
  xlFontUnderlineDoubleAcc,
};

enum class TXLFontSSStyle : uint8_t { xlFontSSNone, xlFontSSSuper, xlFontSSSub };

// Font heights are kept in points and stored in twips.
inline constexpr uint16_t kTwipsPerPoint = 20;
// The file format has no font 4: file indexes from 5 on are one lower in
// the font table.
inline constexpr uint16_t kMissingFileFontIndex = 4;

// Room for the typeface name in UTF-16 units, the terminating zero included.
inline constexpr size_t kFontNameUnits = 100;
inline constexpr size_t kMaxFontNameLength = kFontNameUnits - 1;

// One font. The defaults are the workbook's default font (Arial 10,
// automatic colour).
struct TFontData {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TXLFontUnderlineStyle UnderlineStyle = TXLFontUnderlineStyle::xlFontUnderlineNone;
  TXLFontSSStyle SSStyle = TXLFontSSStyle::xlFontSSNone;
  TXLColorIndex ColorIndex = kAutomaticForegroundColorIndex;
  uint16_t Height = 10;  // points
  // Zero-terminated and zero-filled behind the name.
  std::array<char16_t, kFontNameUnits> Name = {u'A', u'r', u'i', u'a', u'l'};

  bool operator==(const TFontData&) const = default;
};
using PFontData = TFontData*;

// The table key of a font: Bold, Italic, Underline, StrikeOut,
// UnderlineStyle, SSStyle and ColorIndex as one byte each (0-6), Height as
// u16 (7-8), Name as 100 UTF-16LE units (9-208).
inline constexpr size_t kFontDataImageSize = 209;
std::string FontDataImage(const TFontData& Font);
// The font of an image of kFontDataImageSize bytes (a default font for any
// other size, which the table never holds).
TFontData FontDataFromImage(std::string_view Image);

std::u16string GetFontName(const TFontData& Font);
// Names longer than 99 units are cut to 99 (never in the middle of a
// surrogate pair).
void SetFontName(TFontData& Font, std::u16string_view Name);

// The FONT record body: 16 bytes and the name in UTF-16LE.
std::string FontDataToRecord(const TFontData& Font);
// False when the body is shorter than its fields and the name it
// announces; Font is then left as it was. Names longer than 99 characters
// are cut.
bool RecordToFontData(std::string_view Body, TFontData& Font);

class TVirtualFontTable {
public:
  // The default font becomes entry 0.
  TVirtualFontTable();

  int Count() const { return FDataTable.Count(); }

  // Copies entry AIndex into the edit buffer and returns the buffer;
  // throws EListError outside the table.
  TFontData& LoadFontToBuffer(int AIndex);
  TFontData& GetFont(int AIndex) { return LoadFontToBuffer(AIndex); }
  // Entry AIndex, leaving the edit buffer alone; throws EListError outside
  // the table.
  TFontData FontAt(int AIndex) const { return FontDataFromImage(FDataTable.GetItem(AIndex)); }
  // The default font in the buffer, and no entry loaded.
  TFontData& ClearBuffer();

  // The index of the entry equal to the buffer, appended when new.
  int SaveChangedBuffer();
  // Appends the buffer as a new entry whatever the table holds.
  int SaveChangedBufferWithDuplicates();

  // No entries at all (until the next save), and a cleared buffer.
  void Clear();

private:
  TVirtualDataTable FDataTable;
  TFontData FFontData;
  std::string FBuffer;  // image of the entry last loaded; empty after ClearBuffer
};

}  // namespace qm::xlswriter
