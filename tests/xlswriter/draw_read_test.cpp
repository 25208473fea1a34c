// Drawing records read back: what TMSOData writes for a picture and a
// comment comes back through its reading side; shapes that no OBJ record
// confirms are dropped; damaged drawing data is refused with the drawing
// error and never read past its end.
#include <gtest/gtest.h>

#include "tests/xlswriter/draw_test_support.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_record_ids.h"

namespace qm::xlswriter {
namespace {

using testing::StreamOf;


// The round-trip tests let one TMSOData write a picture and a comment, then feed the resulting
// bytes to a second, empty one and compare its shapes with the values put in. Where the drawing
// group is read at all, it goes in before the sheets, since it carries the picture store the
// shapes refer to, and DeleteUnconfirmedShapes comes after the last sheet. The remaining tests
// hand malformed or shortened bytes to single reading methods, with a new TMSOData for each input
// so that nothing carries over from one to the next.
const TMSOClientAnchor kPictureAnchor{1, 2, 3, 4, 5, 6, 7, 8};
const TMSOClientAnchor kCommentAnchor{3, 240, 3, 151, 4, 816, 6, 136};
// The length is given because the runs contain zero bytes; without it the string would end after
// the first byte.
const std::string kRuns("\x02\0\0\0\0\0\0\0", 8);

// Hands a sheet's records to the reading side the way the workbook reader
// does: the text object's CONTINUE records numbered 1 and 2.
void ReadSheet(TMSOData& AData, const std::vector<testing::TRecord>& ARecords, int32_t ASheet,
               bool ASkipObjects = false) {
  // A TXO record sets this to 0 and each CONTINUE raises it before the call, so the text arrives
  // as number 1 and the formatting runs as number 2. Another TXO starts the count again.
  int32_t ContinueNumber = -1;
  for (const auto& Record : ARecords) {
    TEasyStream Body = StreamOf(Record.Body);
    Body.Seek(0);
    switch (Record.Id) {
      case kRecordMSODRAWING: AData.AddMSODrawingData(Body, ASheet); break;
      case kRecordOBJ:
        // Leaving the OBJ record out lets a test have a shape that was drawn but never confirmed.
        if (!ASkipObjects) AData.AddDescribesObjectData(Body, ASheet);
        break;
      case kRecordTXO:
        ContinueNumber = 0;
        AData.AddTextObjectData(Body, ASheet, ContinueNumber);
        break;
      case kRecordCONTINUE: AData.AddTextObjectData(Body, ASheet, ++ContinueNumber); break;
      case kRecordNOTE: AData.AddCommentData(Body, ASheet); break;
      // An unexpected record fails the test instead of being passed over, so a new kind of record
      // written for a sheet has to be given a reading call here.
      default: ADD_FAILURE() << "record " << Record.Id;
    }
  }
}

// Holds the writing side shared by the tests: a picture on sheet 0 and a comment on sheet 1, so
// that each sheet can be read back without the other.
class DrawRead : public ::testing::Test {
 protected:
  void SetUp() override {
    const TEasyStream Png = StreamOf(testing::PngHeader(300, 200));
    int32_t Id = 0, Width = 0, Height = 0;
    // Fills Id, which the picture shape below needs to name its entry in the store.
    Written.AddBLIPData("", &Png, Id, Width, Height);
    Written.AddShapeImage(0, Id, kPictureAnchor);
    Written.AddShapeComment(1, 4, 2, u"Hi", u"Ann", kRuns, kCommentAnchor);
    // Has to follow the last added shape and precede both write calls used by Group and Sheet.
    Written.PrepareWriteMSOData();
  }
  // Rewound before it is returned, because the tests pass it straight to the reading side.
  TEasyStream Group() const {
    TEasyStream Out;
    Written.WriteMSODataGlobal(Out);
    Out.Seek(0);
    return Out;
  }
  // Cuts the written bytes into records; ReadSheet then makes a rewound stream from each body.
  std::vector<testing::TRecord> Sheet(int32_t ASheet) const {
    TEasyStream Out;
    Written.WriteMSODataSheet(Out, ASheet);
    return testing::ParseRecords(testing::BytesOf(Out));
  }

  TMSOData Written;
};

TEST_F(DrawRead, PictureAndCommentComeBack) {
  TMSOData Read;
  TEasyStream GroupData = Group();
  Read.AddMSODrawingGroupData(GroupData);
  ReadSheet(Read, Sheet(0), 0);
  ReadSheet(Read, Sheet(1), 1);
  Read.DeleteUnconfirmedShapes();

  ASSERT_EQ(Read.BLIPCount(), 1);
  EXPECT_EQ(Read.BLIP(0).BLIPType, kBLIPPNG);
  EXPECT_EQ(testing::BytesOf(Read.BLIP(0).ImageData), testing::PngHeader(300, 200));
  // Each sheet also brings its group's own shape, which has no OBJ record. Only the picture and
  // the comment are left once the unconfirmed shapes are gone.
  ASSERT_EQ(Read.ShapesCount(), 2);

  // The cast gives null for a shape of another kind, and the assertion then stops the test before
  // the pointer is used.
  const auto* Picture = dynamic_cast<const TMSOShapeImage*>(&Read.Shape(0));
  ASSERT_NE(Picture, nullptr);
  EXPECT_EQ(Picture->BLIPID, 1);  // 1-based in a file
  EXPECT_EQ(Picture->ObjectID, 1);
  // The first sheet's ids start at 1024, which goes to the group's own shape, so the picture gets
  // the next one.
  EXPECT_EQ(Picture->SPID, 1025u);
  EXPECT_EQ(Picture->SheetIndex, 0);
  // The last and the first value of kPictureAnchor; as its eight values all differ, a shifted
  // field would show.
  EXPECT_EQ(Picture->Anchor.RowToAddition, 8);
  EXPECT_EQ(Picture->Anchor.ColumnFrom, 1);

  const auto* Comment = dynamic_cast<const TMSOShapeComment*>(&Read.Shape(1));
  ASSERT_NE(Comment, nullptr);
  EXPECT_EQ(Comment->Text, u"Hi");
  EXPECT_EQ(Comment->Author, u"Ann");
  EXPECT_EQ(Comment->RichFormat, kRuns);
  EXPECT_EQ(Comment->LinkedToRow, 4);
  EXPECT_EQ(Comment->LinkedToColumn, 2);
  EXPECT_EQ(Comment->SheetIndex, 1);
  EXPECT_EQ(Comment->Anchor.ColumnToAddition, 816);
}

TEST_F(DrawRead, ShapeWithoutObjectRecordIsDropped) {
  TMSOData Read;
  TEasyStream GroupData = Group();
  Read.AddMSODrawingGroupData(GroupData);
  ReadSheet(Read, Sheet(0), 0, /*ASkipObjects=*/true);
  EXPECT_EQ(Read.ShapesCount(), 2);  // the group's own shape and the picture
  Read.DeleteUnconfirmedShapes();
  EXPECT_EQ(Read.ShapesCount(), 0);
}

// The picture has its OBJ record here, but the group data was not read, so its picture number 1
// finds no entry in the store. Confirmation alone does not keep it.
TEST_F(DrawRead, PictureWithoutItsStoreIsDropped) {
  TMSOData Read;
  ReadSheet(Read, Sheet(0), 0);
  Read.DeleteUnconfirmedShapes();
  EXPECT_EQ(Read.ShapesCount(), 0);
}

TEST_F(DrawRead, DamagedDataIsRefused) {
  // Builds the eight-byte header in little-endian order: Header(0, 0xF00B, 100) gives 00 00 0B F0
  // 64 00 00 00. The first argument holds the version in its low four bits and the instance above
  // them, so 0x62 is version 2, instance 6.
  const auto Header = [](uint16_t AVersionAndInstance, uint16_t AType, uint32_t ALength) {
    std::string H;
    for (uint32_t Value : {uint32_t{AVersionAndInstance}, uint32_t{AType}})
      H += std::string{static_cast<char>(Value & 0xFF), static_cast<char>(Value >> 8)};
    for (int Shift = 0; Shift < 32; Shift += 8) H.push_back(static_cast<char>((ALength >> Shift) & 0xFF));
    return H;
  };
  // Each case pairs its bytes with the one reading method that must refuse them. The picture
  // entry, for example, has a correct length of 36 (20 + 4 + 12), but its size field claims 65535
  // bytes of picture and none follow.
  const struct {
    const char* Name;
    void (*Read)(TMSOData&, TEasyStream&);
    std::string Bytes;
  } Cases[] = {
      {"group record longer than the data", [](TMSOData& D, TEasyStream& S) { D.AddMSODrawingGroupData(S); },
       Header(0, 0xF00B, 100) + "abc"},
      {"picture entry whose picture runs past the end",
       [](TMSOData& D, TEasyStream& S) { D.AddMSODrawingGroupData(S); },
       Header(0x62, 0xF007, 36) + std::string(20, '\0') + std::string("\xFF\xFF\0\0", 4) + std::string(12, '\0')},
      {"anchor cut short", [](TMSOData& D, TEasyStream& S) { D.AddMSODrawingData(S, 0); },
       Header(0, 0xF010, 18) + std::string(10, '\0')},
      {"shape record shorter than its id", [](TMSOData& D, TEasyStream& S) { D.AddMSODrawingData(S, 0); },
       Header(0x4B2, 0xF00A, 2) + "ab"},
      {"object kind and id cut short", [](TMSOData& D, TEasyStream& S) { D.AddDescribesObjectData(S, 0); },
       testing::Bytes({0x15, 0, 2, 0, 25, 0})},
      {"object sub-record longer than the record", [](TMSOData& D, TEasyStream& S) { D.AddDescribesObjectData(S, 0); },
       testing::Bytes({0x15, 0, 18, 0, 8, 0, 1, 0}) + std::string(14, '\0') + testing::Bytes({0x07, 0, 9, 0, 1, 0})},
      {"comment text without a shape",
       [](TMSOData& D, TEasyStream& S) {
         TEasyStream Object = StreamOf(testing::Bytes({0x15, 0, 18, 0, 25, 0, 1, 0}));
         Object.Seek(0);
         D.AddDescribesObjectData(Object, 0);
         // Number 1 presents the bytes as the first CONTINUE, the one with the text, although no
         // drawing record has supplied a shape.
         D.AddTextObjectData(S, 0, 1);
       },
       "\x01H\0"},
      {"note shorter than its fields", [](TMSOData& D, TEasyStream& S) { D.AddCommentData(S, 0); },
       std::string(9, '\0')},
      {"note naming no comment", [](TMSOData& D, TEasyStream& S) { D.AddCommentData(S, 0); },
       std::string(10, '\0')},
      {"note author longer than the record", [](TMSOData& D, TEasyStream& S) { D.AddCommentData(S, 0); },
       testing::Bytes({0, 0, 0, 0, 0, 0, 1, 0, 50, 0, 1, 'A', 0})},
  };
  for (const auto& Case : Cases) {
    TMSOData Data;
    TEasyStream Stream = StreamOf(Case.Bytes);
    Stream.Seek(0);
    try {
      Case.Read(Data, Stream);
      // Reached only if nothing was thrown; the loop still goes on to the remaining cases.
      ADD_FAILURE() << Case.Name << ": accepted";
    } catch (const EXLSError& E) {
      EXPECT_EQ(E.ErrorCode(), TXLSErrorCode::EXLS_INVALIDDRAWING) << Case.Name;
    }
  }
}

// Every shorter copy of the records is either read or refused, never read
// past its end (the sanitizers watch).
TEST_F(DrawRead, CutRecordsAreReadOrRefused) {
  std::vector<std::pair<uint16_t, std::string>> Bodies;
  const TEasyStream GroupData = Group();
  // The group data comes without a record header of its own, so it is given an id here for the
  // switch below to choose by.
  Bodies.emplace_back(0x00EB, testing::BytesOf(GroupData));
  // The loop variable hides the fixture's method of the same name, hence the call through this.
  for (int32_t Sheet = 0; Sheet < 2; ++Sheet)
    for (const auto& Record : this->Sheet(Sheet)) Bodies.emplace_back(Record.Id, Record.Body);
  for (const auto& [Id, Body] : Bodies) {
    // Starts with an empty body and stops one byte short of the full one, which the round-trip
    // test covers.
    for (size_t Length = 0; Length < Body.size(); ++Length) {
      TMSOData Data;
      TEasyStream Cut = StreamOf(std::string_view(Body).substr(0, Length));
      Cut.Seek(0);
      try {
        switch (Id) {
          case 0x00EB: Data.AddMSODrawingGroupData(Cut); break;
          case kRecordMSODRAWING: Data.AddMSODrawingData(Cut, 0); break;
          case kRecordOBJ: Data.AddDescribesObjectData(Cut, 0); break;
          case kRecordNOTE: Data.AddCommentData(Cut, 0); break;
          default: break;
        }
      } catch (const EXLSError& E) {
        // A cut that reads without an exception passes too; a refusal must carry this code.
        EXPECT_EQ(E.ErrorCode(), TXLSErrorCode::EXLS_INVALIDDRAWING);
      }
    }
  }
}

}  // namespace
}  // namespace qm::xlswriter
