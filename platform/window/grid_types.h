// The small value types of the virtual grid: a cell's coordinates, a
// rectangle of cells, the grid's behaviour switches, the state a cell is
// drawn in and the row heights a measure of text gives.
#pragma once

#include <cstdint>

namespace qm::platform {

// X is the column (a displayed position), Y the row; -1 for "none".
struct TGridCoord {
  int32_t X = -1;
  int32_t Y = -1;
  bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const TGridRect&) const = default;
  bool Contains(int32_t col, int32_t row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
};

// The rectangle with corners a and b, whichever way round they are given.
TGridRect GridRectFromCorners(TGridCoord a, TGridCoord b);

// What the grid lets the user do and what it draws. The values are bits of
// TGridOptions.
enum class TGridOption : uint32_t {
  goFixedVertLine = 0x1,
  goFixedHorzLine = 0x2,
  goVertLine = 0x4,
  goHorzLine = 0x8,
  goRangeSelect = 0x10,
  goRowSizing = 0x40,
  goColSizing = 0x80,
  goColMoving = 0x200,
  goEditing = 0x400,
  goRowSelect = 0x1000,
  goThumbTracking = 0x4000,
};

class TGridOptions {
public:
  constexpr TGridOptions() = default;
  constexpr TGridOptions(TGridOption option) : fBits(static_cast<uint32_t>(option)) {}
  constexpr bool Has(TGridOption option) const { return (fBits & static_cast<uint32_t>(option)) != 0; }
  constexpr TGridOptions operator|(TGridOptions other) const { return FromBits(fBits | other.fBits); }
  constexpr bool operator==(const TGridOptions&) const = default;

private:
  static constexpr TGridOptions FromBits(uint32_t bits) {
    TGridOptions options;
    options.fBits = bits;
    return options;
  }
  uint32_t fBits = 0;
};

constexpr TGridOptions operator|(TGridOption a, TGridOption b) { return TGridOptions(a) | TGridOptions(b); }

// How a cell is to be drawn: any mix of the three.
struct TGridDrawState {
  bool gdSelected = false;
  bool gdFocused = false;
  bool gdFixed = false;
  bool operator==(const TGridDrawState&) const = default;
};

// The height of a grid's rows and of its heading rows.
struct TMeasuredRowHeights {
  int32_t row = 0;
  int32_t heading = 0;
};

}  // namespace qm::platform
