// PNG chunks and the deflate loop that cuts the compressed rows into IDATs.
#include "crashreport/report/png_writer.h"

#include <zlib.h>

#include <array>
#include <vector>

#include "crashreport/report/png_crc.h"

namespace qm::crashreport {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

void WriteBytes(platform::TStream& stream, const void* data, std::size_t n) {
  // A zero length never reaches the stream, which lets WriteChunk pass on the null data pointer of
  // IEND.
  if (n > 0 && !stream.Write(data, n))
    throw EPngError("The PNG image could not be written to its stream.");
}

// The most significant byte comes first whatever the machine's own order: 1920 (0x780) is stored
// as 00 00 07 80.
void PutBigEndian32(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v >> 24);
  at[1] = uint8_t(v >> 16);
  at[2] = uint8_t(v >> 8);
  at[3] = uint8_t(v);
}

// The type is a four-letter literal whose closing zero is not written. The checksum runs over the
// type and then the data, without the length, and is finished before the first byte goes out.
void WriteChunk(platform::TStream& stream, const char (&type)[5], const uint8_t* data, uint32_t length) {
  uint8_t header[8];
  PutBigEndian32(header, length);
  for (int i = 0; i < 4; ++i)
    header[4 + i] = uint8_t(type[i]);
  uint32_t crc = UpdatePngCrc(kPngCrcStart, header + 4, 4);
  crc = UpdatePngCrc(crc, data, length) ^ 0xFFFFFFFFu;
  uint8_t trailer[4];
  PutBigEndian32(trailer, crc);
  WriteBytes(stream, header, sizeof header);
  WriteBytes(stream, data, length);
  WriteBytes(stream, trailer, sizeof trailer);
}

void WriteHeaderChunk(platform::TStream& stream, const TIndexedImage& image) {
  uint8_t data[13];
  PutBigEndian32(data, image.width);
  PutBigEndian32(data + 4, image.height);
  data[8] = 8;   // bits per index
  data[9] = 3;   // indexed colour
  data[10] = 0;  // deflate
  data[11] = 0;  // adaptive filtering, each row says its filter
  data[12] = 0;  // no interlace
  WriteChunk(stream, "IHDR", data, sizeof data);
}

void WritePaletteChunk(platform::TStream& stream, const TIndexedImage& image) {
  std::array<uint8_t, 768> data{};
  for (std::size_t i = 0; i < image.palette.size(); ++i) {
    data[i * 3] = image.palette[i].red;
    data[i * 3 + 1] = image.palette[i].green;
    data[i * 3 + 2] = image.palette[i].blue;
  }
  WriteChunk(stream, "PLTE", data.data(), uint32_t(data.size()));
}

// Feeds the rows to deflate and writes the output buffer as an IDAT each
// time it fills, then the remainder as the last one.
class TImageDataWriter {
public:
  // fZip starts zeroed, which makes zlib use its own allocator. If deflateInit fails, the
  // exception leaves the constructor and the destructor does not run, so deflateEnd is not called
  // on a compressor that was never set up.
  explicit TImageDataWriter(platform::TStream& stream) : fStream(stream), fBuffer(kIdatChunkSize) {
    if (deflateInit(&fZip, 9) != Z_OK)
      throw EPngError("The PNG image data could not be compressed.");
    ResetOutput();
  }
  ~TImageDataWriter() { deflateEnd(&fZip); }
  TImageDataWriter(const TImageDataWriter&) = delete;
  TImageDataWriter& operator=(const TImageDataWriter&) = delete;

  // Returns once deflate has taken all n bytes, so the caller's data need not outlive the call.
  // Output may stay inside the compressor until later rows or Finish push it out.
  void Feed(const uint8_t* data, std::size_t n) {
    fZip.next_in = const_cast<Bytef*>(data);
    fZip.avail_in = uInt(n);
    while (fZip.avail_in > 0) {
      if (deflate(&fZip, Z_NO_FLUSH) == Z_STREAM_ERROR)
        throw EPngError("The PNG image data could not be compressed.");
      // Emptying a full buffer after each call gives the next deflate room to write; without room
      // it could not advance and the loop would not end.
      FlushFullBuffer();
    }
  }

  void Finish() {
    for (;;) {
      const int status = deflate(&fZip, Z_FINISH);
      if (status == Z_STREAM_ERROR)
        throw EPngError("The PNG image data could not be compressed.");
      FlushFullBuffer();
      if (status == Z_STREAM_END)
        break;
    }
    const uint32_t used = uint32_t(fBuffer.size() - fZip.avail_out);
    // When the end of the stream exactly fills the buffer, FlushFullBuffer has already written it
    // and nothing is left, so no empty IDAT follows.
    if (used > 0)
      WriteChunk(fStream, "IDAT", fBuffer.data(), used);
  }

private:
  void ResetOutput() {
    fZip.next_out = fBuffer.data();
    fZip.avail_out = uInt(fBuffer.size());
  }
  void FlushFullBuffer() {
    if (fZip.avail_out != 0)
      return;
    WriteChunk(fStream, "IDAT", fBuffer.data(), uint32_t(fBuffer.size()));
    ResetOutput();
  }

  platform::TStream& fStream;
  std::vector<uint8_t> fBuffer;
  z_stream fZip{};
};

}  // namespace

void WritePng(platform::TStream& stream, const TIndexedImage& image) {
  if (image.width == 0 || image.height == 0 || image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu)
    throw EPngError("A PNG image needs a width and a height from 1 to 2147483647.");
  // The rows are read by pointer below, so a short index vector would be read past its end. The
  // cast makes the multiplication run in size_t rather than 32 bits.
  if (image.indices.size() != std::size_t(image.width) * image.height)
    throw EPngError("The PNG image has not one palette index for each pixel.");

  WriteBytes(stream, kPngSignature.data(), kPngSignature.size());
  WriteHeaderChunk(stream, image);
  WritePaletteChunk(stream, image);
  {
    TImageDataWriter data(stream);
    const uint8_t filterNone = 0;
    for (uint32_t row = 0; row < image.height; ++row) {
      // Filter byte and row go into one zlib stream: a picture 3 wide and 2 high feeds 2 x (1 + 3)
      // = 8 bytes.
      data.Feed(&filterNone, 1);
      data.Feed(image.indices.data() + std::size_t(row) * image.width, image.width);
    }
    data.Finish();
  }
  WriteChunk(stream, "IEND", nullptr, 0);
}

}  // namespace qm::crashreport
