// TQMLongintList operations and its stream form.
#include "platform/rt/longint_list.h"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

// Checks edits, lookups and the stream form of a growable list of 32-bit integers. Each test
// starts from a fresh list of 5, -3, 9, 5, whose duplicate 5 shows which match a lookup returns.
// Bad indexes and bad streams must leave the contents as they were.
class LongintList : public ::testing::Test {
protected:
  void SetUp() override {
    for (int32_t v : {5, -3, 9, 5}) list.AddOne(v);
  }
  TQMLongintList list;
};

TEST_F(LongintList, AddsFindsAndSorts) {
  EXPECT_EQ(list.Count(), 4);
  // AddOne returns the new item's index: four items fill 0 to 3, so 42 lands at 4.
  EXPECT_EQ(list.AddOne(42), 4);
  EXPECT_EQ(list.IndexOF(5), 0);
  EXPECT_EQ(list.IndexOF(42), 4);
  EXPECT_EQ(list.IndexOF(7), -1);
  list.InsertAtFront(100);
  EXPECT_EQ(list.GetAValue(0), 100);
  list.Sort();
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{-3, 5, 5, 9, 42, 100}));
}

TEST_F(LongintList, OutOfRangeIndexesChangeNothing) {
  EXPECT_EQ(list.GetAValue(-1), 0);
  EXPECT_EQ(list.GetAValue(4), 0);
  list.SetAValue(4, 1);
  list.Delete(-1);
  list.Delete(4);
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{5, -3, 9, 5}));
  list.SetAValue(1, 8);
  list.Delete(0);
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{8, 9, 5}));
}

TEST_F(LongintList, StreamRoundTrips) {
  TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  EXPECT_EQ(s.Size(), 4 + 4 * 4);
  ASSERT_TRUE(s.Seek(0));
  TQMLongintList back;
  // The earlier value must vanish, so a read replaces the contents rather than appending.
  back.AddOne(1);
  ASSERT_TRUE(back.ReadFromStream(s));
  EXPECT_EQ(back.Values(), list.Values());
}

TEST_F(LongintList, TruncatedOrLyingStreamLeavesTheListAsItWas) {
  TMemoryStream whole;
  ASSERT_TRUE(list.SaveToStream(whole));
  // The whole form is 20 bytes, so cuts below 4 break the count and later ones the values.
  for (std::size_t cut = 0; cut < whole.Bytes().size(); ++cut) {
    TMemoryStream s(std::vector<uint8_t>(whole.Bytes().begin(), whole.Bytes().begin() + cut));
    TQMLongintList target;
    target.AddOne(77);
    EXPECT_FALSE(target.ReadFromStream(s)) << "cut at " << cut;
    EXPECT_EQ(target.Values(), std::vector<int32_t>{77});
  }
  TMemoryStream negative;
  ASSERT_TRUE(WriteInt32(negative, -2));
  ASSERT_TRUE(negative.Seek(0));
  EXPECT_FALSE(list.ReadFromStream(negative));
  EXPECT_EQ(list.Count(), 4);
}

}  // namespace
}  // namespace qm::platform
