// What a results holder takes from the text-reading layer, which sits above
// the list data model: the few facts about a handled text that the notes
// describe, the parts of a chosen text's record the holder and the
// statistics list read or make, and the tag handlers' services the notes
// and ReCheckTags call. The tool holders, which know both layers, adapt the
// text layer's own records and handlers to these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qm::datamodel {

// How a text was handled (the bytes of the text layer's handled-file
// record that notes report).
struct TFileHandledFormats {
  bool html = false;       // byte 8
  bool zipped = false;     // byte 9
  bool unicode = false;    // byte 10
  bool converted = false;  // byte 12: converted to Unicode in memory
  bool utf8 = false;       // byte 13

  bool operator==(const TFileHandledFormats&) const = default;
};

// The fields of a chosen text's full record that this layer uses. Names
// are UTF-8; folder has no trailing delimiter.
struct TChosenTextDetails {
  int32_t folder_index = -1;
  int64_t size = 0;
  uint8_t wanted = 0;       // 1: the text was used
  double textual_date = 0;  // Julian form
  std::string short_name;
  std::string folder;
};

// What the file-information text says of one chosen text.
struct TChosenTextReport {
  uint8_t wanted = 0;          // 1: the text was used
  std::u16string kind_letters;  // what the text holds, as letters
  int32_t words = 0;
  int32_t hits = 0;
  std::u16string full_name;
};

// Reports a text that could not be used.
using TOnFileInformation = std::function<void(const TChosenTextDetails& D)>;

// The tag handlers given to a holder (not owned), seen through what the
// holder asks of them.
class THolderTagHandlers {
public:
  virtual ~THolderTagHandlers() = default;

  virtual int32_t TranslationTagCount() const = 0;
  virtual int32_t KeepTagCount() const = 0;
  virtual int32_t ExcludeTagCount() const = 0;

  virtual void LoadCurrentTextMarkers() = 0;
  // Each reloads its tags from their swap file when wanted, else empties
  // them. Keep tags of a concordance handler also convert their tag-on
  // symbols.
  virtual void ReloadExcludeTags(bool wanted) = 0;
  virtual void ReloadKeepTags(bool wanted) = 0;
  virtual void ReloadTranslationTags(bool wanted) = 0;
};

}  // namespace qm::datamodel
