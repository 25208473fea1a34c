// Where tags stood in a concordance line (kept and saved with the line, so
// the line can be shown with its tags coloured, hidden or replaced, and
// re-coloured when the tag colours change), and the working list of display
// runs into which a line's words and tags are merged in text order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/rt/stream.h"
#include "textinput/tag_records.h"

namespace qm::concordance {

// 16 bytes in files.
struct TTagPositionRec {
  static constexpr std::size_t kSize = 16;

  int16_t used_length = 0;   // characters of the tag's run in the line
  int16_t tag_position = 0;  // its character position in the line
  int32_t foreground = 0;
  int32_t background = 0;
  int16_t tag_number = 0;    // 1..n for tag-file tags; other markup above

  bool operator==(const TTagPositionRec&) const = default;
};

// 64 bytes in files.
struct TTagPositionsExtraRec {
  static constexpr std::size_t kSize = 64;
  static constexpr std::size_t kSpareSize = 55;

  int32_t version = 0;
  int32_t centre_sw_position = 0;  // character position of the search word in the line
  bool search_word_started_with_Tag = false;
  std::array<uint8_t, kSpareSize> spare{};

  bool operator==(const TTagPositionsExtraRec&) const = default;
};

using TextTagArray = std::vector<textinput::TStoredTagRec>;

class TTagPositionsList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  void Add(const TTagPositionRec& rec) { fItems.push_back(rec); }
  void Clear();
  const std::vector<TTagPositionRec>& Items() const { return fItems; }

  void SetToZeroLength(int32_t index);
  // Items that name a tag of new_Arr take that tag's colours; other markup
  // keeps the colours it was given.
  void ChangeColoursTo(const TextTagArray& new_Arr);

  // n < 0: the extra record comes first, then |n| items. Older lines (n > 0)
  // carry no extra record: an item at the search word's position then marks
  // that the search word started with a tag. |n| is checked against the
  // bytes left before anything is read.
  bool ReadFromStream(int32_t n, platform::TStream& Stream);
  // The extra record (version at least 1), then every item.
  bool SaveToStream(platform::TStream& Stream);

  TTagPositionsExtraRec extrainfo;

  bool operator==(const TTagPositionsList&) const = default;

private:
  std::vector<TTagPositionRec> fItems;
};

// Item i, or a zeroed record with tag_number -1 outside the list.
TTagPositionRec TagPositionAt(const TTagPositionsList& list, int32_t i);

// Categories of the runs of a displayed line: a context word, the word
// being highlighted, the search word, and the words at the positions of the
// three sort levels.
enum class TExtraFontCategory : uint8_t {
  none = 0,
  context_word = 1,
  highlighted = 2,
  search_word = 3,
  first_sort_level = 4,
  second_sort_level = 5,
  third_sort_level = 6,
};

// The category of sort level kind (0, 1, 2: categories 4, 5, 6); the
// default otherwise.
TExtraFontCategory HighlightCategory(int32_t kind, TExtraFontCategory default_category);

struct TSortAndTagMergedRec {
  int16_t tag_number = 0;
  TExtraFontCategory category = TExtraFontCategory::none;
  uint8_t span_lugar = 0;  // sort position of the run; 50 is the search word
  bool is_pre_SW_EMPTY = false;
  bool isATag = false;
  bool tag_to_show = false;
  bool Colouring_word_instead_of_tag = false;
  int32_t end_of_first_tag = 0;
  int32_t words_length = 0;
  int32_t tag_length = 0;
  int32_t string_position = 0;  // where the run starts in the line text
  uint8_t barrier = 0;

  bool operator==(const TSortAndTagMergedRec&) const = default;
};

class TSortAndTagMergedList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  void Add(const TSortAndTagMergedRec& rec) { fItems.push_back(rec); }
  void Clear() { fItems.clear(); }

  void SetMergedRunAt(int32_t i, const TSortAndTagMergedRec& rec);
  void SetRunStringPosition(int32_t i, int32_t value);
  void SetRunWordsLength(int32_t i, int32_t value);
  // The first run at position 50 that is not a tag; -1 for none.
  int32_t IndexOfNonTagCentreSpan() const;
  // Runs in text order; runs that start together keep no particular order.
  void SortEm();

  const std::vector<TSortAndTagMergedRec>& Items() const { return fItems; }

private:
  TSortAndTagMergedRec* At(int32_t i);
  std::vector<TSortAndTagMergedRec> fItems;
};

// Item i, or a zeroed record outside the list.
TSortAndTagMergedRec MergedRunAt(const TSortAndTagMergedList& list, int32_t i);

}  // namespace qm::concordance
