// The word list of a single text, made on demand to count words in it.
#include "wordlists/wordlist_one_text.h"

#include "platform/rt/globals.h"
#include "platform/text/languages.h"
#include "textinput/file_details.h"
#include "wordlists/wordlist_holder.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

// Makes the word list of a single text on a holder kept aside and reads word counts from it.
// WordFrequenciesInText makes the holder, has it read the text and looks the words up in the
// finished list. MadeOneTextsWordlist and WatchedOneTextsReading both go through ReadOneText,
// which counts into a local tree; the first then flushes the tree into the list, the second
// attaches a watch and makes no list. The constructor saves two globals before the holder is made
// and writes them back afterwards.
THolderAside::THolderAside(const platform::textsett_rec32& text_settings)
    : fBusy(platform::Global_Busy_Dont_Show_Data) {
  const int32_t stop = platform::panic_mode;
  fHolder = std::make_unique<T_WholeWordlistHolder>(nullptr, nullptr, nullptr, platform::list_type::WordList,
                                                    platform::Global_stopLemmaMatchLoaded[2],
                                                    platform::Global_stopLemmaMatchLoaded[0], nullptr);
  fHolder->SetTextSettings(text_settings);
  fHolder->SetQMBaseListsLCIDToTextSettingsLCID();
  fHolder->Words().Codepage = static_cast<uint16_t>(text_settings.CodePage());
  platform::Global_Busy_Dont_Show_Data = fBusy;
  platform::panic_mode = stop;
}

THolderAside::~THolderAside() {
  // Ended here rather than as a member after this body, so that the flag is written back last,
  // over anything the holder's end did to it.
  fHolder.reset();
  platform::Global_Busy_Dont_Show_Data = fBusy;
}

std::optional<std::vector<double>> WordFrequenciesInText(const std::string& file_name,
                                                         const std::vector<std::u16string>& words,
                                                         const platform::textsett_rec32& text_settings) {
  const THolderAside holder(text_settings);
  if (!holder->MadeOneTextsWordlist(file_name)) return std::nullopt;
  TQMWordList& list = holder->Words();
  std::vector<double> counts;
  for (const std::u16string& word : words) {
    const int32_t row = list.Find_WordStr(word, false);
    // One count is pushed for each word, found or not, so counts[i] belongs to words[i] and a word
    // given twice has its count twice.
    counts.push_back(row >= 0 ? list.CorrectFreq(row, false) : 0);
  }
  return counts;
}

bool T_WholeWordlistHolder::MadeOneTextsWordlist(const std::string& file_name) {
  return ReadOneText(file_name, nullptr, true);
}

bool T_WholeWordlistHolder::WatchedOneTextsReading(const std::string& file_name, TCountedWordsWatch& watch) {
  return ReadOneText(file_name, &watch, false);
}

bool T_WholeWordlistHolder::ReadOneText(const std::string& file_name, TCountedWordsWatch* watch, bool make_list) {
  // What an earlier text left goes first, so one holder can read text after text. A return of
  // false therefore leaves the former lists emptied.
  fWords->ClearButNotGridHeadings();
  fStats->ClearButNotGridHeadings();
  WordlistSettings.running_words = 0;
  textinput::TQMFileDetails details(false, platform::tool_type::WordListTool, nullptr);
  if (!details.ToolAddAFile(file_name)) return false;
  TWordlistTree tree(*this, fStats->Overall_stats);
  tree.Seed_Tree();
  tree.fWatch = watch;
  const bool precomposed = platform::LanguageHasCombiningCharacters(static_cast<uint32_t>(ftextsettings.LCID())) ||
                           ftextsettings.RequiresPrecomposed();
  std::vector<std::string> folder_texts;
  int32_t words = 0;
  int32_t converted = 0;
  textinput::TFileContentsSet contents = textinput::TFileContentsSet::None;
  textinput::TFileWantedType wanted = textinput::TFileWantedType::NotYetKnown;
  if (!MadeOneFileWordlist(0, 1, 0, details.GetFullFileDetails(0), platform::list_type::WordList, tree, folder_texts,
                           {}, false, precomposed, details.FileJulianDate(0), words, converted, contents, wanted))
    return false;
  // Without this flush the words go with the local tree when the method returns.
  if (make_list) FlushTreeIntoWordlist(tree, platform::list_type::WordList);
  return true;
}

}  // namespace qm::wordlists
