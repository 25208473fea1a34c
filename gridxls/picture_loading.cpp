// Pictures from a workbook's blips and from picture files.
#include "gridxls/picture_loading.h"

#include <zlib.h>

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/picture_decoders.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {

namespace {

// Turns stored picture data and picture files into checked picture bytes. One path starts at
// LoadPictureFromBlip, which picks the graphic class from the kind and hands the stream to
// TPicture::LoadFromStream; a metafile first passes through MetafileBlipToStream, which rebuilds a
// plain metafile in memory. The other path, ReadPictureFile, works out the kind from the leading
// bytes and checks the data with CheckPictureData. Both read through ReadRest, which limits the
// memory used, and both keep the bytes only after a size function has accepted them.
constexpr std::u16string_view InvalidMetafile = u"Wmf file is invalid";
constexpr std::u16string_view NoGraphic = u"The picture has no graphic to load";
constexpr std::u16string_view TooLarge = u"The picture data are too large to load";
constexpr std::u16string_view FileUnreadable = u"The picture file \"%s\" cannot be read";
constexpr std::u16string_view FileOfNoKind = u"The picture file \"%s\" is not a PNG, JPEG, bitmap or metafile picture";
constexpr std::u16string_view FileUnusable = u"The picture file \"%s\" cannot be used: %s";

constexpr uint16_t ScreenUnitsPerInch = 96;
constexpr int32_t BoundsAt = 4;
constexpr int32_t CompressionAt = 32;
constexpr int64_t MetafileDataAt = 34;
constexpr std::size_t InflateBufferSize = 2048;
// More than any picture a sheet shows: beyond it data are taken as damaged
// rather than filling the memory.
constexpr int64_t MaxPictureBytes = int64_t{1} << 30;

// The limit is tested before the vector is sized, so an oversized stream raises instead of asking
// for the memory. A count of zero or less gives an empty vector, and a failed read raises.
std::vector<uint8_t> ReadRest(platform::TStream& Source) {
  const int64_t count = Source.Remaining();
  if (count > MaxPictureBytes) RaiseXls(TooLarge);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(count > 0 ? count : 0));
  if (!bytes.empty() && !Source.Read(bytes.data(), bytes.size())) RaiseXls(msg::ExcelFileInvalid);
  return bytes;
}

// The length is tested first, so data shorter than the signature give false and std::equal does
// not read past their end.
bool BeginsWith(std::span<const uint8_t> Data, std::initializer_list<uint8_t> Bytes) {
  return Data.size() >= Bytes.size() && std::equal(Bytes.begin(), Bytes.end(), Data.begin());
}

// An enhanced metafile does not pass the second test: its first 32-bit value is 1, so the word at
// offset 2 is 0, not 9.
bool IsWmf(std::span<const uint8_t> Data) {
  if (Data.size() >= 4 && GetCardinal(Data, 0) == kPlaceableMetafileKey) return true;
  return Data.size() >= 4 && (GetWord(Data, 0) == 1 || GetWord(Data, 0) == 2) && GetWord(Data, 2) == 9;
}

// The 44 bytes are what the last test needs: four bytes read at offset 40.
bool IsEmf(std::span<const uint8_t> Data) {
  return Data.size() >= 44 && GetCardinal(Data, 0) == 1 && GetCardinal(Data, 40) == 0x464D4520;
}

// Data that are neither kind go to the enhanced metafile reader, whose exception then reports
// them.
TPictureSize MetafileSize(std::span<const uint8_t> Data) {
  return IsWmf(Data) ? WmfPictureSize(Data) : EmfPictureSize(Data);
}

void Write(platform::TStream& Dest, const void* Bytes, std::size_t Count) {
  if (Count > 0 && !Dest.Write(Bytes, Count)) RaiseXls(msg::NewStreamIOError);
}

// Bytes not set here stay zero. The stored bounds are four 32-bit values, of which the low words
// go to offsets 6, 8, 10 and 12; a small negative bound keeps its sign, as FFFFFFFF becomes FFFF.
std::vector<uint8_t> PlaceableHeader(std::span<const uint8_t, 16> Bounds) {
  std::vector<uint8_t> header(PlaceableWmfHeaderSize, 0);
  SetCardinal(header, 0, kPlaceableMetafileKey);
  for (int32_t i = 0; i < 4; ++i) SetWord(header, 6 + 2 * i, GetWord(Bounds, 4 * i));
  SetWord(header, 14, ScreenUnitsPerInch);
  // The checksum comes last because it covers the 20 bytes before it.
  SetWord(header, 20,
          PlaceableWmfChecksum(std::span<const uint8_t, PlaceableWmfHeaderSize>(header.data(), header.size())));
  return header;
}

// Inflates one zlib stream into Dest, a buffer's worth at a time.
void Inflate(platform::TStream& Dest, std::span<const uint8_t> Compressed) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) RaiseXls(InvalidMetafile);
  zs.next_in = const_cast<Bytef*>(Compressed.data());
  // The cast loses nothing for data from ReadRest, which holds at most 2^30 bytes.
  zs.avail_in = static_cast<uInt>(Compressed.size());
  std::array<uint8_t, InflateBufferSize> buffer{};
  int64_t written = 0;
  int result = Z_OK;
  while (result == Z_OK) {
    zs.next_out = buffer.data();
    zs.avail_out = static_cast<uInt>(buffer.size());
    result = inflate(&zs, Z_NO_FLUSH);
    // Input that ends too early stops the loop here, since inflate then reports Z_BUF_ERROR.
    if (result != Z_OK && result != Z_STREAM_END) break;
    const std::size_t produced = buffer.size() - zs.avail_out;
    written += static_cast<int64_t>(produced);
    // The total is tested before the write, so a small stream that inflates enormously cannot fill
    // Dest beyond the limit.
    if (written > MaxPictureBytes) {
      result = Z_MEM_ERROR;
      break;
    }
    // Write can raise, and zlib's state must be released before the exception leaves.
    try {
      Write(Dest, buffer.data(), produced);
    } catch (...) {
      inflateEnd(&zs);
      throw;
    }
  }
  inflateEnd(&zs);
  if (result != Z_STREAM_END) RaiseXls(InvalidMetafile);
}

}  // namespace

void TPicture::SetGraphic(TGraphicClass aGraphic) {
  FGraphic = aGraphic;
  FSize = {};
  FData.clear();
}

// The class must have been set beforehand. The old picture is cleared before reading, and FSize
// and FData are assigned only after the checks, so an exception leaves the class set and the
// picture empty.
void TPicture::LoadFromStream(platform::TStream& Source) {
  if (FGraphic == TGraphicClass::None) RaiseXls(NoGraphic);
  const TGraphicClass graphic = FGraphic;
  SetGraphic(graphic);
  std::vector<uint8_t> bytes = ReadRest(Source);
  switch (graphic) {
    case TGraphicClass::Metafile:
      FSize = MetafileSize(bytes);
      break;
    case TGraphicClass::JPEGImage:
      FSize = JpegPictureSize(bytes);
      break;
    case TGraphicClass::PngImage:
      FSize = PngPictureSize(bytes);
      break;
    case TGraphicClass::Bitmap:
      // The bytes must still carry the "BM" file header here, unlike those given to
      // CheckPictureData.
      FSize = BmpPictureSize(bytes);
      break;
    case TGraphicClass::None:
      break;
  }
  FData = std::move(bytes);
}

uint16_t PlaceableWmfChecksum(std::span<const uint8_t, PlaceableWmfHeaderSize> Header) {
  uint16_t sum = 0;
  for (int32_t i = 0; i < 10; ++i) sum ^= GetWord(Header, 2 * i);
  return sum;
}

// Source must stand at the start of the 34-byte header. For a Windows metafile the new placeable
// header is written before the data are read or inflated, so a later failure leaves at least that
// header in Dest.
void MetafileBlipToStream(platform::TStream& Dest, platform::TStream& Source, TXlsImgTypes Kind) {
  const int64_t start = Source.Position();
  if (Source.Remaining() < MetafileDataAt) RaiseXls(InvalidMetafile);
  std::array<uint8_t, MetafileDataAt> header{};
  if (!Source.Read(header.data(), header.size())) RaiseXls(InvalidMetafile);
  if (Kind == TXlsImgTypes::xli_Wmf) {
    const auto placeable = PlaceableHeader(std::span<const uint8_t, 16>(header.data() + BoundsAt, 16));
    Write(Dest, placeable.data(), placeable.size());
  }
  const std::vector<uint8_t> rest = ReadRest(Source);
  if (!Source.Seek(start + MetafileDataAt + static_cast<int64_t>(rest.size()))) RaiseXls(InvalidMetafile);
  // Zero in this byte means the data are a zlib stream; with another value they are copied as they
  // stand.
  if (header[CompressionAt] != 0)
    Write(Dest, rest.data(), rest.size());
  else
    Inflate(Dest, rest);
}

void LoadMetafileBlip(TPicture& Picture, platform::TStream& Source, TXlsImgTypes Kind) {
  platform::TMemoryStream file;
  MetafileBlipToStream(file, Source, Kind);
  // The memory stream stands at its end after writing, and LoadFromStream reads from the current
  // position.
  file.Seek(0);
  Picture.LoadFromStream(file);
}

// Bitmap kinds load straight from Source, while metafiles take the detour that removes the stored
// header. The class is set before loading, so a picture whose data fail keeps the new class but is
// empty.
bool LoadPictureFromBlip(platform::TStream& Source, TXlsImgTypes Kind, TPicture& Picture) {
  switch (Kind) {
    case TXlsImgTypes::xli_Emf:
    case TXlsImgTypes::xli_Wmf:
      Picture.SetGraphic(TGraphicClass::Metafile);
      LoadMetafileBlip(Picture, Source, Kind);
      return true;
    case TXlsImgTypes::xli_Jpeg:
      Picture.SetGraphic(TGraphicClass::JPEGImage);
      break;
    case TXlsImgTypes::xli_Png:
      Picture.SetGraphic(TGraphicClass::PngImage);
      break;
    case TXlsImgTypes::xli_Bmp:
      Picture.SetGraphic(TGraphicClass::Bitmap);
      break;
    case TXlsImgTypes::xli_Unknown:
      return false;
  }
  Picture.LoadFromStream(Source);
  return true;
}

// The sizes are discarded; only the exceptions matter. Each metafile kind goes to its own reader,
// so a Windows metafile passed as xli_Emf is not detected as in MetafileSize.
void CheckPictureData(std::span<const uint8_t> Data, TXlsImgTypes Kind) {
  switch (Kind) {
    case TXlsImgTypes::xli_Emf:
      EmfPictureSize(Data);
      break;
    case TXlsImgTypes::xli_Wmf:
      WmfPictureSize(Data);
      break;
    case TXlsImgTypes::xli_Jpeg:
      JpegPictureSize(Data);
      break;
    case TXlsImgTypes::xli_Png:
      PngPictureSize(Data);
      break;
    case TXlsImgTypes::xli_Bmp:
      DibPictureSize(Data);
      break;
    case TXlsImgTypes::xli_Unknown:
      break;
  }
}

TPictureFile ReadPictureFile(const std::string& Path) {
  const std::u16string name = platform::Utf8ToUtf16(Path);
  platform::TMemoryStream stream;
  if (!stream.LoadFromFile(Path)) RaiseXls(FileUnreadable, {name});
  std::vector<uint8_t> bytes = ReadRest(stream);
  TPictureFile file;
  if (BeginsWith(bytes, {0x89, 'P', 'N', 'G'}))
    file.Kind = TXlsImgTypes::xli_Png;
  else if (BeginsWith(bytes, {0xFF, 0xD8, 0xFF}))
    file.Kind = TXlsImgTypes::xli_Jpeg;
  else if (BeginsWith(bytes, {'B', 'M'}))
    file.Kind = TXlsImgTypes::xli_Bmp;
  else if (IsWmf(bytes))
    file.Kind = TXlsImgTypes::xli_Wmf;
  else if (IsEmf(bytes))
    file.Kind = TXlsImgTypes::xli_Emf;
  else
    RaiseXls(FileOfNoKind, {name});
  // A workbook keeps a bitmap without its file header.
  if (file.Kind == TXlsImgTypes::xli_Bmp)
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kBmpFileHeaderSize)));
  // The decoder's message does not know the file, so it is wrapped in one that names it.
  try {
    CheckPictureData(bytes, file.Kind);
  } catch (const Exception& e) {
    RaiseXls(FileUnusable, {name, e.Message()});
  }
  file.Data = std::move(bytes);
  return file;
}

}  // namespace qm::gridxls
