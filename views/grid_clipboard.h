// Copying a grid's selected cells to the clipboard: as tab-separated text,
// as a picture that looks like the grid, or both, with the heading rows
// and the row-number column when the settings ask for them.
//
// Text lines hold exactly one TAB between two cells, none in front, and an
// empty cell stays an empty field, so that the columns line up wherever
// the text is pasted.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/metafile.h"
#include "platform/window/clipboard.h"
#include "views/clipboard_settings.h"
#include "views/list_grid.h"

namespace qm::views {

// The grid rows and displayed columns a copy takes, in order: the header
// lines and heading row first when headings are included, column 0 first
// when row numbers are.
struct TCopiedCells {
  std::vector<int32_t> rows;
  std::vector<int32_t> columns;
};
TCopiedCells CopiedCellsOf(const TQMGvStringGrid& grid, const TQMClipboardSettings& settings);

// The text a copy of the selection gives: one line per copied row.
std::vector<std::u16string> GridSelectionLines(TQMGvStringGrid& grid, const TQMClipboardSettings& settings);

// The picture of the copied cells painted as on screen, as large as they
// are together. Painted in clipboard output mode, put back afterwards.
std::unique_ptr<platform::TMetafile> GridSelectionPicture(TQMGvStringGrid& grid, const TQMClipboardSettings& settings);

// Copies the selection to the clipboard as the settings say; chooser, when
// given, may change the settings first (the user's choice of formats).
// Clipboard errors pass to the caller.
void SaveToClipboard(TQMGvStringGrid& grid, TQMClipboardSettings settings, platform::TClipboard& clipboard,
                     const std::function<void(TQMGvStringGrid&, TQMClipboardSettings&)>& chooser = {});

// Puts text on the clipboard, trying three times while another window
// holds it: after a first failure it waits 100 ms, after a second 200 ms;
// a third raises EClipboardError "Cannot set clipboard". Other errors pass
// at once. Always true when it returns.
using TSleeper = std::function<void(std::chrono::milliseconds)>;
bool PutTextOnClipboard(const std::u16string& text, platform::TClipboard& clipboard, const TSleeper& sleep = {});

}  // namespace qm::views
