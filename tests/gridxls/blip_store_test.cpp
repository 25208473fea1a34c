// Pictures in the blip store: the BSE made from a picture file, reference
// counts kept by the shapes' property tables, pictures handed back out,
// and the fixed property tables the engine writes.
#include <gtest/gtest.h>
#include <zlib.h>

#include "escher_test_support.h"
#include "gridxls/biff_fields.h"
#include "gridxls/blip_convert.h"
#include "gridxls/blip_md5.h"
#include "gridxls/escher_opt.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/stream.h"

namespace qm::gridxls::test {
namespace {

// Pictures are turned into BSE records inside a blip store, and property tables made by Picture
// point to them through BlipPtr. The fixture's store and the tables share caches.Group, which is
// how a new table reaches the store. Each table holding a picture counts as one reference; equal
// pictures share a BSE, and the BSE leaves the store with its last reference. Other tests check
// the bytes of a BSE, the picture handed back from it, and the refusal of bad tables.
class BlipStore : public ::testing::Test {
 protected:
  void SetUp() override {
    groupDwg.GroupCache = true;
    store = std::make_unique<TEscherBStoreRecord>(TEscherRecordHeader{0x002F, 0xF001, 0}, &caches.Group, &groupDwg,
                                                  nullptr);
  }
  std::unique_ptr<TEscherOPTRecord> Picture(const TBytes& bytes, TXlsImgTypes type = TXlsImgTypes::xli_Png,
                                            std::u16string_view name = u"pic") {
    return TEscherOPTRecord::CreateFromDataImg(bytes, type, name, &caches.Group, &caches.Dwg, nullptr);
  }
  // Tests count stored pictures from 0, but the store's own positions start at 1.
  TEscherBSERecord& Stored(int32_t i) { return *store->BSE(i + 1); }
  // The position value an OPT writes for its picture.
  uint32_t WrittenPosition(TEscherOPTRecord& opt) {
    SaveTree(*store, 0x00EB);
    const TBytes bytes = EscherStream(SaveTree(opt));
    // The picture is the table's first entry, a 2-byte property id followed by its 4-byte value,
    // so the value lies 2 bytes past the record header.
    return GetCardinal(bytes, EscherHeaderSize + 2);
  }

  TDrawingCaches caches;
  TEscherDwgCache groupDwg;
  // Declared last and so destroyed first, while the caches it was given pointers to still exist.
  std::unique_ptr<TEscherBStoreRecord> store;
};

TEST_F(BlipStore, PngBecomesABseWithItsDigest) {
  const TBytes png = PatternBytes(100, 7);
  auto bse = ConvertGraphicToBSE(png, TXlsImgTypes::xli_Png, &caches.Group, &caches.Dwg);
  // The 61 bytes are a 36-byte BSE header, the 8-byte header of the inner picture record, a
  // 16-byte digest and one tag byte. The picture itself starts at offset 61.
  EXPECT_EQ(bse->TotalDataSize, 100 + 61);
  EXPECT_EQ(bse->Pre, 0x0062);
  EXPECT_EQ(bse->Id, 0xF007);
  const TBytes& d = bse->Data;
  EXPECT_EQ(d[0], 6);
  EXPECT_EQ(d[1], 4);
  EXPECT_EQ(GetWord(d, 18), 0x00FF);
  // This size covers the inner record with its header, 8 + 16 + 1 + 100 = 125. The size inside
  // that header, at offset 40, leaves out its own 8 bytes and is 117.
  EXPECT_EQ(GetCardinal(d, 20), 100u + 25);
  EXPECT_EQ(GetCardinal(d, 24), 0u);
  EXPECT_EQ(GetWord(d, 36), 0x6E00);
  EXPECT_EQ(GetWord(d, 38), 0xF01E);
  EXPECT_EQ(GetCardinal(d, 40), 100u + 17);
  TMd5Stream md5;
  md5.Write(png.data(), png.size());
  const auto uid = md5.GetDigest().Bytes();
  // The digest is stored twice, in the BSE header and again just before the tag byte.
  EXPECT_EQ(TBytes(d.begin() + 2, d.begin() + 18), TBytes(uid.begin(), uid.end()));
  EXPECT_EQ(TBytes(d.begin() + 44, d.begin() + 60), TBytes(uid.begin(), uid.end()));
  EXPECT_EQ(d[60], 0xFF);
  EXPECT_EQ(TBytes(d.begin() + 61, d.end()), png);
}

TEST_F(BlipStore, SamePictureTwiceIsStoredOnceAndFreedWithItsLastShape) {
  auto first = Picture(PatternBytes(50, 1));
  auto other = Picture(PatternBytes(60, 2));
  auto second = Picture(PatternBytes(50, 1));
  ASSERT_EQ(store->ContainedRecords().Count(), 2);
  EXPECT_EQ(first->BlipPtr.at(0), second->BlipPtr.at(0));
  EXPECT_EQ(first->BlipPtr[0]->References(), 2u);
  EXPECT_EQ(WrittenPosition(*first), WrittenPosition(*second));
  // Three tables refer to pictures although only two pictures are stored.
  EXPECT_EQ(caches.Dwg.Blip.Count(), 3);

  first.reset();
  // Destroying one table only lowers the count, since the second still uses the picture.
  EXPECT_EQ(second->BlipPtr[0]->References(), 1u);
  const uint32_t otherBefore = WrittenPosition(*other);
  second.reset();
  EXPECT_EQ(store->ContainedRecords().Count(), 1);
  // With the 50-byte picture gone, the other one is alone in the store, so its written position
  // must be 1. Positions are therefore not fixed for the life of a picture.
  EXPECT_EQ(WrittenPosition(*other), 1u);
  EXPECT_GE(otherBefore, 1u);
}

TEST_F(BlipStore, ReplacingAPicture) {
  auto shape = Picture(PatternBytes(50, 1));
  TEscherBSERecord* before = shape->BlipPtr[0];
  shape->ReplaceImg(PatternBytes(50, 1), TXlsImgTypes::xli_Png);
  // Putting in identical bytes must keep the same BSE with a count of 1, neither freed on the way
  // nor counted twice.
  EXPECT_EQ(shape->BlipPtr[0], before);
  EXPECT_EQ(before->References(), 1u);
  shape->ReplaceImg(PatternBytes(70, 3), TXlsImgTypes::xli_Png);
  // The old picture lost its only reference and left the store, so the pointer kept in before must
  // not be used from here on.
  ASSERT_EQ(store->ContainedRecords().Count(), 1);
  EXPECT_EQ(shape->BlipPtr[0], &Stored(0));
  EXPECT_EQ(Stored(0).References(), 1u);
  EXPECT_EQ(Stored(0).TotalDataSize, 70 + 61);
}

TEST_F(BlipStore, CopiedPictureShapeAddsAReference) {
  TEscherSpgrContainerRecord patriarch({0x000F, 0xF003, 0}, &caches.Group, &caches.Dwg, nullptr);
  auto shape = std::make_unique<TEscherSpContainerRecord>(TEscherRecordHeader{0x000F, 0xF004, 0}, &caches.Group,
                                                          &caches.Dwg, &patriarch);
  // Taken before the shape is moved into the patriarch; the move hands over ownership but the
  // object stays where it is, so the reference remains good.
  auto& original = *shape;
  original.ContainedRecords().Add(TEscherOPTRecord::CreateFromDataImg(PatternBytes(30, 4), TXlsImgTypes::xli_Png,
                                                                      u"a", &caches.Group, &caches.Dwg, &original));
  patriarch.ContainedRecords().Add(std::move(shape));
  ASSERT_NE(original.Opt, nullptr);
  patriarch.ClearCopiedTo();
  // The copy belongs to the patriarch, inside a new shape at index 1, so this is a plain pointer
  // that must not be deleted here.
  auto* copy = dynamic_cast<TEscherOPTRecord*>(original.Opt->CopyDwg(0, 0, nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Stored(0).References(), 2u);
  EXPECT_EQ(caches.Dwg.Blip.Count(), 2);
  EXPECT_EQ(static_cast<TEscherSpContainerRecord*>(patriarch.ContainedRecords()[1])->Opt, copy);
  // Deleting the copied shape destroys its table too, which gives back the reference and the entry
  // in the drawing cache.
  patriarch.ContainedRecords().Delete(1);
  EXPECT_EQ(Stored(0).References(), 1u);
  EXPECT_EQ(caches.Dwg.Blip.Count(), 1);
}

TEST_F(BlipStore, NewPictureTableHoldsItsName) {
  auto opt = Picture(PatternBytes(10, 1), TXlsImgTypes::xli_Png, u"Photo");
  // Four entries of 6 bytes make 24, and "Photo" with its terminating zero takes 6 * 2 = 12 more.
  // The 4 in Pre 0x0043 is that entry count.
  EXPECT_EQ(opt->TotalDataSize, 36);
  EXPECT_EQ(opt->Pre, 0x0043);
  EXPECT_EQ(GetWord(opt->Data, 0), 0x4104);
  // The second entry starts at 6, so its value at 8 is the byte length of the name, whose text
  // begins at 24 after the last entry.
  EXPECT_EQ(GetCardinal(opt->Data, 8), 12u);
  EXPECT_EQ(GetWord(opt->Data, 24), u'P');
  EXPECT_EQ(GetWord(opt->Data, 32), u'o');
  EXPECT_EQ(GetWord(opt->Data, 34), 0);
}

// A table loaded from a file: its entries, then its complex data.
std::unique_ptr<TEscherOPTRecord> LoadedTable(TDrawingCaches& caches, uint16_t count, const TBytes& data) {
  auto opt = std::make_unique<TEscherOPTRecord>(
      TEscherRecordHeader{static_cast<uint16_t>(count << 4 | 3), 0xF00B, static_cast<int32_t>(data.size())},
      &caches.Group, &caches.Dwg, nullptr);
  opt->Data = data;
  // The record has to look completely read before AfterCreate goes through its entries.
  opt->LoadedDataSize = opt->TotalDataSize;
  opt->AfterCreate();
  return opt;
}

TEST_F(BlipStore, ShapeNameIsReadFromTheComplexData) {
  // The value 10 is the name's length in bytes, four letters and a zero at two bytes each. The
  // text follows the single entry, at offset 6.
  const TBytes data = {0x80, 0xC3, 10, 0, 0, 0, 'N', 0, 'a', 0, 'm', 0, 'e', 0, 0, 0};
  EXPECT_EQ(LoadedTable(caches, 1, data)->ShapeName(), u"Name");
}

TEST_F(BlipStore, MalformedTablesAreRefused) {
  auto bad = [&](uint16_t count, const TBytes& data) { return MessageOf([&] { LoadedTable(caches, count, data); }); };
  // Two entries would need 12 bytes and only 6 are given. The last case claims a 40-byte name with
  // 2 bytes left.
  EXPECT_EQ(bad(2, {0x04, 0x41, 1, 0, 0, 0}), msg::ErrorLoadingEscher);         // second entry missing
  EXPECT_EQ(bad(1, {0x04, 0x41, 0, 0, 0, 0}), msg::ErrorLoadingEscher);         // picture 0
  EXPECT_EQ(bad(1, {0x04, 0x41, 1, 0, 0, 0}), msg::ErrorLoadingEscher);         // past the empty store
  EXPECT_EQ(bad(1, {0x80, 0xC3, 40, 0, 0, 0, 'N', 0}), msg::ErrorLoadingEscher);  // name past the end
}

TEST_F(BlipStore, BadPositionsAndSizes) {
  EXPECT_EQ(MessageOf([&] { store->AddRef(1); }), msg::ExcelFileInvalid);
  auto bse = std::make_unique<TEscherBSERecord>(TEscherRecordHeader{0x0062, 0xF007, 50}, &caches.Group, &caches.Dwg,
                                                nullptr);
  std::array<uint8_t, 36> header{};
  // The record was declared with 50 bytes, but 36 + 8 + 5 gives only 49.
  EXPECT_EQ(MessageOf([&] { bse->CopyFromData(header, {0, 0xF01E, 5}, TBytes(5)); }), msg::LogicalError);
  // A note's table holds no picture, so there is nothing to hand out.
  auto table = TEscherOPTRecord::CreateFromDataNote(&caches.Group, &caches.Dwg, nullptr);
  platform::TMemoryStream out;
  TXlsImgTypes type{};
  EXPECT_EQ(MessageOf([&] { table->GetImageFromStream(out, type); }), msg::ErrorProcessingEscher);
  // These caches never had a store made for them, which a new picture table needs.
  TDrawingCaches noStore;
  EXPECT_EQ(MessageOf([&] {
              TEscherOPTRecord::CreateFromDataImg(TBytes(5), TXlsImgTypes::xli_Png, u"", &noStore.Group,
                                                  &noStore.Dwg, nullptr);
            }),
            u"BStore can't be nil");
}

struct THandOutCase {
  const char* name;
  TXlsImgTypes kind;
  uint8_t winType;  // written over the stored type byte
  TXlsImgTypes expected;
  // For Jpeg and Png this is the tag byte between digest and picture; for an unknown type that
  // byte is handed out as well.
  std::size_t skipped;  // leading bytes of the stored picture not handed out
};

// BlipStore is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class BlipHandOut : public BlipStore, public ::testing::WithParamInterface<THandOutCase> {};

TEST_P(BlipHandOut, GivesThePictureBytes) {
  const TBytes jpeg = PatternBytes(40, 9);
  auto bse = ConvertGraphicToBSE(jpeg, GetParam().kind, &caches.Group, &caches.Dwg);
  // The type reported comes from this stored byte, not from the kind the picture was converted as:
  // the TypeFour case starts as a Png and comes out as xli_Unknown.
  bse->Data[0] = GetParam().winType;
  platform::TMemoryStream out;
  TXlsImgTypes type{};
  bse->SaveGraphicToStream(out, type);
  EXPECT_EQ(type, GetParam().expected);
  const TBytes expected(bse->Data.begin() + 44 + 16 + static_cast<std::ptrdiff_t>(GetParam().skipped), bse->Data.end());
  EXPECT_EQ(out.Bytes(), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlipHandOut,
                         ::testing::Values(THandOutCase{"Jpeg", TXlsImgTypes::xli_Jpeg, 5, TXlsImgTypes::xli_Jpeg, 1},
                                           THandOutCase{"Png", TXlsImgTypes::xli_Png, 6, TXlsImgTypes::xli_Png, 1},
                                           THandOutCase{"TypeFour", TXlsImgTypes::xli_Png, 4,
                                                        TXlsImgTypes::xli_Unknown, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlipStore, BitmapIsHandedOutAsAWholeFile) {
  // An 8-bit bitmap: 40-byte info header, 256 palette entries, 16 pixel bytes.
  TBytes dib(40 + 1024 + 16, 0);
  SetCardinal(dib, 0, 40);
  // With 8 bits per pixel the palette has 256 entries of 4 bytes, the 1024 bytes that the pixel
  // offset below must skip.
  SetWord(dib, 14, 8);
  auto bse = ConvertGraphicToBSE(dib, TXlsImgTypes::xli_Bmp, &caches.Group, &caches.Dwg);
  platform::TMemoryStream out;
  TXlsImgTypes type{};
  bse->SaveGraphicToStream(out, type);
  EXPECT_EQ(type, TXlsImgTypes::xli_Bmp);
  const TBytes& file = out.Bytes();
  // A 14-byte file header is put in front of the stored bitmap, so the file has 14 + 1080 = 1094
  // bytes and its pixels start at 1078.
  ASSERT_EQ(file.size(), 14 + dib.size());
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(GetCardinal(file, 2), file.size());
  EXPECT_EQ(GetCardinal(file, 6), 0u);
  EXPECT_EQ(GetCardinal(file, 10), 14u + 40 + 1024);
  EXPECT_EQ(TBytes(file.begin() + 14, file.end()), dib);
}

TBytes Inflate(const TBytes& compressed, std::size_t size) {
  // The size passed in must be at least that of the inflated data. uncompress changes length to
  // the real size, and the buffer is cut to it so that a shorter body still compares equal.
  TBytes out(size);
  uLongf length = size;
  EXPECT_EQ(uncompress(out.data(), &length, compressed.data(), compressed.size()), Z_OK);
  out.resize(length);
  return out;
}

TEST_F(BlipStore, MetafilesAreCompressedBehindTheirHeader) {
  for (bool placeable : {true, false}) {
    TBytes wmf = PatternBytes(300, 5);
    if (placeable) {
      // This key at the start marks a placeable metafile, which has a 22-byte header of its own.
      const TBytes key = {0xD7, 0xCD, 0xC6, 0x9A};
      std::copy(key.begin(), key.end(), wmf.begin());
    }
    auto bse = ConvertGraphicToBSE(wmf, TXlsImgTypes::xli_Wmf, &caches.Group, &caches.Dwg);
    const TBytes& d = bse->Data;
    const int32_t header = 44 + 16;
    EXPECT_EQ(GetCardinal(d, header), 300u);
    EXPECT_EQ(GetCardinal(d, header + 4), GetWord(wmf, 6));
    EXPECT_EQ(GetCardinal(d, header + 20), 0x00FFF018u);
    EXPECT_EQ(GetCardinal(d, header + 24), 0x00FFF018u);
    const uint32_t saved = GetCardinal(d, header + 28);
    EXPECT_EQ(d[header + 32], 0);
    EXPECT_EQ(d[header + 33], 0xFE);
    // Compressed data starts after a 34-byte header. This must be an ASSERT, because the range
    // handed to Inflate below relies on it.
    ASSERT_EQ(d.size(), static_cast<std::size_t>(header + 34) + saved);
    // The 22-byte placeable header is dropped before compressing, so 278 bytes come back out of
    // 300, while the size field at the start of the header gives 300 in both cases.
    const TBytes body(wmf.begin() + (placeable ? 22 : 0), wmf.end());
    EXPECT_EQ(Inflate(TBytes(d.begin() + header + 34, d.end()), wmf.size()), body) << placeable;
  }
  // Files too short for their headers are refused, and the EMF case gives the same Wmf text.
  EXPECT_EQ(MessageOf([&] { ConvertGraphicToBSE(TBytes(13), TXlsImgTypes::xli_Wmf, &caches.Group, &caches.Dwg); }),
            u"Wmf file is invalid");
  EXPECT_EQ(MessageOf([&] { ConvertGraphicToBSE(TBytes(39), TXlsImgTypes::xli_Emf, &caches.Group, &caches.Dwg); }),
            u"Wmf file is invalid");
}

TEST(EscherFixedTables, SplitMenuAndAutoFilterBytes) {
  TDrawingCaches caches;
  auto menu = TEscherSplitMenuRecord::CreateFromData(&caches.Group, &caches.Dwg, nullptr);
  EXPECT_EQ(EscherStream(SaveTree(*menu)),
            EscherBytes(0x0040, 0xF11E, {0x0D, 0, 0, 0x08, 0x0C, 0, 0, 0x08, 0x17, 0, 0, 0x08, 0xF7, 0, 0, 0x10}));
  auto filter = TEscherOPTRecord::CreateFromDataAutoFilter(&caches.Group, &caches.Dwg, nullptr);
  // Four entries of 6 bytes and no complex data; the first value lies at offset 2, behind its id.
  EXPECT_EQ(filter->TotalDataSize, 24);
  EXPECT_EQ(GetCardinal(filter->Data, 2), 0x01040104u);
  EXPECT_TRUE(filter->BlipPtr.empty());
}

}  // namespace
}  // namespace qm::gridxls::test
