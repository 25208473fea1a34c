// The holder's side of a moving-window analysis.
#include "wordlists/moving_window_save.h"

#include <algorithm>
#include <filesystem>

#include "platform/toolhub/toolhub.h"
#include "wordlists/index_handler.h"
#include "wordlists/moving_window.h"
#include "wordlists/wordlist.h"

namespace qm::wordlists {

namespace {

// Only the last extension is dropped and the folder is kept: "lists/a.b.lst" with ".txt" gives
// "lists/a.b_moving_window.txt".
std::string WithInsertion(const std::string& name, const std::string& extension) {
  std::filesystem::path path(name);
  const std::string stem = path.stem().string();
  return path.replace_filename(stem + "_moving_window" + extension).string();
}

}  // namespace

TMovingWindowFNamesRec MakeAndSaveMovingWindow(TIndexHandler* index, const TQMWordList& words,
                                               const std::string& saved_name, int32_t AWindowSize,
                                               int32_t APlannedRuns) {
  TMovingWindowFNamesRec names;
  if (!index) return names;
  platform::TMovingWindowSettingsRec settings;
  platform::GetMovingWindowSettings(settings);
  // A setting above the list's length takes every word, a negative one takes none, and an empty
  // list gives 0.
  const int32_t n = std::clamp(settings.CommonestWords(), 0, words.Count());
  const std::vector<int32_t>& byFrequency = words.FrequencyNums();
  // The frequency order is used only when it covers every row. Otherwise its numbers could miss
  // rows or run short of n, so the first n rows are taken in the list's own order.
  const bool ordered = static_cast<int32_t>(byFrequency.size()) == words.Count();
  // Emptied first, so that words put there for an earlier analysis do not mix with these.
  index->GrammarWordList.clear();
  for (int32_t k = 0; k < n; ++k) {
    const int32_t row = ordered ? byFrequency[static_cast<std::size_t>(k)] : k;
    index->GrammarWordList.push_back(words.Entry(row)->ThisListsMainWordAsWideString(words.OperatingInUnicode()));
  }
  const std::unique_ptr<TMovingWindow> analysis = index->ComputeMovingWindow(AWindowSize, APlannedRuns);
  // A single window is compared with nothing: there is nothing to save.
  if (analysis->WindowsOfFirstRun() <= 1) return names;
  const TMovingWindowFNamesRec planned{WithInsertion(saved_name, ".txt"), WithInsertion(saved_name, ".plotdata")};
  // The names are handed back only when saving reports success, so a caller can take non-empty
  // names as files written.
  if (analysis->SaveToFiles(planned)) names = planned;
  return names;
}

}  // namespace qm::wordlists
