// JPEG encoding of a bitmap. The encoding library reports a fault by
// jumping back to the call that started it; the function that sets the
// jump point holds nothing that needs a destructor until the library has
// let go.
#include "gridxls/jpeg_encoder.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gridxls/xls_messages.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view EmptyBitmap = u"An empty bitmap cannot be saved as a JPEG picture";
constexpr std::u16string_view EncodeFailed = u"The bitmap cannot be saved as a JPEG picture: %s";

struct TJpegEncodeFault {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

void JpegEncodeFault(j_common_ptr Info) {
  auto* fault = reinterpret_cast<TJpegEncodeFault*>(Info->err);
  (*Info->err->format_message)(Info, fault->Message);
  std::longjmp(fault->Jump, 1);
}

// False with Fault.Message set when the library fails; Out and OutSize
// then hold whatever the library had allocated, for the caller to free.
bool EncodeRows(const platform::TBitmap& Bitmap, std::vector<JSAMPLE>& Row, TJpegEncodeFault& Fault,
                unsigned char** Out, unsigned long* OutSize) {
  jpeg_compress_struct info;
  info.err = jpeg_std_error(&Fault.Manager);
  Fault.Manager.error_exit = JpegEncodeFault;
  if (setjmp(Fault.Jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, Out, OutSize);
  info.image_width = static_cast<JDIMENSION>(Bitmap.Width());
  info.image_height = static_cast<JDIMENSION>(Bitmap.Height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  JSAMPROW rows[1] = {Row.data()};
  while (info.next_scanline < info.image_height) {
    const auto y = static_cast<int32_t>(info.next_scanline);
    for (int32_t x = 0; x < Bitmap.Width(); ++x) {
      const uint32_t colour = Bitmap.Pixel(x, y);
      const std::size_t at = 3 * static_cast<std::size_t>(x);
      Row[at] = static_cast<JSAMPLE>(colour & 0xFF);
      Row[at + 1] = static_cast<JSAMPLE>(colour >> 8 & 0xFF);
      Row[at + 2] = static_cast<JSAMPLE>(colour >> 16 & 0xFF);
    }
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<uint8_t> JpegFromBitmap(const platform::TBitmap& Bitmap) {
  if (Bitmap.Empty()) RaiseXls(EmptyBitmap);
  std::vector<JSAMPLE> row(3 * static_cast<std::size_t>(Bitmap.Width()));
  TJpegEncodeFault fault{};
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  const bool encoded = EncodeRows(Bitmap, row, fault, &out, &outSize);
  std::vector<uint8_t> bytes;
  if (encoded) bytes.assign(out, out + outSize);
  std::free(out);
  if (!encoded) RaiseXls(EncodeFailed, {platform::Utf8ToUtf16(fault.Message)});
  return bytes;
}

}  // namespace qm::gridxls
