// Cell comments: NOTE records made with their shapes, their text read and
// written through the shape, copied and freed with it.
#include "gridxls/note_record.h"

#include <gtest/gtest.h>

#include "gridxls/drawing.h"
#include "gridxls/drawing_group.h"
#include "gridxls/escher_ids.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Gives the tests one drawing with its group and makes notes in it, so that the life of a note can
// be compared with that of its shape. NewNote anchors the shape beside the cell and passes row and
// column on unchanged, while ShapeCount reads the drawing's cached count. The notes work on the
// shared drawing through Dwg, so a note must go before the drawing does; as locals of a test they
// do.
class NoteRecord : public ::testing::Test {
 protected:
  std::unique_ptr<TNoteRecord> NewNote(int32_t aRow, int32_t aCol, std::u16string_view aText) {
    TClientAnchor anchor;
    anchor.Col1 = static_cast<uint16_t>(aCol + 1);
    anchor.Row1 = static_cast<uint16_t>(aRow);
    anchor.Col2 = static_cast<uint16_t>(aCol + 3);
    anchor.Row2 = static_cast<uint16_t>(aRow + 4);
    return TNoteRecord::CreateFromData(aRow, aCol, aText, drawing, anchor, nullptr);
  }
  uint32_t ShapeCount() const { return drawing.RecordCache()->Dg->ShapeCount(); }

  TDrawingGroup group;
  TDrawing drawing{&group};
};

TEST_F(NoteRecord, NewNoteHoldsItsCellAndShapeId) {
  auto first = NewNote(3, 2, u"first");
  auto second = NewNote(4, 7, u"second");
  // Little-endian words: row 4, column 7, no options, then object id 2, as the first note took id
  // 1.
  EXPECT_EQ(TBytes(second->Data().begin(), second->Data().end()), (TBytes{4, 0, 7, 0, 0, 0, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(first->Text(), u"first");
  EXPECT_EQ(second->Text(), u"second");
  second->SetText(u"changed");
  EXPECT_EQ(second->Text(), u"changed");
  EXPECT_EQ(first->Text(), u"first");
}

TEST_F(NoteRecord, CellOutsideTheSheetIsRefusedWithoutAShape) {
  // Only the anchor's copy of the row wraps to 0 here; the row passed to CreateFromData stays
  // 65536 and is refused.
  EXPECT_EQ(MessageOf([&] { NewNote(65536, 0, u"x"); }),
            u"The index \"65536\" of the property \"Row\" is not in the range 0-65535");
  EXPECT_EQ(MessageOf([&] { NewNote(0, 256, u"x"); }),
            u"The index \"256\" of the property \"Column\" is not in the range 0-255");
  // The cell is checked before the drawing is touched, so a refused note leaves no half-made tree
  // behind.
  EXPECT_FALSE(drawing.HasTree());
}

TEST_F(NoteRecord, FreeingTheNoteFreesItsShape) {
  auto kept = NewNote(1, 1, u"kept");
  auto dropped = NewNote(2, 1, u"dropped");
  const uint32_t before = ShapeCount();
  dropped.reset();
  EXPECT_EQ(ShapeCount(), before - 1);
  // The dropped note was the second one made, so its object had id 2.
  EXPECT_EQ(drawing.FindObjId(2), nullptr);
  EXPECT_EQ(kept->Text(), u"kept");
}

TEST_F(NoteRecord, CopiedNoteGetsItsOwnShapeAndId) {
  auto source = NewNote(1, 1, u"source");
  std::unique_ptr<TBaseRecord> copied = source->CopyTo();
  auto& copy = static_cast<TNoteRecord&>(*copied);
  // Row 1 moves by 5 to 6. The copy takes the next free object id, 2, rather than sharing the
  // source's.
  copy.ArrangeCopyRowsAndCols(5, 0);
  EXPECT_EQ(copy.Row(), 6);
  EXPECT_EQ(copy.ObjId(), 2);
  EXPECT_NE(copy.Dwg, source->Dwg);
  copy.SetText(u"copy");
  EXPECT_EQ(source->Text(), u"source");
  EXPECT_EQ(copy.Text(), u"copy");
}

TEST_F(NoteRecord, NoteWithoutItsObjectHasNoText) {
  auto linked = NewNote(1, 1, u"linked");
  // Refers to object id 9, which the drawing lacks, so FixDwgIds finds nothing to link.
  TNoteRecord orphan(xlr::NOTE, {1, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0});
  orphan.FixDwgIds(drawing);
  EXPECT_EQ(orphan.Dwg, nullptr);
  EXPECT_EQ(orphan.Text(), u"");
  orphan.SetText(u"ignored");
  EXPECT_EQ(orphan.Text(), u"");
  linked->FixDwgIds(drawing);
  EXPECT_EQ(linked->Text(), u"linked");
}

}  // namespace
}  // namespace qm::gridxls
