// The pieces of the common list stream that every list writes and reads:
// texts as short strings, the 104-byte sort settings and an entry's private
// data. The list classes put them in order
// (TQMBaseDataClass::SaveToStream and TQMBaseList::SaveToStream).
//
// Every reader checks each count against the bytes left before it uses it,
// and returns false on a short or malformed read.
#pragma once

#include <cstdint>
#include <string>

#include "datamodel/annotations.h"
#include "datamodel/private_obj.h"
#include "datamodel/sort_settings.h"
#include "datamodel/stored_list_info.h"
#include "platform/rt/stream.h"

namespace qm::datamodel {

// The marker after the stored list info of lists of version 10 and later.
inline constexpr int32_t kListEndMarker = 6789;
// The 16-bit word that opens the private data of this layout.
inline constexpr uint16_t kPrivateDataMarker = 254;

// A text as a short string in the system's default code page: at most 255
// characters, and characters that code page lacks do not survive.
bool WriteShortText(platform::TStream& s, const std::u16string& text);
bool ReadShortText(platform::TStream& s, std::u16string& text);

// The 104 bytes of the sort settings; the routine slots are written as zeros
// and reading keeps the routines the list already has.
bool WriteSortSettings(platform::TStream& s, const TSortSettings& settings);
bool ReadSortSettings(platform::TStream& s, TSortSettings& settings);

// Annotations: int32 count, then per annotation int32 column, int32 colour
// and the text as a counted UTF-16 string.
bool WriteAnnotations(platform::TStream& s, const TStringColumnAndColourList& annotations);
bool ReadAnnotations(platform::TStream& s, TStringColumnAndColourList& annotations);
// Extra fonts: int32 count, then per font the typeface as a counted UTF-16
// string, int32 size, int32 colour and one style byte.
bool WriteExtraFonts(platform::TStream& s, const TExtraFontList& fonts);
bool ReadExtraFonts(platform::TStream& s, TExtraFontList& fonts);

// An entry's private data in the current layout; raises its version to at
// least 4 first.
bool SavePrivateData(platform::TStream& s, TPrivateObj& data, const TStoredListInfo& info);
// Reads every private-data layout lists were ever saved in. Categories of
// the old layouts become annotations of category_column. marked is set when
// the entry carries a mark.
bool ReadPrivateData(platform::TStream& s, TPrivateObj& data, const TStoredListInfo& info, int32_t category_column,
                     bool& marked);

}  // namespace qm::datamodel
