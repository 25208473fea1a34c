// The texts a concordance was made from: one row per text with its full file
// name, word count, status on disk, contents kind and date. Lines refer to
// their text by the 1-based row number (filename_num).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "datamodel/base_list.h"
#include "platform/rt/stream.h"
#include "textinput/chosen_file_records.h"

namespace qm::concordance {

enum class TQMFilestatus : uint8_t { fs_unknown = 0, fs_exists = 1, fs_moved = 2 };

// The 128-byte row record; the first 12 bytes are the old row, the last 112
// (from offset 16) the additional data.
struct TConcordFilenameEntryRecPlus {
  static constexpr std::size_t kAdditionalSize = 112;
  static constexpr std::size_t kSpareSize = 88;

  TQMFilestatus status = TQMFilestatus::fs_unknown;  // @0
  int32_t words_in_source_file = 0;                 // @4
  std::u16string full_filename;                     // @8 (a string, not stored inline)
  int32_t version = 0;                              // @16
  bool IsUTF16 = false;                             // @20
  std::array<bool, 3> spares{};                     // @21
  textinput::TFileContentsSet KindOfFile = textinput::TFileContentsSet::None;  // @24
  double TextualDateAndTime = 0;                    // @32
  std::array<uint8_t, kSpareSize> spare{};          // @40

  bool operator==(const TConcordFilenameEntryRecPlus&) const = default;
};

class TConcordFilenameEntry final : public datamodel::TQMBaseListObject {
public:
  TConcordFilenameEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  // A row for the chosen text d: its folder and name, date, version and kind;
  // status 1, word count not yet known.
  TConcordFilenameEntry(datamodel::TQMBaseDataClass* AParent, const textinput::TChosenFileDetailsFullRec& d);
  static std::unique_ptr<TConcordFilenameEntry> CreateCopy(datamodel::TQMBaseDataClass* AParent,
                                                           const TConcordFilenameEntryRecPlus& e);

  void ClearData() override { fData = {}; }
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  // The entry block; its form follows the parent list's version.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;

  TConcordFilenameEntryRecPlus fData;
};

class TConcordFilenamelist final : public datamodel::TQMBaseList {
public:
  // Written entry blocks always have this form.
  static constexpr int32_t kEntryVersion = 12;

  TConcordFilenamelist(int32_t ASignature, uint16_t codepg, uint32_t anLCID);

  void SetSortToFNameSort();
  // Case-insensitive (ASCII) comparison of the entry's file name with the
  // sort's base file name.
  int32_t CompareFilenames(datamodel::TQMBaseListObject* Item) const;
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;

  uint8_t GetEntryStatus(int32_t i) const override;
  void SetEntryStatus(int32_t i, uint8_t value) override;
  void SetWordCount(int32_t i, int32_t words);
  // 1-based row of the first exact (case-sensitive) match; -1 for none.
  int32_t IndexOfAFilename(const std::u16string& fname) const;
  int32_t DoAFilenameSearchAndReplace(const std::u16string& search, const std::u16string& replace,
                                      bool within_path_only) override;
  // Marks each row found (1) or moved (2); a folder found missing once is
  // not looked for again.
  void CheckFilesInPlace();
  // Every cell of a row shows its full file name, marked missing when the
  // file is not on disk now.
  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;

  // Written as version kEntryVersion at least. After reading, the files are
  // checked and the settings told that the choice of texts changed.
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  uint8_t fTextFilesStillInPlace = 0;

private:
  const TConcordFilenameEntry* Row(int32_t i) const;
  std::u16string fBaseFilename;
};

// Neutral answers outside the list: a zeroed record, and -1 words.
TConcordFilenameEntryRecPlus FilenameEntryData(const TConcordFilenamelist& list, int32_t i);
int32_t FilenameWordCount(const TConcordFilenamelist& list, int32_t i);

}  // namespace qm::concordance
