// Counting words in one text by making the text's word list: what the
// Details window shows for each text, equal to what a word list of the
// text says.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolhub/records.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

// A word-list holder with the text settings given and the stop and lemma
// lists loaded, as a word list of a text is made, kept aside while the
// window shows lists of its own: its making and its end leave the grids'
// don't-show-data flag as it was, and its making the stop request.
class THolderAside {
public:
  explicit THolderAside(const platform::textsett_rec32& text_settings);
  ~THolderAside();
  THolderAside(const THolderAside&) = delete;
  THolderAside& operator=(const THolderAside&) = delete;
  T_WholeWordlistHolder& operator*() const { return *fHolder; }
  T_WholeWordlistHolder* operator->() const { return fHolder.get(); }

private:
  bool fBusy;
  std::unique_ptr<T_WholeWordlistHolder> fHolder;
};

// Each word's frequency in the text's word list made with text_settings
// (found not regarding case; 0 for a word the list has not), in the order
// of the words; none when the text could not be read.
std::optional<std::vector<double>> WordFrequenciesInText(const std::string& file_name,
                                                         const std::vector<std::u16string>& words,
                                                         const platform::textsett_rec32& text_settings);

}  // namespace qm::wordlists
