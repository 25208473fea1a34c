// The program's questions and problem reports, one routine per message.
// Each shows one resource string, filled with its arguments, in a message
// dialog with a fixed type, buttons, help topic and default answer (on the
// runtime's message road, so that a silent run takes the default without
// asking), and turns the answer into a boolean where callers read one.
//
// Numbers are shown with the user's separators. The routines the lower
// subsystems ask too live with the platform services and are named here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/types.h"
#include "platform/services/neighbour_dialogs.h"

namespace qm::views {

// The help topic of searching.
inline constexpr int32_t kSearchHelp = 1440;

using platform::AskDataFromColumn;
using platform::ShowInvalidFileForTool;
using platform::ShowWordsCanBeIgnoredForConsistency;
using platform::WarnKeyWordsFoundLessThanNPercent;

// Problems.
void ShowCannotWriteTo(const std::u16string& file_name);
void ShowPleaseCheckSettings();
void AskMakeAChoiceFor(const std::u16string& what);
// Always true.
bool ShowKWDBSettingsWrong();

// Questions; true on Yes (a Yes/No dialog) or OK.
bool AskOKToDoX(const std::u16string& action, int32_t help_context);
bool AskOKToZapNEntries(double count);
bool AskOKToZapRemainingEntries();
bool AskComputeColumnTotals();
bool AskEscapePressed();
bool AskFinishThisProcessFirst();
bool AskCopyResultsToExcelToo();
bool AskUseFolderForAllResults(const std::u16string& folder);
bool AskUseTempFolder(const std::u16string& folder);

// Searches that found nothing; true on OK. The tip suggests a wildcard
// when the search text holds none.
bool ShowSearchFailedWithTip(const std::u16string& search_text);
bool ShowSearchFailedToFind(const std::u16string& search_text);
bool ShowNoMoreFound(const std::u16string& search_text);

// Shown on the first call of a run only; later calls give true at once.
bool ShowMultipleSourceTextsPlot();
// A new run: the next call shows the message again. Only a process that
// holds several runs needs it (a test binary repeating its tests).
void StartMultipleSourceTextsPlotRun();

// Source texts of a list that were not found. With none found there is
// nothing to go on with: false. With some, true when the user goes on.
bool WarnNoneOfNSourceTextsFound(double total);
bool WarnOnlyNOfNSourceTextsFound(double total, double found);

}  // namespace qm::views
