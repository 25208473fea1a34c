// TRowCollationKeys: a sort key for every row of a list, made before an
// alphabetical sort so that the sort compares bytes instead of collating
// two words at each comparison. The keys are made on several threads at
// once, each appending its rows' keys to one block of its own: a key per
// string would take (and later give back) an allocation per row, and
// strings scattered over the threads' heaps slow every comparison after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::wordlists {

class TRowCollationKeys {
public:
  // Appends the key of row `row` to `bytes`; false when it cannot be made.
  // Called on several threads at once, each row once.
  using TMakeKey = std::function<bool(std::size_t row, std::string& bytes)>;

  // Makes the keys of rows 0 to rows - 1, shared out in runs of rows among
  // `threads` threads (the calling one among them). On any failure, even of
  // memory, no keys are kept and the result is false.
  bool Make(std::size_t rows, std::size_t threads, const TMakeKey& make_key);
  void Clear();
  std::size_t Count() const { return fKeys.size(); }
  std::string_view Key(std::size_t row) const { return fKeys[row]; }
  // The rows in the order of their keys (ascending or descending), or
  // nothing when two rows have the same key: their order is then for the
  // sort's comparisons to decide. Found as the keys are made.
  std::vector<uint32_t> OrderIfAllDiffer(bool ascending) const;

private:
  struct TKeyed {
    uint64_t head;  // the key's first bytes as a number (see HeadOf)
    std::string_view key;
    uint32_t row;
  };
  static bool Before(const TKeyed& a, const TKeyed& b);
  // Sorts items by Before, quickly when most of them are in order already.
  static void SortMostlyInOrder(std::vector<TKeyed>& items, std::size_t threads);

  std::vector<std::string> fBlocks;  // one per thread that made keys
  std::vector<std::string_view> fKeys;
  // Every row, in the order of its key, sorted on as many threads as made
  // the keys.
  std::vector<TKeyed> fOrdered;
};

}  // namespace qm::wordlists
