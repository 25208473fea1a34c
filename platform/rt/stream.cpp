// Memory and file streams, and the little-endian scalar codecs on top of
// them. Scalars are assembled byte by byte so the code does not depend on
// the host's byte order or alignment.
#include "platform/rt/stream.h"

#include <bit>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rt/files.h"

namespace qm::platform {

// ---- TMemoryStream ----------------------------------------------------------

TMemoryStream::TMemoryStream(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}

// All or nothing: with 10 bytes and the position at 8, a read of 4 copies nothing and leaves the
// position at 8. The position is compared with the size first because the subtraction is unsigned
// and would wrap to a huge count if the buffer had shrunk. Each call sets fShortOfBytes afresh,
// which is how ReadPart can tell a file that ended too soon from bad data.
bool TMemoryStream::Read(void* buffer, std::size_t n) {
  // Bytes() lets callers shrink the buffer under the position.
  fShortOfBytes = fPosition > fBytes.size() || n > fBytes.size() - fPosition;
  if (fShortOfBytes) return false;
  // An empty read may come with a null buffer, which memcpy must not be given even for zero bytes.
  if (n > 0) std::memcpy(buffer, fBytes.data() + fPosition, n);
  fPosition += n;
  return true;
}

bool TMemoryStream::Write(const void* buffer, std::size_t n) {
  if (n == 0) return true;
  // Compared by subtraction so that position plus n cannot overflow in the next line.
  if (n > fBytes.max_size() - fPosition) return false;
  // Grows only when the write passes the end; a write inside the buffer overwrites in place. If
  // the buffer was shrunk under the position, resize fills the gap with zeros: size 4, position 6
  // and 2 bytes written give size 8, with bytes 4 and 5 zero.
  if (fPosition + n > fBytes.size()) fBytes.resize(fPosition + n);
  std::memcpy(fBytes.data() + fPosition, buffer, n);
  fPosition += n;
  return true;
}

int64_t TMemoryStream::Position() const { return static_cast<int64_t>(fPosition); }

// The end itself is a valid target, so a reader that took its bytes from BytesAhead can step past
// the last of them.
bool TMemoryStream::Seek(int64_t position) {
  if (position < 0 || position > Size()) return false;
  fPosition = static_cast<std::size_t>(position);
  return true;
}

int64_t TMemoryStream::Size() const { return static_cast<int64_t>(fBytes.size()); }

// The span points into fBytes: a write that grows the buffer, or a change made through Bytes(),
// can leave it dangling, so use it up before either.
std::span<const uint8_t> TMemoryStream::BytesAhead() const {
  if (fPosition >= fBytes.size()) return {};
  return {fBytes.data() + fPosition, fBytes.size() - fPosition};
}

void TMemoryStream::Clear() {
  fBytes.clear();
  fPosition = 0;
}

// The file is read into a separate vector and moved in only once complete, so a failed load keeps
// the old bytes and position.
bool TMemoryStream::LoadFromFile(const std::string& path) {
  TFileStream file;
  if (!file.Open(path, TFileStream::TMode::Read)) return false;
  const int64_t size = file.Size();
  if (size < 0 || static_cast<uint64_t>(size) > fBytes.max_size()) return false;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  if (!file.Read(bytes.data(), bytes.size())) return false;
  fBytes = std::move(bytes);
  fPosition = 0;
  return true;
}

// Saves the whole buffer from its first byte, wherever the position is, and does not move it.
bool TMemoryStream::SaveToFile(const std::string& path) const {
  return SaveFileAtomically(path, [this](TStream& out) {
    return out.Write(fBytes.data(), fBytes.size());
  });
}

// ---- TFileStream ------------------------------------------------------------

namespace {

constexpr std::size_t kPendingCapacity = std::size_t{64} << 10;

}  // namespace

TFileStream::~TFileStream() { Close(); }

// Whatever was open is closed first, even if the new file then fails to open. Create empties an
// existing file; ReadWrite needs the file to exist and keeps its contents.
bool TFileStream::Open(const std::string& path, TMode mode) {
  Close();
  const char* how = mode == TMode::Read ? "rb" : mode == TMode::Create ? "w+b" : "r+b";
  fFile = std::fopen(path.c_str(), how);
  if (fFile == nullptr) return false;
  fPath = path;
  return true;
}

// Gathered writes must go out before fclose, as the C library knows nothing of them. A failure
// here is not reported, so a writer that must know calls Flush or FlushToDisk first. Closing twice
// does no harm.
void TFileStream::Close() {
  if (fFile != nullptr) {
    FlushPending();
    std::fclose(fFile);
  }
  fFile = nullptr;
  fPath.clear();
  fLast = TLastAccess::None;
}

// Two buffers are emptied in order: fPending into the C library, then the library's own into the
// system.
bool TFileStream::Flush() { return fFile != nullptr && FlushPending() && std::fflush(fFile) == 0; }

bool TFileStream::FlushToDisk() { return Flush() && fsync(fileno(fFile)) == 0; }

// The count is zeroed before the write, so refused bytes are not tried again and the false
// returned here is their only report. With nothing pending, fPending may still be null and is not
// touched.
bool TFileStream::FlushPending() {
  const std::size_t n = fPendingBytes;
  fPendingBytes = 0;
  return n == 0 || fwrite_unlocked(fPending.get(), 1, n, fFile) == n;
}

// Pending bytes go out before the direction changes; otherwise a read would start where the
// library stands, short of the position the caller sees. The seek by zero moves nothing but is the
// positioning call stdio demands between a write and a read. After Open or Seek, fLast is None and
// no such call is needed.
bool TFileStream::SwitchTo(TLastAccess access) {
  if (fLast == access) return true;
  const bool flushed = fLast != TLastAccess::Write || FlushPending();
  if (fLast != TLastAccess::None) fseeko(fFile, 0, SEEK_CUR);
  fLast = access;
  return flushed;
}

bool TFileStream::Read(void* buffer, std::size_t n) {
  if (fFile == nullptr) return false;
  if (n == 0) return true;
  if (!SwitchTo(TLastAccess::Read)) return false;
  // A stream belongs to one thread at a time: the C library's lock per
  // call cost more than the few bytes of most fields.
  return fread_unlocked(buffer, 1, n, fFile) == n;
}

bool TFileStream::Write(const void* buffer, std::size_t n) {
  if (fFile == nullptr) return false;
  if (n == 0) return true;
  if (!SwitchTo(TLastAccess::Write)) return false;
  // Older bytes leave first, which keeps the file in order. With 65000 of 65536 bytes pending, a
  // write of 1000 does not fit the 536 left, so the 65000 are flushed and the 1000 start the
  // buffer anew.
  if (n > kPendingCapacity - fPendingBytes && !FlushPending()) return false;
  // Nothing is pending here: a block this large exceeds the room left whenever the buffer holds
  // anything, so the line above has flushed it. It can go straight to the library without being
  // copied.
  if (n >= kPendingCapacity) return fwrite_unlocked(buffer, 1, n, fFile) == n;
  // Allocated at the first small write, so a stream that is only read never pays for it.
  if (!fPending) fPending = std::make_unique<char[]>(kPendingCapacity);
  std::memcpy(fPending.get() + fPendingBytes, buffer, n);
  fPendingBytes += n;
  return true;
}

int64_t TFileStream::Position() const {
  if (fFile == nullptr) return 0;
  const off_t at = ftello(fFile);
  // ftello counts what the library holds but not fPending: after ten 4-byte fields written to a
  // new file it still says 0, and the 40 pending bytes make the position 40.
  return at < 0 ? 0 : static_cast<int64_t>(at) + static_cast<int64_t>(fPendingBytes);
}

bool TFileStream::Seek(int64_t position) {
  if (fFile == nullptr || position < 0 || position > Size()) return false;
  // Pending bytes belong at the old position, so they must be written before the move.
  if (!FlushPending() || fseeko(fFile, static_cast<off_t>(position), SEEK_SET) != 0) return false;
  fLast = TLastAccess::None;
  return true;
}

int64_t TFileStream::Size() const {
  if (fFile == nullptr) return 0;
  // Buffered writes count too, and may reach past the size on disk.
  if (fLast == TLastAccess::Write) std::fflush(fFile);
  struct stat info {};
  if (fstat(fileno(fFile), &info) != 0) return 0;
  const int64_t on_disk = static_cast<int64_t>(info.st_size);
  const int64_t here = Position();
  // fPending is still not on disk, but Position() includes it. With 100 bytes on disk, 20 pending
  // at the end give 120; 20 pending at offset 10 reach only 30, and the size stays 100.
  return here > on_disk ? here : on_disk;
}

// ---- scalar codecs ----------------------------------------------------------

namespace {

// Byte i supplies bits 8i to 8i+7: 34 12 (hex) gives 0x34 | 0x1200 = 0x1234. Widening to U before
// the shift matters for 64 bits, where an int could not hold the upper bytes.
template <typename U>
U LoadLE(const uint8_t* p) {
  U v = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
  return v;
}

// The inverse of LoadLE; the cast keeps the low byte of each shift. U must be unsigned so that the
// shifts bring in zeros.
template <typename U>
void StoreLE(uint8_t* p, U v) {
  for (std::size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads sizeof(T) bytes as the unsigned image U, then reinterprets as T.
template <typename T, typename U>
bool ReadScalar(TStream& s, T& v) {
  // bit_cast compiles only when T and U have the same size, so a mismatched pair cannot get
  // through. On a short read v keeps its old value. The image 0xFFFE read as int16_t gives -2.
  uint8_t bytes[sizeof(U)];
  if (!s.Read(bytes, sizeof bytes)) return false;
  v = std::bit_cast<T>(LoadLE<U>(bytes));
  return true;
}

// The bytes go out in a single Write, so a memory stream takes the whole value or none of it.
template <typename T, typename U>
bool WriteScalar(TStream& s, T v) {
  uint8_t bytes[sizeof(U)];
  StoreLE<U>(bytes, std::bit_cast<U>(v));
  return s.Write(bytes, sizeof bytes);
}

}  // namespace

bool ReadByte(TStream& s, uint8_t& v) { return s.Read(&v, 1); }
bool ReadBool(TStream& s, bool& v) {
  uint8_t b = 0;
  if (!ReadByte(s, b)) return false;
  v = b != 0;
  return true;
}
bool ReadInt16(TStream& s, int16_t& v) { return ReadScalar<int16_t, uint16_t>(s, v); }
bool ReadUInt16(TStream& s, uint16_t& v) { return ReadScalar<uint16_t, uint16_t>(s, v); }
bool ReadInt32(TStream& s, int32_t& v) { return ReadScalar<int32_t, uint32_t>(s, v); }
bool ReadUInt32(TStream& s, uint32_t& v) { return ReadScalar<uint32_t, uint32_t>(s, v); }
bool ReadInt64(TStream& s, int64_t& v) { return ReadScalar<int64_t, uint64_t>(s, v); }
bool ReadFloat(TStream& s, float& v) { return ReadScalar<float, uint32_t>(s, v); }
bool ReadDouble(TStream& s, double& v) { return ReadScalar<double, uint64_t>(s, v); }

bool WriteByte(TStream& s, uint8_t v) { return s.Write(&v, 1); }
bool WriteBool(TStream& s, bool v) { return WriteByte(s, v ? 1 : 0); }
bool WriteInt16(TStream& s, int16_t v) { return WriteScalar<int16_t, uint16_t>(s, v); }
bool WriteUInt16(TStream& s, uint16_t v) { return WriteScalar<uint16_t, uint16_t>(s, v); }
bool WriteInt32(TStream& s, int32_t v) { return WriteScalar<int32_t, uint32_t>(s, v); }
bool WriteUInt32(TStream& s, uint32_t v) { return WriteScalar<uint32_t, uint32_t>(s, v); }
bool WriteInt64(TStream& s, int64_t v) { return WriteScalar<int64_t, uint64_t>(s, v); }
bool WriteFloat(TStream& s, float v) { return WriteScalar<float, uint32_t>(s, v); }
bool WriteDouble(TStream& s, double v) { return WriteScalar<double, uint64_t>(s, v); }

// ---- fixed-layout blocks ----------------------------------------------------

uint8_t GetByteAt(const uint8_t* block, std::size_t offset) { return block[offset]; }
// The getters and setters from here on share LoadLE and StoreLE with the stream codecs, so a field
// put into a block has the same bytes as one written by WriteInt16 and its kin. Offsets need no
// alignment.
int16_t GetInt16At(const uint8_t* block, std::size_t offset) {
  return std::bit_cast<int16_t>(LoadLE<uint16_t>(block + offset));
}
uint16_t GetUInt16At(const uint8_t* block, std::size_t offset) { return LoadLE<uint16_t>(block + offset); }
int32_t GetInt32At(const uint8_t* block, std::size_t offset) {
  return std::bit_cast<int32_t>(LoadLE<uint32_t>(block + offset));
}
uint32_t GetUInt32At(const uint8_t* block, std::size_t offset) { return LoadLE<uint32_t>(block + offset); }
int64_t GetInt64At(const uint8_t* block, std::size_t offset) {
  return std::bit_cast<int64_t>(LoadLE<uint64_t>(block + offset));
}
float GetFloatAt(const uint8_t* block, std::size_t offset) {
  return std::bit_cast<float>(LoadLE<uint32_t>(block + offset));
}
double GetDoubleAt(const uint8_t* block, std::size_t offset) {
  return std::bit_cast<double>(LoadLE<uint64_t>(block + offset));
}

void PutByteAt(uint8_t* block, std::size_t offset, uint8_t v) { block[offset] = v; }
void PutInt16At(uint8_t* block, std::size_t offset, int16_t v) {
  StoreLE<uint16_t>(block + offset, std::bit_cast<uint16_t>(v));
}
void PutUInt16At(uint8_t* block, std::size_t offset, uint16_t v) { StoreLE<uint16_t>(block + offset, v); }
void PutInt32At(uint8_t* block, std::size_t offset, int32_t v) {
  StoreLE<uint32_t>(block + offset, std::bit_cast<uint32_t>(v));
}
void PutUInt32At(uint8_t* block, std::size_t offset, uint32_t v) { StoreLE<uint32_t>(block + offset, v); }
void PutInt64At(uint8_t* block, std::size_t offset, int64_t v) {
  StoreLE<uint64_t>(block + offset, std::bit_cast<uint64_t>(v));
}
// The bit pattern is stored, not a converted number: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
void PutFloatAt(uint8_t* block, std::size_t offset, float v) {
  StoreLE<uint32_t>(block + offset, std::bit_cast<uint32_t>(v));
}
void PutDoubleAt(uint8_t* block, std::size_t offset, double v) {
  StoreLE<uint64_t>(block + offset, std::bit_cast<uint64_t>(v));
}

}  // namespace qm::platform
