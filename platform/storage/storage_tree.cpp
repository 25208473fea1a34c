// The in-memory tree of storages and streams behind a compound file.
#include "platform/storage/storage_tree.h"

#include <algorithm>
#include <cstring>

#include "platform/storage/cfb_format.h"
#include "platform/storage/storage_error.h"
#include "platform/text/case_mapping.h"

namespace qm::platform {

// Holds the rules for naming, finding and adding elements, and the byte transfers of each stream.
// Creating an element runs from the writable test through StorageNameProblem and Find, which
// matches by CompareStorageNames, to the append to fChildren; Adopt goes straight to the append.
// Length decides a comparison first, so "b" sorts before "aa". Read, Write and Seek share
// fPosition, which SetSize leaves alone.
int CompareStorageNames(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // The mapping is one for one, so both copies keep their equal length and the first differing
  // unit decides.
  const std::u16string upperA = WideUpperCase(a);
  const std::u16string upperB = WideUpperCase(b);
  return upperA.compare(upperB);
}

std::string StorageNameProblem(std::u16string_view name) {
  if (name.empty()) return "an element of a compound file needs a name";
  if (name.size() > cfb::kMaxNameUnits) return "an element name of a compound file has at most 31 characters";
  if (name.find_first_of(u"/\\:!") != std::u16string_view::npos)
    return "an element name of a compound file cannot contain / \\ : or !";
  return {};
}

// ---- TStorageStream ---------------------------------------------------------

TStorageStream::TStorageStream(std::u16string name, std::vector<uint8_t> data, bool writable)
    : fName(std::move(name)), fData(std::move(data)), fWritable(writable) {}

std::size_t TStorageStream::Read(void* buffer, std::size_t count) {
  // SetSize can leave the position past the end; this test keeps the subtraction below from
  // wrapping.
  if (fPosition >= fData.size() || count == 0) return 0;
  const std::size_t moved = std::min<std::size_t>(count, fData.size() - fPosition);
  std::memcpy(buffer, fData.data() + fPosition, moved);
  fPosition += moved;
  return moved;
}

std::size_t TStorageStream::Write(const void* buffer, std::size_t count) {
  if (!fWritable || count == 0 || fPosition >= cfb::kMaxStreamSize) return 0;
  const std::size_t moved = static_cast<std::size_t>(std::min<uint64_t>(count, cfb::kMaxStreamSize - fPosition));
  // With 4 bytes held and the position at 10, writing 3 resizes to 13, and bytes 4 to 9 become
  // zeros.
  if (fPosition + moved > fData.size()) fData.resize(fPosition + moved);
  std::memcpy(fData.data() + fPosition, buffer, moved);
  fPosition += moved;
  return moved;
}

int64_t TStorageStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = 0;
  switch (origin) {
    case TSeekOrigin::Begin: base = 0; break;
    case TSeekOrigin::Current: base = Position(); break;
    case TSeekOrigin::End: base = Size(); break;
    default: return -1;
  }
  // Both terms are far below the 64-bit limits once offset is bounded.
  constexpr int64_t kLimit = static_cast<int64_t>(cfb::kMaxStreamSize);
  if (offset < -kLimit || offset > kLimit) return -1;
  const int64_t target = base + offset;
  // In a read-only stream of 100 bytes, -30 from the end gives 70 and +1 gives -1. A writable one
  // may stand past its end; the gap is filled only when Write follows.
  const int64_t reach = fWritable ? kLimit : Size();
  if (target < 0 || target > reach) return -1;
  fPosition = static_cast<uint64_t>(target);
  return target;
}

bool TStorageStream::SetSize(int64_t size) {
  if (!fWritable || size < 0 || static_cast<uint64_t>(size) > cfb::kMaxStreamSize) return false;
  fData.resize(static_cast<std::size_t>(size));
  return true;
}

// ---- TStorage ---------------------------------------------------------------

const std::u16string& TStorage::TChild::Name() const {
  // A child with neither pointer set would dereference null here, so one must be filled before it
  // joins fChildren.
  return storage ? storage->Name() : stream->Name();
}

TStorageElementKind TStorage::TChild::Kind() const {
  return storage ? TStorageElementKind::Storage : TStorageElementKind::Stream;
}

TStorage::TStorage(std::u16string name, bool writable, const TClassId& classId)
    : fName(std::move(name)), fWritable(writable), fClassId(classId) {}

const TStorage::TChild* TStorage::Find(std::u16string_view name) const {
  for (const TChild& child : fChildren)
    if (CompareStorageNames(child.Name(), name) == 0) return &child;
  return nullptr;
}

TStorage* TStorage::FindStorage(std::u16string_view name) const {
  const TChild* child = Find(name);
  // A stream of that name has a null storage pointer, so the wrong kind also gives nullptr.
  return child != nullptr ? child->storage.get() : nullptr;
}

TStorageStream* TStorage::FindStream(std::u16string_view name) const {
  const TChild* child = Find(name);
  return child != nullptr ? child->stream.get() : nullptr;
}

void TStorage::CheckNewName(std::u16string_view name) const {
  if (const std::string problem = StorageNameProblem(name); !problem.empty()) throw TStorageError(problem);
  // Find ignores the kind, so a storage and a stream cannot share a name either.
  if (Find(name) != nullptr) throw TStorageError("the storage already holds an element of that name");
}

TStorage& TStorage::CreateStorage(std::u16string name) {
  if (!fWritable) throw TStorageError("the compound file is open for reading only");
  CheckNewName(name);
  TChild child;
  child.storage = std::make_unique<TStorage>(std::move(name), true);
  // Refers to the heap object, not the vector's entry, so it stays valid when fChildren later
  // grows and moves its pointers.
  TStorage& made = *child.storage;
  fChildren.push_back(std::move(child));
  return made;
}

TStorageStream& TStorage::CreateStream(std::u16string name) {
  if (!fWritable) throw TStorageError("the compound file is open for reading only");
  CheckNewName(name);
  TChild child;
  child.stream = std::make_unique<TStorageStream>(std::move(name), std::vector<uint8_t>{}, true);
  TStorageStream& made = *child.stream;
  fChildren.push_back(std::move(child));
  return made;
}

// Does not test fWritable, so a read-only storage can still be filled.
void TStorage::Adopt(TChild child) {
  fChildren.push_back(std::move(child));
}

}  // namespace qm::platform
