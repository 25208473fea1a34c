// The sibling trees we write must be binary search trees in the format's
// name order with the red-black rules kept, or a reader that searches the
// tree (rather than listing it) would miss elements.
#include <gtest/gtest.h>

#include "platform/rt/stream.h"
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/storage_fixture.h"

namespace qm::platform::testing {
namespace {

struct TEntryView {
  std::u16string name;
  uint8_t colour;
  uint32_t left, right;
};

constexpr uint32_t kNone = 0xFFFFFFFF;

// The directory of a file whose directory fits its contiguous first run.
std::vector<TEntryView> Directory(const std::vector<uint8_t>& file) {
  const uint32_t first = GetUInt32At(file.data(), 48);
  std::vector<TEntryView> entries;
  for (std::size_t at = (first + 1) * 512u; at + 128 <= file.size(); at += 128) {
    if (file[at + 66] == 0) break;
    TEntryView e;
    for (std::size_t u = 0; u + 1 < GetUInt16At(file.data(), at + 64) / 2u; ++u) e.name += GetUInt16At(file.data(), at + 2 * u);
    e.colour = file[at + 67];
    e.left = GetUInt32At(file.data(), at + 68);
    e.right = GetUInt32At(file.data(), at + 72);
    entries.push_back(e);
  }
  return entries;
}

// Checks the subtree at index; returns its black height, -1 on a broken rule.
int BlackHeight(const std::vector<TEntryView>& d, uint32_t at, const std::u16string* low, const std::u16string* high,
                bool parentRed) {
  if (at == kNone) return 1;
  const TEntryView& e = d.at(at);
  const bool red = e.colour == 0;
  if (red && parentRed) return -1;
  if ((low && CompareStorageNames(*low, e.name) >= 0) || (high && CompareStorageNames(e.name, *high) >= 0)) return -1;
  const int left = BlackHeight(d, e.left, low, &e.name, red);
  const int right = BlackHeight(d, e.right, &e.name, high, red);
  if (left < 0 || left != right) return -1;
  return left + (red ? 0 : 1);
}

TEST(DirectoryTree, SiblingTreesAreOrderedRedBlackTreesForEveryCount) {
  for (int count = 1; count <= 40; ++count) {
    TLockBytes memory;
    auto file = TCompoundFile::CreateInMemory(memory);
    for (int i = 0; i < count; ++i) AddStream(file->Root(), u"n" + std::u16string(i % 5 + 1, u'a' + i / 5), {});
    file->Commit();
    const auto d = Directory(memory.Bytes());
    ASSERT_EQ(d.size(), static_cast<std::size_t>(count) + 1);
    const uint32_t top = GetUInt32At(memory.Bytes().data(), (GetUInt32At(memory.Bytes().data(), 48) + 1) * 512 + 76);
    ASSERT_NE(top, kNone);
    EXPECT_EQ(d[top].colour, 1) << count;
    EXPECT_GT(BlackHeight(d, top, nullptr, nullptr, false), 0) << count;
  }
}

}  // namespace
}  // namespace qm::platform::testing
