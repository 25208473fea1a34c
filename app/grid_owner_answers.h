// What the main window answers when one of its list grids asks: the status
// bar report of the current row, the folder a save-as dialog starts in, the
// characters a text-only save keeps, and the printer record all tools share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/status_bar.h"
#include "platform/toolhub/records.h"

namespace qm::app {

// Panel 0 the number of entries, as a list being read reports it.
void ShowEntryCount(platform::TStatusBarPanels& bar, int32_t n);

// Panel 0 the number of entries, panel 1 the row; the text goes to panel
// 2, 3 or 8 when kind is 2 (progress), 3 (joined entry) or 8 (cell text),
// and other kinds show no text.
void ShowStatusbarMessage(platform::TStatusBarPanels& bar, int32_t row, int32_t kind, const std::u16string& text,
                          int32_t count);

// The given folder, or this tool's default folder when none is given.
std::u16string InitialSaveAsFolder(const std::u16string& given);

// How many characters a concordance line keeps when saved as plain text.
int32_t SaveAsCharacters();

// The printer record the suite's tools share, read and written whole.
platform::TPrinterInfoRec CurrentPrinterInfo();
void StorePrinterInfo(const platform::TPrinterInfoRec& rec);

}  // namespace qm::app
