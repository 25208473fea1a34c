// Drawing ids, shape-id clusters and shape counts kept by the Dgg and Dg
// atoms, and the solver container's rule numbers.
#include <gtest/gtest.h>

#include "escher_test_support.h"
#include "gridxls/escher_ids.h"

namespace qm::gridxls::test {
namespace {

class EscherIds : public ::testing::Test {
 protected:
  void SetUp() override { dgg = TEscherDggRecord::CreateFromData(&group, &groupDrawing, nullptr); }

  // A new drawing with its Dg, as a sheet gets its first picture.
  std::unique_ptr<TEscherDgRecord> NewDrawing(TEscherDwgCache& dwg) {
    int32_t dgId = 0;
    int64_t firstShapeId = 0;
    // Reserves the id and its first cluster in the Dgg before the Dg exists; the Dg then starts
    // from firstShapeId. The caller's dwg must outlive the returned record, so tests declare it
    // first.
    dgg->GetNewDgIdAndCluster(dgId, firstShapeId);
    return TEscherDgRecord::CreateFromData(0, static_cast<uint32_t>(dgId), firstShapeId, &group, &dwg, nullptr);
  }
  // One drawing id per cluster entry, in entry order; 0 marks an entry that is free.
  std::vector<uint32_t> Owners() const {
    std::vector<uint32_t> owners;
    for (int32_t k = 0; k < dgg->ClusterCount(); ++k) owners.push_back(dgg->ClusterOwner(k));
    return owners;
  }

  TEscherDwgGroupCache group;
  // Both caches stand above dgg so that the record, which is given their addresses, is destroyed
  // before them.
  TEscherDwgCache groupDrawing;
  std::unique_ptr<TEscherDggRecord> dgg;
};

// A cluster spans 1024 ids and the entry at index k starts at (k + 1) * 1024, so the first drawing
// begins at 1024. FIDclCount is one more than the number of entries, and the Dgg's MaxShapeId ends
// one above the last id given out. The size is the 8-byte header, 16 fixed bytes and 8 for the
// single cluster.
TEST_F(EscherIds, FirstPictureOfAWorkbook) {
  EXPECT_EQ(dgg->MaxShapeId(), 2u);
  EXPECT_EQ(dgg->FIDclCount(), 1u);
  TEscherDwgCache dwg;
  auto dg = NewDrawing(dwg);
  EXPECT_EQ(dg->Instance(), 1);
  EXPECT_EQ(dg->ShapeCount(), 0u);
  // Already 1025 though no id has been given out and the first one will be 1024; it is still 1025
  // after two shapes.
  EXPECT_EQ(dg->MaxSpId(), 1025u);
  EXPECT_EQ(dg->IncMaxShapeId(), 1024u);
  EXPECT_EQ(dg->IncMaxShapeId(), 1025u);
  EXPECT_EQ(dgg->MaxShapeId(), 1026u);
  EXPECT_EQ(dgg->FIDclCount(), 2u);
  EXPECT_EQ(dgg->ShapesSaved(), 2u);
  EXPECT_EQ(dgg->DwgSaved(), 1u);
  EXPECT_EQ(dgg->ClusterUsed(0), 2u);
  EXPECT_EQ(dg->ShapeCount(), 2u);
  EXPECT_EQ(dg->MaxSpId(), 1025u);
  EXPECT_EQ(dgg->TotalSizeNoSplit(), 8 + 16 + 8);
}

TEST_F(EscherIds, ClusterFullMovesToANewCluster) {
  TEscherDwgCache dwg;
  auto dg = NewDrawing(dwg);
  uint32_t id = 0;
  // Uses up ids 1024 to 2047, so the next call has to open a second cluster for the same drawing.
  for (int i = 0; i < 1024; ++i) id = dg->IncMaxShapeId();
  EXPECT_EQ(id, 2047u);
  EXPECT_EQ(dg->IncMaxShapeId(), 2048u);
  EXPECT_EQ(Owners(), (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(dgg->ClusterUsed(1), 1u);
}

TEST_F(EscherIds, NewDrawingTakesTheNextIdAndAFreeEntry) {
  TEscherDwgCache d1, d2, d3, d4;
  auto dg1 = NewDrawing(d1);
  auto dg2 = NewDrawing(d2);
  auto dg3 = NewDrawing(d3);
  // Freeing the Dg sets its entry's owner to 0 but keeps the entry, so the clusters behind it keep
  // their id ranges. The next drawing gets id 4, not the freed 2, and takes entry 1, whose ids
  // start at 2048.
  dg2.reset();
  EXPECT_EQ(Owners(), (std::vector<uint32_t>{1, 0, 3}));
  EXPECT_EQ(dgg->DwgSaved(), 2u);
  auto dg4 = NewDrawing(d4);
  EXPECT_EQ(dg4->Instance(), 4);
  EXPECT_EQ(Owners(), (std::vector<uint32_t>{1, 4, 3}));
  EXPECT_EQ(dg4->MaxSpId(), 2048u + 1);
}

TEST_F(EscherIds, FreeEntryBeforeTheDrawingsLastClusterIsNotReused) {
  TEscherDwgCache d1, d2;
  auto dg1 = NewDrawing(d1);
  auto dg2 = NewDrawing(d2);
  int64_t first = 0;
  dgg->AddNewCluster(1, 0, first);
  EXPECT_EQ(first, 3072);
  dg2.reset();
  // Entry 1 is free, but its ids start at 2048, below the 3072 of drawing 1's last cluster. Taking
  // it would make the drawing's ids run backwards, so entry 3 is added, starting at 4096.
  dgg->AddNewCluster(1, 0, first);
  EXPECT_EQ(first, 4096);
  EXPECT_EQ(Owners(), (std::vector<uint32_t>{1, 0, 1, 1}));
}

TEST_F(EscherIds, DeletedPictureLowersCountsButItsIdIsNotHandedOutAgain) {
  TEscherDwgCache dwg;
  auto dg = NewDrawing(dwg);
  TEscherContainerRecord shape({0x000F, 0xF004, 0}, &group, &dwg, nullptr);
  auto first = TEscherSPRecord::CreateFromData(0x04B2, dg->IncMaxShapeId(), 0, &group, &dwg, &shape);
  auto second = TEscherSPRecord::CreateFromData(0x04B2, dg->IncMaxShapeId(), 0, &group, &dwg, &shape);
  EXPECT_EQ(dwg.Shape.Count(), 2);
  int32_t index = -1;
  // The index is the position in id order: 1024 is at 0 and 1025 at 1.
  EXPECT_TRUE(dwg.Shape.Find(1025, index));
  EXPECT_EQ(index, 1);
  second.reset();
  EXPECT_EQ(dg->ShapeCount(), 1u);
  EXPECT_EQ(dgg->ShapesSaved(), 1u);
  EXPECT_FALSE(dwg.Shape.Find(1025, index));
  // The id comes from a running maximum, not from the shape count, so 1025 is skipped although it
  // is free again.
  EXPECT_EQ(dg->IncMaxShapeId(), 1026u);
}

// The Dgg is new, so there is no shape to take off and no drawing 7. The counts are unsigned and
// must stay at 0 instead of wrapping to a huge number.
TEST_F(EscherIds, CountsFromAFileDoNotWrapBelowZero) {
  dgg->RemoveImage(1);
  EXPECT_EQ(dgg->ShapesSaved(), 0u);
  dgg->DestroyClusters(7);
  EXPECT_EQ(dgg->DwgSaved(), 0u);
  EXPECT_TRUE(dgg->IsEmpty());
}

TEST_F(EscherIds, CopiedDrawingGetsItsOwnIdAndCluster) {
  TEscherDwgCache dwg, copyDwg;
  auto dg = NewDrawing(dwg);
  dg->IncMaxShapeId();
  // The source has one shape, but the copied Dg starts at zero and with cluster 2048, since shapes
  // copied later take ids of their own.
  auto copy = TEscherRecord::CopyTo(dg.get(), &copyDwg, 0, 0, nullptr);
  auto& copied = static_cast<TEscherDgRecord&>(*copy);
  EXPECT_EQ(copyDwg.Dg, &copied);
  EXPECT_EQ(copied.Instance(), 2);
  EXPECT_EQ(copied.ShapeCount(), 0u);
  EXPECT_EQ(copied.MaxSpId(), 2049u);
  EXPECT_EQ(dgg->DwgSaved(), 2u);
}

TEST(EscherSolver, RuleNumbersAndInstanceOnSave) {
  TDrawingCaches caches;
  TEscherSolverContainerRecord solver({0x000F, 0xF005, 0}, &caches.Group, &caches.Dwg, nullptr);
  EXPECT_EQ(caches.Dwg.Solver, &solver);
  for (int i = 0; i < 3; ++i)
    solver.ContainedRecords().Add(std::make_unique<TEscherDataRecord>(TEscherRecordHeader{0, 0xF012, 0},
                                                                      &caches.Group, &caches.Dwg, &solver));
  const TBytes bytes = EscherStream(SaveTree(solver));
  ASSERT_GE(bytes.size(), 2u);
  // The header was made with instance 0. On saving it becomes the number of rules, 3, above the
  // version bits 0xF: (3 << 4) | 0xF = 0x3F.
  EXPECT_EQ(bytes[0], 0x3F);
  EXPECT_EQ(bytes[1], 0x00);
  // The highest number seen wins, so 5 after 7 changes nothing. New rule ids go up in steps of
  // two, which gives 9.
  solver.CheckMax(7);
  solver.CheckMax(5);
  EXPECT_EQ(solver.IncMaxRuleId(), 9u);
}

}  // namespace
}  // namespace qm::gridxls::test
