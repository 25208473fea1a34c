// A sheet's drawing and the workbook's drawing group: a comment shape made
// in an empty workbook, both trees written and read back byte for byte,
// and drawing records in the wrong order refused.
#include "gridxls/drawing.h"

#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/client_data_records.h"
#include "gridxls/drawing_group.h"
#include "gridxls/drawing_tree_io.h"
#include "gridxls/escher_ids.h"
#include "gridxls/obj_client.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_factory.h"
#include "gridxls/structure_records.h"
#include "gridxls/txo_text.h"
#include "escher_test_support.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::AppendRecord;
using test::MessageOf;
using test::TBytes;

// Takes the records by value, so the caller's bytes stay as they are. The closing EOF gives the
// loader a next header to stop at after the last drawing record.
TBytes WithEof(TBytes aRecords) {
  AppendRecord(aRecords, xlr::EOF_, {});
  return aRecords;
}

// A stream of records opened at its first record, as the sections hand
// drawing records over.
struct TOpenStream {
  // Reads the first header by hand, the id from bytes 0 and 1 and the size from bytes 2 and 3,
  // which leaves the file at the record's data, where LoadRecord expects it.
  explicit TOpenStream(const TBytes& aRecords) : stream(WithEof(aRecords)) {
    uint8_t bytes[4];
    stream.File().ReadMem(bytes, 4);
    header = {GetWord(bytes, 0), GetWord(bytes, 2)};
  }
  // Loads the record that header describes. As an argument of LoadFromStream it is done before the
  // loader's body runs, so the loader starts with its first record already in hand.
  std::unique_ptr<TBaseRecord> Next() { return LoadRecord(stream.File(), header); }
  test::TRecordStream stream;
  TRecordHeader header;
};

// One comment in an otherwise empty drawing. AddNewComment returns the client data atom; the text
// box is reached through the atom's parent, the shape container, whose last record it is.
class CommentDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    TClientAnchor anchor;
    anchor.Col1 = 1;
    anchor.Row1 = 2;
    anchor.Col2 = 3;
    anchor.Row2 = 6;
    TEscherClientDataRecord* atom = drawing.AddNewComment(anchor, nullptr);
    ASSERT_NE(atom, nullptr);
    auto* shape = static_cast<TEscherContainerRecord*>(atom->FParent);
    textBox = dynamic_cast<TEscherClientTextBoxRecord*>(shape->LastRecord());
    ASSERT_NE(textBox, nullptr);
    textBox->SetValue(u"A note");
  }

  // The group stands before the drawing that points to it, so it is made first and destroyed last.
  TDrawingGroup group;
  TDrawing drawing{&group};
  // Points into the drawing's tree, which owns it.
  TEscherClientTextBoxRecord* textBox = nullptr;
};

// The group starts empty, so its container and the four records in it come from adding the
// comment. Shapes and objects are numbered apart: shape ids start at 1024, object ids at 1.
TEST_F(CommentDrawing, MakesTheGroupAndTheFirstIds) {
  auto* root = static_cast<TEscherContainerRecord*>(group.DggContainer());
  EXPECT_NE(root->FindRec<TEscherDggRecord>(), nullptr);
  EXPECT_EQ(root->ContainedRecords().Count(), 4);

  const TEscherShapeCache& shapes = drawing.RecordCache()->Shape;
  // One comment, yet two shapes: the drawing has a shape of its own besides the comment's.
  ASSERT_EQ(shapes.Count(), 2);
  EXPECT_EQ(shapes.Item(0)->ShapeId(), 1024u);
  EXPECT_EQ(shapes.Item(1)->ShapeId(), 1025u);
  ASSERT_NE(drawing.FindObjId(1), nullptr);
  EXPECT_EQ(drawing.FindObjId(2), nullptr);
  EXPECT_EQ(textBox->Value(), u"A note");
}

// Compares bytes instead of fields, so a record lost, moved or resized on the way through the
// loader shows up.
TEST_F(CommentDrawing, WrittenTreesReadBackTheSame) {
  const TBytes groupBytes = test::SavedBytes([&](TOle2File& f) { group.SaveToStream(f); });
  const TBytes drawingBytes = test::SavedBytes([&](TOle2File& f) { drawing.SaveToStream(f); });
  // TotalSize is worked out without writing and has to agree with the bytes that SaveToStream
  // produces.
  EXPECT_EQ(static_cast<int64_t>(groupBytes.size()), group.TotalSize());
  EXPECT_EQ(static_cast<int64_t>(drawingBytes.size()), drawing.TotalSize());

  // The drawing breaks off after each client atom for the OBJ and the TXO.
  std::vector<uint16_t> ids;
  for (const auto& piece : test::Pieces(drawingBytes)) ids.push_back(piece.Id);
  // The two CONTINUE records belong to the TXO: the first holds the characters, the second the
  // formatting runs.
  EXPECT_EQ(ids, (std::vector<uint16_t>{MsoDrawingId, xlr::OBJ, MsoDrawingId, xlr::TXO, xlr::CONTINUE,
                                        xlr::CONTINUE}));

  // The group is read first because the second drawing is built on it.
  TDrawingGroup group2;
  TOpenStream groupStream(groupBytes);
  group2.LoadFromStream(groupStream.stream.File(), groupStream.header, groupStream.Next());
  EXPECT_EQ(test::SavedBytes([&](TOle2File& f) { group2.SaveToStream(f); }), groupBytes);

  TDrawing drawing2(&group2);
  TOpenStream drawingStream(drawingBytes);
  drawing2.LoadFromStream(drawingStream.stream.File(), drawingStream.header, drawingStream.Next(), nullptr);
  // The loader stops at the first record that is not its own and leaves that header for the
  // caller, who goes on from there.
  EXPECT_EQ(drawingStream.header.Id, xlr::EOF_);
  EXPECT_EQ(test::SavedBytes([&](TOle2File& f) { drawing2.SaveToStream(f); }), drawingBytes);
  EXPECT_EQ(drawing2.RecordCache()->MaxObjId, 1);
  // The comment counts as two objects, its client data atom and its text box atom.
  EXPECT_EQ(drawing2.ObjectCount(), 2);
}

// 8224 bytes is the most a BIFF8 record may hold. At one byte a character the text takes 20000
// bytes, more than two records can carry (16448), so it has to be split and joined again on
// reading.
TEST_F(CommentDrawing, LongNoteTextIsWrittenInValidRecords) {
  textBox->SetValue(std::u16string(20000, u'n'));
  const TBytes drawingBytes = test::SavedBytes([&](TOle2File& f) { drawing.SaveToStream(f); });
  for (const auto& piece : test::Pieces(drawingBytes)) EXPECT_LE(piece.Data.size(), 8224u);

  TDrawingGroup group2;
  // The saved group is not loaded here; an empty one is enough to read the drawing.
  group2.EnsureDwgGroup();
  TDrawing drawing2(&group2);
  TOpenStream drawingStream(drawingBytes);
  drawing2.LoadFromStream(drawingStream.stream.File(), drawingStream.header, drawingStream.Next(), nullptr);
  // The same way to the text box as in SetUp: from the object's client data to its shape, then to
  // the last record.
  auto* shape = static_cast<TEscherContainerRecord*>(drawing2.FindObjId(1)->FParent);
  EXPECT_EQ(static_cast<TEscherClientTextBoxRecord*>(shape->LastRecord())->Value(), std::u16string(20000, u'n'));
}

// Drawing bytes of one shape container holding a client data atom, then
// optionally more bytes inside the same container.
TBytes ShapeWithClientData(bool aBytesAfterAtom) {
  using test::EscherBytes;
  // Built from the inside out, since each header holds the length of what it contains. The atom is
  // empty because its content is the OBJ record that should follow; 0x000F marks a container,
  // 0x0000 an atom.
  TBytes atom = EscherBytes(0x0000, escher::ClientData, {});
  // Two more bytes of data behind the atom, in an atom of their own, leave the drawing record
  // unfinished at the point where the OBJ is due.
  TBytes extra = aBytesAfterAtom ? EscherBytes(0x0000, 0xF222, {1, 2}) : TBytes{};
  TBytes shape = EscherBytes(0x000F, escher::SpContainer, test::Concat({atom, extra}));
  TBytes patriarch = EscherBytes(0x000F, escher::SpgrContainer, shape);
  return EscherBytes(0x000F, escher::DgContainer, patriarch);
}

// A case varies two things: whether drawing bytes remain after the client atom, and the id of the
// record that comes next.
struct TBadOrderCase {
  const char* name;
  bool bytesAfterAtom;
  uint16_t followingId;
  const char16_t* message;
};

class DrawingBadOrder : public ::testing::TestWithParam<TBadOrderCase> {};

TEST_P(DrawingBadOrder, IsRefused) {
  const TBadOrderCase& c = GetParam();
  TBytes records;
  AppendRecord(records, MsoDrawingId, ShapeWithClientData(c.bytesAfterAtom));
  uint16_t maxId = 0;
  auto obj = TMsObj::CreateEmptyImg(maxId);
  // The data is that of a valid OBJ in each case, so the refusal depends on the id and the place,
  // not on the content.
  AppendRecord(records, c.followingId,
               TBytes(obj->ObjRecordData()->Data().begin(), obj->ObjRecordData()->Data().end()));

  TDrawingGroup group;
  group.EnsureDwgGroup();
  TDrawing drawing(&group);
  TOpenStream stream(records);
  EXPECT_EQ(MessageOf([&] { drawing.LoadFromStream(stream.stream.File(), stream.header, stream.Next(), nullptr); }),
            c.message);
  // The half-read tree is dropped, so the drawing is as empty as before the call.
  EXPECT_FALSE(drawing.HasTree());
}

// Bytes left over give the general message for a broken file; a wrong record in the place of the
// OBJ gives the one about drawing records. The names become test names, so they hold letters
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingBadOrder,
    ::testing::Values(TBadOrderCase{"ObjWhileDrawingBytesRemain", true, xlr::OBJ,
                                  u"Error reading Excel records. File invalid"},
                    TBadOrderCase{"TxoWhereObjExpected", false, xlr::TXO, u"The file has an usupported drawing record"},
                    TBadOrderCase{"StreamEndsBeforeTheObj", false, xlr::EOF_,
                                  u"The file has an usupported drawing record"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first tree is complete within its record, so the first load ends at the header of the
// second. Loading again into a drawing that already has a tree is the error.
TEST(Drawing, SecondTreeForOneSheetIsRefused) {
  TBytes records;
  AppendRecord(records, MsoDrawingId, test::EscherBytes(0x000F, escher::DgContainer, {}));
  AppendRecord(records, MsoDrawingId, test::EscherBytes(0x000F, escher::DgContainer, {}));
  TDrawingGroup group;
  TDrawing drawing(&group);
  TOpenStream stream(records);
  drawing.LoadFromStream(stream.stream.File(), stream.header, stream.Next(), nullptr);
  EXPECT_EQ(MessageOf([&] { drawing.LoadFromStream(stream.stream.File(), stream.header, stream.Next(), nullptr); }),
            u"Error reading Excel records. File invalid");
}

// A drawing can be constructed without a group; the check comes when a comment is added, as that
// needs the group for its ids.
TEST(Drawing, WithoutItsGroupNothingIsMade) {
  TDrawing drawing(nullptr);
  EXPECT_EQ(MessageOf([&] { drawing.AddNewComment({}, nullptr); }), u"DrawingGroup can't be nil");
}

}  // namespace
}  // namespace qm::gridxls
