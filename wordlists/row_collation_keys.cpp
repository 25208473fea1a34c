// The rows' collation keys (see row_collation_keys.h).
#include "wordlists/row_collation_keys.h"

#include <algorithm>

#include "platform/rt/helper_threads.h"

namespace qm::wordlists {

namespace {

// The bytes the key of a row of a word list takes, about (a word's three
// levels, its empty tag and suffix): a block is given this much room per
// row at once, instead of growing by copies.
constexpr std::size_t kKeyBytesPerRow = 32;
// Rows out of order beyond one in this many: the whole list is sorted.
constexpr std::size_t kMostStraysPerRow = 4;

// The first eight bytes of a key as a number that orders as the bytes do:
// most comparisons of a sort end there, without a call to compare memory.
uint64_t HeadOf(std::string_view key) {
  uint64_t head = 0;
  for (std::size_t i = 0; i < sizeof head; ++i)
    head = (head << 8) | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0);
  return head;
}

}  // namespace

bool TRowCollationKeys::Make(std::size_t rows, std::size_t threads, const TMakeKey& make_key) {
  Clear();
  threads = std::max<std::size_t>(1, std::min(threads, rows));
  const std::size_t share = rows == 0 ? 0 : (rows + threads - 1) / threads;
  const auto first_of = [&](std::size_t t) { return std::min(rows, t * share); };
  // Every block is given its room here, from the heap the caller's work
  // has warmed: memory a thread takes for itself comes fresh from the
  // system, which stalls every thread's use of memory meanwhile.
  fBlocks.resize(threads);
  for (std::size_t t = 0; t < threads; ++t) fBlocks[t].reserve((first_of(t + 1) - first_of(t)) * kKeyBytesPerRow);
  fKeys.resize(rows);
  fOrdered.resize(rows);
  std::vector<std::size_t> ends(rows);
  std::vector<char> made(threads, 0);
  // Each thread fills its own block, then (the block no longer growing)
  // the views of its rows' keys into it.
  const auto make_share = [&](std::size_t t) {
    // A failure (even of memory) only costs the sort its keys.
    try {
      std::string& bytes = fBlocks[t];
      for (std::size_t row = first_of(t); row < first_of(t + 1); ++row) {
        if (!make_key(row, bytes)) return;
        ends[row] = bytes.size();
      }
      std::size_t begin = 0;
      for (std::size_t row = first_of(t); row < first_of(t + 1); ++row) {
        fKeys[row] = std::string_view(bytes).substr(begin, ends[row] - begin);
        fOrdered[row] = {HeadOf(fKeys[row]), fKeys[row], static_cast<uint32_t>(row)};
        begin = ends[row];
      }
      made[t] = 1;
    } catch (...) {
      made[t] = 0;
    }
  };
  platform::RunInParts(threads, make_share);
  if (std::find(made.begin(), made.end(), 0) != made.end()) {
    Clear();
    return false;
  }
  SortMostlyInOrder(fOrdered, threads);
  return true;
}

void TRowCollationKeys::SortMostlyInOrder(std::vector<TKeyed>& items, std::size_t threads) {
  // A word list's rows are made in the order of their words' bytes, which
  // the collation follows nearly everywhere (not where a letter is
  // accented): the rows that come in order are kept where they are, moved
  // up together, and only the others are sorted and merged in.
  std::vector<TKeyed> strays;
  std::size_t kept = 0;
  for (const TKeyed& item : items) {
    if (kept > 0 && Before(item, items[kept - 1]))
      strays.push_back(item);
    else
      items[kept++] = item;
  }
  // Rows in another order (a list sorted on another column before) are
  // sorted whole.
  if (strays.size() > items.size() / kMostStraysPerRow) {
    items.resize(kept);
    items.insert(items.end(), strays.begin(), strays.end());
    platform::SortInParts(items, threads, Before);
    return;
  }
  platform::SortInParts(strays, threads, Before);
  // Merged from the back, where the strays' places are free.
  std::size_t out = items.size();
  for (std::size_t stray = strays.size(); stray > 0;) {
    if (kept > 0 && Before(strays[stray - 1], items[kept - 1]))
      items[--out] = items[--kept];
    else
      items[--out] = strays[--stray];
  }
}

void TRowCollationKeys::Clear() {
  fKeys.clear();
  fBlocks.clear();
  fOrdered.clear();
}

std::vector<uint32_t> TRowCollationKeys::OrderIfAllDiffer(bool ascending) const {
  std::vector<uint32_t> order(fOrdered.size());
  for (std::size_t i = 0; i < fOrdered.size(); ++i) {
    if (i > 0 && fOrdered[i].key == fOrdered[i - 1].key) return {};
    order[ascending ? i : fOrdered.size() - 1 - i] = fOrdered[i].row;
  }
  return order;
}

bool TRowCollationKeys::Before(const TKeyed& a, const TKeyed& b) {
  return a.head != b.head ? a.head < b.head : a.key < b.key;
}

}  // namespace qm::wordlists
