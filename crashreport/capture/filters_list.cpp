// The exception-filter list of a module's options.
#include "crashreport/capture/filters_list.h"

#include "crashreport/capture/options_module.h"

namespace qm::crashreport {

// Keeps an ordered list of filter records, each in its own heap allocation, so a pointer from
// GetItem survives additions and insertions until its record is removed or replaced. Each
// modifying method finishes its change and then calls Changed, which informs the owner if there is
// one. Index errors are thrown before anything is altered.
EListError::EListError(int index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

TCrashExceptionsFilters::TCrashExceptionsFilters(TCrashModuleOptions* owner) : fOwner(owner) {}

TCrashExceptionFilter* TCrashExceptionsFilters::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw EListError(index);
  return fItems[static_cast<size_t>(index)].get();
}

int TCrashExceptionsFilters::Add(const TCrashExceptionFilter& item) {
  fItems.push_back(std::make_unique<TCrashExceptionFilter>(item));
  Changed();
  return Count() - 1;
}

void TCrashExceptionsFilters::Insert(int index, const TCrashExceptionFilter& item) {
  // An index equal to Count() is valid here, unlike in GetItem: with 2 records, 0 to 2 are
  // accepted.
  if (index < 0 || index > Count()) throw EListError(index);
  fItems.insert(fItems.begin() + index, std::make_unique<TCrashExceptionFilter>(item));
  Changed();
}

void TCrashExceptionsFilters::Delete(int index) {
  // Called only for its range check.
  GetItem(index);
  fItems.erase(fItems.begin() + index);
  Changed();
}

void TCrashExceptionsFilters::Clear() {
  fItems.clear();
  Changed();
}

void TCrashExceptionsFilters::Assign(const TCrashExceptionsFilters& source) {
  // The copies are completed before the old records are released, so a failed allocation leaves
  // the list as it was.
  if (&source == this) return;
  std::vector<std::unique_ptr<TCrashExceptionFilter>> copies;
  for (const auto& item : source.fItems)
    copies.push_back(std::make_unique<TCrashExceptionFilter>(*item));
  fItems = std::move(copies);
  Changed();
}

void TCrashExceptionsFilters::Changed() {
  if (fOwner != nullptr) fOwner->OptionsChanged();
}

}  // namespace qm::crashreport
