// The storages and streams of an open compound file, held in memory as a
// tree: a storage owns its child storages and streams in the order they were
// created or found. Names follow the compound file format's rules (1 to 31
// UTF-16 units, none of / \ : !) and compare as the format compares them:
// shorter names first, then unit by unit after upper-casing, so "workbook"
// and "Workbook" are the same element.
//
// A tree read from a file is read-only: its streams refuse writes and its
// storages refuse new elements. Streams keep their own position. A storage
// carries the class id its directory entry names, which tells a reader
// what kind of document the storage holds (all zeros: none).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// <0, 0 or >0 as a sorts before, with or after b in a storage's directory.
int CompareStorageNames(std::u16string_view a, std::u16string_view b);

// Empty for a name the format accepts, else why it does not.
std::string StorageNameProblem(std::u16string_view name);

enum class TSeekOrigin : uint16_t { Begin = 0, Current = 1, End = 2 };

class TStorageStream {
 public:
  TStorageStream(std::u16string name, std::vector<uint8_t> data, bool writable);

  const std::u16string& Name() const { return fName; }
  bool IsWritable() const { return fWritable; }

  // Each returns the number of bytes moved. Writing past the end extends the
  // stream (a gap reads as zero bytes); a read-only stream writes nothing.
  std::size_t Read(void* buffer, std::size_t count);
  std::size_t Write(const void* buffer, std::size_t count);

  // The new position, or -1 (position unchanged) when the target lies before
  // the start or beyond what the stream can reach: its end when read-only,
  // the format's largest stream size otherwise.
  int64_t Seek(int64_t offset, TSeekOrigin origin);
  int64_t Position() const { return static_cast<int64_t>(fPosition); }
  int64_t Size() const { return static_cast<int64_t>(fData.size()); }
  // False for a read-only stream or a size the format cannot hold.
  bool SetSize(int64_t size);

  const std::vector<uint8_t>& Data() const { return fData; }

 private:
  std::u16string fName;
  std::vector<uint8_t> fData;
  uint64_t fPosition = 0;
  bool fWritable;
};

enum class TStorageElementKind { Storage, Stream };

// A class id as the directory entry stores it.
using TClassId = std::array<uint8_t, 16>;

class TStorage {
 public:
  // One child: exactly one of the two pointers is set.
  struct TChild {
    std::unique_ptr<TStorage> storage;
    std::unique_ptr<TStorageStream> stream;

    const std::u16string& Name() const;
    TStorageElementKind Kind() const;
  };

  TStorage(std::u16string name, bool writable, const TClassId& classId = {});

  const std::u16string& Name() const { return fName; }
  const TClassId& ClassId() const { return fClassId; }
  bool IsWritable() const { return fWritable; }
  const std::vector<TChild>& Children() const { return fChildren; }

  // The child of that name (compared as the format compares names), or
  // nullptr when there is none of that kind.
  TStorage* FindStorage(std::u16string_view name) const;
  TStorageStream* FindStream(std::u16string_view name) const;

  // New empty elements. TStorageError when the tree is read-only, the name
  // is not valid, or an element of that name exists.
  TStorage& CreateStorage(std::u16string name);
  TStorageStream& CreateStream(std::u16string name);

  // Appends an element built by the file reader, which has checked its
  // name (the check here would cost a search per element).
  void Adopt(TChild child);

 private:
  const TChild* Find(std::u16string_view name) const;
  void CheckNewName(std::u16string_view name) const;

  std::u16string fName;
  bool fWritable;
  TClassId fClassId;
  std::vector<TChild> fChildren;
};

}  // namespace qm::platform
