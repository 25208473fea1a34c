// Call stacks: the CALL forms a return address may follow, the scan over a
// fake address space, post-processing, the shown row kinds and the
// process's own stacks.
#include <gtest/gtest.h>

#include <vector>

#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/stack_calls.h"
#include "crashreport/capture/stack_live.h"
#include "crashreport/capture/stack_scan.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "stack_test_memory.h"

namespace qm::crashreport {
namespace {

using testing::TFakeStackWorld;

// Runs the stack scan over TFakeStackWorld, where code bytes, stack words and source locations are
// set by address, so the expected rows can be worked out by hand. CallBeforeReturnAddress decides
// whether a stack word follows a call, AppendStackFrames turns accepted words into rows, and
// PostProcessFrames hides or removes rows that mislead. Tests on the StackScan fixture place code
// first and then scan; rows pile up in fList until it is cleared. The live tests at the end use
// the real stack, whose addresses are not known beforehand, and so check ranges and flags instead
// of exact rows.
constexpr uintptr_t kCode = 0x401000;
// Lies below the fake module, which covers 0x400000 up to 0x500000, so stack addresses are never
// taken for code.
constexpr uintptr_t kStack = 0x80000;

TEST(CallBeforeReturnAddress, RecognisesEachCallForm) {
  struct Case {
    const char* form;
    std::vector<uint8_t> bytes;  // ending right before the return address
    int callLength;              // 0: not a call
  };
  // Each entry has exactly seven bytes, so the return address is 0x401007. The first displacement,
  // 0x1FF9, leads to 0x401007 + 0x1FF9 = 0x403000, the readable block placed below; 0x70000000
  // leads nowhere. The short form with an 8-bit displacement counts only when a MOV stands
  // directly before it.
  const Case cases[] = {
      {"CALL rel32", {0x90, 0x90, 0xE8, 0xF9, 0x1F, 0x00, 0x00}, 5},
      {"CALL rel32 to unreadable code", {0x90, 0x90, 0xE8, 0x00, 0x00, 0x00, 0x70}, 0},
      {"CALL EBX", {0x90, 0x90, 0x90, 0x90, 0x90, 0xFF, 0xD3}, 2},
      {"CALL [EBX]", {0x90, 0x90, 0x90, 0x90, 0x90, 0xFF, 0x13}, 2},
      {"CALL [EDI]", {0x90, 0x90, 0x90, 0x90, 0x90, 0xFF, 0x17}, 2},
      {"CALL [EBX+8] after a three-byte MOV", {0x90, 0x8B, 0x45, 0xFC, 0xFF, 0x53, 0x08}, 3},
      {"CALL [EBX+8] after a two-byte MOV", {0x90, 0x90, 0x8B, 0xD8, 0xFF, 0x53, 0x08}, 3},
      {"CALL [EBX+8] without MOV", {0x90, 0x90, 0x90, 0x90, 0xFF, 0x53, 0x08}, 0},
      {"CALL [EBX+disp32]", {0x90, 0xFF, 0x93, 0x10, 0x02, 0x00, 0x00}, 6},
      {"CALL [ESP]", {0x90, 0x90, 0x90, 0x90, 0xFF, 0x14, 0x24}, 3},
      {"CALL [ESP+8]", {0x90, 0x90, 0x90, 0xFF, 0x54, 0x24, 0x08}, 4},
      {"CALL [ESP+disp32]", {0xFF, 0x94, 0x24, 0x10, 0x02, 0x00, 0x00}, 7},
      {"CALL [readable pointer]", {0x90, 0xFF, 0x15, 0x00, 0x30, 0x40, 0x00}, 6},
      {"CALL [unreadable pointer]", {0x90, 0xFF, 0x15, 0x00, 0x00, 0x00, 0x70}, 0},
      {"no call", {0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0xC3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    testing::TFakeStackMemory memory;
    memory.Place(kCode, c.bytes);
    // Serves both as the target of the relative call and as the pointer slot of the indirect one.
    // The slot holds zero and the call is still accepted, so being readable is what counts.
    memory.Place(0x403000, {0, 0, 0, 0});
    const uintptr_t returnAddress = kCode + c.bytes.size();
    const auto call = CallBeforeReturnAddress(memory, returnAddress);
    ASSERT_EQ(call.has_value(), c.callLength != 0);
    if (call) {
      EXPECT_EQ(call->CallSite, returnAddress - uintptr_t(c.callLength));
    }
  }
}

TEST(CallBeforeReturnAddress, On64BitCodeAnIndirectCallIsRelativeToTheReturnAddress) {
  testing::TFakeStackMemory memory;
  memory.SetSlotSize(8);
  memory.Place(kCode, {0x90, 0xFF, 0x15, 0x00, 0x10, 0x00, 0x00});  // pointer at R + 0x1000
  // The slot is at 0x401007 + 0x1000 = 0x402007 and must be readable for all eight bytes.
  memory.Place(kCode + 7 + 0x1000, std::vector<uint8_t>(8, 0));
  const auto call = CallBeforeReturnAddress(memory, kCode + 7);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->CallSite, kCode + 1);
  // Placing at the same address replaces the block, which leaves half a slot and makes the call
  // unacceptable.
  memory.Place(kCode + 7 + 0x1000, std::vector<uint8_t>(4, 0));
  EXPECT_FALSE(CallBeforeReturnAddress(memory, kCode + 7));
}

TEST(CallBeforeReturnAddress, NeedsTheSevenBytesBeforeTheAddress) {
  testing::TFakeStackMemory memory;
  // Only six bytes are readable before 0x401007. The two-byte call at the end is intact, but the
  // check wants all seven.
  memory.Place(kCode + 1, {0x90, 0x90, 0x90, 0x90, 0xFF, 0xD3});
  EXPECT_FALSE(CallBeforeReturnAddress(memory, kCode + 7));
}

// A caller whose CALL rel32 at kCode + 0x10 leads to a callee at 0x402000.
class StackScan : public ::testing::Test {
protected:
  // The return address is 0x401015, five bytes after the call site because a CALL rel32 is five
  // bytes long.
  static constexpr uintptr_t kCallSite = kCode + 0x10, kReturn = kCallSite + 5, kCallee = 0x402000;

  void SetUp() override {
    PlaceCall(kCallSite, kCallee);
    // Must not begin with a call: a callee that does gets no entry row, as a later test shows.
    fWorld.Memory.Place(kCallee, {0x55, 0x89, 0xE5, 0x83, 0xEC, 0x08});
    // Line offset 0 marks a procedure's entry, which post-processing relies on. Locations are
    // looked up by exact address, so the second entry belongs to the call site and not to the
    // return address.
    fWorld.Locations[kCallee] = {"Callee", 20, 0};
    fWorld.Locations[kCallSite] = {"Caller", 12, 2};
  }

  // Writes two filler bytes before the call, because the seven bytes before the return address
  // must be readable and the fake memory does not join neighbouring blocks.
  void PlaceCall(uintptr_t site, uintptr_t target) {
    // Counted from the end of the instruction: for kCallSite, 0x402000 - 0x401015 = 0xFEB. A
    // target below the site wraps to the matching negative displacement.
    const uint32_t displacement = uint32_t(target - (site + 5));
    fWorld.Memory.Place(site - 2, {0x90, 0x90, 0xE8, uint8_t(displacement), uint8_t(displacement >> 8),
                                   uint8_t(displacement >> 16), uint8_t(displacement >> 24)});
  }

  // Places the words at kStack and scans exactly up to their end as running thread 7. The defaults
  // skip no rows, set no maximum and add no raise row. Words are four bytes wide here, so the
  // 64-bit test builds its own stack. Rows are appended, so a second scan in one test needs fList
  // cleared first.
  void Scan(const std::vector<uint32_t>& words, bool useDebugInfo = true, bool follow = true, int skip = -1,
            int max = 0, TCrashDebugDetails details = kAllDebugDetails, uintptr_t raise = 0) {
    fWorld.Memory.PlaceWords(kStack, words);
    AppendStackFrames(fList, raise, kStack, kStack + 4 * words.size(), 7, true, useDebugInfo, follow, skip, max,
                      details, fWorld.Services());
  }

  std::vector<uintptr_t> Addresses() const {
    std::vector<uintptr_t> result;
    for (int i = 0; i < fList.Count(); ++i) result.push_back(fList.GetItem(i)->Addr);
    return result;
  }

  TFakeStackWorld fWorld;
  TCrashStackList fList;
};

TEST_F(StackScan, DirectCallGivesTheCalleeEntryAndTheCallSite) {
  // Only the middle word has a call before it. That one word gives two rows, the callee's entry
  // first and then the call site, which keeps the innermost procedure on top.
  Scan({0x12345678, uint32_t(kReturn), 0});
  EXPECT_EQ(Addresses(), (std::vector<uintptr_t>{kCallee, kCallSite}));
  EXPECT_EQ(fList.GetItem(0)->ProcedureName, "Callee");
  EXPECT_EQ(fList.GetItem(1)->ThreadID, 7u);
  EXPECT_TRUE(fList.GetItem(1)->RunningThread);
}

TEST_F(StackScan, CalleeThatStartsWithACallGivesOnlyTheCallSite) {
  // Replaces the block from SetUp, so the target now begins with a call and its entry row is left
  // out.
  fWorld.Memory.Place(kCallee, {0xE8, 0, 0, 0, 0, 0xC3});
  Scan({uint32_t(kReturn)});
  EXPECT_EQ(Addresses(), (std::vector<uintptr_t>{kCallSite}));
}

TEST_F(StackScan, WithoutFollowingCallTargetsOnlyTheCallSite) {
  Scan({uint32_t(kReturn)}, true, false);
  EXPECT_EQ(Addresses(), (std::vector<uintptr_t>{kCallSite}));
}

TEST_F(StackScan, CallThroughRegisterWithDisplacementCarriesTheAddressOfItsFFByte) {
  // The call takes six bytes, so a return address of 0x404007 gives 0x404007 - 6 = 0x404001.
  fWorld.Memory.Place(0x404000, {0x90, 0xFF, 0x96, 0x10, 0x02, 0x00, 0x00});
  Scan({0x404007}, false);
  EXPECT_EQ(Addresses(), (std::vector<uintptr_t>{0x404001}));
}

TEST_F(StackScan, OnlyTheLowest102400BytesOfAStackAreScanned) {
  PlaceCall(kCode + 0x110, kCallee);
  std::vector<uint32_t> words(110000 / 4, 0);
  // Byte offset 102396 holds the last word inside the limit and 102400 the first one outside. The
  // two return addresses belong to different calls, so the result tells which word was read.
  words[102396 / 4] = uint32_t(kReturn);
  words[102400 / 4] = uint32_t(kCode + 0x115);
  Scan(words, false, false);
  EXPECT_EQ(Addresses(), (std::vector<uintptr_t>{kCallSite}));
}

TEST_F(StackScan, UnreadableStackWordsAreSkipped) {
  // The 0x800 bytes below this word have no block, so the scan must pass 512 unreadable words
  // before it finds the call.
  fWorld.Memory.PlaceWords(kStack + 0x800, {uint32_t(kReturn)});
  AppendStackFrames(fList, 0, kStack, kStack + 0x804, 7, true, false, false, -1, 0, kAllDebugDetails,
                    fWorld.Services());
  EXPECT_EQ(Addresses(), (std::vector<uintptr_t>{kCallSite}));
}

TEST_F(StackScan, NoWordIsReadPastTheTopOfTheStack) {
  fWorld.Memory.PlaceWords(kStack, {0, uint32_t(kReturn)});
  // The second word is readable but ends one byte above the given top, so it must not be used.
  AppendStackFrames(fList, 0, kStack, kStack + 7, 7, true, false, false, -1, 0, kAllDebugDetails,
                    fWorld.Services());
  EXPECT_EQ(fList.Count(), 0);
}

TEST_F(StackScan, EightByteWordsOn64BitCode) {
  fWorld.Memory.SetSlotSize(8);
  // The return address is the second slot, at kStack + 8; the top is exactly one slot above it.
  const uint64_t words[] = {0, kReturn};
  std::vector<uint8_t> bytes(sizeof words);
  std::memcpy(bytes.data(), words, sizeof words);
  fWorld.Memory.Place(kStack, bytes);
  AppendStackFrames(fList, 0, kStack, kStack + bytes.size(), 7, true, false, false, -1, 0, kAllDebugDetails,
                    fWorld.Services());
  EXPECT_EQ(Addresses(), (std::vector<uintptr_t>{kCallSite}));
}

TEST_F(StackScan, ListStopsGrowingAt1025Rows) {
  // Call targets are not followed, so each word gives one row and 1100 words exceed the list's
  // limit. Extra rows are dropped without an error.
  Scan(std::vector<uint32_t>(1100, uint32_t(kReturn)), false, false);
  EXPECT_EQ(fList.Count(), TCrashStackList::kMaximumRows);
}

TEST_F(StackScan, SkipCountAndMaxCountChooseTheRowsKept) {
  PlaceCall(kCode + 0x30, kCallee);
  PlaceCall(kCode + 0x50, kCallee);
  // The candidates are 0x401010, 0x401030 and 0x401050. Skipping one drops the first, and a
  // maximum of one ends the list before the third.
  Scan({uint32_t(kReturn), uint32_t(kCode + 0x35), uint32_t(kCode + 0x55)}, false, false, 1, 1);
  EXPECT_EQ(Addresses(), (std::vector<uintptr_t>{kCode + 0x30}));
}

TEST_F(StackScan, RowsWithoutDebugInformationNameOnlyTheirModule) {
  Scan({uint32_t(kReturn)}, false, false);
  ASSERT_EQ(fList.Count(), 1);
  const TCrashDebugInfo& row = *fList.GetItem(0);
  // The call site has a source line in the location table, so module level shows that the table
  // was not consulted.
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddModule);
  ASSERT_NE(row.ModuleInfo, nullptr);
  EXPECT_EQ(row.ModuleInfo->Handle, 0x400000u);
  EXPECT_EQ(row.ModuleInfo->Name, "/opt/app/program");
}

TEST_F(StackScan, RaiseRowIsKeptWhateverItsKind) {
  // Only source rows are wanted, which drops the module-level row of the scanned call. The raise
  // address has no location either, yet it stays and is marked as the error line.
  Scan({uint32_t(kReturn)}, false, false, -1, 0, TCrashDebugDetails{TCrashDebugDetail::ddSourceCode}, 0x401234);
  ASSERT_EQ(Addresses(), (std::vector<uintptr_t>{0x401234}));
  EXPECT_TRUE(fList.GetItem(0)->ErrorLine);
}

// The callee is one of the library's own procedures: a call inside it, a
// stale return address, then its entry. The library's rows still tell the
// stale row, and are then named as reports show them, at module level (or
// dropped when that kind is not wanted).
TEST_F(StackScan, TheLibrarysOwnRowsTellStaleRowsAndAreThenShownAtModuleLevel) {
  constexpr uintptr_t kInside = kCallee + 0x20, kStale = kCode + 0x300, kThunk = 0x480000;
  fWorld.Memory.Place(kThunk, {0xE8, 0, 0, 0, 0, 0xC3});  // gives no entry row of its own
  PlaceCall(kInside, kThunk);
  PlaceCall(kStale, kThunk);
  // Entry and inner row share the name "Callee", and that pairing exposes the row between them as
  // stale. The names must therefore be known during post-processing, even though they are removed
  // afterwards.
  fWorld.Locations[kCallee].LibraryUnit = true;
  fWorld.Locations[kInside] = {"Callee", 22, 2, true};
  fWorld.Locations[kStale] = {"Old", 5, 3};
  // Lowest address first: the frame inside the callee, the leftover word, then the return into the
  // caller, which also yields the callee's entry row.
  const std::vector<uint32_t> words = {uint32_t(kInside + 5), uint32_t(kStale + 5), uint32_t(kReturn)};
  using D = TCrashDebugDetail;
  struct Case {
    TCrashDebugDetails wanted;
    std::vector<uintptr_t> addresses;
    std::vector<D> details;
  };
  // A hidden stale row stays in the list with ddNone. In the second case the library's rows are
  // gone but the stale row is still hidden, so hiding came before dropping.
  const Case cases[] = {
      {kAllDebugDetails, {kInside, kStale, kCallee, kCallSite}, {D::ddModule, D::ddNone, D::ddModule, D::ddSourceCode}},
      {TCrashDebugDetails{D::ddSourceCode}, {kStale, kCallSite}, {D::ddNone, D::ddSourceCode}},
  };
  for (const Case& c : cases) {
    // Scan appends, so the rows of the previous case would otherwise be counted again.
    fList.Clear();
    Scan(words, true, true, -1, 0, c.wanted);
    ASSERT_EQ(Addresses(), c.addresses);
    for (int i = 0; i < fList.Count(); ++i) {
      EXPECT_EQ(fList.GetItem(i)->DebugDetail, c.details[std::size_t(i)]) << i;
      if (c.details[std::size_t(i)] == D::ddModule) {
        EXPECT_EQ(fList.GetItem(i)->ProcedureName, "") << i;
      }
    }
  }
}

TEST_F(StackScan, CallerStackCopyGivesRowsOfTheStartingThread) {
  TCrashThreadInfo entry;
  entry.CallerID = 99;
  const uint32_t word = uint32_t(kReturn);
  // The dump holds raw stack bytes, here a single four-byte slot to suit the default slot size of
  // the fake memory.
  entry.CallerStackDump.resize(sizeof word);
  std::memcpy(entry.CallerStackDump.data(), &word, sizeof word);
  AddCallerStack(fList, entry, fWorld.Services());
  ASSERT_EQ(Addresses(), (std::vector<uintptr_t>{kCallee, kCallSite}));
  EXPECT_EQ(fList.GetItem(1)->ThreadID, 99u);
  EXPECT_FALSE(fList.GetItem(1)->RunningThread);
}

// Rows for post-processing, all of one thread and module unless changed.
class PostProcessing : public ::testing::Test {
protected:
  PostProcessing() { fModuleA.Handle = 0x400000, fModuleB.Handle = 0x7f0000; }

  // Appends a row and hands back a reference so a test can change it, for example its module. The
  // list takes ownership, so the reference is fetched from there after the move. An offset of 0
  // makes the row a procedure entry.
  TCrashDebugInfo& Add(uintptr_t addr, const char* procedure, uint32_t offset,
                       TCrashDebugDetail detail = TCrashDebugDetail::ddSourceCode) {
    auto row = std::make_unique<TCrashDebugInfo>();
    row->Addr = addr;
    row->ProcedureName = procedure;
    row->UnitName = "main.cpp";
    row->Line = 10 + offset;
    row->ProcOffsetLine = offset;
    row->DebugDetail = detail;
    row->ModuleInfo = &fModuleA;
    row->ThreadID = 1;
    row->RunningThread = true;
    fList.Add(std::move(row));
    return *fList.GetItem(fList.Count() - 1);
  }

  // Hidden rows remain in the list, so comparing this vector checks the row count as well as the
  // visibility.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (int i = 0; i < fList.Count(); ++i) shown.push_back(IsDetailedRow(*fList.GetItem(i)));
    return shown;
  }

  // Declared before fList and so destroyed after it: the rows point at these modules.
  TCrashModuleInfo fModuleA, fModuleB;
  TCrashStackList fList;
};

TEST_F(PostProcessing, AddressRepeatedInTheNextTwoRowsOfItsModuleIsShownOnce) {
  Add(0x401000, "A", 1);
  Add(0x401100, "B", 1);
  Add(0x401000, "A", 1);
  PostProcessFrames(fList, 0, true, false);
  // The copies are two rows apart, and the earlier one is hidden while the later one stays.
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true}));
}

TEST_F(PostProcessing, RepeatedAddressFurtherAwayOrInAnotherModuleStays) {
  Add(0x401000, "A", 1);
  Add(0x401100, "B", 1);
  Add(0x401200, "C", 1);
  Add(0x401000, "A", 1);
  // The two rows at 0x401000 are three apart, just beyond the reach of the check. These two are
  // neighbours but differ in module, so they are not repeats.
  Add(0x401300, "D", 1).ModuleInfo = &fModuleB;
  Add(0x401300, "D", 1);
  PostProcessFrames(fList, 0, true, false);
  EXPECT_EQ(Shown(), (std::vector<bool>(6, true)));
}

TEST_F(PostProcessing, StaleRowsBetweenAProcedureEntryAndItsFrameAreHidden) {
  Add(0x401010, "Inner", 3);
  Add(0x401500, "Old", 5);
  Add(0x401600, "Older", 1);
  // Offset 0 pairs with the "Inner" row three places earlier. What lies between was found in
  // Inner's own stack area, so it is left over from older calls.
  Add(0x401000, "Inner", 0);
  Add(0x402010, "Outer", 2);
  PostProcessFrames(fList, 0, true, false);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true, true}));
}

TEST_F(PostProcessing, ProcedureEntryWithoutItsFrameHidesNothing) {
  Add(0x401500, "Old", 5);
  Add(0x401600, "Older", 1);
  Add(0x401000, "Inner", 0);
  PostProcessFrames(fList, 0, true, false);
  EXPECT_EQ(Shown(), (std::vector<bool>(3, true)));
}

TEST_F(PostProcessing, RowsBeforeTheStartIndexAreLeftAlone) {
  Add(0x401000, "A", 1);
  Add(0x401000, "A", 1);
  Add(0x401000, "A", 1);
  // Starting at index 2 leaves nothing after the row to compare with, and the earlier rows are not
  // touched although all three repeat.
  PostProcessFrames(fList, 2, true, false);
  EXPECT_EQ(Shown(), (std::vector<bool>(3, true)));
}

TEST_F(PostProcessing, InsideTheDevelopmentEnvironmentHandlerAndUndetailedRowsGo) {
  Add(0x401000, "A", 1);
  Add(0x401100, "TApplication.HandleException", 1);
  Add(0x401200, "", 0, TCrashDebugDetail::ddModule);
  Add(0x401300, "D", 1);
  PostProcessFrames(fList, 0, true, true);
  // These rows are removed outright, not just hidden: the handler goes by its name although it has
  // a source line, and the module row goes for lack of detail.
  ASSERT_EQ(fList.Count(), 2);
  EXPECT_EQ(fList.GetItem(1)->ProcedureName, "D");
}

TEST(CallStackDetailsShown, FollowsTheLibraryAndPackageSwitches) {
  using D = TCrashDebugDetail;
  struct Case {
    TCallStackOptions options;
    TCrashDebugDetails shown;
  };
  const Case cases[] = {
      {{}, {D::ddSourceCode}},
      {{TCallStackOption::csoShowDLLs}, {D::ddSourceCode, D::ddProcedure}},
      {{TCallStackOption::csoShowPackages}, {D::ddSourceCode, D::ddUnitAndProcedure}},
      {{TCallStackOption::csoShowDLLs, TCallStackOption::csoShowPackages},
       {D::ddSourceCode, D::ddProcedure, D::ddUnitAndProcedure}},
  };
  for (const Case& c : cases) EXPECT_EQ(CallStackDetailsShown(c.options), c.shown);
}

TEST(TCrashStackList, AddFromCopiesOnlyTheLocation) {
  TCrashDebugInfo source;
  source.DebugDetail = TCrashDebugDetail::ddSourceCode;
  source.Addr = 0x401000;
  source.UnitName = "u.cpp";
  source.ProcedureName = "p";
  source.Line = 5;
  source.ProcOffsetLine = 2;
  source.ThreadID = 9;
  source.ErrorLine = true;
  TCrashStackList list;
  list.AddFrom(source);
  const TCrashDebugInfo& copy = *list.GetItem(0);
  EXPECT_EQ(copy.Addr, 0x401000u);
  EXPECT_EQ(copy.Line, 5u);
  EXPECT_EQ(copy.ProcedureName, "p");
  // Line offset, thread and error mark belong to the source's place in its own stack, so the copy
  // keeps the defaults.
  EXPECT_EQ(copy.ProcOffsetLine, 0u);
  EXPECT_EQ(copy.ThreadID, 0u);
  EXPECT_FALSE(copy.ErrorLine);
  EXPECT_EQ(list.GetItem(1), nullptr);
}

// Must stay a real function with its own frame: if it were inlined, the first row would lie in the
// test body and the range check would fail.
[[gnu::noinline]] void CaptureOwnStack(TCrashStackList& list) {
  AppendLiveStackFrames(list, 1, false, -1, 0, kAllDebugDetails);
  asm volatile("" ::: "memory");  // keeps the call from becoming a jump
}

TEST(LiveStack, FirstRowIsTheCallInTheCaller) {
  TCrashStackList list;
  CaptureOwnStack(list);
  ASSERT_GT(list.Count(), 1);
  const auto caller = reinterpret_cast<uintptr_t>(&CaptureOwnStack);
  const uintptr_t site = list.GetItem(0)->Addr;
  EXPECT_GT(site, caller);
  // The size of the function is not known here, so 4096 bytes is a loose bound that still ties the
  // row to it.
  EXPECT_LT(site, caller + 4096);
  ASSERT_NE(list.GetItem(0)->ModuleInfo, nullptr);
  EXPECT_EQ(list.GetItem(0)->ModuleInfo->Handle, ModuleHandleOfAddress(caller));
}

TEST(LiveStack, ScanOfTheOwnStackFindsTheRaiseRowAndNeverFaults) {
  const uintptr_t here = CallerStackPointer();
  // Nothing is raised; the function's address only supplies a valid raise row. The real stack can
  // hold any number of old return addresses, so only the first row is predictable.
  const auto list = BuildCallStack(reinterpret_cast<uintptr_t>(&CaptureOwnStack), here, GetStackTop(), 1);
  ASSERT_GE(list->Count(), 1);
  EXPECT_TRUE(list->GetItem(0)->ErrorLine);
  EXPECT_EQ(list->GetItem(0)->DebugDetail, TCrashDebugDetail::ddSourceCode);
}

}  // namespace
}  // namespace qm::crashreport
