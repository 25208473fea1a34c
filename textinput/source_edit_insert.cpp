// Inserting a marker element into a source text at a byte offset, in the
// text's own encoding.
#include "textinput/source_edits.h"

#include <limits>

#include "textinput/source_edit_text.h"

namespace qm::textinput {

int32_t InsertEditMarkerIntoSourceText(const std::string& fileName, std::u16string& markerText,
                                       int64_t bytePosition, uint32_t codePage) {
  markerText = MakeEditMarkerTag(markerText);
  if (!HasSourceTextBackup(fileName)) return 0;
  TEditableSourceText text;
  if (!text.Load(fileName, codePage) || text.UnitAt(bytePosition) < 0) return 0;
  const std::string inserted = text.Encoded(markerText);
  if (inserted.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return 0;
  if (!text.SavedWithSpanReplaced(bytePosition, 0, inserted)) return 0;
  return static_cast<int32_t>(inserted.size());
}

}  // namespace qm::textinput
