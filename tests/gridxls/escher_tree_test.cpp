// The drawing record tree: loading across record boundaries, cutting the
// written bytes into records of at most 8224 data bytes, navigation,
// sorted lists, copying, and malformed trees.
#include <gtest/gtest.h>

#include "escher_test_support.h"
#include "gridxls/escher_anchor.h"
#include "gridxls/escher_ids.h"
#include "gridxls/escher_loader.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls::test {
namespace {

// Low byte first, as Escher fields are stored: 1025 becomes 01 04 00 00.
TBytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// A shape with an SP atom, a client anchor and an atom of three bytes, 61 bytes in all. The anchor
// is nine 16-bit fields; bytes 6 and 14 are the low bytes of Row1 and Row2, so row 4 gives an
// anchor from row 4 to row 6. Just the low bytes are set, so row must stay below 254.
TBytes ShapeContainer(uint32_t shapeId, uint16_t row) {
  TBytes anchor(18, 0);
  anchor[6] = static_cast<uint8_t>(row);
  anchor[14] = static_cast<uint8_t>(row + 2);
  return EscherBytes(0x000F, 0xF004,
                     Concat({EscherBytes(0x04B2, 0xF00A, Concat({U32(shapeId), U32(0xA00)})),
                             EscherBytes(0x0000, 0xF010, anchor), EscherBytes(0x0000, 0xF11F, {1, 2, 3})}));
}

// A sheet drawing: Dg, the patriarch with one picture shape, a container
// type of no meaning to the engine holding an atom of no meaning.
TBytes SampleDrawing() {
  const TBytes dg = EscherBytes(0x0010, 0xF008, Concat({U32(1), U32(1025)}));
  const TBytes spgr = EscherBytes(0x000F, 0xF003, ShapeContainer(1025, 4));
  const TBytes unknown = EscherBytes(0x001F, 0xF0AA, EscherBytes(0x0000, 0xF0AB, {9, 9}));
  return EscherBytes(0x000F, 0xF002, Concat({dg, spgr, unknown}));
}

// Filled with push_back because a list of unique_ptr cannot be copied from braces.
std::vector<std::unique_ptr<TBaseRecord>> OneRecord(const TBytes& data) {
  std::vector<std::unique_ptr<TBaseRecord>> records;
  records.push_back(BiffRecord(MsoDrawing, data));
  return records;
}

// Takes from up to but not including to, so neighbouring slices share a cut without repeating a
// byte.
TBytes Slice(const TBytes& b, std::size_t from, std::size_t to) {
  return TBytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

// ---- Loading pieces ----

struct TCutCase {
  const char* name;
  std::vector<std::size_t> cuts;  // offsets into the drawing bytes
  bool asContinues;               // CONTINUE links, or records of their own
};

class EscherLoadCuts : public ::testing::TestWithParam<TCutCase> {};

// However the input is cut, the tree must come out the same: 111 bytes fit in one record, so
// saving gives a single piece equal to the uncut drawing. The cache checks show that the records
// also registered themselves when their headers or data came in parts.
TEST_P(EscherLoadCuts, LoadsWholeAndWritesTheSameBytes) {
  const TBytes drawing = SampleDrawing();
  std::vector<TBytes> pieces;
  std::size_t from = 0;
  for (std::size_t cut : GetParam().cuts) {
    pieces.push_back(Slice(drawing, from, cut));
    from = cut;
  }
  // What follows the last cut. With no cuts this is the whole drawing, so pieces[0] exists in each
  // case.
  pieces.push_back(Slice(drawing, from, drawing.size()));

  std::vector<std::unique_ptr<TBaseRecord>> records;
  if (GetParam().asContinues) {
    // One record with a chain of CONTINUE links, which the reader follows by itself. The other
    // branch makes separate records, and LoadTree has to hand over each next one while the tree is
    // half loaded.
    records.push_back(BiffRecord(MsoDrawing, pieces[0], std::vector<TBytes>(pieces.begin() + 1, pieces.end())));
  } else {
    for (const TBytes& piece : pieces) records.push_back(BiffRecord(MsoDrawing, piece));
  }
  TDrawingCaches caches;
  auto root = LoadTree(records, caches);
  ASSERT_TRUE(root->Loaded());
  const auto saved = Pieces(SaveTree(*root));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].Id, MsoDrawing);
  EXPECT_EQ(saved[0].Data, drawing);
  EXPECT_NE(caches.Dwg.Dg, nullptr);
  EXPECT_NE(caches.Dwg.Patriarch, nullptr);
  EXPECT_EQ(caches.Dwg.Shape.Count(), 1);
  EXPECT_EQ(caches.Dwg.Anchor.Count(), 1);
}

// The drawing has its root header at 0 to 7, the Dg at 8 to 23, the patriarch header at 24 to 31
// and the shape from 32. So 3 splits the root header, 20 the Dg's data, and 30 and 31 leave one
// byte of the patriarch header in a piece of its own. 110 leaves the last byte alone, while 8, 24
// and 32 fall exactly between records.
INSTANTIATE_TEST_SUITE_P(
    Cuts, EscherLoadCuts,
    ::testing::Values(TCutCase{"Whole", {}, true}, TCutCase{"InsideRootHeader", {3}, true},
                      TCutCase{"InsideAtomData", {20}, true}, TCutCase{"AfterEveryFewBytes", {5, 13, 30, 31, 60}, true},
                      TCutCase{"LastByteAlone", {110}, true}, TCutCase{"IntoNextDrawingRecord", {20, 50}, false},
                      TCutCase{"AtRecordEdges", {8, 24, 32}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An atom of size 0 has no data to wait for. If it counted as unfinished, the bytes of the next
// header would be taken for its data, so the second atom is there to show that reading goes on
// correctly.
TEST(EscherLoad, ZeroSizeAtomIsCompleteAfterItsHeader) {
  const TBytes drawing = EscherBytes(0x000F, 0xF002, Concat({EscherBytes(0, 0xF0AB, {}), EscherBytes(0, 0xF0AC, {7})}));
  TDrawingCaches caches;
  auto root = LoadTree(OneRecord(drawing), caches);
  auto& list = static_cast<TEscherContainerRecord&>(*root).ContainedRecords();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->TotalDataSize, 0);
  EXPECT_EQ(EscherStream(SaveTree(*root)), drawing);
}

TEST(EscherLoad, KnownTypesGetTheirClassesUnknownOnesStayPlain) {
  TDrawingCaches caches;
  auto root = LoadTree(OneRecord(SampleDrawing()), caches);
  auto& top = static_cast<TEscherContainerRecord&>(*root).ContainedRecords();
  EXPECT_NE(dynamic_cast<TEscherDgRecord*>(top[0]), nullptr);
  EXPECT_NE(dynamic_cast<TEscherSpgrContainerRecord*>(top[1]), nullptr);
  // The id 0xF0AA is unknown, but the low four bits of 0x001F are all set, which marks a
  // container. It is therefore read as one, with its child inside, and not as a block of data.
  auto* unknown = dynamic_cast<TEscherContainerRecord*>(top[2]);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->ContainedRecords().Count(), 1);
  auto* shape = dynamic_cast<TEscherSpContainerRecord*>(
      static_cast<TEscherContainerRecord*>(top[1])->ContainedRecords()[0]);
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(shape->SP, nullptr);
  EXPECT_EQ(shape->SP->ShapeId(), 1025u);
  // Comes from the Row1 that ShapeContainer wrote into the client anchor.
  EXPECT_EQ(shape->Row(), 4);
}

// ---- Writing ----

struct TSplitCase {
  const char* name;
  TBytes drawing;
  std::vector<std::pair<uint16_t, uint16_t>> records;  // id and data size
};

// The result is 8 bytes plus 8 + n for each atom, so {8208} gives exactly 8224. Each atom gets its
// own seed, so bytes that end up in the wrong atom show in the comparison.
TBytes FilledContainer(std::vector<std::size_t> atomSizes) {
  std::vector<TBytes> atoms;
  uint8_t seed = 1;
  for (std::size_t n : atomSizes) atoms.push_back(EscherBytes(0, 0xF0AB, PatternBytes(n, seed++)));
  return EscherBytes(0x000F, 0xF002, Concat(atoms));
}

class EscherSplit : public ::testing::TestWithParam<TSplitCase> {};

// Checks the id and size of each record, then that joining their data gives the drawing back, and
// last that loading these pieces and saving again cuts them at the same places.
TEST_P(EscherSplit, CutsAtPlannedBoundariesAndLoadsBack) {
  const TSplitCase& c = GetParam();
  TDrawingCaches caches;
  auto root = LoadTree(OneRecord(c.drawing), caches);
  const TBytes stream = SaveTree(*root);
  const auto pieces = Pieces(stream);
  ASSERT_EQ(pieces.size(), c.records.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].Id, c.records[i].first) << i;
    EXPECT_EQ(pieces[i].Data.size(), c.records[i].second) << i;
  }
  EXPECT_EQ(EscherStream(stream), c.drawing);

  std::vector<TBytes> continues;
  for (std::size_t i = 1; i < pieces.size(); ++i) continues.push_back(pieces[i].Data);
  std::vector<std::unique_ptr<TBaseRecord>> reread;
  // The later pieces go in as CONTINUE links of the first, the way they were written.
  reread.push_back(BiffRecord(MsoDrawing, pieces[0].Data, continues));
  TDrawingCaches again;
  EXPECT_EQ(SaveTree(*LoadTree(reread, again)), stream);
}

// One byte over 8224 goes into a CONTINUE record of its own. With {8205, 8} the first atom ends at
// 8 + 8 + 8205 = 8221, so three bytes of the next header fit and 13 bytes remain. The large atom
// is 20008 bytes with its header: twice 8224 and then 3560.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EscherSplit,
    ::testing::Values(TSplitCase{"Exactly8224", FilledContainer({8208}), {{0xEC, 8224}}},
                      TSplitCase{"OneByteMore", FilledContainer({8209}), {{0xEC, 8224}, {0x3C, 1}}},
                      TSplitCase{"HeaderThreeBytesBeforeBoundary", FilledContainer({8205, 8}),
                                 {{0xEC, 8224}, {0x3C, 13}}},
                      TSplitCase{"AtomOfTwentyThousand", EscherBytes(0, 0xF0AB, PatternBytes(20000, 3)),
                                 {{0xEC, 8224}, {0x3C, 8224}, {0x3C, 3560}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscherSave, HeaderStraddlingABoundaryIsWrittenInTwoParts) {
  TDrawingCaches caches;
  const TBytes drawing = FilledContainer({8205, 8});
  auto root = LoadTree(OneRecord(drawing), caches);
  const auto pieces = Pieces(SaveTree(*root));
  ASSERT_EQ(pieces.size(), 2u);
  // The second atom's header takes bytes 8221 to 8228: three close the first record and five open
  // the CONTINUE.
  EXPECT_EQ(Slice(pieces[0].Data, 8221, 8224), Slice(drawing, 8221, 8224));
  EXPECT_EQ(Slice(pieces[1].Data, 0, 5), Slice(drawing, 8224, 8229));
}

TEST(EscherSave, ContainerSizeFollowsItsChildren) {
  TDrawingCaches caches;
  auto root = LoadTree(OneRecord(FilledContainer({4})), caches);
  auto& container = static_cast<TEscherContainerRecord&>(*root);
  // Added after loading, so the size read from the input, 12, is out of date; saving must write
  // 20, counted from the children. The new atom has size 0 and so is complete without a Load.
  container.ContainedRecords().Add(MakeEscherRecord({0, 0xF0AC, 0}, &caches.Group, &caches.Dwg, &container));
  const TBytes children = Concat({EscherBytes(0, 0xF0AB, PatternBytes(4, 1)), EscherBytes(0, 0xF0AC, {})});
  EXPECT_EQ(EscherStream(SaveTree(*root)), EscherBytes(0x000F, 0xF002, children));
}

// ---- Navigation, lists and copies ----

class EscherDrawing : public ::testing::Test {
 protected:
  void SetUp() override { root = LoadTree(OneRecord(SampleDrawing()), caches); }
  // Casts without a check, so i must name a shape container directly under the patriarch. The
  // sample has no group shape, which makes its picture index 0 and a copy of it index 1.
  TEscherSpContainerRecord& Shape(int32_t i) {
    return static_cast<TEscherSpContainerRecord&>(*static_cast<TEscherContainerRecord*>(caches.Dwg.Patriarch)
                                                        ->ContainedRecords()[i]);
  }

  // Declared above root so that it outlives the tree: records take themselves out of these caches
  // as they are freed.
  TDrawingCaches caches;
  std::unique_ptr<TEscherRecord> root;
};

TEST_F(EscherDrawing, FindRecLooksAtDirectChildrenOnly) {
  EXPECT_EQ(Shape(0).FindRec<TEscherClientAnchorRecord>(), Shape(0).ClientAnchor);
  auto& top = static_cast<TEscherContainerRecord&>(*root);
  // The anchor is in the tree, but three levels down, so a search from the root must not return
  // it.
  EXPECT_EQ(top.FindRec<TEscherClientAnchorRecord>(), nullptr);
  EXPECT_EQ(top.FindRec<TEscherDgRecord>(), caches.Dwg.Dg);
}

TEST_F(EscherDrawing, FindRootGivesTheTopLevelShape) {
  // Climbs from the anchor to the shape container right under the patriarch. The Dg has no such
  // shape above it and gives null.
  EXPECT_EQ(Shape(0).ClientAnchor->FindRoot(), &Shape(0));
  EXPECT_EQ(caches.Dwg.Dg->FindRoot(), nullptr);
  EXPECT_EQ(Shape(0).Patriarch(), caches.Dwg.Patriarch);
}

TEST_F(EscherDrawing, CopyDwgAddsAShapeWithItsOwnLinks) {
  root->ClearCopiedTo();
  // Called on the anchor, it copies the whole shape that holds it, adds that to the patriarch and
  // returns the copy's anchor. The arguments move the copy by 10 rows and 1 column, from row 4 to
  // 14 and from column 0 to 1.
  TEscherRecord* copiedAnchor = Shape(0).ClientAnchor->CopyDwg(10, 1, nullptr);
  ASSERT_EQ(static_cast<TEscherContainerRecord*>(caches.Dwg.Patriarch)->ContainedRecords().Count(), 2);
  TEscherSpContainerRecord& copy = Shape(1);
  EXPECT_EQ(copy.ClientAnchor, copiedAnchor);
  // The links inside the copy must point within the copy; one left on the source would change or
  // outlive the wrong shape.
  EXPECT_EQ(copy.ClientAnchor->FParent, &copy);
  EXPECT_EQ(copy.Row(), 14);
  EXPECT_EQ(copy.Col(), 1);
  EXPECT_EQ(Shape(0).Row(), 4);
  ASSERT_NE(copy.SP, nullptr);
  EXPECT_NE(copy.SP->ShapeId(), Shape(0).SP->ShapeId());
  EXPECT_EQ(caches.Dwg.Shape.Count(), 2);
  EXPECT_EQ(caches.Dwg.Anchor.Count(), 2);
}

TEST_F(EscherDrawing, FreeingAShapeLeavesTheCaches) {
  static_cast<TEscherContainerRecord*>(caches.Dwg.Patriarch)->ContainedRecords().Delete(0);
  EXPECT_EQ(caches.Dwg.Shape.Count(), 0);
  EXPECT_EQ(caches.Dwg.Anchor.Count(), 0);
  // The Dg was loaded with a count of 1, and freeing the shape's SP lowers it.
  EXPECT_EQ(caches.Dwg.Dg->ShapeCount(), 0u);
  // The Dg and the patriarch clear their own cache pointers when freed, so nothing in the caches
  // points at destroyed records.
  root.reset();
  EXPECT_EQ(caches.Dwg.Dg, nullptr);
  EXPECT_EQ(caches.Dwg.Patriarch, nullptr);
}

TEST(EscherRecordList, FindSortsFirstAndInsertKeepsOrder) {
  TDrawingCaches caches;
  TEscherContainerRecord store({0x000F, 0xF001, 0}, &caches.Group, &caches.Dwg, nullptr);
  // Builds a one-byte atom without loading it. LoadedDataSize is set to match, so that the atom
  // counts as complete.
  auto atom = [&](uint8_t b) {
    auto r = MakeEscherRecord({0, 0xF0AB, 1}, &caches.Group, &caches.Dwg, &store);
    auto& data = static_cast<TEscherDataRecord&>(*r);
    data.Data = {b};
    data.LoadedDataSize = 1;
    return r;
  };
  auto& list = store.ContainedRecords();
  for (uint8_t b : {9, 3, 6}) list.Add(atom(b));
  int32_t index = -1;
  auto probe = atom(5);
  // The list was filled as 9, 3, 6 and is sorted to 3, 6, 9 by this call. For a missing record the
  // index is where it belongs, so 5 gives 1.
  EXPECT_FALSE(list.Find(*probe, index));
  EXPECT_EQ(index, 1);
  // Uses the index Find has just given; another position would break the order that Sorted
  // promises. With 3, 5, 6, 9 in place, the next search finds 6 at index 2 without a new sort.
  list.Insert(index, std::move(probe));
  EXPECT_TRUE(list.Sorted);
  auto again = atom(6);
  EXPECT_TRUE(list.Find(*again, index));
  EXPECT_EQ(index, 2);
  std::vector<uint8_t> order;
  for (int32_t i = 0; i < list.Count(); ++i) order.push_back(static_cast<TEscherDataRecord*>(list[i])->Data[0]);
  EXPECT_EQ(order, (std::vector<uint8_t>{3, 5, 6, 9}));
}

// ---- Malformed trees ----

struct TBadCase {
  const char* name;
  std::function<void()> call;
  std::u16string message;
};

class EscherMalformed : public ::testing::TestWithParam<TBadCase> {};

// Compares the message text, so a case fails when the call is refused for a different reason or
// not at all.
TEST_P(EscherMalformed, IsRefusedWithItsMessage) { EXPECT_EQ(MessageOf(GetParam().call), GetParam().message); }

// The tree is dropped at once; these cases are about the error raised while it loads.
void LoadBytes(const TBytes& data) {
  TDrawingCaches caches;
  LoadTree(OneRecord(data), caches);
}

// Overwrites the size in bytes 4 to 7 of the header and leaves the body as it is, so the header no
// longer matches its data. The record needs at least its 8 header bytes.
TBytes WithSize(TBytes record, uint32_t size) {
  const TBytes s = U32(size);
  std::copy(s.begin(), s.end(), record.begin() + 4);
  return record;
}

// The oversized child claims 100 bytes in a container whose body is 10 bytes long. The negative
// size is 0xFFFFFFFF, which reads as -1 in 32 signed bits. The cut header keeps 13 bytes: the
// root's 8 and five of the child's, with no record to supply the rest.
INSTANTIATE_TEST_SUITE_P(
    Trees, EscherMalformed,
    ::testing::Values(
        TBadCase{"ChildLargerThanContainer",
                 [] { LoadBytes(EscherBytes(0x000F, 0xF002, WithSize(EscherBytes(0, 0xF0AB, {1, 2}), 100))); },
                 std::u16string(msg::ErrorLoadingEscher)},
        TBadCase{"NegativeSize",
                 [] { LoadBytes(EscherBytes(0x000F, 0xF002, WithSize(EscherBytes(0, 0xF0AB, {1}), 0xFFFFFFFF))); },
                 std::u16string(msg::ErrorLoadingEscher)},
        TBadCase{"HeaderCutByEndOfRecord",
                 [] { LoadBytes(Slice(EscherBytes(0x000F, 0xF002, EscherBytes(0, 0xF0AB, {1})), 0, 13)); },
                 std::u16string(msg::ErrorReadingRecord)},
        TBadCase{"AtomBeyondTheLastRecord",
                 [] {
                   TDrawingCaches caches;
                   // Announces four bytes, but the record is empty and has no CONTINUE to go on
                   // with.
                   auto atom = MakeEscherRecord({0, 0xF0AB, 4}, &caches.Group, &caches.Dwg, nullptr);
                   auto record = BiffRecord(MsoDrawing, {});
                   const TBaseRecord* current = record.get();
                   int32_t pos = 0;
                   atom->Load(current, pos);
                 },
                 std::u16string(msg::ErrorLoadingEscher)},
        TBadCase{"ReadPositionPastRecord",
                 [] {
                   TDrawingCaches caches;
                   auto container = MakeEscherRecord({0x000F, 0xF002, 8}, &caches.Group, &caches.Dwg, nullptr);
                   auto record = BiffRecord(MsoDrawing, {1, 2});
                   const TBaseRecord* current = record.get();
                   // One past the end of a two-byte record. A position equal to the length would
                   // just mean that the record is used up.
                   int32_t pos = 3;
                   container->Load(current, pos);
                 },
                 std::u16string(msg::ExcelFileInvalid)},
        TBadCase{"TwoDgInOneDrawing",
                 [] {
                   // A drawing's cache has a single place for its Dg, so the second one is refused
                   // while loading instead of replacing the first.
                   const TBytes dg = EscherBytes(0x0010, 0xF008, TBytes(8, 0));
                   LoadBytes(EscherBytes(0x000F, 0xF002, Concat({dg, dg})));
                 },
                 std::u16string(msg::DuplicatedDg)},
        TBadCase{"TwoSolvers",
                 [] {
                   const TBytes solver = EscherBytes(0x000F, 0xF005, {});
                   LoadBytes(EscherBytes(0x000F, 0xF002, Concat({solver, solver})));
                 },
                 std::u16string(msg::DuplicatedSolverContainer)},
        TBadCase{"SavingAnIncompleteAtom",
                 [] {
                   TDrawingCaches caches;
                   // The header announces ten bytes and none were loaded, so saving must stop
                   // before it writes a record shorter than its size.
                   auto atom = MakeEscherRecord({0, 0xF0AB, 10}, &caches.Group, &caches.Dwg, nullptr);
                   SaveTree(*atom);
                 },
                 std::u16string(msg::EscherNotFullyLoaded)},
        TBadCase{"LastRecordOfEmptyContainer",
                 [] {
                   TDrawingCaches caches;
                   TEscherContainerRecord c({0x000F, 0xF002, 0}, &caches.Group, &caches.Dwg, nullptr);
                   c.LastRecord();
                 },
                 std::u16string(msg::ErrorLoadingEscher)},
        TBadCase{"CopyWithoutPatriarch",
                 [] {
                   TDrawingCaches caches;
                   auto atom = MakeEscherRecord({0, 0xF0AB, 0}, &caches.Group, &caches.Dwg, nullptr);
                   // The copy would be added to the patriarch, and with no drawing loaded the
                   // cache has none.
                   atom->CopyDwg(0, 0, nullptr);
                 },
                 std::u16string(msg::ErrorLoadingEscher)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::gridxls::test
