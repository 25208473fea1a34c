// The rows' collation keys (see row_collation_keys.h).
#include "wordlists/row_collation_keys.h"

#include <algorithm>
#include <thread>

namespace qm::wordlists {

namespace {

// The bytes a key of a short word takes, about: a block is given this
// much room per row at once, instead of growing by copies.
constexpr std::size_t kKeyBytesPerRow = 24;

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
  std::vector<std::string> blocks(threads);
  // Where each row's key ends in its thread's block.
  std::vector<uint32_t> ends(rows);
  std::vector<char> made(threads, 0);
  const auto make_share = [&](std::size_t t) {
    // A failure (even of memory) only costs the sort its keys.
    try {
      std::string& bytes = blocks[t];
      const std::size_t to = std::min(rows, (t + 1) * share);
      bytes.reserve((to - t * share) * kKeyBytesPerRow);
      for (std::size_t row = t * share; row < to; ++row) {
        if (!make_key(row, bytes)) return;
        ends[row] = static_cast<uint32_t>(bytes.size());
      }
      made[t] = 1;
    } catch (...) {
      made[t] = 0;
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(make_share, t);
    make_share(0);
  }
  if (std::find(made.begin(), made.end(), 0) != made.end()) return false;
  fBlocks = std::move(blocks);
  fKeys.resize(rows);
  for (std::size_t t = 0; t < threads; ++t) {
    uint32_t begin = 0;
    for (std::size_t row = t * share; row < std::min(rows, (t + 1) * share); ++row) {
      fKeys[row] = std::string_view(fBlocks[t]).substr(begin, ends[row] - begin);
      begin = ends[row];
    }
  }
  return true;
}

void TRowCollationKeys::Clear() {
  fKeys.clear();
  fBlocks.clear();
}

std::vector<uint32_t> TRowCollationKeys::OrderIfAllDiffer(bool ascending) const {
  struct TKeyed {
    uint64_t head;
    std::string_view key;
    uint32_t row;
  };
  std::vector<TKeyed> keyed(fKeys.size());
  for (std::size_t row = 0; row < fKeys.size(); ++row)
    keyed[row] = {HeadOf(fKeys[row]), fKeys[row], static_cast<uint32_t>(row)};
  std::sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
    return a.head != b.head ? a.head < b.head : a.key < b.key;
  });
  std::vector<uint32_t> order(keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    if (i > 0 && keyed[i].key == keyed[i - 1].key) return {};
    order[ascending ? i : keyed.size() - 1 - i] = keyed[i].row;
  }
  return order;
}

}  // namespace qm::wordlists
