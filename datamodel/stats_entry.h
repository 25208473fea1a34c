// TStatsEntry: one text's row of a statistics list. The record keeps the
// text's file name without its folder; the folder is a line of the owning
// list's folder list, so the many texts of one folder store it once.
#pragma once

#include <cstdint>
#include <string>

#include "datamodel/holder_links.h"
#include "datamodel/list_object.h"
#include "datamodel/stats_record.h"

namespace qm::datamodel {

class TQMStatsList;

class TStatsEntry : public TQMBaseListObject {
public:
  // An empty entry, as list streams make them before reading.
  TStatsEntry(TQMBaseDataClass* AParent, bool using_Unicode);
  // An entry of owned made from d (whose file name is a full name); when
  // clear_folderlist is set the owner's folder list is emptied first.
  TStatsEntry(const one_text_stats_rec& d, TQMStatsList& owned, bool clear_folderlist);

  // The record with the full file name (folder, delimiter, name) when the
  // folder index is valid, else as stored.
  one_text_stats_rec DataFormatted() const;
  // Stores d with its name split from its folder; a zero date becomes now.
  void SetDataFormatted(const one_text_stats_rec& d);
  std::u16string FullFileName() const;
  std::u16string FolderName() const;
  std::u16string TextualDate() const;
  TChosenTextDetails DataAsChosenFileRec() const;

  void ClearData() override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  std::u16string GetAWordAsString(int32_t ARowNum, int32_t AColNum, bool use_Unicode) const override;
  // The 328 bytes, then the name: a counted string in lists of version 11
  // on, a short string before. A zero type/token basis takes the current
  // setting. Only a whole record is kept.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;

  one_text_stats_rec fdata;

private:
  TQMStatsList* Owner() const;
};

}  // namespace qm::datamodel
