// The 8-bit string list and the stacks.
#include <gtest/gtest.h>

#include <memory>

#include "xlswriter/xls_lists.h"

namespace qm::xlswriter {
namespace {

// Checks a string list with case-sensitive lookup, and last-in first-out stacks for strings and
// for items that can only be moved. Deleting outside the list is ignored, while reading outside
// it, or from an empty stack, throws EListError.
TEST(AnsiStringListTest, AddFindDeleteAndSort) {
  TAnsiStringList list;
  for (const char* s : {"pear", "Apple", "apple", "banana", "pear"}) list.Add(s);
  EXPECT_EQ(list.IndexOf("pear"), 0);
  EXPECT_EQ(list.IndexOf("Pear"), -1);
  list.Delete(5);
  list.Delete(-1);
  EXPECT_EQ(list.Count(), 5);
  list.Delete(0);
  EXPECT_EQ(list.IndexOf("pear"), 3);
  // The order is not by byte value, which would put "Apple" before "apple" because 'A' is 0x41 and
  // 'a' is 0x61.
  list.Sort();
  EXPECT_EQ(list.GetString(0), "apple");
  EXPECT_EQ(list.GetString(1), "Apple");
  EXPECT_EQ(list.GetString(2), "banana");
  EXPECT_EQ(list.GetString(3), "pear");
  EXPECT_THROW(list.GetString(4), EListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringStackTest, PopsInReverseOrder) {
  TStringStack stack;
  stack.Push("a");
  stack.Push("b");
  EXPECT_TRUE(stack.AtLeast(2));
  EXPECT_FALSE(stack.AtLeast(3));
  EXPECT_EQ(stack.Peek(), "b");
  EXPECT_EQ(stack.Pop(), "b");
  EXPECT_EQ(stack.Pop(), "a");
  EXPECT_THROW(stack.Pop(), EListError);
  EXPECT_THROW(stack.Peek(), EListError);
}

// A unique_ptr cannot be copied, so Push has to move the item in and Pop has to move it out to the
// caller.
TEST(StackTest, PushPopPeekOfOwnedItems) {
  TStack<std::unique_ptr<int>> stack;
  stack.Push(std::make_unique<int>(1));
  stack.Push(std::make_unique<int>(2));
  EXPECT_EQ(*stack.Peek(), 2);
  EXPECT_EQ(*stack.Pop(), 2);
  EXPECT_EQ(stack.Count(), 1);
  EXPECT_EQ(*stack.Pop(), 1);
  EXPECT_FALSE(stack.AtLeast(1));
  EXPECT_THROW(stack.Pop(), EListError);
}

}  // namespace
}  // namespace qm::xlswriter
