// A compound file: its tree read, every stream read, and the tree built again
// in a new file, as a workbook saved back does.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/storage_error.h"

namespace {

using namespace qm::platform;

void CopyInto(const TStorage& from, TStorage& to) {
  for (const TStorage::TChild& child : from.Children()) {
    if (child.storage) {
      CopyInto(*child.storage, to.CreateStorage(child.storage->Name()));
    } else {
      std::vector<uint8_t> bytes(static_cast<std::size_t>(child.stream->Size()));
      child.stream->Seek(0, TSeekOrigin::Begin);
      child.stream->Read(bytes.data(), bytes.size());
      to.CreateStream(child.stream->Name()).Write(bytes.data(), bytes.size());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  qm::fuzz::QuietProgram();
  TLockBytes input;
  input.WriteAt(0, data, size);
  std::unique_ptr<TCompoundFile> file;
  try {
    file = TCompoundFile::OpenInMemory(input);
  } catch (const TStorageError&) {
    return 0;
  }
  // What was opened must copy whole: a failure now is a fault of the reader.
  TLockBytes copy;
  auto again = TCompoundFile::CreateInMemory(copy);
  CopyInto(file->Root(), again->Root());
  again->Commit();
  return 0;
}
