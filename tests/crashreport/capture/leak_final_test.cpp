// The leak tracker's final pass: which leaks are handed over, folded how.
#include "crashreport/capture/leak_final.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/crashreport/capture/leak_test_arena.h"

namespace qm::crashreport {
namespace {

using testing::ListLength;
using testing::RawStackOf;
using testing::SiteOf;
using testing::TCallsEverywhereMemory;
using testing::StackOf;
using testing::TArenaManager;

// Records one EachLeak call. Size is the total of the folded blocks, not the size of one, and
// Place is the site number of the first call in the handed stack.
struct THandedLeak {
  std::string TypeName;
  uint32_t Size;
  uint32_t Count;
  uintptr_t Place;
  // Lets a test compare whole vectors of leaks, so the order of the hand-over is checked along
  // with the values.
  bool operator==(const THandedLeak&) const = default;
};

class LeakFinalPassTest : public ::testing::Test {
protected:
  // Builds a new tracker over the same arena, so a test that loops over cases can call it again.
  // The recorded events and leaks are not cleared here. The hooks are set after construction, and
  // a test that wants its own hook must replace it after this call.
  void Start(TLeaksOptions options) {
    fTracker = std::make_unique<TLeakTracker>(fArena, options, [this](TLeakStack& alloc, TLeakStack& frame) {
      alloc = RawStackOf(fSite);
      frame = RawStackOf(fFrameSite);
    });
    fTracker->Hooks.LeakListStart = [this] { fEvents.push_back("start"); };
    fTracker->Hooks.EachLeak = [this](const std::string& type, uint32_t size, uint32_t count,
                                      const TLeakStack& alloc) {
      fLeaks.push_back({type, size, count, SiteOf(alloc[0])});
    };
    fTracker->Hooks.LeakListEnd = [this] { fEvents.push_back("end"); };
    fTracker->Hooks.AfterShutDown = [this] { fEvents.push_back("after"); };
  }

  // The sites must be stored before the request, because the tracker's stack callback reads them
  // from the fixture to fill in the block's two stacks.
  void* Allocate(std::size_t size, TLeakStack site, TLeakBlockKind kind = TLeakBlockKind::bkData,
                 TLeakStack frameSite = {}) {
    fSite = site;
    fFrameSite = frameSite;
    return fTracker->LeakTrackerGetMem(size, kind);
  }

  // An object's data begin with its class name; Ancestors names the
  // classes each class inherits from.
  void ShutDown() {
    // The ancestor lookup goes by the name stored in the object's data. A class without an entry
    // in Ancestors counts as having no ancestors.
    fTracker->LeakTrackerShutDown(NameOfObject, fCode, [this](const void* data) {
      const auto found = Ancestors.find(NameOfObject(data));
      return found == Ancestors.end() ? std::vector<std::string>{} : found->second;
    });
  }
  static std::string NameOfObject(const void* data) { return static_cast<const char*>(data); }

  // The 32 bytes must hold the class name and its terminating zero; the longest name used here,
  // TIdThreadSafeInteger, needs 21. This is also why expected objects end in "/32".
  void* AllocateObject(const char* className, TLeakStack site) {
    auto* object = static_cast<char*>(Allocate(32, site, TLeakBlockKind::bkObject));
    std::strcpy(object, className);
    return object;
  }

  // Gives each leak as type and total size, such as "TForm/32", for tests where count and place do
  // not matter.
  std::vector<std::string> HandedTypes() const {
    std::vector<std::string> types;
    for (const THandedLeak& leak : fLeaks) types.push_back(leak.TypeName + "/" + std::to_string(leak.Size));
    return types;
  }

  std::map<std::string, std::vector<std::string>> Ancestors;

  // Declared before fTracker and therefore destroyed after it, since the tracker works on this
  // manager.
  TArenaManager fArena;
  TCallsEverywhereMemory fCode;
  TLeakStack fSite{};
  TLeakStack fFrameSite{};
  std::unique_ptr<TLeakTracker> fTracker;
  std::vector<std::string> fEvents;
  std::vector<THandedLeak> fLeaks;
};

// The start and end hooks stay silent when nothing is left, while AfterShutDown still runs.
TEST_F(LeakFinalPassTest, NoLeaksCallsNoLeakHook) {
  Start({TLeaksOption::loCatchLeaks});
  fTracker->LeakTrackerFreeMem(Allocate(16, StackOf({0x10})));
  ShutDown();
  EXPECT_EQ(fEvents, std::vector<std::string>{"after"});
  EXPECT_TRUE(fLeaks.empty());
}

TEST_F(LeakFinalPassTest, BlocksFromOnePlaceFoldIntoOneLeak) {
  Start({TLeaksOption::loCatchLeaks});
  for (int i = 0; i < 3; ++i) Allocate(16, StackOf({0x10, 0x20}));
  Allocate(24, StackOf({0x10}));  // same place, other size
  Allocate(16, StackOf({0x30}));  // other place
  ShutDown();
  EXPECT_EQ(fEvents, (std::vector<std::string>{"start", "end", "after"}));
  // Sizes are summed, so three blocks of 16 give 48 with count 3. The leaks come in the order in
  // which their first blocks were allocated.
  EXPECT_EQ(fLeaks, (std::vector<THandedLeak>{
                        {"Data", 48, 3, 0x10}, {"Data", 24, 1, 0x10}, {"Data", 16, 1, 0x30}}));
}

// Each block has its own place, so nothing folds and 2000 candidates remain. The last one handed
// over has place 1025, which shows that the earliest allocations are kept and the later ones cut
// off.
TEST_F(LeakFinalPassTest, AtMostOneThousandTwentyFiveLeaksStayReportable) {
  Start({TLeaksOption::loCatchLeaks});
  for (uintptr_t place = 1; place <= 2000; ++place) Allocate(8, StackOf({place}));
  ShutDown();
  EXPECT_EQ(fLeaks.size(), 1025u);
  EXPECT_EQ(fLeaks.back().Place, 1025u);
}

// Neither the allocation stack nor the frames hold a place here, so the list ends up empty and
// even the start and end hooks are not called.
TEST_F(LeakFinalPassTest, BlocksWithoutAllocationPlaceAreNotHandedOver) {
  Start({TLeaksOption::loCatchLeaks});
  Allocate(8, StackOf({}));
  ShutDown();
  EXPECT_EQ(fEvents, std::vector<std::string>{"after"});
}

TEST_F(LeakFinalPassTest, StackWordsThatFollowNoCallAreSqueezedOut) {
  // RawStackOf gives return addresses, five bytes past each CALL. Site 0x10 becomes kCodeBase +
  // 0x15, and the purge must turn it back into kCodeBase + 0x10, the address of the CALL itself.
  const TLeakStack calls = RawStackOf(StackOf({0x10, 0x20}));
  TLeakEntries entries(1);
  // Data words lie below any code.
  entries[0].Header.AllocStack = StackOf({7, calls[0], 9, calls[1]});
  PurgeCallStacks(entries, fCode);
  // The whole stack is compared, so the kept calls must move to the front and the slots behind
  // them must be zero.
  EXPECT_EQ(entries[0].Header.AllocStack,
            StackOf({TCallsEverywhereMemory::kCodeBase + 0x10, TCallsEverywhereMemory::kCodeBase + 0x20}));
}

TEST_F(LeakFinalPassTest, LeakWithoutAllocationCallsFallsBackToItsFrames) {
  Start({TLeaksOption::loCatchLeaks});
  Allocate(8, StackOf({}), TLeakBlockKind::bkData, StackOf({0x40, 0x50}));
  ShutDown();
  EXPECT_EQ(fLeaks, (std::vector<THandedLeak>{{"Data", 8, 1, 0x40}}));
}

// The blocks the runtime and the framework leave behind are no leak of the
// program: each rule drops the first block it names, TIntConst every one.
TEST_F(LeakFinalPassTest, KnownRuntimeLeaksAreHiddenWhenAsked) {
  // In "Hidden" the TIdCriticalSection uses up the critical section rule, so the TCriticalSection
  // after it is handed over. Without a TIdCriticalSection, as in the second case, the rule takes
  // the first TCriticalSection instead and leaves the second.
  const struct {
    const char* Name;
    std::vector<const char*> Objects;
    bool Hide;
    std::vector<std::string> Handed;
  } cases[] = {
      {"Hidden",
       {"TIdCriticalSection", "TCriticalSection", "TIdThreadSafeInteger", "TIdThreadSafeInteger", "TIntConst",
        "TIntConst", "TThing", "TIntConst"},
       true,
       {"TCriticalSection/32", "TIdThreadSafeInteger/32", "TThing/32"}},
      {"CriticalSectionWhenNoOtherOne", {"TCriticalSection", "TCriticalSection", "TThing"}, true,
       {"TCriticalSection/32", "TThing/32"}},
      {"NamesCompareExactly", {"tintconst", "TIntConstant"}, true, {"tintconst/32", "TIntConstant/32"}},
      {"Shown", {"TIdCriticalSection", "TIdThreadSafeInteger", "TIntConst"}, false,
       {"TIdCriticalSection/32", "TIdThreadSafeInteger/32", "TIntConst/32"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // All cases share one fixture, so the leaks of the previous case must go before the next
    // shut-down.
    fLeaks.clear();
    TLeaksOptions options{TLeaksOption::loCatchLeaks};
    if (c.Hide) options.Include(TLeaksOption::loHideRuntimeLeaks);
    Start(options);
    // A site of its own for each object keeps blocks of the same class from folding into one leak,
    // which would change the expected sizes.
    uintptr_t site = 0x10;
    for (const char* name : c.Objects) AllocateObject(name, StackOf({site++}));
    ShutDown();
    EXPECT_EQ(HandedTypes(), c.Handed);
  }
}

// Every form's class leaves four data blocks behind: while a form (or an
// object of a class made from one) is left, the first blocks of those sizes
// are no leak of the program.
TEST_F(LeakFinalPassTest, AFormLeftHidesTheBlocksAFormLeaves) {
  // Of the allocated sizes 60, 32, 8, 32, 64, 32, 60, a form takes away the first 60, the first
  // two 32s and the 64. That leaves 8, 32 and 60 in their old order. Unlike the runtime rules, the
  // form's name is matched without regard to case.
  const struct {
    const char* Name;
    const char* Object;
    std::vector<std::string> Handed;
  } cases[] = {
      {"Form", "TForm", {"TForm/32", "Data/8", "Data/32", "Data/60"}},
      {"ClassMadeFromAForm", "TMainForm", {"TMainForm/32", "Data/8", "Data/32", "Data/60"}},
      {"NameInOtherCase", "tform", {"tform/32", "Data/8", "Data/32", "Data/60"}},
      {"NoForm", "TThing",
       {"TThing/32", "Data/60", "Data/32", "Data/8", "Data/32", "Data/64", "Data/32", "Data/60"}},
  };
  // TForm stands in the middle of the list for TMainForm, so the whole ancestry has to be searched
  // and not just the direct parent.
  Ancestors = {{"TMainForm", {"TCustomForm", "TForm", "TScrollingWinControl"}}, {"TThing", {"TObject"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fLeaks.clear();
    // loHideRuntimeLeaks is not set, so the form rule must work without it.
    Start({TLeaksOption::loCatchLeaks});
    AllocateObject(c.Object, StackOf({0x10}));
    uintptr_t site = 0x20;
    for (const std::size_t size : {60, 32, 8, 32, 64, 32, 60}) Allocate(size, StackOf({site++}));
    ShutDown();
    EXPECT_EQ(HandedTypes(), c.Handed);
  }
}

// In a library the theme services' object is left behind too.
TEST_F(LeakFinalPassTest, ALibraryDropsOneThemeServicesObject) {
  // The running tracker can show just the executable's side, so the purge is called directly below
  // with the library flag as an argument.
  EXPECT_FALSE(TLeakTracker::RunsInLibrary()) << "the tests link the tracker into their executable";
  for (const bool inLibrary : {false, true}) {
    // Owns the bytes the entries point into. Growing the outer vector moves the inner ones but
    // keeps their buffers, so the Block pointers stay valid.
    std::vector<std::vector<char>> data;
    TLeakEntries entries;
    for (const char* name : {"TThemeServices", "TThemeServices"}) {
      data.emplace_back(BlockOverHead + 32, '\0');
      // The name goes behind the room for the block header, where the user data of a tracked block
      // begin.
      std::strcpy(data.back().data() + BlockOverHead, name);
      TLeakEntry& entry = entries.emplace_back();
      entry.Block = reinterpret_cast<uint8_t*>(data.back().data());
      entry.Header.BlockKind = TLeakBlockKind::bkObject;
    }
    PurgeInvalidLeaks(entries, {TLeaksOption::loHideRuntimeLeaks}, {NameOfObject, {}}, inLibrary);
    // A dropped leak stays in the list and is marked as excluded, so the indexes of the entries do
    // not shift.
    EXPECT_EQ(entries[0].Header.BlockStatus,
              inLibrary ? TLeakBlockStatus::bsExcluded : TLeakBlockStatus::bsInUse);
    EXPECT_EQ(entries[1].Header.BlockStatus, TLeakBlockStatus::bsInUse);
  }
}

// The class name is read from object blocks alone; a data block of the same size is called "Data".
TEST_F(LeakFinalPassTest, ObjectBlocksAreNamedByTheirClass) {
  Start({TLeaksOption::loCatchLeaks});
  auto* object = static_cast<char*>(Allocate(8, StackOf({0x10}), TLeakBlockKind::bkObject));
  std::strcpy(object, "TThing");
  Allocate(8, StackOf({0x20}));
  ShutDown();
  EXPECT_EQ(fLeaks, (std::vector<THandedLeak>{{"TThing", 8, 1, 0x10}, {"Data", 8, 1, 0x20}}));
}

TEST_F(LeakFinalPassTest, FailingHandOverDoesNotStopTheOthers) {
  Start({TLeaksOption::loCatchLeaks});
  Allocate(8, StackOf({0x10}));
  Allocate(8, StackOf({0x20}));
  // Throws for the first of two leaks. The second must still arrive, and the end and after hooks
  // must still run.
  fTracker->Hooks.EachLeak = [this](const std::string& type, uint32_t size, uint32_t count, const TLeakStack& s) {
    if (SiteOf(s[0]) == 0x10) throw std::runtime_error("cannot");
    fLeaks.push_back({type, size, count, SiteOf(s[0])});
  };
  ShutDown();
  EXPECT_EQ(fLeaks, (std::vector<THandedLeak>{{"Data", 8, 1, 0x20}}));
  EXPECT_EQ(fEvents, (std::vector<std::string>{"start", "end", "after"}));
}

// Both blocks fold into one leak, yet each must be freed exactly once and leave the tracker's
// list. The arena records block starts, hence the conversion from user pointers.
TEST_F(LeakFinalPassTest, FreeAllLeaksReturnsEveryBlockToTheSavedManager) {
  Start({TLeaksOption::loCatchLeaks, TLeaksOption::loFreeAllLeaks});
  void* a = Allocate(8, StackOf({0x10}));
  void* b = Allocate(8, StackOf({0x10}));
  ShutDown();
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(a)), 1);
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(b)), 1);
  EXPECT_EQ(ListLength(*fTracker), 0);
}

// Without loFreeAllLeaks the blocks stay linked after the shut-down, so a late free still finds
// its block and takes just that one off the list.
TEST_F(LeakFinalPassTest, KeptLeaksCanStillBeFreedThroughTheTracker) {
  Start({TLeaksOption::loCatchLeaks});
  void* a = Allocate(8, StackOf({0x10}));
  Allocate(8, StackOf({0x10}));
  ShutDown();
  fTracker->LeakTrackerFreeMem(a);
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(a)), 1);
  EXPECT_EQ(ListLength(*fTracker), 1);
}

// A father object allocated at 0xA0 from 0xB0; a son is a child allocation
// when the father's two places appear in a row deeper in the son's stack.
struct TSonCase {
  const char* Name;
  TLeakBlockKind FatherKind;
  TLeakStack FatherAlloc;
  // Used for matching when its first place equals the first place of FatherAlloc.
  TLeakStack FatherFrames;
  TLeakStack SonAlloc;
  TLeakStack SonFrames;
  bool Grouping;
  bool Folded;
};

// A father at {0xA0, 0xB0} matches a son at {0x1, 0xA0, 0xB0}, from the second slot on. In the
// frames cases the son's allocation stack never matches: the frames decide when both father stacks
// start with 0xA0, but not when one starts with 0xA1, although 0xA1, 0xC0 do follow each other in
// the son's frames.
const TSonCase kSonCases[] = {
    {"SonByAllocStack", TLeakBlockKind::bkObject, StackOf({0xA0, 0xB0}), {}, StackOf({0x1, 0xA0, 0xB0}), {}, true,
     true},
    {"SonDeeperInTheStack", TLeakBlockKind::bkObject, StackOf({0xA0, 0xB0}), {},
     StackOf({0x1, 0x2, 0x3, 0xA0, 0xB0}), {}, true, true},
    {"GroupingOff", TLeakBlockKind::bkObject, StackOf({0xA0, 0xB0}), {}, StackOf({0x1, 0xA0, 0xB0}), {}, false,
     false},
    {"DataBlockIsNoFather", TLeakBlockKind::bkData, StackOf({0xA0, 0xB0}), {}, StackOf({0x1, 0xA0, 0xB0}), {},
     true, false},
    {"PlacesNotInARow", TLeakBlockKind::bkObject, StackOf({0xA0, 0xB0}), {}, StackOf({0x1, 0xA0, 0x2, 0xB0}), {},
     true, false},
    {"FirstPositionDoesNotCount", TLeakBlockKind::bkObject, StackOf({0xA0, 0xB0}), {}, StackOf({0xA0, 0xB0}), {},
     true, false},
    {"SonByFramesWhenFatherStacksAgree", TLeakBlockKind::bkObject, StackOf({0xA0, 0xB0}),
     StackOf({0xA0, 0xC0}), StackOf({0x1}), StackOf({0x2, 0xA0, 0xC0}), true, true},
    {"FramesIgnoredWhenFatherStacksDiffer", TLeakBlockKind::bkObject, StackOf({0xA0, 0xB0}),
     StackOf({0xA1, 0xC0}), StackOf({0x1}), StackOf({0x2, 0xA1, 0xC0}), true, false},
};

class LeakSonTest : public LeakFinalPassTest, public ::testing::WithParamInterface<TSonCase> {};

TEST_P(LeakSonTest, SonFoldsIntoItsFatherOnlyWhenItIsOne) {
  const TSonCase& c = GetParam();
  TLeaksOptions options{TLeaksOption::loCatchLeaks};
  if (c.Grouping) options.Include(TLeaksOption::loGroupsSonLeaks);
  Start(options);
  auto* father = static_cast<char*>(Allocate(40, c.FatherAlloc, c.FatherKind, c.FatherFrames));
  std::strcpy(father, "TFather");
  Allocate(24, c.SonAlloc, TLeakBlockKind::bkData, c.SonFrames);
  ShutDown();
  const std::string fatherType = c.FatherKind == TLeakBlockKind::bkObject ? "TFather" : "Data";
  if (c.Folded) {
    // The son adds its size but not its count: 40 + 24 = 64, still one leak at the father's place.
    EXPECT_EQ(fLeaks, (std::vector<THandedLeak>{{fatherType, 64, 1, 0xA0}}));
  } else {
    EXPECT_EQ(fLeaks, (std::vector<THandedLeak>{{fatherType, 40, 1, 0xA0}, {"Data", 24, 1, c.SonAlloc[0]}}));
  }
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, LeakSonTest, ::testing::ValuesIn(kSonCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The grandson's stack has 0xC0, 0xA0 in a row but no 0xA0, 0xB0, so it can reach the father only
// through the son. The total is 40 + 16 + 8 = 64.
TEST_F(LeakFinalPassTest, GrandsonsFoldThroughTheirFatherIntoTheFirstObject) {
  Start({TLeaksOption::loCatchLeaks, TLeaksOption::loGroupsSonLeaks});
  std::strcpy(static_cast<char*>(Allocate(40, StackOf({0xA0, 0xB0}), TLeakBlockKind::bkObject)), "TFather");
  std::strcpy(static_cast<char*>(Allocate(16, StackOf({0xC0, 0xA0, 0xB0}), TLeakBlockKind::bkObject)), "TSon");
  Allocate(8, StackOf({0x1, 0xC0, 0xA0}));  // made by the son
  ShutDown();
  EXPECT_EQ(fLeaks, (std::vector<THandedLeak>{{"TFather", 64, 1, 0xA0}}));
}

// Unused stack slots are zero, so a father without places would otherwise match the empty slots
// behind the son's 0x1 and adopt unrelated blocks.
TEST(LeakSonRule, FatherWithoutAllocationPlaceAdoptsNothing) {
  TLeakBlockHeader father;
  father.BlockKind = TLeakBlockKind::bkObject;
  TLeakBlockHeader son;
  son.AllocStack = StackOf({0x1});
  EXPECT_FALSE(IsSonLeak(father, son));
}

}  // namespace
}  // namespace qm::crashreport
