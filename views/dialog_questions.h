// The questions and reports of the save-as and columns dialogs, each with
// its fixed dialog type, buttons and help topic, on the message road of
// the runtime (a silent run takes the default answer).
#pragma once

#include <cstdint>
#include <string>

namespace qm::views {

// Save-as: the file exists; true on Yes (the default is No).
bool OKToOverwriteWithBackup(const std::u16string& file_name);
void ProvideAFilenameOrCancel();

// Columns dialog.
void UnMatchedBracketInX(const std::u16string& formula);
// Offers the formula with brackets put in; true on Yes.
bool InsertBrackets(const std::u16string& formula);
// True on Yes (the default is No).
bool OKtoDelete(const std::u16string& what);
void NoColumnSelected();
// True on Yes.
bool AreYouSureYouWantTo(const std::u16string& action, int32_t help_context);
void SavedOK(const std::u16string& file_name);
// "Delete <caption>?" about a computed column; true on Yes.
bool AskDeleteComputedColumn(const std::u16string& caption);

}  // namespace qm::views
