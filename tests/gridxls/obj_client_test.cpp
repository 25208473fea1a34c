// The OBJ client data of drawing objects: the fixed records of new objects
// and their ids, and loading an OBJ with what follows it in the stream.
#include "gridxls/obj_client.h"

#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/chart_sheet.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_factory.h"
#include "gridxls/structure_records.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::AppendRecord;
using test::MessageOf;
using test::TBytes;

// Checks the OBJ records that TMsObj makes for new objects, and how it loads an OBJ together with
// the records belonging to it. The tests take the data of a freshly made object, alter it where
// needed, lay it out as a record stream and load it through TLoadedObj. Loading reads ahead: it
// takes IMDATA or a chart substream into the object, puts drawing bytes from a following CONTINUE
// in RemainingData, and leaves the header at the first record it did not use.
TBytes PictureObjData() {
  uint16_t maxId = 0;
  auto obj = TMsObj::CreateEmptyImg(maxId);
  return TBytes(obj->ObjRecordData()->Data().begin(), obj->ObjRecordData()->Data().end());
}

// The object type follows the 4-byte header of the first subrecord, so changing byte 4 alone turns
// a picture into a chart. The remaining subrecords stay those of a picture.
TBytes ChartObjData() {
  TBytes data = PictureObjData();
  data[4] = 5;  // object type: chart
  return data;
}

// Loads the first record of the stream as an OBJ, the way the drawing does
// after a client data atom.
struct TLoadedObj {
  // LoadRecord gets the header of the OBJ and leaves in it the header of the record after it, from
  // which LoadFromStream goes on. The streams built here therefore end with an EOF record, so that
  // there is always a next header to read.
  explicit TLoadedObj(const TBytes& aRecords) : stream(aRecords) {
    uint8_t bytes[4];
    stream.File().ReadMem(bytes, 4);
    header = {GetWord(bytes, 0), GetWord(bytes, 2)};
    std::unique_ptr<TBaseRecord> first = LoadRecord(stream.File(), header);
    obj.LoadFromStream(stream.File(), header, std::move(first), nullptr);
  }
  test::TRecordStream stream;
  TRecordHeader header;
  TMsObj obj;
};

struct TNewObjCase {
  const char* name;
  // The argument is the highest id in use; the function raises it by one and gives the new object
  // that value.
  std::unique_ptr<TMsObj> (*create)(uint16_t&);
  // Size of the record data, without the 4-byte record header that TotalSize adds.
  uint16_t size;
  bool autoFilter;
};

class NewObj : public ::testing::TestWithParam<TNewObjCase> {};

TEST_P(NewObj, TakesTheNextIdAndHasItsFixedSize) {
  const TNewObjCase& c = GetParam();
  uint16_t maxId = 41;
  auto obj = c.create(maxId);
  EXPECT_EQ(maxId, 42);
  EXPECT_EQ(obj->Id(), 42);
  EXPECT_EQ(obj->ObjRecordData()->Id(), xlr::OBJ);
  EXPECT_EQ(obj->ObjRecordData()->DataSize(), c.size);
  EXPECT_EQ(obj->IsAutoFilter(), c.autoFilter);
  EXPECT_EQ(obj->TotalSize(), c.size + 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewObj,
                         ::testing::Values(TNewObjCase{"Picture", &TMsObj::CreateEmptyImg, 38, false},
                                         TNewObjCase{"Note", &TMsObj::CreateEmptyNote, 52, false},
                                         TNewObjCase{"AutoFilter", &TMsObj::CreateEmptyAutoFilter, 70, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MsObj, NoIdIsLeftAboveTheLast) {
  uint16_t maxId = 0xFFFF;
  // MessageOf gives this text when nothing was thrown, so whatever the error says is accepted. The
  // counter must not wrap to 0, which would hand out ids again from the start.
  EXPECT_NE(MessageOf([&] { TMsObj::CreateEmptyImg(maxId); }), u"<no exception>");
  EXPECT_EQ(maxId, 0xFFFF);
}

TEST(MsObj, PictureKeepsItsImDataAndWritesItBack) {
  TBytes records;
  AppendRecord(records, xlr::OBJ, PictureObjData());
  AppendRecord(records, xlr::IMDATA, {9, 8, 7});
  AppendRecord(records, xlr::EOF_, {});
  TLoadedObj loaded(records);
  ASSERT_NE(loaded.obj.ImData(), nullptr);
  // The IMDATA was consumed, so the header has moved on to the EOF, which belongs to the caller.
  EXPECT_EQ(loaded.header.Id, xlr::EOF_);
  EXPECT_EQ(loaded.obj.RemainingData, nullptr);

  // Drops the empty EOF record, 4 bytes of header, since the object does not save it.
  records.resize(records.size() - 4);
  EXPECT_EQ(test::SavedBytes([&](TOle2File& f) { loaded.obj.SaveToStream(f); }), records);
  EXPECT_EQ(loaded.obj.TotalSize(), static_cast<int64_t>(records.size()));
}

TEST(MsObj, ContinueAfterTheEndSubrecordIsDrawingData) {
  TBytes records;
  AppendRecord(records, xlr::OBJ, PictureObjData());
  // The start of an Escher record header: version 0x000F and type 0xF004, a shape container. As
  // the subrecords were already closed by their end mark, these bytes cannot belong to the OBJ.
  AppendRecord(records, xlr::CONTINUE, {0x0F, 0x00, 0x04, 0xF0});
  AppendRecord(records, xlr::EOF_, {});
  TLoadedObj loaded(records);
  EXPECT_EQ(loaded.obj.ObjRecordData()->Continue(), nullptr);
  ASSERT_NE(loaded.obj.RemainingData, nullptr);
  EXPECT_EQ(loaded.obj.RemainingData->DataSize(), 4);
}

// The list data of a drop-down states a length past its record: the walk
// stops there, and the CONTINUE after the OBJ carries drawing bytes.
TEST(MsObj, SubrecordRunningPastItsRecordEndsTheWalk) {
  uint16_t maxId = 0;
  auto made = TMsObj::CreateEmptyAutoFilter(maxId);
  TBytes records;
  AppendRecord(records, xlr::OBJ, TBytes(made->ObjRecordData()->Data().begin(), made->ObjRecordData()->Data().end()));
  AppendRecord(records, xlr::CONTINUE, {1, 2});
  AppendRecord(records, xlr::EOF_, {});
  TLoadedObj loaded(records);
  EXPECT_TRUE(loaded.obj.IsAutoFilter());
  ASSERT_NE(loaded.obj.RemainingData, nullptr);
  EXPECT_EQ(loaded.obj.RemainingData->DataSize(), 2);
}

TEST(MsObj, TruncatedObjLeavesNoDrawingData) {
  TBytes records;
  // The first subrecord states 0x12 = 18 bytes of data but only 2 are present. Loading does not
  // raise; the id stays 0.
  AppendRecord(records, xlr::OBJ, {0x15, 0x00, 0x12, 0x00, 0x08, 0x00});
  AppendRecord(records, xlr::EOF_, {});
  TLoadedObj loaded(records);
  EXPECT_EQ(loaded.obj.RemainingData, nullptr);
  EXPECT_EQ(loaded.obj.Id(), 0);
}

TEST(MsObj, ChartKeepsItsSubstreamAndHandsOnTheBytesAfterIt) {
  // Version 0x0600 (BIFF8) and substream type 0x0020 (chart), both little-endian.
  TBytes bof(16, 0);
  bof[0] = 0x00;
  bof[1] = 0x06;
  bof[2] = 0x20;
  TBytes records;
  AppendRecord(records, xlr::OBJ, ChartObjData());
  AppendRecord(records, xlr::BOF, bof);
  AppendRecord(records, 0x1002, {1, 2, 3, 4});
  AppendRecord(records, xlr::EOF_, {});
  AppendRecord(records, xlr::CONTINUE, {5, 6, 7});
  AppendRecord(records, xlr::EOF_, {});
  TLoadedObj loaded(records);
  ASSERT_NE(loaded.obj.Chart(), nullptr);
  // Only the 0x1002 record is counted; the BOF and EOF around it are kept apart.
  EXPECT_EQ(loaded.obj.Chart()->ChartRecords().Count(), 1);
  ASSERT_NE(loaded.obj.RemainingData, nullptr);
  EXPECT_EQ(loaded.obj.RemainingData->DataSize(), 3);
  // OBJ 42, BOF 20, the inner record 8 and EOF 4 make 74 bytes. The 7 bytes of the CONTINUE are
  // left out, because it belongs to the drawing.
  EXPECT_EQ(loaded.obj.TotalSize(), 4 + 38 + 4 + 16 + 4 + 4 + 4);
}

TEST(MsObj, ChartWithoutItsSubstreamIsRefused) {
  TBytes records;
  AppendRecord(records, xlr::OBJ, ChartObjData());
  AppendRecord(records, xlr::EOF_, {});
  // After a chart OBJ a BOF has to follow; the EOF found in its place ends the load with an error.
  EXPECT_EQ(MessageOf([&] { TLoadedObj loaded(records); }), u"Error reading Excel records. File invalid");
}

TEST(MsObj, EmbeddedOleObjectIsNotCopied) {
  TBytes data = PictureObjData();
  // Goes in before the last 4 bytes, the end subrecord, since the walk would not look past that
  // one. Type 0x0009 with 2 bytes of data is what HasPictFmla reports.
  data.insert(data.end() - 4, {0x09, 0x00, 0x02, 0x00, 0x00, 0x00});
  TBytes records;
  AppendRecord(records, xlr::OBJ, data);
  AppendRecord(records, xlr::EOF_, {});
  TLoadedObj loaded(records);
  EXPECT_TRUE(loaded.obj.HasPictFmla());
  EXPECT_EQ(MessageOf([&] { loaded.obj.CopyTo(); }), u"Can't copy OLE objects embedded on a sheet");
}

TEST(MsObj, CopyKeepsIdAndRecords) {
  uint16_t maxId = 6;
  auto obj = TMsObj::CreateEmptyNote(maxId);
  auto copy = obj->CopyTo();
  // CopyTo alone keeps id 7 and draws no new one; giving the copy an id of its own is left to the
  // caller.
  EXPECT_EQ(copy->Id(), 7);
  EXPECT_EQ(copy->TotalSize(), obj->TotalSize());
}

TEST(MsObj, SavingWithoutAnObjIsRefused) {
  TMsObj obj;
  // An object without its OBJ record raises here instead of reporting a size of 0, so a wrong
  // total cannot slip into the offsets.
  EXPECT_EQ(MessageOf([&] { (void)obj.TotalSize(); }), u"Error reading Excel records. File invalid");
}

}  // namespace
}  // namespace qm::gridxls
