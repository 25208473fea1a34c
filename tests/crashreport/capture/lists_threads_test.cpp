// The thread register: the registering thread wrapper, the purge of ended
// threads, lookups, and the snapshot the handler walks, whose caller-stack
// copies outlive the register they came from.
#include <gtest/gtest.h>
#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "crashreport/capture/lists_crashthread.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/safety_threads.h"

namespace qm::crashreport {
namespace {

TCrashThreadInfo EntryWithDump(uint32_t id, std::vector<uint8_t> dump) {
  TCrashThreadInfo entry = TCrashThreadsList::NewItem();
  entry.ID = id;
  // A handle that differs from the identifier keeps the two lookups apart: thread 22 has handle
  // 352.
  entry.Handle = id * 16;
  entry.CallerStackDump = std::move(dump);
  return entry;
}

TEST(ThreadsSnapshot, DeepCopyOutlivesTheRegister) {
  auto known = std::make_unique<TCrashThreadsList>();
  known->Add(EntryWithDump(11, {1, 2, 3}));
  known->Add(EntryWithDump(12, std::vector<uint8_t>(4096, 0xAB)));
  const TCrashThreadsList snapshot(*known);
  EXPECT_TRUE(snapshot.IsSimpleCopy());

  known->Delete(0);
  // Delete takes an index, but Modify takes a thread identifier. The zeros written here would show
  // up in the snapshot if it shared its dump with the register.
  known->Modify(12, [](TCrashThreadInfo& e) { e.CallerStackDump.assign(8, 0); });
  known.reset();

  ASSERT_EQ(snapshot.Count(), 2);
  EXPECT_EQ(snapshot.GetItem(0)->CallerStackDump, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(snapshot.GetItem(1)->CallerStackDump, std::vector<uint8_t>(4096, 0xAB));
}

TEST(ThreadsSnapshot, LookupsFindTheLastMatch) {
  TCrashThreadsList known;
  known.Add(EntryWithDump(21, {}));
  known.Add(EntryWithDump(22, {}));
  known.Add(EntryWithDump(21, {}));
  // Entries 0 and 2 both have identifier 21, and the one added later is found.
  EXPECT_EQ(known.FindByThreadID(21), 2);
  EXPECT_EQ(known.FindByThreadHandle(22 * 16), 1);
  EXPECT_EQ(known.FindByThreadID(99), -1);
  EXPECT_EQ(known.FindByThreadObject(&known), -1);
  EXPECT_FALSE(known.GetItem(3).has_value());
  // The priority was not set by the helper, so this is the value a new item starts with.
  EXPECT_EQ(known.GetItem(0)->Priority, INT32_MIN);
}

TEST(ThreadsRegister, DirectLockingForWalksByIndex) {
  TCrashThreadsList known;
  known.Add(EntryWithDump(31, {}));
  // A reader walking by index lets other readers in.
  known.BeginRead();
  // Starts at a value that is neither an index nor the -1 for "not found", so the result must come
  // from the other thread.
  int foundByOther = -2;
  // The lookup runs on a second thread while this one holds the read lock. If readers shut each
  // other out, join would hang instead of an expectation failing.
  std::thread([&] { foundByOther = known.FindByThreadID(31); }).join();
  EXPECT_EQ(foundByOther, 0);
  known.EndRead();
  // The writer's lock is released again.
  known.BeginWrite();
  known.EndWrite();
  known.Add(EntryWithDump(32, {}));
  EXPECT_EQ(known.Count(), 2);

  // A snapshot has no lock: taking it changes nothing, even for its owner.
  TCrashThreadsList snapshot(known);
  snapshot.BeginWrite();
  EXPECT_EQ(snapshot.Count(), 2);
  snapshot.Delete(0);
  snapshot.EndWrite();
  snapshot.BeginRead();
  // Deleting index 0 moved thread 32 from index 1 to the front.
  EXPECT_EQ(snapshot.FindByThreadID(32), 0);
  snapshot.EndRead();
}

TEST(ThreadsRegister, PurgeDropsEndedThreadsOnly) {
  uint32_t endedID = 0;
  // After join the thread has ended, so its identifier stands for a thread that is no longer
  // running.
  std::thread([&] { endedID = KernelThreadIDOfCaller(); }).join();
  TCrashThreadsList known;
  known.Add(EntryWithDump(endedID, {9}));
  known.Add(EntryWithDump(KernelThreadIDOfCaller(), {}));
  // Both entries carry made-up handles, so the handles cannot tell which thread has ended; the
  // identifiers do.
  known.PurgeList();
  ASSERT_EQ(known.Count(), 1);
  EXPECT_EQ(known.GetItem(0)->ID, KernelThreadIDOfCaller());
  EXPECT_FALSE(ThreadIsRunning(endedID));
  EXPECT_TRUE(ThreadIsRunning(KernelThreadIDOfCaller()));
}

class RuntimeLists : public ::testing::Test {
protected:
  void SetUp() override { CreateRuntimeLists(); }
  void TearDown() override {
    // A handler set by a test refers to that test's local variables and must not be called after
    // it.
    ThreadExceptionHandler() = nullptr;
    FreeRuntimeLists();
  }
};

TEST_F(RuntimeLists, StartUpListsTheMainThread) {
  ASSERT_EQ(KnownThreads->Count(), 1);
  const TCrashThreadInfo main = *KnownThreads->GetItem(0);
  EXPECT_EQ(main.ID, KernelThreadIDOfCaller());
  EXPECT_EQ(main.Handle, static_cast<uintptr_t>(pthread_self()));
  int local = 0;
  // The stack grows downwards, so its top lies above the address of a local variable.
  EXPECT_GT(main.TopOfStack, reinterpret_cast<uintptr_t>(&local));
}

TEST_F(RuntimeLists, WrappedThreadIsListedWhileItRuns) {
  std::optional<TCrashThreadInfo> seenInside;
  uintptr_t insideLocal = 0;
  TCrashThread worker([&] {
    int local = 0;
    insideLocal = reinterpret_cast<uintptr_t>(&local);
    // The entry is copied from inside the thread, because it is gone once the thread ends. The
    // expectations wait until after Join, when the thread no longer writes these variables.
    seenInside = KnownThreads->GetItem(KnownThreads->FindByThreadID(KernelThreadIDOfCaller()));
  });
  const uint32_t workerID = worker.ThreadID();
  worker.Join();
  ASSERT_TRUE(seenInside.has_value());
  EXPECT_EQ(seenInside->ID, workerID);
  // The caller is the thread that created the wrapper, here the one running the test.
  EXPECT_EQ(seenInside->CallerID, KernelThreadIDOfCaller());
  EXPECT_EQ(seenInside->Thread, &worker);
  EXPECT_GT(seenInside->TopOfStack, insideLocal);
  EXPECT_FALSE(seenInside->CallerStackDump.empty());
  EXPECT_EQ(KnownThreads->FindByThreadID(workerID), -1) << "leaves the register when it ends";
}

TEST_F(RuntimeLists, SnapshotTakenWhileThreadsComeAndGo) {
  std::mutex guard;
  std::condition_variable changed;
  bool release = false;
  auto worker = std::make_unique<TCrashThread>([&] {
    // The worker waits here until it is released, which keeps it in the register while the
    // snapshot is taken.
    std::unique_lock lock(guard);
    changed.wait(lock, [&] { return release; });
  });
  // Taken straight after the constructor returns, so the new thread has to be listed by then for
  // the count of 2 below to hold.
  const TCrashThreadsList snapshot(*KnownThreads);
  {
    // The flag changes under the same mutex with which the worker tests it, so the wake-up cannot
    // fall between its test and its wait.
    std::lock_guard lock(guard);
    release = true;
  }
  changed.notify_all();
  // Destroying the wrapper ends its time in the register, which drops back to one entry while the
  // snapshot keeps two.
  worker.reset();
  ASSERT_EQ(snapshot.Count(), 2);
  EXPECT_EQ(KnownThreads->Count(), 1);
  const TCrashThreadInfo copied = *snapshot.GetItem(1);
  EXPECT_EQ(copied.CallerID, KernelThreadIDOfCaller());
  EXPECT_FALSE(copied.CallerStackDump.empty());
}

TEST_F(RuntimeLists, EscapingExceptionsGoToTheHandler) {
  std::string caught;
  ThreadExceptionHandler() = [&](std::exception_ptr error) {
    try {
      // An exception pointer does not give access to the exception itself, so it is thrown again
      // to be caught by type.
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      caught = e.what();
    }
  };
  // An exception leaving the function of a plain std::thread would end the process. Join also
  // makes sure that the handler has finished before its text is read.
  TCrashThread([] { throw std::runtime_error("escaped"); }).Join();
  EXPECT_EQ(caught, "escaped");
  // The entry is removed on this path too, not only after a normal end.
  EXPECT_EQ(KnownThreads->Count(), 1);
}

}  // namespace
}  // namespace qm::crashreport
