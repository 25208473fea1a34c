// The small value types of drawing: colours, rectangles, text sizes and the
// pen, brush and font a canvas draws with.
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

struct TFont {
  std::u16string Name;  // empty: the system's sans-serif face
  int32_t Size = 10;    // points
  TColor Color = clBlack;
  // Counter-clockwise, in tenths of a degree: -900 writes top to bottom.
  int32_t Orientation = 0;
};

}  // namespace qm::platform
