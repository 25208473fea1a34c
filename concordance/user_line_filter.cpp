// Loading and calling the user's line-filter library.
#include "concordance/user_line_filter.h"

#include <dlfcn.h>

namespace qm::concordance {

// Keeps a library handle and the function found in it together, and asks that function about
// lines; the pointer is valid only while the library stays open, so the handle is closed no
// earlier than here.
TUserLineFilter::~TUserLineFilter() {
  if (fLibrary != nullptr) dlclose(fLibrary);
}

bool TUserLineFilter::Load(const std::string& library_path) {
  // RTLD_NOW makes an unresolved function fail here instead of during a later call.
  void* library = dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  auto* function = reinterpret_cast<THandleConcordanceLine>(dlsym(library, "HandleConcordanceLine"));
  if (function == nullptr) {
    dlclose(library);
    return false;
  }
  fLibrary = library;
  fFunction = function;
  return true;
}

bool TUserLineFilter::Keeps(const TUserLineFacts& facts) const {
  if (fFunction == nullptr) return true;
  return fFunction(facts.line, facts.midpoint, facts.hit_characters, facts.byte_position, facts.code_page,
                   static_cast<int16_t>(facts.unicode ? -1 : 0), facts.filename.c_str()) != 0;
}

}  // namespace qm::concordance
