// Picture files checked for completeness. The two decoding libraries
// report faults by jumping back to the call that started them; the
// functions that set those jump points hold nothing that needs a
// destructor, and turn a fault into a message that is raised only once
// the library has let go.
#include "gridxls/picture_decoders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "gridxls/biff_fields.h"
#include "platform/ui/bitmap.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view NotOfKind = u"The picture is not %s";
constexpr std::u16string_view Damaged = u"The picture is a damaged %s: %s";

constexpr std::u16string_view PngKind = u"a PNG picture";
constexpr std::u16string_view JpegKind = u"a JPEG picture";
constexpr std::u16string_view BitmapKind = u"a bitmap";
constexpr std::u16string_view WmfKind = u"a Windows metafile";
constexpr std::u16string_view EmfKind = u"an enhanced metafile";

// Size of the message buffers, including the closing zero byte. They are plain arrays so that the
// structures holding them need no destructor when a library jumps out.
constexpr std::size_t MessageSize = 200;
// Beyond this many pixels a picture is not drawn: 256 MB of pixels.
constexpr uint64_t MaxDrawnPixels = uint64_t{1} << 26;
constexpr std::u16string_view TooLargeToDraw = u"The picture is too large to draw";

// Packs a colour with red in the low byte: 0x12, 0x34, 0x56 gives 0x563412.
uint32_t RgbColour(uint8_t Red, uint8_t Green, uint8_t Blue) {
  return Red | (uint32_t{Green} << 8) | (uint32_t{Blue} << 16);
}

// Divides instead of multiplying so that large sizes cannot overflow. At height 10000 the limit is
// 67108864 / 10000 = 6710 pixels of width, and 6711 is too many. A height of 0 is never too many.
bool TooManyPixels(uint64_t Width, uint64_t Height) { return Height != 0 && Width > MaxDrawnPixels / Height; }

[[noreturn]] void RaiseNotOfKind(std::u16string_view Kind) { RaiseXls(NotOfKind, {std::u16string(Kind)}); }

[[noreturn]] void RaiseDamaged(std::u16string_view Kind, std::u16string_view What) {
  // The kind without its article: "a damaged PNG picture".
  const std::size_t space = Kind.find(u' ');
  // "a PNG picture" has its space at 1 and gives "PNG picture". In a kind without a space, npos +
  // 1 wraps to 0 and the whole text is used.
  RaiseXls(Damaged, {std::u16string(Kind.substr(space + 1)), std::u16string(What)});
}

// As much of Text as Dest holds, always ended.
void CopyMessage(char* Dest, const char* Text) {
  // At most 199 characters are copied, which leaves room for the closing zero.
  const std::size_t length = std::min(std::strlen(Text), MessageSize - 1);
  std::memcpy(Dest, Text, length);
  Dest[length] = '\0';
}

// ---- PNG ----

struct TPngInput {
  const uint8_t* Data;
  std::size_t Size;
  // Bytes already handed to libpng; never more than Size.
  std::size_t Pos;
  // Must start out empty: DecodePng takes an empty message after a failure to mean that memory ran
  // out.
  char Message[MessageSize];
};

void PngRead(png_structp Png, png_bytep Out, png_size_t Count) {
  auto* input = static_cast<TPngInput*>(png_get_io_ptr(Png));
  // Since Pos never passes Size, the subtraction cannot wrap. png_error does not return, so the
  // copy below runs only when enough bytes are left.
  if (Count > input->Size - input->Pos) png_error(Png, "the data end before the picture does");
  std::memcpy(Out, input->Data + input->Pos, Count);
  input->Pos += Count;
}

// libpng's error handler, which must not return. The text is copied into the input structure
// first, because that outlives the jump and the destroyed reader.
void PngFault(png_structp Png, png_const_charp Text) {
  CopyMessage(static_cast<TPngInput*>(png_get_io_ptr(Png))->Message, Text);
  png_longjmp(Png, 1);
}

// Warnings are dropped and decoding goes on; only errors make a picture count as damaged.
void PngWarning(png_structp, png_const_charp) {}

// False with Input.Message set when libpng cannot read every row. With
// Rgba, the rows are kept there as red, green, blue and alpha bytes.
bool DecodePng(TPngInput& Input, TPictureSize& Size, std::vector<uint8_t>* Rgba) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Input, PngFault, PngWarning);
  if (png == nullptr) {
    CopyMessage(Input.Message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Volatile because it is assigned after setjmp and read again after a jump back; otherwise its
  // value there would be indeterminate and the buffer could not be freed reliably.
  png_bytep volatile row = nullptr;
  // Every png_error below lands here with a non-zero value. A null info skips setjmp and shares
  // the same cleanup.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    if (row != nullptr) png_free(png, row);
    png_destroy_read_struct(&png, &info, nullptr);
    if (Input.Message[0] == '\0') CopyMessage(Input.Message, "out of memory");
    return false;
  }
  png_set_read_fn(png, &Input, PngRead);
  png_read_info(png, info);
  if (Rgba != nullptr) {
    // Together these four settings bring palette, grey, 16-bit and opaque pictures to four 8-bit
    // channels, the layout PngPixels steps through. They must come before png_read_update_info, or
    // the row size would not reflect them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Gives the number of times all rows must be read: 7 for an interlaced picture, otherwise 1.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  Size = {static_cast<int32_t>(png_get_image_width(png, info)), static_cast<int32_t>(height)};
  const png_size_t rowBytes = png_get_rowbytes(png, info);
  // Checked before the allocation, which needs rowBytes * height bytes. png_error reuses the
  // cleanup above.
  if (Rgba != nullptr && TooManyPixels(static_cast<uint64_t>(Size.Width), height)) png_error(png, "too large to draw");
  // An interlaced picture's passes each fill in the rows read before, so
  // kept rows are read in place.
  if (Rgba == nullptr) row = static_cast<png_bytep>(png_malloc(png, rowBytes));
  else row = static_cast<png_bytep>(png_malloc(png, rowBytes * height));
  // When only the size is wanted, one row buffer is overwritten again and again; reading the rows
  // serves just to bring out faults in the data.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, Rgba == nullptr ? row : row + y * rowBytes, nullptr);
  // Reads on to the end chunk, so a file cut off after its last pixel is still a fault.
  png_read_end(png, nullptr);
  if (Rgba != nullptr) Rgba->assign(row, row + rowBytes * height);
  png_free(png, row);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// ---- JPEG ----

struct TJpegFault {
  // Has to stay the first member: JpegFault casts the library's pointer to the manager back to the
  // whole structure.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[MessageSize];
};

// Replaces the library's own exit handler, which would end the program. Like that one it must not
// return, so it jumps to the setjmp in DecodeJpeg.
void JpegFault(j_common_ptr Info) {
  auto* fault = reinterpret_cast<TJpegFault*>(Info->err);
  char text[JMSG_LENGTH_MAX];
  (*Info->err->format_message)(Info, text);
  CopyMessage(fault->Message, text);
  std::longjmp(fault->Jump, 1);
}

// Data that end before the picture does are a fault; the library's other
// warnings (stray bytes between markers) leave a readable picture.
void JpegWarning(j_common_ptr Info, int Level) {
  // Warnings have a negative level, trace messages 0 or more. When the data run out, the library
  // only warns and supplies an end marker of its own, so a cut file would otherwise decode without
  // an error.
  if (Level < 0 && Info->err->msg_code == JWRN_JPEG_EOF) JpegFault(Info);
}

// With Pixels, the picture is decoded at its full size into them.
bool DecodeJpeg(std::span<const uint8_t> Data, TPictureSize& Size, TJpegFault& Fault, platform::TBitmap* Pixels) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&Fault.Manager);
  Fault.Manager.error_exit = JpegFault;
  Fault.Manager.emit_message = JpegWarning;
  // The manager and its handlers are set before this, and the library is first called after it, so
  // a fault always has a place to jump to.
  if (setjmp(Fault.Jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, const_cast<unsigned char*>(Data.data()), static_cast<unsigned long>(Data.size()));
  jpeg_read_header(&info, TRUE);
  // Taken from the full image size, not the output size: an 800 x 600 picture decoded at 1/8 comes
  // out as 100 x 75 but is still reported as 800 x 600.
  Size = {static_cast<int32_t>(info.image_width), static_cast<int32_t>(info.image_height)};
  if (Pixels == nullptr) {
    // Every coefficient is still decoded; only the pixels come out smaller.
    info.scale_num = 1;
    info.scale_denom = 8;
  } else {
    // No library error is raised here, so the message is filled in and the decompressor destroyed
    // by hand.
    if (TooManyPixels(info.image_width, info.image_height)) {
      CopyMessage(Fault.Message, "too large to draw");
      jpeg_destroy_decompress(&info);
      return false;
    }
    // Gives three bytes per pixel, for grey pictures too, as the loop below expects with its 3 *
    // x.
    info.out_color_space = JCS_RGB;
  }
  jpeg_start_decompress(&info);
  // The row belongs to the library's image pool and is released with it, so nothing here frees it.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * static_cast<JDIMENSION>(info.output_components), 1);
  if (Pixels != nullptr)
    Pixels->SetSize(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height));
  while (info.output_scanline < info.output_height) {
    // Must be read before jpeg_read_scanlines, which advances output_scanline.
    const auto y = static_cast<int32_t>(info.output_scanline);
    jpeg_read_scanlines(&info, row, 1);
    if (Pixels != nullptr)
      for (int32_t x = 0; x < Pixels->Width(); ++x)
        Pixels->SetPixel(x, y, RgbColour(row[0][3 * x], row[0][3 * x + 1], row[0][3 * x + 2]));
  }
  // Reads up to the end marker, so data that stop after the last row are also caught.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// ---- Bitmaps ----

constexpr std::size_t CoreHeaderSize = 12;
constexpr std::size_t InfoHeaderSize = 40;
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr uint32_t BiRle4 = 2;
constexpr uint32_t BiBitfields = 3;

// The header's first field states its own length. A length not listed here makes the data "not a
// bitmap" rather than a damaged one.
bool KnownInfoHeader(uint32_t HeaderSize) {
  return HeaderSize == CoreHeaderSize || HeaderSize == InfoHeaderSize || HeaderSize == 52 || HeaderSize == 56 ||
         HeaderSize == 64 || HeaderSize == 108 || HeaderSize == 124;
}

// ---- Metafiles ----

constexpr std::size_t PlaceableSize = 22;
constexpr std::size_t WmfHeaderSize = 18;
constexpr uint32_t EmfHeaderType = 1;
constexpr uint32_t EmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t EmfHeaderMin = 88;
constexpr long double ScreenDpi = 96;

}  // namespace

// The signature test separates "not a PNG" from "damaged". Reading then starts again at position
// 0, since libpng expects to see the signature itself. The size is returned only after every row
// has been decoded.
TPictureSize PngPictureSize(std::span<const uint8_t> Data) {
  if (Data.size() < 8 || png_sig_cmp(Data.data(), 0, 8) != 0) RaiseNotOfKind(PngKind);
  TPngInput input{Data.data(), Data.size(), 0, {}};
  TPictureSize size;
  if (!DecodePng(input, size, nullptr)) RaiseDamaged(PngKind, platform::Utf8ToUtf16(input.Message));
  return size;
}

TPictureSize JpegPictureSize(std::span<const uint8_t> Data) {
  if (Data.size() < 3 || Data[0] != 0xFF || Data[1] != 0xD8 || Data[2] != 0xFF) RaiseNotOfKind(JpegKind);
  // Zeroed, so the message is an ended string from the start.
  TJpegFault fault{};
  TPictureSize size;
  if (!DecodeJpeg(Data, size, fault, nullptr)) RaiseDamaged(JpegKind, platform::Utf8ToUtf16(fault.Message));
  return size;
}

namespace {

// Where a device-independent bitmap's parts lie, its header checked.
struct TDibLayout {
  // Width and height are 64-bit, so negating a height and computing with sizes cannot overflow.
  int64_t Width = 0;
  int64_t Height = 0;  // negative: the rows run top down
  uint16_t Bits = 0;
  uint32_t Compression = BiRgb;
  // True for the 12-byte header, which has 16-bit sizes, no compression field and 3-byte colour
  // table entries instead of 4-byte ones.
  bool Core = false;
  uint64_t TableAt = 0;
  uint64_t Entries = 0;
  uint64_t PixelsAt = 0;
};

// Checks everything the size and pixel readers rely on. Once it returns, the header, the colour
// table and, for uncompressed pixels, each row lie inside Data.
TDibLayout DibLayout(std::span<const uint8_t> Data) {
  if (Data.size() < CoreHeaderSize || !KnownInfoHeader(GetCardinal(Data, 0))) RaiseNotOfKind(BitmapKind);
  const uint32_t headerSize = GetCardinal(Data, 0);
  // The other header lengths are at least 40 bytes, so after this test the fields read below, up
  // to offset 35, are present.
  if (Data.size() < headerSize) RaiseDamaged(BitmapKind, u"the header is cut short");
  TDibLayout dib;
  dib.Core = headerSize == CoreHeaderSize;
  dib.Width = dib.Core ? GetWord(Data, 4) : static_cast<int32_t>(GetCardinal(Data, 4));
  dib.Height = dib.Core ? GetWord(Data, 6) : static_cast<int32_t>(GetCardinal(Data, 8));
  const uint16_t planes = GetWord(Data, dib.Core ? 8 : 12);
  dib.Bits = GetWord(Data, dib.Core ? 10 : 14);
  dib.Compression = dib.Core ? BiRgb : GetCardinal(Data, 16);
  const uint32_t used = dib.Core ? 0 : GetCardinal(Data, 32);
  // INT32_MIN is refused because its positive counterpart does not fit the 32-bit height that is
  // returned.
  if (dib.Width <= 0 || dib.Height == 0 || dib.Height == INT32_MIN || planes != 1)
    RaiseDamaged(BitmapKind, u"its size or planes are impossible");
  const uint16_t bits = dib.Bits;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    RaiseDamaged(BitmapKind, u"its bits per pixel are impossible");
  const uint32_t compression = dib.Compression;
  if (compression != BiRgb && compression != BiRle8 && compression != BiRle4 && compression != BiBitfields)
    RaiseDamaged(BitmapKind, u"its compression is not one a workbook shows");
  // The colour table, then (for bit fields in a 40-byte header) the masks.
  dib.Entries = bits <= 8 ? (used != 0 ? used : uint64_t{1} << bits) : used;
  // Pixels of 8 bits or fewer cannot address more than 256 entries. A stated count of 0 has
  // already become the full table, such as 16 entries for 4 bits.
  if (dib.Entries > 256 && bits <= 8) RaiseDamaged(BitmapKind, u"its colour table is too long");
  dib.TableAt = headerSize;
  // With a 40-byte header, 8 bits and a full table, the pixels start at 40 + 256 * 4 = 1064.
  dib.PixelsAt = headerSize + dib.Entries * (dib.Core ? 3 : 4);
  if (compression == BiBitfields && headerSize == InfoHeaderSize) dib.PixelsAt += 12;
  // Must precede the subtraction below, which would wrap if the pixels started past the end.
  if (dib.PixelsAt > Data.size()) RaiseDamaged(BitmapKind, u"the colour table is cut short");
  const uint64_t rows = static_cast<uint64_t>(dib.Height < 0 ? -dib.Height : dib.Height);
  if (compression == BiRgb || compression == BiBitfields) {
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 4 units
    // or 16 bytes.
    const uint64_t rowBytes = (static_cast<uint64_t>(dib.Width) * bits + 31) / 32 * 4;
    // Dividing by the row count avoids an overflowing product; the count cannot be 0, since a
    // height of 0 was refused.
    if (rowBytes > (Data.size() - dib.PixelsAt) / rows) RaiseDamaged(BitmapKind, u"the pixels are cut short");
  } else if (dib.PixelsAt == Data.size()) {
    RaiseDamaged(BitmapKind, u"the pixels are cut short");
  }
  return dib;
}

}  // namespace

TPictureSize DibPictureSize(std::span<const uint8_t> Data) {
  const TDibLayout dib = DibLayout(Data);
  // The sign only tells the row order, so it is dropped from the size.
  return {static_cast<int32_t>(dib.Width), static_cast<int32_t>(dib.Height < 0 ? -dib.Height : dib.Height)};
}

TPictureSize BmpPictureSize(std::span<const uint8_t> Data) {
  if (Data.size() < kBmpFileHeaderSize || Data[0] != 'B' || Data[1] != 'M') RaiseNotOfKind(BitmapKind);
  // What follows the file header is a plain device-independent bitmap; the pixel position is
  // worked out from that, not taken from the file header.
  return DibPictureSize(Data.subspan(kBmpFileHeaderSize));
}

TPictureSize WmfPictureSize(std::span<const uint8_t> Data) {
  TPictureSize size;
  std::size_t at = 0;
  if (Data.size() >= 4 && GetCardinal(Data, 0) == kPlaceableMetafileKey) {
    if (Data.size() < PlaceableSize) RaiseDamaged(WmfKind, u"the placeable header is cut short");
    // Box corners are signed, so a box may start left of or above 0.
    const auto coordinate = [&](std::size_t Pos) { return static_cast<int16_t>(GetWord(Data, Pos)); };
    const uint16_t perInch = GetWord(Data, 14);
    if (perInch == 0) RaiseDamaged(WmfKind, u"its units per inch are 0");
    // Units become inches and then pixels at 96 per inch, with fractions cut off: from -100 to
    // 1340 at 1440 units per inch is one inch, 96 pixels.
    size.Width = static_cast<int32_t>((coordinate(10) - coordinate(6)) * ScreenDpi / perInch);
    size.Height = static_cast<int32_t>((coordinate(12) - coordinate(8)) * ScreenDpi / perInch);
    at = PlaceableSize;
  }
  const std::span<const uint8_t> body = Data.subspan(at);
  // A body too short for the field gives 0, which the test below refuses.
  const uint16_t type = body.size() >= 2 ? GetWord(body, 0) : 0;
  // The header states its own length in 16-bit words, and 9 words are the 18 bytes of
  // WmfHeaderSize.
  if (body.size() < WmfHeaderSize || (type != 1 && type != 2) || GetWord(body, 2) != 9) {
    // Without the placeable key nothing marks the data as a metafile; with it they are one, but
    // damaged.
    if (at == 0) RaiseNotOfKind(WmfKind);
    RaiseDamaged(WmfKind, u"the metafile header is missing");
  }
  // The stated size counts 16-bit words of the whole metafile.
  if (uint64_t{GetCardinal(body, 6)} * 2 > body.size()) RaiseDamaged(WmfKind, u"the records are cut short");
  return size;
}

TPictureSize EmfPictureSize(std::span<const uint8_t> Data) {
  // The length test comes first and covers every offset read below, the last being the file size
  // at 48.
  if (Data.size() < EmfHeaderMin || GetCardinal(Data, 0) != EmfHeaderType || GetCardinal(Data, 40) != EmfSignature)
    RaiseNotOfKind(EmfKind);
  if (GetCardinal(Data, 48) > Data.size()) RaiseDamaged(EmfKind, u"the records are cut short");
  const auto bound = [&](std::size_t Pos) {
    return static_cast<int64_t>(static_cast<int32_t>(GetCardinal(Data, Pos)));
  };
  // The bounds include both edges, so 0 to 99 is 100 pixels. The sums are 64-bit because the
  // extremes of two 32-bit bounds would overflow.
  const int64_t width = bound(16) - bound(8) + 1;
  const int64_t height = bound(20) - bound(12) + 1;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
    RaiseDamaged(EmfKind, u"its bounds are impossible");
  return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

platform::TBitmap PngPixels(std::span<const uint8_t> Data) {
  if (Data.size() < 8 || png_sig_cmp(Data.data(), 0, 8) != 0) RaiseNotOfKind(PngKind);
  TPngInput input{Data.data(), Data.size(), 0, {}};
  TPictureSize size;
  // Lives here and not in DecodePng, where a jump back would skip its destructor.
  std::vector<uint8_t> rgba;
  if (!DecodePng(input, size, &rgba)) RaiseDamaged(PngKind, platform::Utf8ToUtf16(input.Message));
  platform::TBitmap pixels;
  pixels.SetSize(size.Width, size.Height);
  // Transparent parts show the white underneath.
  const auto over = [](uint8_t Value, uint8_t Alpha) {
    // Adding 127 rounds to the nearest value. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255
    // = 127; alpha 255 keeps the value and alpha 0 gives 255.
    return static_cast<uint8_t>((Value * Alpha + 255 * (255 - Alpha) + 127) / 255);
  };
  std::size_t at = 0;
  for (int32_t y = 0; y < pixels.Height(); ++y)
    for (int32_t x = 0; x < pixels.Width(); ++x, at += 4) {
      const uint8_t alpha = rgba[at + 3];
      pixels.SetPixel(x, y, RgbColour(over(rgba[at], alpha), over(rgba[at + 1], alpha), over(rgba[at + 2], alpha)));
    }
  return pixels;
}

platform::TBitmap JpegPixels(std::span<const uint8_t> Data) {
  if (Data.size() < 3 || Data[0] != 0xFF || Data[1] != 0xD8 || Data[2] != 0xFF) RaiseNotOfKind(JpegKind);
  TJpegFault fault{};
  TPictureSize size;
  // Owned here so that the jump inside DecodeJpeg passes over no destructor; after a fault the
  // partly filled bitmap is discarded by the exception.
  platform::TBitmap pixels;
  if (!DecodeJpeg(Data, size, fault, &pixels)) RaiseDamaged(JpegKind, platform::Utf8ToUtf16(fault.Message));
  return pixels;
}

platform::TBitmap DibPixels(std::span<const uint8_t> Data) {
  const TDibLayout dib = DibLayout(Data);
  // DibLayout also accepts run-length and bit-field bitmaps, so those have a size but are refused
  // here.
  if (dib.Compression != BiRgb) RaiseDamaged(BitmapKind, u"its compressed pixels cannot be drawn");
  const int64_t rows = dib.Height < 0 ? -dib.Height : dib.Height;
  if (TooManyPixels(static_cast<uint64_t>(dib.Width), static_cast<uint64_t>(rows))) RaiseXls(TooLargeToDraw);
  platform::TBitmap pixels;
  pixels.SetSize(static_cast<int32_t>(dib.Width), static_cast<int32_t>(rows));
  const std::size_t entrySize = dib.Core ? 3 : 4;
  const auto tableColour = [&](uint64_t Index) {
    // An index beyond the table shows black.
    if (Index >= dib.Entries) return uint32_t{0};
    const std::size_t at = dib.TableAt + Index * entrySize;
    // Table entries are stored blue, green, red.
    return RgbColour(Data[at + 2], Data[at + 1], Data[at]);
  };
  // The same row size that DibLayout checked against the data, which keeps every pixel read below
  // in bounds.
  const uint64_t rowBytes = (static_cast<uint64_t>(dib.Width) * dib.Bits + 31) / 32 * 4;
  for (int64_t r = 0; r < rows; ++r) {
    const std::size_t row = dib.PixelsAt + static_cast<std::size_t>(r * rowBytes);
    // With a positive height the first stored row is the bottom one: of 10 rows, row 0 goes to y =
    // 9.
    const auto y = static_cast<int32_t>(dib.Height < 0 ? r : rows - 1 - r);
    for (int32_t x = 0; x < pixels.Width(); ++x) {
      uint32_t colour = 0;
      switch (dib.Bits) {
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of the row's second byte.
        case 1: colour = tableColour((Data[row + x / 8] >> (7 - x % 8)) & 1); break;
        // An even x takes the high half of the byte, an odd one the low half.
        case 4: colour = tableColour((Data[row + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F); break;
        case 8: colour = tableColour(Data[row + x]); break;
        case 16: {
          // Five bits each of red, green and blue.
          const uint16_t v = GetWord(Data, static_cast<int32_t>(row + 2 * static_cast<std::size_t>(x)));
          // Repeating the top bits in the low ones spreads 0 to 31 over 0 to 255: 31 gives 248 | 7
          // = 255, and 16 gives 128 | 4 = 132.
          const auto widen = [](uint32_t five) { return static_cast<uint8_t>(five << 3 | five >> 2); };
          colour = RgbColour(widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31));
          break;
        }
        default: {
          // Only 24 and 32 bits get here, 3 or 4 bytes per pixel in the order blue, green, red; a
          // fourth byte is ignored.
          const std::size_t at = row + static_cast<std::size_t>(x) * (dib.Bits / 8);
          colour = RgbColour(Data[at + 2], Data[at + 1], Data[at]);
        }
      }
      pixels.SetPixel(x, y, colour);
    }
  }
  return pixels;
}

}  // namespace qm::gridxls
