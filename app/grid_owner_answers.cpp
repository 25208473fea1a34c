// The main window's answers to its grids' questions about the status bar,
// save-as and printing.
#include "app/grid_owner_answers.h"

#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

// Answers the grids' questions about the status bar, save-as and printing from the suite's shared
// settings and resource texts. Nothing is kept here: settings are read at each call. The printer
// record goes in and out whole, so to change one field a caller reads it, edits it and stores it
// again.
void ShowEntryCount(platform::TStatusBarPanels& bar, int32_t n) {
  bar.SetPanelText(0, platform::FormatResource("_QMNEntries", {static_cast<double>(n)}));
}

void ShowStatusbarMessage(platform::TStatusBarPanels& bar, int32_t row, int32_t kind, const std::u16string& text,
                          int32_t count) {
  // Only a count of exactly 1 takes the singular text; 0 uses the plural.
  bar.SetPanelText(0, count == 1 ? platform::ResourceText("_QM1Entry")
                                 : platform::FormatResource("_QMNEntries", {static_cast<double>(count)}));
  bar.SetPanelText(1, platform::FormatResource("_QMRowNumber", {static_cast<double>(row)}));
  // The kind is itself the panel number: kind 3 writes panel 3, while kind 5 leaves these panels'
  // old texts standing.
  if (kind == 2 || kind == 3 || kind == 8) bar.SetPanelText(kind, text);
}

std::u16string InitialSaveAsFolder(const std::u16string& given) {
  if (!given.empty()) return given;
  return platform::Utf8ToUtf16(platform::GetDefaultFolder(static_cast<int32_t>(platform::current_tool_var)));
}

int32_t SaveAsCharacters() { return platform::GetConcSaveRecCharactersForTextOnly(); }

platform::TPrinterInfoRec CurrentPrinterInfo() {
  platform::TPrinterInfoRec rec;
  platform::GetPrinterInfo(rec);
  return rec;
}

void StorePrinterInfo(const platform::TPrinterInfoRec& rec) { platform::SetPrinterInfo(rec); }

}  // namespace qm::app
