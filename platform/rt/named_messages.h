// The ready-made messages and questions of the list windows: each has its
// own text, kind, buttons and default answer (what a silent run gets).
// Questions return the modal result: mrCancel, mrYes or mrNo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/messages.h"
#include "platform/rt/types.h"

namespace qm::platform {

// Yes, No or Cancel; by default Yes (nothing changed is lost).
TModalResult DoYouWantToSave(const std::u16string& file_name, const std::vector<list_type>& modified);
// Yes: another instance for the new job; No: replace the results; by
// default Cancel, so that results are never replaced unasked.
TModalResult StartNewToolInstance();
// Yes or No; by default Yes.
TModalResult DoYouWantToOpenBatchFileToSeeIndividualLists(const std::u16string& zip_name);
// Yes: use the texts of the statistics; No: choose texts; by default Yes.
TModalResult NoTextsChosenSoUseThese(const std::u16string& file_name, int32_t texts);

void CantMergeWithSameFile(const std::u16string& file_name);
void LimitOfKeywordEntriesReached(int32_t obtained, int32_t most_wanted);
void LimitOfKeywordLinksReached(int32_t hits_limit);
void LimitOfConcordanceEntriesReached(int32_t entries_limit);
void NoKeyWordLinksFound();
// The reference corpus file_name is missing, or none is set (file_name
// empty): the message says so and how to choose one, after where the
// text's word list was saved when one was (word_list_saved).
void NoReferenceCorpus(const std::u16string& file_name, const std::u16string& word_list_saved = {});
void DataPartlyObscured();
void WrongToolForFile(const std::u16string& file_name, tool_type tool);

}  // namespace qm::platform
