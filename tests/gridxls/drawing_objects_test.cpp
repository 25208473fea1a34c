// A sheet's pictures: the first picture makes the drawing and its ids,
// pictures are numbered in order and renumbered when one is deleted,
// deleted rows take the pictures that move and resize with them, a copied
// drawing takes a drawing id and shape ids of its own, and the drop-down
// buttons of an automatic filter come and go without the other objects.
#include <gtest/gtest.h>

#include <set>

#include "gridxls/client_data_records.h"
#include "gridxls/drawing.h"
#include "gridxls/drawing_group.h"
#include "gridxls/escher_ids.h"
#include "gridxls/obj_client.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

TClientAnchor Anchor(uint16_t flag, uint16_t row1, uint16_t row2) { return {flag, 1, 0, row1, 0, 2, 0, row2, 0}; }

TBytes PictureOf(const TDrawing& drawing, int32_t index, TXlsImgTypes& type) {
  platform::TMemoryStream data;
  drawing.GetDrawingFromStream(index, data, type);
  return data.Bytes();
}

std::set<uint32_t> ShapeIds(const TDrawing& drawing) {
  std::set<uint32_t> ids;
  for (int32_t i = 0; i < drawing.RecordCache()->Shape.Count(); ++i)
    ids.insert(drawing.RecordCache()->Shape.Item(i)->ShapeId());
  return ids;
}

class PictureDrawing : public ::testing::Test {
 protected:
  void Add(uint8_t seed, const TClientAnchor& anchor) {
    drawing.AddImage(test::PatternBytes(300, seed), TXlsImgTypes::xli_Jpeg, u"", anchor, nullptr);
  }
  TDrawingGroup group;
  TDrawing drawing{&group};
};

TEST_F(PictureDrawing, FirstPictureMakesTheDrawingAndItsIds) {
  Add(1, Anchor(0, 5, 7));
  ASSERT_EQ(drawing.DrawingCount(), 1);
  EXPECT_EQ(ShapeIds(drawing), (std::set<uint32_t>{1024, 1025}));
  EXPECT_EQ(drawing.RecordCache()->Obj.Item(0)->ObjId(), 1);
  EXPECT_EQ(drawing.GetDrawingRow(0), 5);
  TXlsImgTypes type = TXlsImgTypes::xli_Unknown;
  EXPECT_EQ(PictureOf(drawing, 0, type), test::PatternBytes(300, 1));
  EXPECT_EQ(type, TXlsImgTypes::xli_Jpeg);
  EXPECT_EQ(MessageOf([&] { drawing.GetAnchor(1); }), u"Index out of range");
}

TEST_F(PictureDrawing, DeletingAPictureRenumbersTheOthers) {
  Add(1, Anchor(0, 1, 2));
  Add(2, Anchor(0, 3, 4));
  drawing.DeleteImage(0);
  ASSERT_EQ(drawing.DrawingCount(), 1);
  TXlsImgTypes type = TXlsImgTypes::xli_Unknown;
  EXPECT_EQ(PictureOf(drawing, 0, type), test::PatternBytes(300, 2));
  EXPECT_EQ(drawing.RecordCache()->Dg->ShapeCount(), 2u);
}

TEST_F(PictureDrawing, DeletedRowsTakeThePicturesThatResizeWithThem) {
  Add(1, Anchor(0, 5, 9));  // moves and resizes: inside rows 5..9
  Add(2, Anchor(2, 5, 9));  // moves only
  Add(3, Anchor(0, 20, 22));
  drawing.DeleteRows(5, 5, test::SheetInfoFor(0, 0), nullptr);
  ASSERT_EQ(drawing.DrawingCount(), 2);
  EXPECT_EQ(drawing.GetDrawingRow(0), 5);
  EXPECT_EQ(drawing.GetDrawingRow(1), 15);
}

TEST_F(PictureDrawing, CopiedDrawingTakesIdsOfItsOwnAndSharesThePictures) {
  Add(1, Anchor(0, 1, 2));
  TDrawing copy(&group);
  copy.CopyFrom(drawing, nullptr);
  EXPECT_NE(copy.RecordCache()->Dg->Instance(), drawing.RecordCache()->Dg->Instance());
  EXPECT_EQ(ShapeIds(copy), (std::set<uint32_t>{2048, 2049}));
  EXPECT_EQ(copy.RecordCache()->Obj.Item(0)->ObjId(), drawing.RecordCache()->Obj.Item(0)->ObjId());
  TXlsImgTypes type = TXlsImgTypes::xli_Unknown;
  EXPECT_EQ(PictureOf(copy, 0, type), test::PatternBytes(300, 1));
  // Freeing the copy leaves the source's picture in the store.
  copy.Clear();
  EXPECT_EQ(PictureOf(drawing, 0, type), test::PatternBytes(300, 1));
}

TEST_F(PictureDrawing, AutoFilterButtonsCoverTheirCellsAndLeaveTheOtherObjects) {
  Add(1, Anchor(0, 5, 7));
  drawing.AddNewComment(Anchor(3, 1, 2), nullptr);
  // The comment's client data and text box atoms, and the picture's.
  drawing.AddAutoFilter(0, 4, 2, nullptr);  // no columns: no buttons
  ASSERT_EQ(drawing.ObjectCount(), 3);

  drawing.AddAutoFilter(0, 2, 4, nullptr);
  ASSERT_EQ(drawing.ObjectCount(), 6);
  for (uint16_t i = 0; i < 3; ++i) {
    const TClientAnchor a = drawing.RecordCache()->Anchor.Item(2 + i)->GetAnchor();
    // Flag 1, from the top left corner of C1 (D1, E1) to that of the next
    // cell down and right.
    EXPECT_EQ((std::array{a.Flag, a.Col1, a.Dx1, a.Row1, a.Dy1, a.Col2, a.Dx2, a.Row2, a.Dy2}),
              (std::array<uint16_t, 9>{1, uint16_t(2 + i), 0, 0, 0, uint16_t(3 + i), 0, 1, 0}));
    const auto* obj = dynamic_cast<const TMsObj*>(drawing.RecordCache()->Obj.Item(3 + i)->ClientData());
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsAutoFilter());
    EXPECT_EQ(obj->Id(), 3 + i);
  }
  EXPECT_EQ(ShapeIds(drawing), (std::set<uint32_t>{1024, 1025, 1026, 1027, 1028, 1029}));

  drawing.RemoveAutoFilter();
  EXPECT_EQ(drawing.ObjectCount(), 3);
  EXPECT_EQ(drawing.DrawingCount(), 1);
  EXPECT_EQ(ShapeIds(drawing), (std::set<uint32_t>{1024, 1025, 1026}));
  TDrawing empty(&group);
  empty.RemoveAutoFilter();  // no objects: nothing to do
  EXPECT_FALSE(empty.HasTree());
}

}  // namespace
}  // namespace qm::gridxls
