// Showing an exception to the user: the dialog DialogTypeToShow names (a
// message box, the MS-style dialog or the detailed dialog), repeated while a
// dialog leads to another, with the terminating action offered to the
// event handlers; and afterwards the how-to-reproduce request.
#pragma once

#include <string_view>

#include "crashreport/capture/utils_settings.h"

namespace qm::crashreport {

class TCrashModuleOptions;

inline constexpr const char* kCannotShowDialogText = "Cannot show the DialogBox window.";

// One pass; the central handler calls again, with Beep false, while
// DialogTypeToShow is not edtNone afterwards. A dialog that was not shown
// records the library error eeShowError and sets DialogFailed.
void ShowExceptionDialog(bool Beep, TCrashModuleOptions& options,
                         std::string_view settingsFile = kLibrarySettingsFileName);

// The request, when its rules allow it (ShouldAskHowToReproduce).
void AskHowToReproduce(TCrashModuleOptions& options);

}  // namespace qm::crashreport
