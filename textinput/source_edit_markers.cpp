// The small texts of an edit: its time stamp, its marker element and the
// word the edit log names its kind by.
#include "textinput/source_edits.h"

#include "platform/rt/datetime.h"

namespace qm::textinput {

std::u16string EditTimeStamp() { return platform::FormatDateTime(u"yyyymmddhhnn", platform::Now()); }

std::u16string MakeEditMarkerTag(const std::u16string& text) {
  std::u16string marker = text;
  if (!marker.starts_with(u'<')) marker.insert(0, u"<ut_");
  if (!marker.ends_with(u'>')) marker += u"/>";
  return marker;
}

std::u16string EditKindWord(TModifySourceTexts kind) {
  switch (kind) {
    case TModifySourceTexts::mst_set: return u"SET";
    case TModifySourceTexts::mst_search_word: return u"SEARCHWORD";
    case TModifySourceTexts::mst_undo: return u"UNDO";
    case TModifySourceTexts::mst_none: break;
  }
  return u"";
}

}  // namespace qm::textinput
