// Slot patches on a plain table of pointers: what each call returns, what
// the table holds after unhooking and at the end, and slots that may not be
// written.
#include <gtest/gtest.h>

#include <array>

#include "crashreport/capture/hook_slots.h"

namespace qm::crashreport {
namespace {

class MethodSlotTest : public ::testing::Test {
 protected:
  MethodSlotTest() { table_ = {&a_, &b_, &c_, &d_}; }

  std::function<bool(void* const*)> InsideTable() {
    return [this](void* const* slot) { return slot >= table_.data() && slot < table_.data() + 4; };
  }

  int a_ = 0, b_ = 0, c_ = 0, d_ = 0, hook1_ = 0, hook2_ = 0;
  std::array<void*, 4> table_{};
};

TEST_F(MethodSlotTest, HookReturnsWhatTheSlotHeld) {
  THookedMethodsList list(InsideTable());
  EXPECT_EQ(list.HookMethodSlot(table_.data(), 2, &hook1_), &c_);
  EXPECT_EQ(table_[2], &hook1_);
  EXPECT_EQ(GetSlotValue(table_.data(), 2), &hook1_);
  // The same hook again: still the slot's first value, and no new record.
  EXPECT_EQ(list.HookMethodSlot(table_.data(), 2, &hook1_), &c_);
  EXPECT_EQ(list.Count(), 1u);
}

TEST_F(MethodSlotTest, UnhookingPutsBackTheLatestHookFirst) {
  THookedMethodsList list(InsideTable());
  list.HookMethodSlot(table_.data(), 1, &hook1_);
  EXPECT_EQ(list.HookMethodSlot(table_.data(), 1, &hook2_), &hook1_);
  EXPECT_TRUE(list.UnhookMethodSlot(table_.data(), 1));
  EXPECT_EQ(table_[1], &hook1_);
  EXPECT_TRUE(list.UnhookMethodSlot(table_.data(), 1));
  EXPECT_EQ(table_[1], &b_);
  EXPECT_FALSE(list.UnhookMethodSlot(table_.data(), 1));
  EXPECT_FALSE(list.UnhookMethodSlot(table_.data(), 3));
}

TEST_F(MethodSlotTest, TheEndRestoresEverySlot) {
  {
    THookedMethodsList list(InsideTable());
    list.HookMethodSlot(table_.data(), 0, &hook1_);
    list.HookMethodSlot(table_.data(), 0, &hook2_);
    list.HookMethodSlot(table_.data(), 3, &hook1_);
  }
  EXPECT_EQ(table_, (std::array<void*, 4>{&a_, &b_, &c_, &d_}));
}

TEST_F(MethodSlotTest, SlotThatMayNotBeWrittenIsNotReportedHooked) {
  THookedMethodsList list([](void* const*) { return false; });
  EXPECT_EQ(list.HookMethodSlot(table_.data(), 2, &hook1_), nullptr);
  EXPECT_EQ(table_[2], &c_);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(list.UnhookMethodSlot(table_.data(), 2));
}

}  // namespace
}  // namespace qm::crashreport
