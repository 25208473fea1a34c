// The lemma, match and stop lists of each tool, as the list-making code
// uses them: load a list file (LoadedOne), unload it (ClearOne), stop a load
// in progress (CancelOne), look a word up (FoundInTheList) and walk a list
// in file order with a callback per entry (Traverse...Doing).
//
// Look-ups ignore case (case_key.h). A malformed line does not stop a load:
// it is left out and reported, with its line number, by LoadProblems.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lemma/case_key.h"
#include "platform/rt/types.h"

namespace qm::platform {

// The list kinds, numbered as the settings number them.
inline constexpr int32_t kLemmaList = 0;
inline constexpr int32_t kMatchList = 1;
inline constexpr int32_t kStopList = 2;
inline constexpr int32_t kListKindCount = 3;

// List files above this size are refused rather than read into memory.
inline constexpr int64_t kMaxListFileBytes = 256LL * 1024 * 1024;

struct TListFileProblem {
  int32_t line = 0;  // 1-based; 0 for the file as a whole
  std::string message;
};

// Progress of a load: OnLines once with the number of lines and what is
// being loaded, then OnProgress with the number of lines done. Either may
// call CancelOne.
struct TListLoadCallbacks {
  std::function<void(int32_t lines, std::u16string_view what)> OnLines;
  std::function<void(int32_t lines_done)> OnProgress;
};

// Callbacks of the walks: total entries and the 0-based index of this one.
using TLemmaPairFound =
    std::function<void(std::u16string_view form, std::u16string_view head, int32_t total, int32_t index)>;
using TListWordFound = std::function<void(std::u16string_view word, int32_t total, int32_t index)>;

class TLemmaLibrary {
 public:
  // Loads file_name as list kind for tool, replacing what that slot held.
  // Returns the number of entries loaded (lemma pairs or words): 0 when the
  // file is missing, unreadable, too large or empty of entries, when the
  // kind is unknown, or when the load was cancelled; the slot is then empty.
  // lcid is the language of the texts the list serves (see case_key.h).
  int32_t LoadedOne(tool_type tool, const std::string& file_name, int32_t kind, uint32_t lcid,
                    const TListLoadCallbacks& callbacks = {});
  void ClearOne(tool_type tool, int32_t kind);
  // Asks the load in progress for tool to stop after the current line.
  void CancelOne(tool_type tool);

  bool IsLoaded(tool_type tool, int32_t kind) const;
  // What the last load of the slot left out, in line order.
  std::vector<TListFileProblem> LoadProblems(tool_type tool, int32_t kind) const;

  // The lemma list gives the head of a form (or of a head); the match and
  // stop lists give the word as listed. Nothing when the word is absent or
  // the list is not loaded.
  std::optional<std::u16string> FoundInTheList(tool_type tool, std::u16string_view word, int32_t kind) const;

  // The walks go in file order and stop early when panic_mode reaches 2.
  void TraverseLemmasDoing(tool_type tool, const TLemmaPairFound& found) const;
  void TraverseMatchesDoing(tool_type tool, const TListWordFound& found) const;
  void TraverseStopsDoing(tool_type tool, const TListWordFound& found) const;

 private:
  using TReport = std::function<void(std::string message)>;
  struct TLoadedList {
    explicit TLoadedList(uint32_t lcid) : keys(lcid) {}
    void AddLemmaLine(std::string_view line, const TReport& report);
    void AddWordLine(std::string_view line, const TReport& report);

    TCaseKeyMaker keys;
    // Lemma lists: one (form, head) pair per form. Word lists: (word, word).
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    // Case key -> what FoundInTheList answers.
    std::map<std::u16string, std::u16string> answers;
  };
  struct TSlot {
    std::optional<TLoadedList> list;
    std::vector<TListFileProblem> problems;
  };
  using TSlotKey = std::pair<tool_type, int32_t>;

  int32_t LoadInto(TSlot& slot, tool_type tool, const std::string& file_name, int32_t kind, uint32_t lcid,
                   const TListLoadCallbacks& callbacks);
  void Walk(tool_type tool, int32_t kind,
            const std::function<void(const std::pair<std::u16string, std::u16string>&, int32_t, int32_t)>& visit) const;
  const TSlot* SlotOf(tool_type tool, int32_t kind) const;

  std::map<TSlotKey, TSlot> fSlots;
  std::map<tool_type, bool> fCancelRequested;
};

}  // namespace qm::platform
