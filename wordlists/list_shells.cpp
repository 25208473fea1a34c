// Empty list shells whose rows refuse to be read.
#include "wordlists/list_shells.h"

#include "platform/toolhub/toolhub.h"

namespace qm::wordlists {

namespace {

class TUnreadableEntry final : public datamodel::TQMBaseListObject {
public:
  using TQMBaseListObject::TQMBaseListObject;
  // Fails without reading a byte. An empty list has no rows to read, so it does not depend on this
  // answer.
  bool ReadFromStream(platform::TStream& /*Stream*/, bool /*use_Unicode*/) override { return false; }
};

}  // namespace

std::unique_ptr<datamodel::TQMBaseList> MakeEmptyListShell(int32_t signature, platform::list_type type,
                                                           datamodel::grid_alternatives grid_kind) {
  // The code page and locale are taken once, at this call; a later change of the shared settings
  // does not reach a list already made.
  const platform::textsett_rec32 settings = platform::SharedTextSettings();
  return std::make_unique<datamodel::TQMBaseList>(datamodel::EntriesClassOf<TUnreadableEntry>(), signature, false,
                                                  static_cast<uint16_t>(settings.CodePage()),
                                                  static_cast<uint32_t>(settings.LCID()), type, grid_kind);
}

}  // namespace qm::wordlists
