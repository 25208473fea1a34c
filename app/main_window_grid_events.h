// The main window's answers to its list grids' events: which events the
// window installs on every grid, what a double click on a data cell opens,
// and how the key-word grid's source-text request fills the source-text
// page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/grid_window_services.h"
#include "app/main_window.h"
#include "views/list_grid.h"

namespace qm::app {

// The first of the menu items of the key-press modes (type-in, set
// categories, edit data), which follow one another in mode order.
inline constexpr int32_t kTypeInModeItem = 176;

// What a double click on a data cell asks for.
enum class TGridDoubleClick : uint8_t {
  Nothing,
  EditSetColumn,    // the list's set column takes the user's category
  ShowAssociates,   // the database row's word gets its associates page
  PlotPositions,    // the plot row's hit positions, as a small list
  OpenSourceFile,   // the file-name row's file, in a viewer
  LinkDetails,      // the link row's linked key words, as a small list
};

// By list type, and the list's own (original) column of the cell; data_row
// 0 is the heading row, which asks for nothing.
TGridDoubleClick DoubleClickFor(int32_t list_type, int32_t original_column, int32_t data_row);

struct TGridEventJobs {
  std::function<void(views::TQMGvStringGrid&)> EditSetColumn;
  std::function<void(const std::u16string& word)> ShowAssociates;
  std::function<void(views::TQMGvStringGrid&, int32_t data_row)> ShowPlotPositions;
  std::function<void(const std::u16string& file)> OpenSourceFile;
  std::function<void(views::TQMGvStringGrid&, int32_t data_row)> ShowLinkDetails;
  // Fills the source-text page with the words highlighted; true when it
  // shows a text.
  std::function<bool(const std::vector<std::u16string>& words)> ShowSourceText;
};

// The word of a list row as the grid shows it: prefix, text and suffix of
// its word column (column 1).
std::u16string WordOfDataRow(views::TQMGvStringGrid& grid, int32_t data_row);
// The words of the selected data rows, top down.
std::vector<std::u16string> SelectedWords(views::TQMGvStringGrid& grid);

// The double click on grid cell (col, row): what it asks for is carried out
// by the jobs. Returns what was asked.
TGridDoubleClick AnswerDoubleClick(views::TQMGvStringGrid& grid, int32_t col, int32_t row,
                                   const TGridEventJobs& jobs);

// The grid's request for the source texts of its selected rows: the page
// is filled with their words and, when it shows a text, becomes active.
bool AnswerSourceTexts(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid, const TGridEventJobs& jobs);

// The source-text page once results are made or opened: a single text not
// too long is loaded with the first key words highlighted (the fewer the
// longer the text); otherwise the page says why it shows none. True when
// a text is shown.
bool ShowSourceTextOfResults(REzuzOdeZadaz& window);

// The answer to a click on a column heading: the list is sorted by the
// clicked column with the keys its kind of display gives that column.
void SSort(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid, int32_t column, bool is_set_column);

// The Escape key: after the user confirms, running work is asked to stop
// as soon as possible (never to end the program).
void CheckEscapeForStop();

// Installs every answer of the window on the grid (its owner events, the
// status bar, typing, double clicks); the services outlive the grid's use.
void SetGridEvents(TGridWindowServices& services, views::TQMGvStringGrid& grid);

}  // namespace qm::app
