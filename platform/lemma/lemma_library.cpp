// Loading, look-up and walks of the lemma, match and stop lists.
#include "platform/lemma/lemma_library.h"


#include "platform/lemma/list_file.h"
#include "platform/rt/globals.h"
#include "platform/rt/user_files.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// The progress text names the file, cut as the progress display wants.
constexpr std::size_t kMaxProgressTextLength = 100;

std::string Quoted(std::u16string_view word) { return "\"" + Utf16ToUtf8(word) + "\""; }

// Reads the whole file; a text for the problem list when that fails: also
// when the name leads to no regular file of a list's size, which is not
// read.
std::string ReadListFile(const std::string& file_name, std::string& contents) {
  std::string why;
  switch (ReadUserFile(file_name, contents, why, kMaxListFileBytes)) {
    case TUserFileRead::Read: return {};
    case TUserFileRead::Missing: return "cannot read the file: there is no " + file_name;
    case TUserFileRead::Refused: break;
  }
  return why;
}

}  // namespace

int32_t TLemmaLibrary::LoadedOne(tool_type tool, const std::string& file_name, int32_t kind, uint32_t lcid,
                                 const TListLoadCallbacks& callbacks) {
  // The old list and its problems go before the load starts, so a failed or cancelled load never
  // leaves the previous list in place, and a callback that looks the slot up finds nothing loaded.
  fSlots.erase({tool, kind});
  // A cancel asked for before this point has no effect on the new load.
  fCancelRequested[tool] = false;
  // Filled aside and stored at the end, so that a callback that clears
  // lists cannot pull the slot from under the load.
  TSlot loaded;
  const int32_t count = LoadInto(loaded, tool, file_name, kind, lcid, callbacks);
  fCancelRequested[tool] = false;
  // Stored even when the load gave no list, because the slot also carries the problems that
  // LoadProblems returns.
  fSlots[{tool, kind}] = std::move(loaded);
  return count;
}

int32_t TLemmaLibrary::LoadInto(TSlot& slot, tool_type tool, const std::string& file_name, int32_t kind,
                                uint32_t lcid, const TListLoadCallbacks& callbacks) {
  if (kind < 0 || kind >= kListKindCount) {
    slot.problems.push_back({0, "unknown list kind " + std::to_string(kind)});
    return 0;
  }
  std::string contents;
  if (std::string problem = ReadListFile(file_name, contents); !problem.empty()) {
    slot.problems.push_back({0, problem});
    return 0;
  }

  // The lines are views into contents, which must stay alive and unchanged until the loop is done.
  const std::vector<std::string_view> lines = SplitListLines(contents);
  if (callbacks.OnLines)
    callbacks.OnLines(static_cast<int32_t>(lines.size()), Utf8ToUtf16(file_name).substr(0, kMaxProgressTextLength));

  TLoadedList list(lcid);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto line_number = static_cast<int32_t>(i + 1);
    const TReport report = [&](std::string message) { slot.problems.push_back({line_number, std::move(message)}); };
    if (!IsBlankListLine(lines[i])) {
      if (kind == kLemmaList)
        list.AddLemmaLine(lines[i], report);
      else
        list.AddWordLine(lines[i], report);
    }
    // Blank and malformed lines count as well, so an uncancelled load ends at the number given to
    // OnLines.
    if (callbacks.OnProgress) callbacks.OnProgress(line_number);
    // Checked after the line is handled: a cancel made in OnLines still lets the first line
    // through. The partial list is dropped here, while the problems found so far stay in the slot.
    if (fCancelRequested[tool]) return 0;
  }

  // With no entries the slot gets no list and counts as not loaded, for instance when the file has
  // only blank lines or every line was refused.
  if (list.pairs.empty()) return 0;
  const auto count = static_cast<int32_t>(list.pairs.size());
  slot.list.emplace(std::move(list));
  return count;
}

// The line "go -> goes, went" gives the answers go, goes and went -> "go", and the pairs (goes,
// go) and (went, go). It adds 2 to the count, since a head has an answer but no pair of its own.
void TLemmaLibrary::TLoadedList::AddLemmaLine(std::string_view line, const TReport& report) {
  TLemmaLine parsed;
  if (std::string problem = ParseLemmaLine(line, parsed); !problem.empty()) return report(problem);

  const std::u16string head_key = keys.KeyOf(parsed.head);
  const auto [head_entry, head_is_new] = answers.try_emplace(head_key, parsed.head);
  // A key already present is accepted if its answer folds back to that key, which means it was
  // entered as a head; so a head may have several lines. After "go -> goes", a line starting with
  // "goes" finds the answer "go" and is refused whole, as a word cannot be both a form and a head.
  if (!head_is_new && keys.KeyOf(head_entry->second) != head_key)
    return report("head " + Quoted(parsed.head) + " is already a form of " + Quoted(head_entry->second));

  for (std::u16string& form : parsed.forms) {
    const std::u16string form_key = keys.KeyOf(form);
    // Must come before the insertion below: the head's key is already in answers, so the form
    // would otherwise be reported as a duplicate.
    if (form_key == head_key) {
      report("form " + Quoted(form) + " is its own head");
      continue;
    }
    // The first listing wins: a form that already has an answer keeps it, and the remaining forms
    // of the line are still tried.
    const auto [entry, is_new] = answers.try_emplace(form_key, parsed.head);
    if (!is_new) {
      report("form " + Quoted(form) + " is listed already, under " + Quoted(entry->second));
      continue;
    }
    pairs.emplace_back(std::move(form), parsed.head);
  }
}

void TLemmaLibrary::TLoadedList::AddWordLine(std::string_view line, const TReport& report) {
  std::u16string word;
  if (std::string problem = ParseWordLine(line, word); !problem.empty()) return report(problem);
  // Duplicates are judged by case key, so "The" after "the" is reported and the first spelling
  // remains the answer.
  if (!answers.try_emplace(keys.KeyOf(word), word).second) return report(Quoted(word) + " is listed already");
  pairs.emplace_back(word, word);
}

void TLemmaLibrary::ClearOne(tool_type tool, int32_t kind) { fSlots.erase({tool, kind}); }

// Only sets a flag, which LoadInto reads after each line. The flag belongs to the tool, not to one
// list kind.
void TLemmaLibrary::CancelOne(tool_type tool) { fCancelRequested[tool] = true; }

bool TLemmaLibrary::IsLoaded(tool_type tool, int32_t kind) const { return SlotOf(tool, kind) != nullptr; }

// Works for a slot without a list too, so the reasons for a failed load can be read. The result is
// a copy and outlives a reload.
std::vector<TListFileProblem> TLemmaLibrary::LoadProblems(tool_type tool, int32_t kind) const {
  const auto found = fSlots.find({tool, kind});
  return found == fSlots.end() ? std::vector<TListFileProblem>{} : found->second.problems;
}

std::optional<std::u16string> TLemmaLibrary::FoundInTheList(tool_type tool, std::u16string_view word,
                                                            int32_t kind) const {
  const TSlot* slot = SlotOf(tool, kind);
  if (slot == nullptr) return std::nullopt;
  // The word is folded by the list's own key maker, so it follows the language rules the list was
  // loaded with.
  const auto found = slot->list->answers.find(slot->list->keys.KeyOf(word));
  if (found == slot->list->answers.end()) return std::nullopt;
  return found->second;
}

void TLemmaLibrary::TraverseLemmasDoing(tool_type tool, const TLemmaPairFound& found) const {
  // Calling an empty std::function would throw, so a walk without a callback does nothing.
  if (!found) return;
  Walk(tool, kLemmaList, [&](const auto& pair, int32_t total, int32_t index) {
    found(pair.first, pair.second, total, index);
  });
}

void TLemmaLibrary::TraverseMatchesDoing(tool_type tool, const TListWordFound& found) const {
  if (!found) return;
  Walk(tool, kMatchList, [&](const auto& pair, int32_t total, int32_t index) { found(pair.first, total, index); });
}

void TLemmaLibrary::TraverseStopsDoing(tool_type tool, const TListWordFound& found) const {
  if (!found) return;
  Walk(tool, kStopList, [&](const auto& pair, int32_t total, int32_t index) { found(pair.first, total, index); });
}

void TLemmaLibrary::Walk(
    tool_type tool, int32_t kind,
    const std::function<void(const std::pair<std::u16string, std::u16string>&, int32_t, int32_t)>& visit) const {
  const TSlot* slot = SlotOf(tool, kind);
  if (slot == nullptr) return;
  // A copy, so that a callback may clear or reload the list it is walking.
  const auto pairs = slot->list->pairs;
  const auto total = static_cast<int32_t>(pairs.size());
  // panic_mode is read before each visit, so a callback that raises it to 2 ends the walk after
  // its own entry.
  for (int32_t i = 0; i < total && panic_mode < 2; ++i) visit(pairs[i], total, i);
}

// Gives null both for an absent slot and for one that holds only problems, so callers may use the
// list unchecked. The pointer holds until that slot is erased or overwritten.
const TLemmaLibrary::TSlot* TLemmaLibrary::SlotOf(tool_type tool, int32_t kind) const {
  const auto found = fSlots.find({tool, kind});
  return found == fSlots.end() || !found->second.list ? nullptr : &found->second;
}

}  // namespace qm::platform
