// TEasyStream: the growable memory stream of the spreadsheet library, with
// typed little-endian reads and writes. It holds record bodies, picture
// bytes and other byte strings, and can be passed wherever a platform
// stream is expected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::xlswriter {

class TEasyStream : public platform::TStream {
 public:
  TEasyStream() = default;

  // The platform stream: all or nothing, positions within [0, Size()].
  bool Read(void* buffer, std::size_t n) override;
  bool Write(const void* buffer, std::size_t n) override;
  int64_t Position() const override { return static_cast<int64_t>(FPosition); }
  bool Seek(int64_t position) override;
  int64_t Size() const override { return static_cast<int64_t>(FBytes.size()); }

  // Grows with zero bytes or cuts; the position is kept within the new size.
  void SetSize(int64_t ASize);
  void Clear();
  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  const uint8_t* Memory() const { return FBytes.data(); }
  uint8_t* Memory() { return FBytes.data(); }

  // True when all bytes were read (the value is unchanged otherwise).
  bool ReadByte(uint8_t& B);
  bool ReadWord(uint16_t& W);
  bool ReadDWord(uint32_t& D);
  bool ReadInt(int32_t& I);
  // True when exactly Size bytes were read; nothing is read otherwise.
  bool ReadBytes(void* Buff, int32_t Size);
  // False (S unchanged) when fewer than Size bytes remain; else S receives
  // the next Size bytes.
  bool ReadString(std::string& S, int32_t Size);
  // Moves the position by Size, stopping at the start or the end.
  void SkipBytes(int32_t Size);

  // The number of bytes written.
  int32_t WriteByte(uint8_t B);
  int32_t WriteWord(uint16_t W);
  int32_t WriteDWord(uint32_t D);
  int32_t WriteBytes(const void* Buff, int32_t Size);

  int64_t ReadableSize() const { return Size() - Position(); }

 private:
  std::vector<uint8_t> FBytes;
  std::size_t FPosition = 0;
};

}  // namespace qm::xlswriter
