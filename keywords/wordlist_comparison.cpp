// The comparison of two word-list files that word-list holders offer: a
// key-words holder of the same handlers computes the key words of the
// first list against the second, with no plots, and the word-list holder
// takes the key-word list, the colours, a notes line with the Dice
// coefficient and column captions that name the two files.
#include <filesystem>

#include "keywords/keywords_holder.h"
#include "platform/rt/datetime.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords {

namespace {

constexpr int32_t kTextFrequencyColumn = 2;
constexpr int32_t kReferenceFrequencyColumn = 5;

std::u16string NameWithoutFolderAndExtension(const std::string& path) {
  return platform::Utf8ToUtf16(std::filesystem::path(path).stem().string());
}

void TakeKeyWords(wordlists::T_WholeWordlistHolder& holder, const T_WholeKeywordsHolder& computed,
                  std::unique_ptr<TKeyWordList> list, const std::string& text_list,
                  const std::string& reference_list) {
  holder.SetColours(computed.Colours());
  holder.MainNotes().Add(platform::DateTimeToString(platform::Now()) + u"\t" +
                         platform::FormatResource("_QMDiceCoefficientIs",
                                                  {static_cast<double>(list->wds_considered_for_Dice[0]),
                                                   static_cast<double>(list->wds_considered_for_Dice[1]),
                                                   static_cast<int32_t>(list->Settings.MinFrequency()),
                                                   static_cast<double>(list->DiceCoefficient)}));
  list->GridHeadings().SetCaption(kTextFrequencyColumn,
                                  platform::FormatResource("_QMFreqInX", {NameWithoutFolderAndExtension(text_list)}));
  list->GridHeadings().SetCaption(
      kReferenceFrequencyColumn, platform::FormatResource("_QMFreqInX", {NameWithoutFolderAndExtension(reference_list)}));
  holder.KeywordsSettings() = list->Settings;
  holder.SetKeywordsList(std::move(list));
}

bool ComputedWithAKeyWordsHolder(wordlists::T_WholeWordlistHolder& holder, const std::string& text_list,
                                 const std::string& reference_list, int32_t handle_amount) {
  T_WholeKeywordsHolder computing(
      holder.OnGetCentreOfMainForm(), nullptr,
      [&holder](const datamodel::TChosenTextDetails& d) { holder.DudTextFile(d); }, platform::list_type::KeyWords,
      false, false, holder.TextTagHandler(), holder.TagHandlers);
  // Plots are not wanted here; the user's own choice comes back after.
  const auto tool = static_cast<int32_t>(platform::tool_type::WordListTool);
  const bool minimal_before = platform::GetFastMinimalProcessing(tool);
  platform::SetFastMinimalProcessing(tool, true);
  const bool computed =
      computing.ComputeKWs({text_list}, reference_list, "", platform::TBatchMode::NotInBatch,
                           handle_amount == 1 ? TKWHandlingAmount::TwoPasses : TKWHandlingAmount::OnePass,
                           platform::list_type::KeyWords, false);
  platform::SetFastMinimalProcessing(tool, minimal_before);
  std::unique_ptr<TKeyWordList> list = computing.SetKWsToNil();
  if (computed && list) TakeKeyWords(holder, computing, std::move(list), text_list, reference_list);
  return computed;
}

// The key-words holder is gone before the grids may show data again.
bool CompareWordLists(wordlists::T_WholeWordlistHolder& holder, const std::string& text_list,
                      const std::string& reference_list, int32_t handle_amount) {
  const bool computed = ComputedWithAKeyWordsHolder(holder, text_list, reference_list, handle_amount);
  platform::Global_Busy_Dont_Show_Data = false;
  return computed;
}

}  // namespace

void InstallWordListComparer() { wordlists::WordListComparer = CompareWordLists; }

}  // namespace qm::keywords
