// Drawing records as written: a sheet with one picture and a sheet with one
// comment read back field by field (each field named as the published
// drawing and workbook formats name it), the drawing group with its shape
// id clusters and picture store, and a workbook without shapes writing
// nothing.
#include <gtest/gtest.h>

#include "tests/xlswriter/draw_test_support.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_record_ids.h"

namespace qm::xlswriter {
namespace {

using testing::PngHeader;
using testing::StreamOf;
using testing::TFieldCursor;


const TMSOClientAnchor kAnchor{1, 2, 3, 4, 5, 6, 7, 8};

class DrawRecords : public ::testing::Test {
 protected:
  int32_t AddPicture(const std::string& ABytes) {
    const TEasyStream Stream = StreamOf(ABytes);
    int32_t Id = -1, Width = 0, Height = 0;
    Data.AddBLIPData("", &Stream, Id, Width, Height);
    return Id;
  }
  std::vector<testing::TRecord> SheetRecords(int32_t ASheet) {
    TEasyStream Out;
    Data.WriteMSODataSheet(Out, ASheet);
    return testing::ParseRecords(testing::BytesOf(Out));
  }
  std::string Group() {
    TEasyStream Out;
    Data.WriteMSODataGlobal(Out);
    return testing::BytesOf(Out);
  }

  TMSOData Data;
};

// The first drawing record of a sheet opens the drawing, its shape group
// and the group's own shape.
void ExpectOpening(TFieldCursor& C, uint32_t ADrawingLength, uint32_t AShapesInWorkbook, uint32_t ALastSPID,
                   uint32_t AFirstSPID) {
  EXPECT_EQ(C.Header(), "15/0/0xF002/" + std::to_string(ADrawingLength));  // OfficeArtDgContainer
  EXPECT_EQ(C.Header(), "0/1/0xF008/8");                                    // OfficeArtFDG
  EXPECT_EQ(C.U32(), AShapesInWorkbook + 1);                                // csp
  EXPECT_EQ(C.U32(), ALastSPID);                                            // spidCur
  EXPECT_EQ(C.Header(), "15/0/0xF003/" + std::to_string(ADrawingLength - 24));  // OfficeArtSpgrContainer
  EXPECT_EQ(C.Header(), "15/0/0xF004/40");                                  // OfficeArtSpContainer
  EXPECT_EQ(C.Header(), "1/0/0xF009/16");                                   // OfficeArtFSPGR
  EXPECT_EQ(C.Take(16), std::string(16, '\0'));                             // xLeft yTop xRight yBottom
  EXPECT_EQ(C.Header(), "2/0/0xF00A/8");                                    // OfficeArtFSP
  EXPECT_EQ(C.U32(), AFirstSPID);                                           // spid
  EXPECT_EQ(C.U32(), 5u);                                                   // fGroup | fPatriarch
}

void ExpectAnchorAndClientData(TFieldCursor& C) {
  EXPECT_EQ(C.Header(), "0/0/0xF010/18");  // OfficeArtClientAnchorSheet
  EXPECT_EQ(C.U16(), 2u);                  // fMove clear, fSize set
  for (uint32_t Value : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) EXPECT_EQ(C.U16(), Value);  // colL dxL rwT dyT colR dxR rwB dyB
  EXPECT_EQ(C.Header(), "0/0/0xF011/0");   // OfficeArtClientData
}

TEST_F(DrawRecords, OnePictureSheet) {
  Data.AddShapeImage(0, AddPicture(PngHeader(300, 200)), kAnchor);
  Data.PrepareWriteMSOData();
  const auto Records = SheetRecords(0);
  ASSERT_EQ(testing::RecordIds(Records), (std::vector<uint16_t>{kRecordMSODRAWING, kRecordOBJ}));

  TFieldCursor C(Records[0].Body);
  ExpectOpening(C, 152, 1, 1025, 1024);
  EXPECT_EQ(C.Header(), "15/0/0xF004/72");  // OfficeArtSpContainer of the picture
  EXPECT_EQ(C.Header(), "2/75/0xF00A/8");   // OfficeArtFSP, msosptPictureFrame
  EXPECT_EQ(C.U32(), 1025u);                // spid
  EXPECT_EQ(C.U32(), 0x0A00u);              // fHaveAnchor | fHaveSpt
  EXPECT_EQ(C.Header(), "3/2/0xF00B/14");   // OfficeArtFOPT, two properties
  EXPECT_EQ(C.U16(), 0x4104u);              // pib, fBid
  EXPECT_EQ(C.U32(), 1u);                   // the first picture of the store
  EXPECT_EQ(C.U16(), 0xC105u);              // pibName, fBid | fComplex
  EXPECT_EQ(C.U32(), 2u);                   // its size: an empty name and its terminator
  EXPECT_EQ(C.U16(), 0u);
  ExpectAnchorAndClientData(C);
  EXPECT_EQ(C.Left(), 0u);

  TFieldCursor O(Records[1].Body);
  EXPECT_EQ(O.U16(), 0x15u);     // FtCmo: ft
  EXPECT_EQ(O.U16(), 18u);       // cb
  EXPECT_EQ(O.U16(), 8u);        // ot: picture
  EXPECT_EQ(O.U16(), 1u);        // id
  EXPECT_EQ(O.U16(), 0x6011u);   // fLocked | fPrint | fAutoFill | fAutoLine
  EXPECT_EQ(O.Take(12), std::string(12, '\0'));
  EXPECT_EQ(O.U16(), 7u);        // FtCf: ft
  EXPECT_EQ(O.U16(), 2u);        // cb
  EXPECT_EQ(O.U16(), 0xFFFFu);   // cf: unspecified format
  EXPECT_EQ(O.U16(), 8u);        // FtPioGrbit: ft
  EXPECT_EQ(O.U16(), 2u);        // cb
  EXPECT_EQ(O.U16(), 1u);        // fAutoPict
  EXPECT_EQ(O.U32(), 0u);        // FtEnd
  EXPECT_EQ(O.Left(), 0u);
}

TEST_F(DrawRecords, OneCommentSheet) {
  const std::string Runs = testing::Bytes({0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
  Data.AddShapeComment(0, 4, 2, u"Hi", u"Ann", Runs, kAnchor);
  Data.PrepareWriteMSOData();
  const auto Records = SheetRecords(0);
  ASSERT_EQ(testing::RecordIds(Records),
            (std::vector<uint16_t>{kRecordMSODRAWING, kRecordOBJ, kRecordMSODRAWING, kRecordTXO, kRecordCONTINUE,
                                   kRecordCONTINUE, kRecordNOTE}));

  TFieldCursor C(Records[0].Body);
  ExpectOpening(C, 200, 1, 1025, 1024);
  EXPECT_EQ(C.Header(), "15/0/0xF004/120");  // OfficeArtSpContainer, counting the text box that follows
  EXPECT_EQ(C.Header(), "2/202/0xF00A/8");   // OfficeArtFSP, msosptTextBox
  EXPECT_EQ(C.U32(), 1025u);
  EXPECT_EQ(C.U32(), 0x0A00u);
  EXPECT_EQ(C.Header(), "3/9/0xF00B/54");
  const std::pair<uint32_t, uint32_t> Properties[] = {
      {0x0080, 0x00ED1AE8},  // lTxid
      {0x00BF, 0x00080008},  // text boolean properties
      {0x0158, 0},           // cxk: no connection points
      {0x0181, 0x08000050},  // fillColor: the comment yellow
      {0x0183, 0x08000050},  // fillBackColor
      {0x01BF, 0x00110010},  // fill boolean properties
      {0x0201, 0},           // shadowColor
      {0x023F, 0x00030003},  // shadow boolean properties
      {0x03BF, 0x000A0002},  // group boolean properties: hidden
  };
  for (const auto& [Id, Value] : Properties) {
    EXPECT_EQ(C.U16(), Id);
    EXPECT_EQ(C.U32(), Value) << std::hex << Id;
  }
  ExpectAnchorAndClientData(C);
  EXPECT_EQ(C.Left(), 0u);

  TFieldCursor O(Records[1].Body);
  EXPECT_EQ(O.U16(), 0x15u);    // FtCmo
  EXPECT_EQ(O.U16(), 18u);
  EXPECT_EQ(O.U16(), 25u);      // ot: comment
  EXPECT_EQ(O.U16(), 1u);       // id
  EXPECT_EQ(O.U16(), 0x4011u);  // fLocked | fPrint | fAutoFill
  EXPECT_EQ(O.Take(12), std::string(12, '\0'));
  EXPECT_EQ(O.U16(), 0x0Du);    // FtNts: ft
  EXPECT_EQ(O.U16(), 22u);      // cb
  EXPECT_EQ(O.Take(16), testing::Bytes({0x38, 0x98, 0xEB, 0x79, 0x19, 0x2D, 0x92, 0x42, 0xBE, 0x49, 0x77, 0x64,
                                        0xE2, 0xC4, 0x18, 0xED}));  // guid
  EXPECT_EQ(O.U16(), 0u);       // fSharedNote
  EXPECT_EQ(O.U32(), 0x10u);    // unused
  EXPECT_EQ(O.U32(), 0u);       // FtEnd
  EXPECT_EQ(O.Left(), 0u);

  TFieldCursor Box(Records[2].Body);
  EXPECT_EQ(Box.Header(), "0/0/0xF00D/0");  // OfficeArtClientTextbox
  EXPECT_EQ(Box.Left(), 0u);

  TFieldCursor T(Records[3].Body);
  EXPECT_EQ(T.U16(), 0x0212u);  // hAlignment left, vAlignment top, fLockText
  EXPECT_EQ(T.U16(), 0u);       // rot
  EXPECT_EQ(T.Take(6), std::string(6, '\0'));
  EXPECT_EQ(T.U16(), 2u);       // cchText
  EXPECT_EQ(T.U16(), 16u);      // cbRuns
  EXPECT_EQ(T.U32(), 0u);       // ifntEmpty and the formula
  EXPECT_EQ(T.Left(), 0u);
  EXPECT_EQ(Records[4].Body, std::string("\x01H\0i\0", 5));  // fHighByte, the characters
  EXPECT_EQ(Records[5].Body, Runs);

  TFieldCursor N(Records[6].Body);
  EXPECT_EQ(N.U16(), 4u);   // rw
  EXPECT_EQ(N.U16(), 2u);   // col
  EXPECT_EQ(N.U16(), 0u);   // grbit: not shown
  EXPECT_EQ(N.U16(), 1u);   // idObj
  EXPECT_EQ(N.U16(), 3u);   // stAuthor: cch
  EXPECT_EQ(N.U8(), 1u);    // fHighByte
  EXPECT_EQ(N.Take(6), std::string("A\0n\0n\0", 6));
  EXPECT_EQ(N.U8(), 0u);    // unused
  EXPECT_EQ(N.Left(), 0u);
}

TEST_F(DrawRecords, CommentWithoutTextWritesTheOptionByteAlone) {
  Data.AddShapeComment(0, 0, 0, u"", u"", "", kAnchor);
  Data.PrepareWriteMSOData();
  const auto Records = SheetRecords(0);
  const testing::TRecord* Txo = testing::FindRecord(Records, kRecordTXO);
  ASSERT_NE(Txo, nullptr);
  EXPECT_EQ(testing::U16At(Txo->Body, 10), 0u);
  const testing::TRecord* Text = testing::FindRecord(Records, kRecordCONTINUE);
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Body, "\x01");
}

TEST_F(DrawRecords, ALongCommentTextGoesOnInFurtherContinueRecords) {
  const std::u16string Text(5000, u'x');
  Data.AddShapeComment(0, 0, 0, Text, u"", "", kAnchor);
  Data.PrepareWriteMSOData();
  const auto Texts = testing::BodiesOf(SheetRecords(0), kRecordCONTINUE);
  ASSERT_EQ(Texts.size(), 3u);  // two parts of the text, the runs
  EXPECT_EQ(Texts[0].size(), 1u + 2 * 4111);
  EXPECT_EQ(Texts[1].size(), 1u + 2 * (5000 - 4111));
  EXPECT_EQ(Texts[1][0], '\x01');
}

TEST_F(DrawRecords, CommentTooLongToCountIsRefusedBeforeWriting) {
  const struct {
    const char* Name;
    std::u16string Text;
    std::string Runs;
  } Cases[] = {
      {"text", std::u16string(65536, u'x'), ""},
      {"runs", u"x", std::string(65536, '\0')},
  };
  for (const auto& Case : Cases) {
    try {
      Data.AddShapeComment(0, 0, 0, Case.Text, u"", Case.Runs, kAnchor);
      ADD_FAILURE() << Case.Name << ": accepted";
    } catch (const EXLSError& E) {
      EXPECT_EQ(E.ErrorCode(), TXLSErrorCode::EXLS_BADCELLVALUE) << Case.Name;
    }
  }
  EXPECT_EQ(Data.ShapesCount(), 0);
  Data.AddShapeComment(0, 0, 0, std::u16string(65535, u'x'), u"", "", kAnchor);
  EXPECT_EQ(Data.ShapesCount(), 1);
}

TEST_F(DrawRecords, ShapeIdsAndClustersOfTwoSheets) {
  const int32_t Picture = AddPicture(PngHeader(10, 10));
  Data.AddShapeImage(0, Picture, kAnchor);
  Data.AddShapeImage(2, Picture, kAnchor);
  Data.PrepareWriteMSOData();
  EXPECT_EQ(Data.Shape(0).SPID, 1025u);
  EXPECT_EQ(Data.Shape(1).SPID, 3073u);
  EXPECT_EQ(Data.Shape(0).ObjectID, 1);
  EXPECT_EQ(Data.Shape(1).ObjectID, 1);
  EXPECT_TRUE(SheetRecords(1).empty());

  const auto Sheet2Records = SheetRecords(2);
  TFieldCursor Sheet2(Sheet2Records[0].Body);
  Sheet2.Header();
  EXPECT_EQ(Sheet2.Header(), "0/1/0xF008/8");
  EXPECT_EQ(Sheet2.U32(), 3u);     // csp: the workbook's shapes + 1
  EXPECT_EQ(Sheet2.U32(), 3073u);  // spidCur

  const std::string GroupBytes = Group();
  TFieldCursor G(GroupBytes);
  G.Header();                                 // OfficeArtDggContainer
  EXPECT_EQ(G.Header(), "0/0/0xF006/32");     // OfficeArtFDGGBlock with two clusters
  EXPECT_EQ(G.U32(), 3073u);                  // spidMax
  EXPECT_EQ(G.U32(), 3u);                     // cidcl: clusters + 1
  EXPECT_EQ(G.U32(), 4u);                     // cspSaved
  EXPECT_EQ(G.U32(), 1u);                     // cdgSaved
  const std::pair<uint32_t, uint32_t> Clusters[] = {{1, 2}, {3, 2}};  // dgid, cspidCur
  for (const auto& [Drawing, Next] : Clusters) {
    EXPECT_EQ(G.U32(), Drawing);
    EXPECT_EQ(G.U32(), Next);
  }
}

TEST_F(DrawRecords, DrawingGroupWithOneSharedPicture) {
  const std::string Png = PngHeader(300, 200);
  Data.AddShapeImage(0, AddPicture(Png), kAnchor);
  Data.AddShapeImage(0, AddPicture(Png), kAnchor);
  ASSERT_EQ(Data.BLIPCount(), 1);
  Data.PrepareWriteMSOData();
  const std::string Bytes = Group();

  TFieldCursor G(Bytes);
  EXPECT_EQ(G.Header(), "15/0/0xF000/" + std::to_string(Bytes.size() - 8));  // OfficeArtDggContainer
  EXPECT_EQ(G.Header(), "0/0/0xF006/24");
  EXPECT_EQ(G.U32(), 1026u);  // spidMax
  EXPECT_EQ(G.U32(), 2u);     // cidcl
  EXPECT_EQ(G.U32(), 3u);     // cspSaved
  EXPECT_EQ(G.U32(), 1u);     // cdgSaved
  EXPECT_EQ(G.U32(), 1u);     // dgid
  EXPECT_EQ(G.U32(), 3u);     // cspidCur
  const uint32_t Embedded = static_cast<uint32_t>(Png.size()) + 25;
  EXPECT_EQ(G.Header(), "15/1/0xF001/" + std::to_string(Embedded + 44));  // OfficeArtBStoreContainer
  EXPECT_EQ(G.Header(), "2/6/0xF007/" + std::to_string(Embedded + 36));   // OfficeArtFBSE of a PNG
  EXPECT_EQ(G.U8(), 6u);                         // btWin32
  EXPECT_EQ(G.U8(), 6u);                         // btMacOS
  EXPECT_EQ(G.Take(16), std::string(16, '\0'));  // rgbUid
  EXPECT_EQ(G.U16(), 0xFFu);                     // tag
  EXPECT_EQ(G.U32(), Embedded);                  // size
  EXPECT_EQ(G.U32(), 2u);                        // cRef: both shapes
  EXPECT_EQ(G.U32(), 0u);                        // foDelay
  EXPECT_EQ(G.U32(), 0u);                        // unused, cbName
  EXPECT_EQ(G.Header(), "0/1760/0xF01E/" + std::to_string(Embedded - 8));  // OfficeArtBlipPNG
  EXPECT_EQ(G.Take(16), std::string(16, '\0'));  // rgbUid1
  EXPECT_EQ(G.U8(), 0xFFu);                      // tag
  EXPECT_EQ(G.Take(Png.size()), Png);
  EXPECT_EQ(G.Header(), "3/3/0xF00B/18");        // OfficeArtFOPT of the defaults
  for (const auto& [Id, Value] : {std::pair<uint32_t, uint32_t>{0x00BF, 0x00080008}, {0x0181, 0x08000041},
                                  {0x01C0, 0x08000040}}) {
    EXPECT_EQ(G.U16(), Id);
    EXPECT_EQ(G.U32(), Value);
  }
  EXPECT_EQ(G.Header(), "0/4/0xF11E/16");        // OfficeArtSplitMenuColorContainer
  for (uint32_t Colour : {0x0800000Du, 0x0800000Cu, 0x08000017u, 0x100000F7u}) EXPECT_EQ(G.U32(), Colour);
  EXPECT_EQ(G.Left(), 0u);
}

TEST_F(DrawRecords, NoShapesNoBytes) {
  AddPicture(PngHeader(1, 1));
  Data.PrepareWriteMSOData();
  EXPECT_TRUE(Group().empty());
  EXPECT_TRUE(SheetRecords(0).empty());
}

}  // namespace
}  // namespace qm::xlswriter
