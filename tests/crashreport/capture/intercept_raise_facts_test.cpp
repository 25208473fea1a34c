// The raise notes and the raise stack dump.
#include "crashreport/capture/intercept_raise_facts.h"

#include <gtest/gtest.h>

#include <thread>

#include "crashreport/capture/intercept_thread_state.h"

namespace qm::crashreport {
namespace {

// Checks what is remembered about a raise: its object, address and kind, the message to show, and
// a copy of the raising stack. The dump tests put a position into the thread's state, call
// SaveRaiseStackDump and read the copy back with RaiseStackDump. That needs the buffer from
// AllocateRaiseStackDump, which the fixture obtains and releases.
TEST(RaiseFacts, CurrentFactsFollowEveryNoteAndLastFactsOnlyNonNullOnes) {
  int first = 0, second = 0;
  NoteRaisedException(&first, 0x1000, true);
  EXPECT_EQ(CurrentRaisedObject(), &first);
  EXPECT_EQ(CurrentRaiseAddress(), 0x1000u);
  EXPECT_TRUE(CurrentIsException());
  // Hands back the object it was given. The address 0 replaces the current one but not the last
  // one, which stays 0x1000.
  EXPECT_EQ(RecordRaisedException(&second, 0, false), &second);
  EXPECT_EQ(CurrentRaiseAddress(), 0u);
  EXPECT_EQ(LastRaiseAddress(), 0x1000u);
  EXPECT_EQ(LastRaisedObject(), &second);
  NoteRaisedException(nullptr, 0, false);
  EXPECT_EQ(CurrentRaisedObject(), nullptr);
  EXPECT_FALSE(CurrentIsException());
  EXPECT_EQ(LastRaisedObject(), &second);
}

TEST(RaiseFacts, FilterMessageTakesPrecedenceOverTheExceptionMessage) {
  SetCurrentExceptionMessage("Division by zero");
  // An empty filter message counts as none, so the exception's own message shows through.
  SetFilterCustomMessage("");
  EXPECT_EQ(CurrentExceptionMessage(), "Division by zero");
  SetFilterCustomMessage("Please save your work");
  EXPECT_EQ(CurrentExceptionMessage(), "Please save your work");
  // Both messages outlive the test and are emptied for the tests that follow.
  SetFilterCustomMessage("");
  SetCurrentExceptionMessage("");
}

class RaiseStackDumpTest : public ::testing::Test {
protected:
  void SetUp() override { AllocateRaiseStackDump(); }
  void TearDown() override {
    ReleaseRaiseStackDump();
    ThreadRaiseState().RaiseStackPosition = 0;
  }
};

TEST_F(RaiseStackDumpTest, APositionOutsideTheStackIsDumpedFromTheCurrentPosition) {
  // Address 1 lies below any stack, so it cannot be used as the start of the dump.
  ThreadRaiseState().RaiseStackPosition = 1;
  SaveRaiseStackDump(0x4000, false);
  const TRaiseStackDump dump = RaiseStackDump();
  const TStackBounds bounds = CurrentStackBounds();
  EXPECT_EQ(dump.DumpThreadID, CurrentThreadID());
  EXPECT_EQ(dump.DumpAddress, 0x4000u);
  EXPECT_GT(dump.DumpStart, bounds.limit);
  EXPECT_LT(dump.DumpStart, bounds.top);
  // The copy runs from its start up to the top of the stack, but never beyond the capacity.
  EXPECT_EQ(dump.Bytes.size(), std::min<uintptr_t>(bounds.top - dump.DumpStart, kRaiseStackDumpCapacity));
}

TEST_F(RaiseStackDumpTest, ANotedPositionIsCopiedToTheTopAndAReturnAddressBecomesItsCall) {
  std::thread([] {
    const TStackBounds bounds = CurrentStackBounds();
    // Just 256 bytes below the top, which is then exactly the size of the copy.
    const uintptr_t position = bounds.top - 256;
    ThreadRaiseState().RaiseStackPosition = position;
    // With true the address is taken as a return address and moved back by 5 to the call: 0x4005
    // becomes 0x4000.
    SaveRaiseStackDump(0x4005, true);
    const TRaiseStackDump dump = RaiseStackDump();
    EXPECT_EQ(dump.DumpStart, position);
    EXPECT_EQ(dump.Bytes.size(), 256u);
    EXPECT_EQ(dump.DumpAddress, 0x4000u);
  }).join();
}

TEST_F(RaiseStackDumpTest, ADeepStackIsCutToTheCapacity) {
  std::thread([] {
    const TStackBounds bounds = CurrentStackBounds();
    // The position chosen next is 200 KB below the top and has to lie inside this thread's stack.
    ASSERT_GT(bounds.top - bounds.limit, 300u * 1024);
    ThreadRaiseState().RaiseStackPosition = bounds.top - 200 * 1024;
    // An address of 0 stays 0 even as a return address, instead of wrapping below zero.
    SaveRaiseStackDump(0, true);
    const TRaiseStackDump dump = RaiseStackDump();
    EXPECT_EQ(dump.Bytes.size(), kRaiseStackDumpCapacity);
    EXPECT_EQ(dump.DumpAddress, 0u);
  }).join();
}

TEST(RaiseStackDumpWithoutBuffer, KeepsNothing) {
  // Makes sure no buffer is left, whichever tests ran before.
  ReleaseRaiseStackDump();
  SaveRaiseStackDump(0x4000, false);
  EXPECT_TRUE(RaiseStackDump().Bytes.empty());
  EXPECT_EQ(RaiseStackDump().DumpAddress, 0u);
}

}  // namespace
}  // namespace qm::crashreport
