// The engine's own description of a cell format: font, borders, fill,
// number format, alignment and protection. Colour indexes are 1-based
// palette positions: a BIFF8 colour index minus 7.
#pragma once

#include <cstdint>
#include <string>

namespace qm::gridxls {

// The alignments, the border style and the diagonal kind have the BIFF8
// codes of the same meaning as their ordinals.
enum class THGxAlignment : uint8_t {
  fha_general,
  fha_left,
  fha_center,
  fha_right,
  fha_fill,
  fha_justify,
  fha_center_across_selection
};

enum class TVGxAlignment : uint8_t { fva_top, fva_center, fva_bottom, fva_justify, fva_distributed };

enum class TGxBorderStyle : uint8_t {
  fbs_None,
  fbs_Thin,
  fbs_Medium,
  fbs_Dashed,
  fbs_Dotted,
  fbs_Thick,
  fbs_Double,
  fbs_Hair,
  fbs_Medium_dashed,
  fbs_Dash_dot,
  fbs_Medium_dash_dot,
  fbs_Dash_dot_dot,
  fbs_Medium_dash_dot_dot,
  fbs_Slanted_dash_dot
};

enum class TGxDiagonalBorder : uint8_t { fdb_None, fdb_DiagDown, fdb_DiagUp, fdb_Both };

// A set of font styles.
enum class TGxFontStyle : uint8_t {
  None = 0,
  flsBold = 0x01,
  flsItalic = 0x02,
  flsStrikeOut = 0x04,
  flsSuperscript = 0x08,
  flsSubscript = 0x10
};
constexpr TGxFontStyle operator|(TGxFontStyle a, TGxFontStyle b) {
  return static_cast<TGxFontStyle>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasStyle(TGxFontStyle Set, TGxFontStyle Element) {
  return (static_cast<uint8_t>(Set) & static_cast<uint8_t>(Element)) != 0;
}

enum class TGxUnderline : uint8_t { fu_None, fu_Single, fu_Double, fu_SingleAccounting, fu_DoubleAccounting };

// 1 no fill, 2 solid, 3..19 the BIFF8 patterns 2..18.
using TGxPatternStyle = int32_t;

struct TGxFont {
  std::u16string Name;
  uint16_t Size20 = 200;
  int32_t ColorIndex = 0;
  TGxFontStyle Style = TGxFontStyle::None;
  TGxUnderline Underline = TGxUnderline::fu_None;
  uint8_t Family = 0;
  uint8_t CharSet = 0;
  bool operator==(const TGxFont&) const = default;
};

struct TGxOneBorder {
  TGxBorderStyle Style = TGxBorderStyle::fbs_None;
  int32_t ColorIndex = 0;
  bool operator==(const TGxOneBorder&) const = default;
};

struct TGxBorders {
  TGxOneBorder Left, Right, Top, Bottom, Diagonal;
  TGxDiagonalBorder DiagonalStyle = TGxDiagonalBorder::fdb_None;
  bool operator==(const TGxBorders&) const = default;
};

struct TGxFillPattern {
  TGxPatternStyle Pattern = 1;
  int32_t FgColorIndex = 0;
  int32_t BgColorIndex = 0;
  bool operator==(const TGxFillPattern&) const = default;
};

struct TGxFormat {
  TGxFont Font;
  TGxBorders Borders;
  std::u16string Format;
  TGxFillPattern FillPattern;
  THGxAlignment HAlignment = THGxAlignment::fha_general;
  TVGxAlignment VAlignment = TVGxAlignment::fva_bottom;
  bool Locked = true;
  bool Hidden = false;
  int32_t Parent = 0;
  bool WrapText = false;
  bool ShrinkToFit = false;
  uint8_t Rotation = 0;
  uint8_t Indent = 0;
  bool operator==(const TGxFormat&) const = default;
};

}  // namespace qm::gridxls
