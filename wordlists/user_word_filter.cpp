// Loading the user's word filter library and asking it about a word.
#include "wordlists/user_word_filter.h"

#include <dlfcn.h>

#include "platform/rt/files.h"
#include "platform/rt/types.h"
#include "platform/toolhub/toolhub.h"

namespace qm::wordlists {

namespace {

constexpr const char* kChangeWordFunction = "WordlistChangeWord";

}  // namespace

std::unique_ptr<TUserWordFilter> TUserWordFilter::FromSettings() {
  if (!platform::GetUseUserFilter(static_cast<int32_t>(platform::tool_type::WordListTool))) return nullptr;
  const std::string path = platform::GetUserDLLFileName();
  if (path.empty() || !platform::DriveAndFileExist(path)) return nullptr;
  return FromLibrary(path);
}

std::unique_ptr<TUserWordFilter> TUserWordFilter::FromLibrary(const std::string& path) {
  // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
  // instead of a later call; RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded
  // later.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto change = reinterpret_cast<TChangeWord>(dlsym(library, kChangeWordFunction));
  if (change == nullptr) {
    // No filter object exists yet to close the handle.
    dlclose(library);
    return nullptr;
  }
  // The constructor is private, out of make_unique's reach.
  return std::unique_ptr<TUserWordFilter>(new TUserWordFilter(library, change));
}

// Closed once only: each object gets an open handle of its own and cannot be copied.
TUserWordFilter::~TUserWordFilter() { dlclose(fLibrary); }

std::optional<datamodel::TStoredWord> TUserWordFilter::Filtered(const datamodel::TStoredWord& w, uint32_t lcid) const {
  if (w.IsUnicode()) {
    const auto* kept = static_cast<const char16_t*>(fChangeWord(w.Wide().c_str(), lcid, -1));
    if (kept == nullptr) return std::nullopt;
    // Copied at once, because the next call may overwrite the library's buffer. An empty result is
    // kept as an empty word; only null drops it.
    return datamodel::TStoredWord(std::u16string(kept));
  }
  const auto* kept = static_cast<const char*>(fChangeWord(w.Ansi().c_str(), lcid, 0));
  if (kept == nullptr) return std::nullopt;
  return datamodel::TStoredWord(std::string(kept));
}

}  // namespace qm::wordlists
