// The colours a list grid paints with: the standard colour table of the
// text routines (row markers, default grid colours) and the colour roles of
// list cells (normal, selected, tags, deleted entries).
#pragma once

#include <cstdint>

#include "platform/ui/graphics.h"

namespace qm::views {

inline constexpr int kStandardColourCount = 50;
// Entry i of the standard colour table (0x00BBGGRR); black outside it.
platform::TColor Standard_Colours(int i);

// Font-style bits of a cell: 2 bold, 4 italic, 8 underline, 16 strike-out.
enum TCellFontStyle : uint8_t { fsBold = 2, fsItalic = 4, fsUnderline = 8, fsStrikeOut = 16 };
// The font styles those bits stand for (bit 1 and the other bits add none).
platform::TFontStyle FontStyleOfCell(uint8_t cell_style);

// The colours and font styles of list cells by role.
struct TGridColours {
  platform::TColor normal_text = 0x000000;
  platform::TColor normal_background = 0xFFFFFF;
  platform::TColor selection_background = 0xFFCC99;
  platform::TColor tag = 0x808080;  // prefixes and suffixes
  platform::TColor deleted_text = 0x808080;
  platform::TColor deleted_background = 0xE0E0E0;
  uint8_t normal_font_style = 0;
  uint8_t deleted_font_style = fsStrikeOut;
  platform::TColor special = 0x0000C0;  // while a special colour is wanted
};

// The colours of plot cells: ticks, ticks standing for several hits,
// division lines and the frame, with the number of divisions.
struct TRulerAndPlotFeatures {
  platform::TColor tick = 0x800000;
  platform::TColor several_hits = 0x0000FF;
  platform::TColor division = 0xC0C0C0;
  platform::TColor frame = 0x000000;
  int32_t divisions = 8;
};

// Text, background and their highlighted forms of a painted grid.
struct TMyCanvasColourRec {
  platform::TColor text = 0;
  platform::TColor background = 0;
  platform::TColor highlight_text = 0;
  platform::TColor highlight_background = 0;
};

}  // namespace qm::views
