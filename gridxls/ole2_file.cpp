// The compound-file stream reader and writer of the engine, over the
// storage layer's parser and serializer.
#include "gridxls/ole2_file.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "gridxls/xls_messages.h"
#include "platform/storage/cfb_format.h"
#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"
#include "platform/storage/storage_error.h"

namespace qm::gridxls {

namespace {

using platform::TStorage;
using platform::TStorageStream;

// The fields of a compound file header that must be present before the
// file is taken for one.
constexpr int64_t kHeaderFieldBytes = 76;

// Only A to Z are folded, by adding 32 (65 becomes 97); other letters must match exactly. The
// sizes are compared first because std::equal is given no end for b and would otherwise read past
// a shorter name.
bool SameNameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return lower(x) == lower(y);
         });
}

// Visits a storage's elements level by level, so that an element near the
// root wins over one of the same name deeper down. Stops when visit returns
// true and gives back that element.
template <class TVisit>
const TStorage::TChild* FindElement(const TStorage& root, TVisit visit) {
  // A first-in, first-out queue gives the level order; taking from the back would search depth
  // first and change which of two equal names wins.
  std::deque<const TStorage*> pending{&root};
  while (!pending.empty()) {
    const TStorage* storage = pending.front();
    pending.pop_front();
    for (const TStorage::TChild& child : storage->Children()) {
      if (visit(child)) return &child;
      if (child.storage) pending.push_back(child.storage.get());
    }
  }
  return nullptr;
}

// With streamsOnly, a storage of the wanted name is passed over but its contents are still
// searched. The result points into the tree and is valid only as long as the tree is.
const TStorage::TChild* FindByName(const TStorage& root, std::u16string_view name, bool streamsOnly) {
  return FindElement(root, [&](const TStorage::TChild& child) {
    return (!streamsOnly || child.stream) && SameNameIgnoringAsciiCase(child.Name(), name);
  });
}

// Copies a read-only tree into a writable one, leaving out elements named
// in deleted (exact names) and replacing the stream `replaced` by an empty
// one, which it hands back through `written`.
void CopyTree(const TStorage& from, TStorage& to, const std::vector<std::u16string>& deleted,
              const TStorageStream* replaced, TStorageStream*& written) {
  for (const TStorage::TChild& child : from.Children()) {
    // Applies at each level and to streams as well as storages. Leaving out a storage drops
    // everything below it, since the recursion never enters it.
    if (std::find(deleted.begin(), deleted.end(), child.Name()) != deleted.end()) continue;
    TStorage::TChild copy;
    if (child.storage) {
      copy.storage = std::make_unique<TStorage>(child.storage->Name(), true, child.storage->ClassId());
      CopyTree(*child.storage, *copy.storage, deleted, replaced, written);
    } else if (child.stream.get() == replaced) {
      copy.stream = std::make_unique<TStorageStream>(child.stream->Name(), std::vector<uint8_t>{}, true);
      // The pointer stays good after the Adopt below, because handing over the unique_ptr does not
      // move the stream it owns.
      written = copy.stream.get();
    } else {
      copy.stream = std::make_unique<TStorageStream>(child.stream->Name(), child.stream->Data(), true);
    }
    to.Adopt(std::move(copy));
  }
}

}  // namespace

TOle2File::TOle2File(platform::TStream& aStream, bool AvoidExceptions) {
  const int64_t start = aStream.Position();
  const int64_t available = aStream.Remaining();
  std::vector<uint8_t> signature(platform::cfb::kSignature.size());
  // The length test comes first, so a short input is turned down without being read.
  const bool isCompound = available >= kHeaderFieldBytes && aStream.Read(signature.data(), signature.size()) &&
                          std::equal(signature.begin(), signature.end(), platform::cfb::kSignature.begin());
  // AvoidExceptions covers only this case. An input that has the signature but cannot be read or
  // parsed raises either way.
  if (!isCompound) {
    aStream.Seek(start);
    if (!AvoidExceptions) RaiseXls(msg::FileInvalid, {std::u16string()});
    // fRoot stays null from here on, so SelectStream and PrepareForWrite raise, and FindDir finds
    // nothing.
    fNotXls97 = true;
    return;
  }
  std::vector<uint8_t> bytes(static_cast<std::size_t>(available));
  // The signature has already been consumed, so the read goes back to the start to take in the
  // whole file.
  if (!aStream.Seek(start) || !aStream.Read(bytes.data(), bytes.size())) RaiseXls(msg::ExcelFileInvalid);
  // Storage layer errors are turned into the engine's own, so callers have one kind of exception
  // to handle.
  try {
    fRoot = platform::ParseCompoundFile(bytes);
  } catch (const platform::TStorageError&) {
    RaiseXls(msg::ExcelFileInvalid);
  }
}

TOle2File::~TOle2File() = default;

// ---- Reading ----------------------------------------------------------------

void TOle2File::CheckReadable(std::u16string_view streamName) const {
  if (PreparedForWrite()) RaiseXls(msg::InvalidOleOperation, {std::u16string(streamName)});
}

void TOle2File::SelectStream(std::u16string_view StreamName) {
  CheckReadable(StreamName);
  // The old selection is dropped before the search, so a name that is not found leaves no stream
  // selected rather than the previous one.
  fSelected = nullptr;
  fStreamPos = 0;
  const TStorage::TChild* found = fRoot ? FindByName(*fRoot, StreamName, true) : nullptr;
  if (found == nullptr) RaiseXls(msg::FileInvalid, {std::u16string()});
  fSelected = found->stream.get();
}

void TOle2File::ReadMem(void* aBuffer, int32_t Count) {
  // With no stream selected the call returns without an error and the buffer keeps its contents.
  if (Count == 0 || fSelected == nullptr) return;
  CheckReadable(u"");
  if (Count < 0) RaiseXls(msg::LogicalError);
  // Checked before copying, so a read is done whole or not at all. At position 10 of 15 bytes,
  // asking for 8 gives an excess of 3 and raises.
  const int64_t excess = fStreamPos + Count - Length();
  if (excess > 0) RaiseXls(msg::EndOfStream, {excess});
  std::memcpy(aBuffer, fSelected->Data().data() + fStreamPos, static_cast<std::size_t>(Count));
  fStreamPos += Count;
}

void TOle2File::Read(std::vector<uint8_t>& aBuffer, int32_t Count) {
  if (aBuffer.empty()) return;
  // Count may be less than the array's size but not more; the rest of the array is left unchanged.
  if (Count > static_cast<int64_t>(aBuffer.size())) RaiseXls(msg::LogicalError);
  ReadMem(aBuffer.data(), Count);
}

// True also when exactly Count bytes are left: at position 96 of 100, NextEof(4) is true, as
// nothing would follow them.
bool TOle2File::NextEof(int32_t Count) const {
  CheckReadable(u"");
  return fStreamPos + Count >= Length();
}

bool TOle2File::Eof() const {
  CheckReadable(u"");
  return fStreamPos >= Length();
}

int64_t TOle2File::Position() const { return PreparedForWrite() && fWritten ? fWritten->Size() : fStreamPos; }

int64_t TOle2File::Length() const { return fSelected != nullptr ? fSelected->Size() : 0; }

// Offset is an absolute position, not a distance. Going back is refused, while seeking to Length
// itself is allowed and leaves the stream at its end.
void TOle2File::SeekForward(int64_t Offset) {
  if (Offset < fStreamPos) RaiseXls(msg::CantReadProperties);
  CheckReadable(u"");
  const int64_t excess = Offset - Length();
  if (excess > 0) RaiseXls(msg::EndOfStream, {excess});
  fStreamPos = Offset;
}

// Always searches the tree that was read, so it still works after PrepareForWrite and does not
// reflect the deletions. A storage reports size 0.
std::optional<TOle2Directory> TOle2File::FindDir(std::u16string_view DirName) const {
  const TStorage::TChild* found = fRoot ? FindByName(*fRoot, DirName, false) : nullptr;
  if (found == nullptr) return std::nullopt;
  if (found->storage) return TOle2Directory{found->storage->Name(), STGTY::STGTY_STORAGE, 0};
  return TOle2Directory{found->stream->Name(), STGTY::STGTY_STREAM, found->stream->Size()};
}

TOle2Directory TOle2File::FindRoot() const {
  return TOle2Directory{fRoot ? fRoot->Name() : std::u16string(), STGTY::STGTY_ROOT, 0};
}

// ---- Writing ----------------------------------------------------------------

void TOle2File::PrepareForWrite(platform::TStream& OutStream, std::u16string_view OStreamName,
                                const std::vector<std::u16string>& DeleteStorages) {
  // A writer can be prepared only once, and only from a compound file that was opened
  // successfully.
  if (PreparedForWrite() || fRoot == nullptr) RaiseXls(msg::InvalidOleOperation, {std::u16string()});
  fSelected = nullptr;
  fStreamPos = 0;
  // The stream to rewrite is the one SelectStream would read, unless it
  // lies inside a storage that is left out.
  const TStorage::TChild* replaced = FindByName(*fRoot, OStreamName, true);
  auto newRoot = std::make_unique<TStorage>(fRoot->Name(), true, fRoot->ClassId());
  TStorageStream* written = nullptr;
  CopyTree(*fRoot, *newRoot, DeleteStorages, replaced ? replaced->stream.get() : nullptr, written);
  // Null when no stream has that name, or when it was left out by DeleteStorages. The writer
  // fields are not set yet, so the object does not count as prepared.
  if (written == nullptr) RaiseXls(msg::InvalidOleOperation, {std::u16string()});
  fNewRoot = std::move(newRoot);
  fWritten = written;
  // Selecting the new stream is what lets CanWrite pass, and makes Length report the bytes written
  // so far.
  fSelected = written;
  fOut = &OutStream;
  // The output is not touched before Close, which seeks back to this position.
  fOutStart = OutStream.Position();
}

// With no stream selected the write methods do nothing. With one selected, writing through a
// reader or after Close raises.
bool TOle2File::CanWrite() const {
  if (fSelected == nullptr) return false;
  if (!PreparedForWrite() || fClosed) RaiseXls(msg::InvalidOleOperation, {std::u16string()});
  return true;
}

void TOle2File::Append(const void* buffer, std::size_t count) {
  if (fWritten->Write(buffer, count) != count) RaiseXls(msg::NewStreamIOError);
}

void TOle2File::AppendChecked(const std::vector<uint8_t>& Buffer, int32_t StartPos, int32_t Count) {
  // The sum is taken in 64 bits, so a large StartPos plus Count cannot wrap round and pass the
  // test.
  if (StartPos < 0 || Count < 0 || static_cast<int64_t>(StartPos) + Count > static_cast<int64_t>(Buffer.size()))
    RaiseXls(msg::LogicalError);
  Append(Buffer.data() + StartPos, static_cast<std::size_t>(Count));
}

void TOle2File::WriteMem(const void* Buffer, int32_t Count) {
  if (!CanWrite()) return;
  if (Count < 0) RaiseXls(msg::LogicalError);
  Append(Buffer, static_cast<std::size_t>(Count));
}

void TOle2File::WriteRaw(const std::vector<uint8_t>& Buffer, int32_t Count) { WriteRaw(Buffer, 0, Count); }

void TOle2File::WriteRaw(const std::vector<uint8_t>& Buffer, int32_t StartPos, int32_t Count) {
  if (CanWrite()) AppendChecked(Buffer, StartPos, Count);
}

void TOle2File::Write(const std::vector<uint8_t>& Buffer, int32_t Count) { Write(Buffer, 0, Count); }

void TOle2File::Write(const std::vector<uint8_t>& Buffer, int32_t StartPos, int32_t Count) {
  if (!CanWrite()) return;
  if (fEncryption.Engine == nullptr) return AppendChecked(Buffer, StartPos, Count);
  // The position is taken before appending, so the engine gets the offset at which the data will
  // start. Its result must be laid out like Buffer, because the same StartPos and Count are
  // applied to it below.
  const std::vector<uint8_t> encoded =
      fEncryption.Engine->Encode(Buffer, Position(), StartPos, Count, fEncryption.ActualRecordLen);
  AppendChecked(encoded, StartPos, Count);
}

void TOle2File::Write16(uint16_t Value) {
  if (!CanWrite()) return;
  // The value is encoded as a whole, before it is split into bytes.
  if (fEncryption.Engine != nullptr) Value = fEncryption.Engine->Encode(Value, Position(), fEncryption.ActualRecordLen);
  uint8_t bytes[2];
  platform::PutUInt16At(bytes, 0, Value);
  Append(bytes, sizeof bytes);
}

void TOle2File::Write32(uint32_t Value) {
  if (!CanWrite()) return;
  if (fEncryption.Engine != nullptr) Value = fEncryption.Engine->Encode(Value, Position(), fEncryption.ActualRecordLen);
  uint8_t bytes[4];
  platform::PutUInt32At(bytes, 0, Value);
  Append(bytes, sizeof bytes);
}

// The header itself is written unencoded. Its length is stored for the Write calls that follow, so
// it has to be written before the record's data.
void TOle2File::WriteHeader(uint16_t Id, uint16_t Len) {
  if (!CanWrite()) return;
  uint8_t bytes[4];
  platform::PutUInt16At(bytes, 0, Id);
  platform::PutUInt16At(bytes, 2, Len);
  Append(bytes, sizeof bytes);
  fEncryption.ActualRecordLen = Len;
}

void TOle2File::Close() {
  if (!PreparedForWrite() || fClosed) return;
  // Set before the work, so a Close that raises is not run again and later writes are refused.
  fClosed = true;
  // A stream below the cut-off would move into the mini stream; readers of
  // workbooks expect the Workbook stream in regular sectors.
  if (fWritten->Size() < platform::cfb::kMiniStreamCutoff && !fWritten->SetSize(platform::cfb::kMiniStreamCutoff))
    RaiseXls(msg::NewStreamIOError);
  const std::vector<uint8_t> bytes = platform::SerializeCompoundFile(*fNewRoot);
  if (!fOut->Seek(fOutStart) || !fOut->Write(bytes.data(), bytes.size())) RaiseXls(msg::NewStreamIOError);
}

}  // namespace qm::gridxls
