// The key-words database's stream and its entries' parts of it; the layout
// is described in kw_database.h.
#include <algorithm>
#include <exception>

#include "datamodel/stored_list_info.h"
#include "keywords/kw_database.h"
#include "keywords/kw_database_tree.h"
#include "platform/rt/read_problem.h"

namespace qm::keywords {
namespace {

// Lists from this version on hold related clusters, and from the next one
// on the frequencies.
constexpr int32_t kRelatedClustersVersion = 11;
constexpr int32_t kFrequenciesVersion = 12;

// The caller must make sure that values holds at least n numbers; TKWDBEntry::SaveToStream tests
// this before it writes.
bool WriteInts(platform::TStream& s, const TArray_of_integer& values, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (!platform::WriteInt32(s, values[static_cast<std::size_t>(i)])) return false;
  return true;
}

// The array takes its full size before the first read, so n has to be checked beforehand: a
// negative n would turn into a huge size in the cast.
bool ReadInts(platform::TStream& s, TArray_of_integer& values, int32_t n) {
  values.assign(static_cast<std::size_t>(n), 0);
  for (int32_t& v : values)
    if (!platform::ReadInt32(s, v)) return false;
  return true;
}

// Whether this program reads entries of a database list of this version:
// every list version up to the highest it writes.
bool KnownEntryVersion(int32_t v) { return v >= 1 && v <= datamodel::TStoredListInfo::kMinimumVersion; }

}  // namespace

// ---- Entries ------------------------------------------------------------------------

bool TKWDBEntry::SaveToStream(platform::TStream& Stream, bool /*use_Unicode*/) const {
  // The parent list's version decides which parts are written: 10 has neither clusters nor
  // frequencies, 11 has the clusters, 12 has both. An entry without a parent uses the layout of
  // 12.
  const int32_t v = Parent() != nullptr ? Parent()->VersionNumber() : kFrequenciesVersion;
  const int32_t n = data.n_files;
  // n is written once and governs both arrays, so each must hold at least n numbers. The test
  // comes before the first write, so an entry that fails it leaves nothing in the stream.
  if (n < 0 || static_cast<std::size_t>(n) > data.KWDB_file_numbers.size() ||
      static_cast<std::size_t>(n) > data.frequency_nums.size())
    return false;
  try {
    if (!platform::WriteInt32(Stream, data.base_word_entry_number) || !platform::WriteInt32(Stream, n) ||
        !platform::WriteInt32(Stream, data.overall_freq) || !WriteInts(Stream, data.KWDB_file_numbers, n))
      return false;
    if (v >= kRelatedClustersVersion && !data.related_clusters.SaveToStream(Stream)) return false;
    if (v >= kFrequenciesVersion && !WriteInts(Stream, data.frequency_nums, n)) return false;
    return fAssociates->SaveToStream(Stream);
  } catch (const std::exception&) {
    return false;
  }
}

bool TKWDBEntry::ReadFromStream(platform::TStream& Stream, bool /*use_Unicode*/) {
  using platform::ReadPart;
  // Old values are dropped first, so nothing of them survives a read that fails halfway.
  data = {};
  TKWDBList* db = Database();
  const int32_t v = Parent() != nullptr ? Parent()->VersionNumber() : kFrequenciesVersion;
  // The version tells which parts follow, so an unknown one is refused before any of the entry is
  // read.
  if (!KnownEntryVersion(v)) {
    platform::NoteUnknownVersion(Stream, v, u"the list of key words");
    return false;
  }
  try {
    int32_t n = 0;
    if (!ReadPart(Stream, u"the head of an entry",
                  [&] {
                    return platform::ReadInt32(Stream, data.base_word_entry_number) &&
                           platform::ReadInt32(Stream, n) && platform::ReadInt32(Stream, data.overall_freq);
                  }) ||
        !ReadPart(Stream, u"the text numbers of an entry", [&] {
          return platform::CountFits(Stream, n, kIntBytes, u"text numbers") &&
                 ReadInts(Stream, data.KWDB_file_numbers, n);
        }))
      return false;
    // The count is stored once the text numbers are in, so it never promises more of them than the
    // array holds.
    data.n_files = n;
    if (v >= kRelatedClustersVersion) {
      if (!ReadPart(Stream, u"the related clusters of an entry",
                    [&] { return data.related_clusters.ReadFromStream(Stream); }))
        return false;
      // The entries add up their clusters in the database, which sets its own count and flag from
      // the sum after the read.
      if (db != nullptr) db->AddReadRelatedClusters(data.related_clusters.Count());
    }
    // Versions before 12 have no frequencies, so the entry gets n zeros. The array must still
    // match n_files, because SaveToStream refuses a shorter one and ExportAsText indexes it up to
    // n_files.
    data.frequency_nums.assign(static_cast<std::size_t>(n), 0);
    if (v >= kFrequenciesVersion && n > 0 &&
        !ReadPart(Stream, u"the frequencies of an entry", [&] { return ReadInts(Stream, data.frequency_nums, n); }))
      return false;
    fAssociates->SetDatabase(db);
    return ReadPart(Stream, u"the associates of an entry", [&] { return fAssociates->ReadFromStream(Stream); });
  } catch (const std::exception&) {
    return false;
  }
}

// ---- The database -------------------------------------------------------------------

// A database without a statistics list of its own writes and reads an
// empty one in its place, so that its stream keeps its layout.
bool TKWDBList::SaveToStream(platform::TStream& s) {
  // The version has to be raised before the entries are written, as they choose their layout by
  // their list's version.
  SetVersionNumber(std::max(VersionNumber(), kMinimumDatabaseVersion));
  datamodel::TQMStatsList no_stats;
  datamodel::TQMStatsList& stats = fStatsFileList != nullptr ? *fStatsFileList : no_stats;
  // The order is sort key, settings, entries, statistics, words; ReadFromStream takes the parts in
  // the same order, so a change here needs the same change there.
  return platform::WriteByte(s, fcurrentsort[0]) && s.Write(fSettings.bytes.data(), fSettings.bytes.size()) &&
         TQMBaseList::SaveToStream(s) && stats.SaveToStream(s) && BaseWords.SaveToStream(s);
}

bool TKWDBList::ReadFromStream(platform::TStream& s) {
  using platform::ReadPart;
  fcurrentsort = {};
  uint8_t sort_key = 0;
  // The settings are read into a local record, so a stream that ends within them leaves the
  // present settings and entries in place.
  platform::TKWDBSettingsRec settings;
  if (!ReadPart(s, u"the sort key", [&] { return platform::ReadByte(s, sort_key); }) ||
      !ReadPart(s, u"the database settings", [&] { return s.Read(settings.bytes.data(), settings.bytes.size()); }))
    return false;
  fSettings = settings;
  // The sum must start at 0 before the entries are read, since they add to it; otherwise a second
  // read would include the clusters of the first.
  fRelatedClustersRead = 0;
  datamodel::TQMStatsList no_stats;
  datamodel::TQMStatsList& stats = fStatsFileList != nullptr ? *fStatsFileList : no_stats;
  bool read = ReadPart(s, u"the list of key words", [&] { return TQMBaseList::ReadFromStream(s); }) &&
              ReadPart(s, u"the statistics", [&] { return stats.ReadFromStream(s); }) &&
              ReadPart(s, u"the words", [&] { return BaseWords.ReadFromStream(s); });
  // Entries and associates refer to words by number, and the words come last in the stream, so the
  // numbers can be checked no earlier than here.
  if (read && !AllWordNumbersValid()) {
    platform::NoteReadProblem(s, u"an entry or an associate names a word beyond the database's words");
    read = false;
  }
  if (!read) {
    // After a failure neither entries nor words stay, so no entry is left with a number that has
    // no word.
    Clear();
    BaseWords.Clear();
    return false;
  }
  // The count and flag that came with the stored settings give way to what was really read: a list
  // from before version 11 ends with 0 and false.
  fSettings.Set_related_cluster_count(fRelatedClustersRead);
  fSettings.Set_related_clusters_found(fRelatedClustersRead > 0);
  SetUnicode(true);
  // A tree still being built belongs to the earlier contents. If it stayed, FinishedTheDatabase
  // would transfer its words into the database just read.
  TreeList.reset();
  return true;
}

}  // namespace qm::keywords
