// The small value types of drawing: colours, points, rectangles, text sizes
// and the pen, brush and font a canvas draws with.
#pragma once

#include <cstdint>
#include <string>

namespace qm::platform {

// A colour as 0x00BBGGRR, the form the suite's settings store.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;

inline constexpr uint8_t RedOf(TColor c) { return c & 0xFF; }
inline constexpr uint8_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
inline constexpr uint8_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Left and Top are inside the rectangle, Right and Bottom just outside it.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRect&) const = default;
};

struct TTextSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const TTextSize&) const = default;
};

struct TPen {
  TColor Color = clBlack;
};

enum class TBrushStyle : uint8_t { bsSolid, bsClear };

// A solid brush fills shapes and the cell behind text; a clear one leaves
// what is underneath.
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

// Font styles, combined with | into a set; None is upright, regular-weight
// text.
enum class TFontStyle : uint8_t {
  None = 0,
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};

constexpr TFontStyle operator|(TFontStyle a, TFontStyle b) {
  return static_cast<TFontStyle>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr TFontStyle operator&(TFontStyle a, TFontStyle b) {
  return static_cast<TFontStyle>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool HasStyle(TFontStyle set, TFontStyle style) { return (set & style) == style; }

struct TFont {
  std::u16string Name;  // empty: the system's sans-serif face
  int32_t Size = 10;    // points
  TColor Color = clBlack;
  // Counter-clockwise, in tenths of a degree: -900 writes top to bottom.
  int32_t Orientation = 0;
  TFontStyle Style = TFontStyle::None;
};

}  // namespace qm::platform
