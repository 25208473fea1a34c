// The base part of every list stream: the formulas block, the column
// headings, the stored list info and, from version 10 on, the end marker.
#include <algorithm>

#include "datamodel/base_data_class.h"
#include "datamodel/list_stream.h"

namespace qm::datamodel {

namespace {

// Lists of this version and below were saved without the end marker.
constexpr int32_t kLastVersionWithoutMarker = 9;

}  // namespace

bool TQMBaseDataClass::SaveToStream(platform::TStream& s) {
  TStoredListInfo& info = StoredListInfo.data;
  info.can_save_deleted = true;
  info.entries = Count();
  info.version_number = std::max(info.version_number, TStoredListInfo::kMinimumVersion);
  return ParseFormulaHandler.SaveToStream(s) && GridHeadings().SaveToStream(s) &&
         StoredListInfo.SaveToStream(s) && platform::WriteInt32(s, kListEndMarker);
}

// Reading stops at the first part that does not read whole: what follows a
// broken part would be read from the wrong place.
bool TQMBaseDataClass::ReadFromStream(platform::TStream& s) {
  Clear();
  UndoList.Clear();
  MarcacoesExistentes = 0;
  ParseFormulaHandler.NewStringAdded = false;
  if (!ParseFormulaHandler.ReadFromStream(s) || !GridHeadings().ReadFromStream(s) || !StoredListInfo.ReadFromStream(s))
    return false;
  if (VersionNumber() <= kLastVersionWithoutMarker) return true;
  int32_t marker = 0;
  return platform::ReadInt32(s, marker) && marker == kListEndMarker;
}

}  // namespace qm::datamodel
