// Key-word rows and the key-word list of word-list files; see
// keyword_rows.h.
#include "wordlists/keyword_rows.h"

#include <algorithm>
#include <utility>

#include "datamodel/stats_entry.h"
#include "datamodel/stats_list.h"
#include "platform/rt/strings.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/stored_word_stream.h"

namespace qm::wordlists {

namespace {

// Picks the wide or the single-byte form by the list's flag. Rows are read back under the same
// kind of flag, so a row's three words must go out in one width.
bool WriteWord(platform::TStream& s, const datamodel::TStoredWord& w, bool use_Unicode) {
  return use_Unicode ? platform::WriteUnknownLengthPointer(s, w.Wide())
                     : platform::WriteUnknownLengthPointer(s, w.Ansi());
}

// Ties the base list's row interface to ReadKeyWordRow and WriteKeyWordRow; the row itself just
// holds the data.
class TKeptKeyWordRow final : public datamodel::TQMBaseListObject {
public:
  using TQMBaseListObject::TQMBaseListObject;

  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override {
    // The row layout follows the owning list's version: 10 gives short rows, 11 gives long ones. A
    // row without a list counts as version 12 and so is read as long.
    const int32_t version = Parent() != nullptr ? Parent()->VersionNumber() : kMinimumKeyWordListVersion;
    return ReadKeyWordRow(Stream, use_Unicode, version > kLastShortKeyWordEntryVersion, data);
  }
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override {
    return WriteKeyWordRow(Stream, data, use_Unicode);
  }
  const datamodel::TStoredWord& ThisListsMainWord() const override { return data.word; }
  int32_t WordLength(bool) const override { return data.word.Length(); }

  TKeyword_entry_rec data;
};

class TKeptKeyWordList final : public datamodel::TQMBaseList {
public:
  TKeptKeyWordList(int32_t signature, uint16_t codepage, uint32_t lcid)
      : TQMBaseList(datamodel::EntriesClassOf<TKeptKeyWordRow>(), signature, false, codepage, lcid,
                    platform::list_type::KeyWords, 0) {}

  bool SaveToStream(platform::TStream& s) override {
    // Rows are written long whatever version the list was read as, so the version has to rise
    // before the base stream goes out. A list read as version 8 is saved as 12; one at 14 stays
    // 14. Left at 8, its long rows would be read back as short ones.
    SetVersionNumber(std::max(VersionNumber(), kMinimumKeyWordListVersion));
    return platform::WriteByte(s, fSortKey) && TQMBaseList::SaveToStream(s) && fStats.SaveToStream(s);
  }
  bool ReadFromStream(platform::TStream& s) override {
    // Mirrors SaveToStream part by part; the first part that fails ends the read, and the parts
    // before it stay changed.
    return platform::ReadByte(s, fSortKey) && TQMBaseList::ReadFromStream(s) && fStats.ReadFromStream(s);
  }

private:
  // Carried from read to save; nothing in this class sorts by it.
  uint8_t fSortKey = 0;
  datamodel::TQMStatsList fStats;
};

}  // namespace

bool ReadKeyWordRow(platform::TStream& s, bool use_Unicode, bool long_row, TKeyword_entry_rec& d) {
  TKeyword_entry_rec read;
  if (!platform::ReadInt32(s, read.freq_text) || !platform::ReadInt32(s, read.freq_ref) ||
      !platform::ReadFloat(s, read.keyness))
    return false;
  // Both affixes start as empty words of the list's width, so a short row never mixes widths. A
  // long row overwrites them below.
  const datamodel::TStoredWord empty =
      use_Unicode ? datamodel::TStoredWord(std::u16string()) : datamodel::TStoredWord(std::string());
  read.prefix = empty;
  read.suffix = empty;
  // A short row skips this whole group, which leaves n_files at 0 and the extra bytes zero. The
  // word comes last in both layouts.
  if (long_row && !(platform::ReadInt32(s, read.n_files) &&
                    s.Read(read.keyness_extra.data(), read.keyness_extra.size()) &&
                    ReadStoredWord(s, use_Unicode, read.prefix) && ReadStoredWord(s, use_Unicode, read.suffix)))
    return false;
  if (!ReadStoredWord(s, use_Unicode, read.word)) return false;
  // The caller's record is touched here for the first time, after the last read has succeeded.
  d = std::move(read);
  return true;
}

// There is no short form. The field order must match ReadKeyWordRow, and a failure midway leaves
// the bytes already written in the stream.
bool WriteKeyWordRow(platform::TStream& s, const TKeyword_entry_rec& d, bool use_Unicode) {
  return platform::WriteInt32(s, d.freq_text) && platform::WriteInt32(s, d.freq_ref) &&
         platform::WriteFloat(s, d.keyness) && platform::WriteInt32(s, d.n_files) &&
         s.Write(d.keyness_extra.data(), d.keyness_extra.size()) && WriteWord(s, d.prefix, use_Unicode) &&
         WriteWord(s, d.suffix, use_Unicode) && WriteWord(s, d.word, use_Unicode);
}

std::unique_ptr<datamodel::TQMBaseList> MakeKeyWordRowsList(int32_t signature) {
  const platform::textsett_rec32 settings = platform::SharedTextSettings();
  return std::make_unique<TKeptKeyWordList>(signature, static_cast<uint16_t>(settings.CodePage()),
                                            static_cast<uint32_t>(settings.LCID()));
}

}  // namespace qm::wordlists
