// Connector rules of a loaded drawing: freeing a joined shape clears that
// end, freeing the connector takes the rule, a rule whose shapes were never
// there goes with the first shape freed, and a copied drawing's rule names
// the copied shapes under a new rule id.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/drawing.h"
#include "gridxls/drawing_group.h"
#include "gridxls/drawing_tree_io.h"
#include "gridxls/escher_ids.h"
#include "gridxls/escher_rules.h"
#include "gridxls/record_factory.h"
#include "escher_test_support.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::EscherBytes;
using test::TBytes;

// Low byte first, so 1025 becomes 01 04 00 00.
TBytes Cardinals(std::initializer_list<uint32_t> values) {
  TBytes bytes;
  for (uint32_t v : values)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  return bytes;
}

TBytes Shape(uint32_t id, uint32_t flags) {
  return EscherBytes(0x000F, escher::SpContainer, EscherBytes(0x0002, escher::SP, Cardinals({id, flags})));
}

// Shapes 1025 and 1026 joined by connector 1027 under rule 2.
TBytes DrawingRecords(uint32_t connector) {
  // Four shapes: the group shape 1024 and the three added to the patriarch below.
  const TBytes dg = EscherBytes(0x0010, escher::Dg, Cardinals({4, 1028}));
  // The group shape comes first in the list, so shapes 1025, 1026 and 1027 are at indexes 1 to 3,
  // the numbers FreeShape takes.
  const TBytes patriarch = EscherBytes(
      0x000F, escher::SpgrContainer,
      test::Concat({EscherBytes(0x000F, escher::SpContainer,
                                test::Concat({EscherBytes(0x0001, 0xF009, TBytes(16, 0)),
                                              EscherBytes(0x0002, escher::SP, Cardinals({1024, 5}))})),
                    Shape(1025, 0xA00), Shape(1026, 0xA00), Shape(1027, 0xA00)}));
  // The rule id, the two joined shapes, then the connector. Passing an id that no shape has, such
  // as 9999, gives a rule that cannot be fully resolved.
  const TBytes rule = EscherBytes(0x0000, escher::ConnectorRule, Cardinals({2, 1025, 1026, connector, 0, 1}));
  const TBytes solver = EscherBytes(0x001F, escher::SolverContainer, rule);
  TBytes records;
  test::AppendRecord(records, MsoDrawingId, EscherBytes(0x000F, escher::DgContainer, test::Concat({dg, patriarch, solver})));
  test::AppendRecord(records, xlr::EOF_, {});
  return records;
}

class ConnectorRule : public ::testing::Test {
 protected:
  // The caller of LoadFromStream has already read the first record, so this does the same: four
  // bytes give the id and the size as 16-bit words, LoadRecord reads the data, and the drawing
  // takes that record over and reads on from the same stream.
  void Load(uint32_t connector) {
    test::TRecordStream stream(DrawingRecords(connector));
    uint8_t bytes[4];
    stream.File().ReadMem(bytes, 4);
    TRecordHeader header{GetWord(bytes, 0), GetWord(bytes, 2)};
    std::unique_ptr<TBaseRecord> first = LoadRecord(stream.File(), header);
    group.EnsureDwgGroup();
    drawing.LoadFromStream(stream.File(), header, std::move(first), nullptr);
  }
  TEscherSolverContainerRecord& Solver() const { return *drawing.RecordCache()->Solver; }
  // Null once the solver is empty. Fetch it again after each FreeShape, because freeing a shape
  // can destroy the rule and leave an older pointer dangling.
  TRuleRecord* Rule() const {
    return Solver().ContainedRecords().Count() > 0 ? dynamic_cast<TRuleRecord*>(Solver().ContainedRecords()[0])
                                                   : nullptr;
  }
  // Frees the shape container at Index of the patriarch (0 is the group).
  void FreeShape(int32_t Index) const { drawing.RecordCache()->Patriarch->ContainedRecords().Delete(Index); }

  TDrawingGroup group;
  // Keeps a pointer to group, so it is declared after it and destroyed before it.
  TDrawing drawing{&group};
};

TEST_F(ConnectorRule, FreeingAJoinedShapeClearsThatEnd) {
  Load(1027);
  ASSERT_NE(Rule(), nullptr);
  EXPECT_EQ(Solver().MaxRuleId, 2u);
  // Index 1 is shape 1025, the rule's first end. Its id becomes 0 while the other end and the rule
  // itself stay.
  FreeShape(1);
  ASSERT_NE(Rule(), nullptr);
  EXPECT_EQ(Rule()->ShapeIdAt(0), 0u);
  EXPECT_EQ(Rule()->ShapeIdAt(1), 1026u);
}

TEST_F(ConnectorRule, FreeingTheConnectorTakesTheRule) {
  Load(1027);
  // Index 3 is shape 1027, the connector; without it the rule has nothing to steer.
  FreeShape(3);
  EXPECT_EQ(Rule(), nullptr);
}

TEST_F(ConnectorRule, RuleWithoutItsShapeGoesWithTheFirstShapeFreed) {
  Load(9999);
  ASSERT_NE(Rule(), nullptr);
  EXPECT_EQ(Rule()->ShapeIdAt(2), 9999u);
  // Shape 1026 is just an end of the rule, and freeing it would normally clear that end. Since
  // connector 9999 was not found among the shapes, the whole rule goes instead.
  FreeShape(2);
  EXPECT_EQ(Rule(), nullptr);
}

TEST_F(ConnectorRule, CopiedDrawingRuleNamesTheCopiedShapes) {
  Load(1027);
  TDrawing copy(&group);
  copy.CopyFrom(drawing, nullptr);
  auto* rule = dynamic_cast<TRuleRecord*>(copy.RecordCache()->Solver->ContainedRecords()[0]);
  ASSERT_NE(rule, nullptr);
  TEscherRecordList& shapes = copy.RecordCache()->Patriarch->ContainedRecords();
  for (int32_t i = 0; i < 3; ++i) {
    // Skips the group shape at index 0: the rule's shapes 0, 1 and 2 are the copies at 1, 2 and 3.
    // Both the pointer and the id must lead to the copy, as a link to the source's shape would
    // dangle once the source is freed.
    auto* shape = static_cast<TEscherSpContainerRecord*>(shapes[i + 1]);
    EXPECT_EQ(rule->Shape(i), shape->SP);
    EXPECT_EQ(rule->ShapeIdAt(i), shape->SP->ShapeId());
  }
  // The source's rule has id 2, and new ids go up by two.
  EXPECT_EQ(rule->RuleId(), 4u);
  EXPECT_GE(copy.RecordCache()->Solver->MaxRuleId, 4u);
}

}  // namespace
}  // namespace qm::gridxls
