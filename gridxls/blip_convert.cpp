// Building the BSE atom of a picture file.
#include "gridxls/blip_convert.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "gridxls/biff_fields.h"
#include "gridxls/blip_md5.h"
#include "gridxls/escher_caches.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Turns the bytes of a picture file into a BSE record ready for the blip store.
// ConvertGraphicToBSE digests the bytes as given, then builds the blip data: the digest, followed
// by a marker byte and the picture for bitmaps, or by the output of MetafileBlip for metafiles.
// KindOf supplies the codes for both record headers, and CopyFromData joins the headers and the
// blip data into the new record, whose declared size must match them exactly.
constexpr std::u16string_view InvalidMetafile = u"Wmf file is invalid";

// WinType goes into the BSE header and the BSE record's instance bits; RecordType and Instance
// form the header of the embedded blip record.
struct TBlipKind {
  uint8_t WinType;
  uint16_t RecordType;
  uint16_t Instance;
};

// The WinType numbers must agree with TypeOfWinType in the blip store, which maps them back. Kinds
// without a case get 1, which reads back as xli_Unknown.
TBlipKind KindOf(TXlsImgTypes t) {
  switch (t) {
    case TXlsImgTypes::xli_Emf:
      return {2, 0xF01A, 0x3D4};
    case TXlsImgTypes::xli_Wmf:
      return {3, 0xF01B, 0x216};
    case TXlsImgTypes::xli_Jpeg:
      return {5, 0xF01D, 0x46A};
    case TXlsImgTypes::xli_Png:
      return {6, 0xF01E, 0x6E0};
    case TXlsImgTypes::xli_Bmp:
      return {7, 0xF01F, 0x7A8};
    default:
      return {1, 0xF019, 0};
  }
}

bool IsBitmap(TXlsImgTypes t) {
  return t == TXlsImgTypes::xli_Jpeg || t == TXlsImgTypes::xli_Png || t == TXlsImgTypes::xli_Bmp;
}

void Append32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Deflate at level 9 with the zlib header and trailer.
std::vector<uint8_t> Compress(std::span<const uint8_t> in) {
  // compressBound gives the worst-case length, so compress2 does not run out of room; the call
  // then sets size to the length really used, and the buffer is cut to it.
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), 9) != Z_OK) RaiseXls(InvalidMetafile);
  out.resize(size);
  return out;
}

constexpr uint8_t PlaceableKey[] = {0xD7, 0xCD, 0xC6, 0x9A};
constexpr std::size_t PlaceableHeaderSize = 22;
constexpr std::size_t WmfBoundsEnd = 14;
constexpr std::size_t EmfFrameEnd = 40;

// The metafile header followed by the compressed metafile.
std::vector<uint8_t> MetafileBlip(std::span<const uint8_t> Data, TXlsImgTypes DataType) {
  const bool wmf = DataType == TXlsImgTypes::xli_Wmf;
  // The EMF branch copies through plain iterators, so this test is what keeps that copy inside the
  // data.
  if (Data.size() < (wmf ? WmfBoundsEnd : EmfFrameEnd)) RaiseXls(InvalidMetafile);
  // The uncompressed size, the bounds (four words or the frame), the
  // picture's size, the compressed size and the two method bytes.
  constexpr std::size_t kHeaderBytes = 4 + 16 + 8 + 4 + 2;
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes);
  Append32(out, static_cast<uint32_t>(Data.size()));
  if (wmf) {
    for (int32_t pos : {6, 8, 10, 12}) Append32(out, GetWord(Data, pos));
    Append32(out, 0x00FFF018);
    Append32(out, 0x00FFF018);
  } else {
    out.insert(out.end(), Data.begin() + 8, Data.begin() + 24);
    const auto field = [&](int32_t pos) { return static_cast<int32_t>(GetCardinal(Data, pos)); };
    // The frame is in hundredths of a millimetre and each is 360 EMU: a width of 2540 gives
    // 914400, one inch. The difference is taken in 64 bits because two 32-bit edges may lie
    // further apart than an int32_t holds.
    Append32(out, static_cast<uint32_t>((int64_t{field(32)} - field(24)) * 360));
    Append32(out, static_cast<uint32_t>((int64_t{field(36)} - field(28)) * 360));
  }
  std::span<const uint8_t> body = Data;
  // The size test must come first, as std::equal reads four bytes of Data without checking.
  const bool placeable = Data.size() > 4 && std::equal(std::begin(PlaceableKey), std::end(PlaceableKey), Data.begin());
  if (DataType != TXlsImgTypes::xli_Emf && placeable) {
    if (Data.size() < PlaceableHeaderSize) RaiseXls(InvalidMetafile);
    body = Data.subspan(PlaceableHeaderSize);
  }
  const std::vector<uint8_t> compressed = Compress(body);
  // The compressed size stands before the compressed bytes, so compression has to be finished by
  // this point.
  Append32(out, static_cast<uint32_t>(compressed.size()));
  out.push_back(0);     // deflate
  out.push_back(0xFE);  // no filter
  out.insert(out.end(), compressed.begin(), compressed.end());
  return out;
}

}  // namespace

std::unique_ptr<TEscherBSERecord> ConvertGraphicToBSE(std::span<const uint8_t> Data, TXlsImgTypes DataType,
                                                      TEscherDwgGroupCache* aDwgGroupCache,
                                                      TEscherDwgCache* aDwgCache) {
  TMd5Stream md5;
  md5.Write(Data.data(), Data.size());
  const auto uid = md5.GetDigest().Bytes();

  std::vector<uint8_t> blip(uid.begin(), uid.end());
  if (IsBitmap(DataType)) {
    // SaveGraphicToStream skips the digest and this one byte for bitmaps, so the two must change
    // together.
    blip.push_back(0xFF);
    blip.insert(blip.end(), Data.begin(), Data.end());
  } else {
    const std::vector<uint8_t> metafile = MetafileBlip(Data, DataType);
    blip.insert(blip.end(), metafile.begin(), metafile.end());
  }
  // Leaves room for the 44 bytes added to blipSize below, so that the record size still fits an
  // int32_t.
  if (blip.size() > static_cast<std::size_t>(INT32_MAX - bse::BlipData)) RaiseXls(msg::LogicalError);
  const auto blipSize = static_cast<int32_t>(blip.size());

  const TBlipKind kind = KindOf(DataType);
  // Starts zeroed, which leaves the reference count at 0; whoever uses the picture adds the
  // references.
  std::array<uint8_t, bse::HeaderSize> header{};
  header[0] = kind.WinType;
  header[1] = 4;
  std::copy(uid.begin(), uid.end(), header.begin() + bse::Uid);
  SetWord(header, 18, 0x00FF);
  // The 8 is the embedded record's own header. A JPEG of 1000 bytes gives a blip of 16 + 1 + 1000
  // = 1017, a value of 1025 here and a BSE size of 1061.
  SetCardinal(header, 20, static_cast<uint32_t>(blipSize + 8));

  TEscherContainerRecord* store = aDwgGroupCache != nullptr ? aDwgGroupCache->BStore : nullptr;
  auto record = std::make_unique<TEscherBSERecord>(
      TEscherRecordHeader{static_cast<uint16_t>(kind.WinType << 4 | 2), escher::BSE, blipSize + bse::BlipData},
      aDwgGroupCache, aDwgCache, store);
  // The shift leaves the low four bits, the version, at zero.
  record->CopyFromData(header, {static_cast<uint16_t>(kind.Instance << 4), kind.RecordType, blipSize}, blip);
  return record;
}

}  // namespace qm::gridxls
