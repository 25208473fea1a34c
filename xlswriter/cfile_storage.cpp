// Storages of a compound file for the spreadsheet library.
#include "xlswriter/cfile_storage.h"

#include "platform/storage/storage_error.h"
#include "platform/text/case_mapping.h"
#include "platform/text/code_pages.h"
#include "platform/text/languages.h"
#include "xlswriter/cfile_error.h"

namespace qm::xlswriter {

namespace {

// Keeps a tree of named items over the platform's storages and streams. The tree is filled either
// by FillFromIStorage, which walks an existing storage recursively, or by AddNewStorage and
// AddNewStream, which create the element in the platform storage first and append its item after
// that. The adding methods need FStorage, set earlier by FillFromIStorage or SetStorage. Platform
// storage errors raised while adding or committing leave here as ECFileError.
std::u16string WideName(const std::string& AName) {
  return platform::ConvertedToWideString(platform::kSystemDefaultCodePage, AName);
}

std::string AnsiName(const std::u16string& AName) {
  return platform::ConvertedToAnsiString(platform::kSystemDefaultCodePage, AName);
}

}  // namespace

void TCFileStorage::FillFromIStorage(platform::TStorage& AStorage) {
  // Destroys the items of an earlier fill, so pointers obtained from Items or FindItem before this
  // call no longer point to anything.
  FItems.clear();
  FStorage = &AStorage;
  for (const platform::TStorage::TChild& child : AStorage.Children()) {
    if (child.storage) {
      auto storage = std::make_unique<TCFileStorage>(AnsiName(child.Name()));
      storage->FillFromIStorage(*child.storage);
      FItems.push_back(std::move(storage));
    } else {
      FItems.push_back(std::make_unique<TCFileStream>(AnsiName(child.Name()), *child.stream));
    }
  }
}

TCFileItem* TCFileStorage::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return FItems[static_cast<std::size_t>(Index)].get();
}

TCFileStorage* TCFileStorage::AddNewStorage(const std::string& AName) {
  if (FStorage == nullptr) throw ECFileError(TCFileErrorCode::ECFILE_CREATE_STORAGE);
  try {
    platform::TStorage& made = FStorage->CreateStorage(WideName(AName));
    auto storage = std::make_unique<TCFileStorage>(AName);
    // Gives the child its own platform storage; without it, adding anything below the child would
    // throw.
    storage->SetStorage(made);
    FItems.push_back(std::move(storage));
  } catch (const platform::TStorageError&) {
    throw ECFileError(TCFileErrorCode::ECFILE_CREATE_STORAGE);
  }
  // FItems keeps ownership and the caller gets a plain pointer. The cast holds because the last
  // item is the one pushed just above.
  return static_cast<TCFileStorage*>(FItems.back().get());
}

TCFileStream* TCFileStorage::AddNewStream(const std::string& AName) {
  if (FStorage == nullptr) throw ECFileError(TCFileErrorCode::ECFILE_CREATE_STREAM);
  try {
    platform::TStorageStream& made = FStorage->CreateStream(WideName(AName));
    FItems.push_back(std::make_unique<TCFileStream>(AName, made));
  } catch (const platform::TStorageError&) {
    throw ECFileError(TCFileErrorCode::ECFILE_CREATE_STREAM);
  }
  return static_cast<TCFileStream*>(FItems.back().get());
}

TCFileItem* TCFileStorage::FindItem(const std::string& AName) const {
  // Both sides are upper-cased with the same fixed locale, so "Book" finds "BOOK".
  const std::string wanted = platform::WinUpperCased(AName, platform::kDefaultLCID);
  for (const auto& item : FItems)
    if (platform::WinUpperCased(item->Name(), platform::kDefaultLCID) == wanted) return item.get();
  return nullptr;
}

void TCFileStorage::Commit() {
  // Only a storage that was given a file through SetCompoundFile writes anything; on others the
  // call returns without an error.
  if (FCompoundFile == nullptr) return;
  try {
    FCompoundFile->Commit();
  } catch (const platform::TStorageError&) {
    throw ECFileError(TCFileErrorCode::ECFILE_COMMIT_STORAGE);
  }
}

}  // namespace qm::xlswriter
