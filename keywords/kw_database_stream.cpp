// The key-words database's stream and its entries' parts of it; the layout
// is described in kw_database.h.
#include <algorithm>
#include <exception>

#include "keywords/kw_database.h"
#include "keywords/kw_database_tree.h"

namespace qm::keywords {
namespace {

// Lists from this version on hold related clusters, and from the next one
// on the frequencies.
constexpr int32_t kRelatedClustersVersion = 11;
constexpr int32_t kFrequenciesVersion = 12;

bool WriteInts(platform::TStream& s, const TArray_of_integer& values, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (!platform::WriteInt32(s, values[static_cast<std::size_t>(i)])) return false;
  return true;
}

bool ReadInts(platform::TStream& s, TArray_of_integer& values, int32_t n) {
  values.assign(static_cast<std::size_t>(n), 0);
  for (int32_t& v : values)
    if (!platform::ReadInt32(s, v)) return false;
  return true;
}

}  // namespace

// ---- Entries ------------------------------------------------------------------------

bool TKWDBEntry::SaveToStream(platform::TStream& Stream, bool /*use_Unicode*/) const {
  const int32_t v = Parent() != nullptr ? Parent()->VersionNumber() : kFrequenciesVersion;
  const int32_t n = data.n_files;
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
  data = {};
  TKWDBList* db = Database();
  const int32_t v = Parent() != nullptr ? Parent()->VersionNumber() : kFrequenciesVersion;
  try {
    int32_t n = 0;
    if (!platform::ReadInt32(Stream, data.base_word_entry_number) || !platform::ReadInt32(Stream, n) ||
        !platform::ReadInt32(Stream, data.overall_freq) || n < 0 || n > Stream.Remaining() / kIntBytes ||
        !ReadInts(Stream, data.KWDB_file_numbers, n))
      return false;
    data.n_files = n;
    if (v >= kRelatedClustersVersion) {
      if (!data.related_clusters.ReadFromStream(Stream)) return false;
      if (db != nullptr) db->AddReadRelatedClusters(data.related_clusters.Count());
    }
    data.frequency_nums.assign(static_cast<std::size_t>(n), 0);
    if (v >= kFrequenciesVersion && n > 0 && !ReadInts(Stream, data.frequency_nums, n)) return false;
    fAssociates->SetDatabase(db);
    return fAssociates->ReadFromStream(Stream);
  } catch (const std::exception&) {
    return false;
  }
}

// ---- The database -------------------------------------------------------------------

// A database without a statistics list of its own writes and reads an
// empty one in its place, so that its stream keeps its layout.
bool TKWDBList::SaveToStream(platform::TStream& s) {
  SetVersionNumber(std::max(VersionNumber(), kMinimumDatabaseVersion));
  datamodel::TQMStatsList no_stats;
  datamodel::TQMStatsList& stats = fStatsFileList != nullptr ? *fStatsFileList : no_stats;
  return platform::WriteByte(s, fcurrentsort[0]) && s.Write(fSettings.bytes.data(), fSettings.bytes.size()) &&
         TQMBaseList::SaveToStream(s) && stats.SaveToStream(s) && BaseWords.SaveToStream(s);
}

bool TKWDBList::ReadFromStream(platform::TStream& s) {
  fcurrentsort = {};
  uint8_t sort_key = 0;
  platform::TKWDBSettingsRec settings;
  if (!platform::ReadByte(s, sort_key) || !s.Read(settings.bytes.data(), settings.bytes.size())) return false;
  fSettings = settings;
  fRelatedClustersRead = 0;
  datamodel::TQMStatsList no_stats;
  datamodel::TQMStatsList& stats = fStatsFileList != nullptr ? *fStatsFileList : no_stats;
  const bool read = TQMBaseList::ReadFromStream(s) && stats.ReadFromStream(s) && BaseWords.ReadFromStream(s) &&
                    AllWordNumbersValid();
  if (!read) {
    Clear();
    BaseWords.Clear();
    return false;
  }
  fSettings.Set_related_cluster_count(fRelatedClustersRead);
  fSettings.Set_related_clusters_found(fRelatedClustersRead > 0);
  SetUnicode(true);
  TreeList.reset();
  return true;
}

}  // namespace qm::keywords
