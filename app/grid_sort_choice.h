// Which sort keys a click on a list grid's column heading chooses, by the
// grid's kind of display, and the sort that follows. Each list keeps its own
// key codes (key-word, database, associate, cluster, plot and link sorts);
// the choice is a plain record so that the table reads and tests on its own.
#pragma once

#include <cstdint>
#include <optional>

#include "views/list_grid.h"

namespace qm::app {

// When the direction of the list's main sort flips around the key change.
enum class TSortToggle : uint8_t { None, Before, After };

struct TGridSortChoice {
  // The key of sort level 0 and, when given, of level 1.
  int32_t level0 = 0;
  std::optional<int32_t> level1;
  TSortToggle toggle = TSortToggle::None;
};

// Kinds of display of the main window's grids.
inline constexpr views::grid_alternatives kKindKeyWords = 11;
inline constexpr views::grid_alternatives kKindDatabase = 12;
inline constexpr views::grid_alternatives kKindAssociates = 13;
inline constexpr views::grid_alternatives kKindClusters = 14;
inline constexpr views::grid_alternatives kKindPlot = 16;
inline constexpr views::grid_alternatives kKindLinks = 17;

// The keys a click on column (grid column numbering, 0 the row numbers)
// chooses; alphabetical_mode is the grid's AlphabeticalSort. Nothing for
// column 0, for a column the kind has no key for, or for a kind without
// its own keys.
std::optional<TGridSortChoice> SortChoiceFor(views::grid_alternatives kind, int32_t column, bool is_set_column,
                                             uint8_t alphabetical_mode);

// The grid's answer to a click on a column heading: the chosen keys go to
// the bound list, whose direction flips as the table says, and the whole
// list is sorted by the column under the busy cursor. ascending tells the
// caller the main direction afterwards. False when nothing was sorted.
bool SortGridByColumn(views::TQMGvStringGrid& grid, int32_t column, bool is_set_column, bool& ascending);

}  // namespace qm::app
