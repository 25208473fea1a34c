// Making a detailed-consistency list from saved word-list files and the
// word lists inside zip archives.
#include "platform/rt/work_in_progress.h"
#include "wordlists/consistency_make.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "datamodel/heading_sets.h"
#include "datamodel/progress.h"
#include "datamodel/standard_headings.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/zip/zip_reader.h"
#include "wordlists/consistency_build.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

using platform::list_type;

namespace {

std::string NameWithoutFolder(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Only the last extension goes, so "a.b.lst" gives "a.b".
std::u16string NameWithoutFolderAndExtension(const std::string& path) {
  return platform::Utf8ToUtf16(std::filesystem::path(path).stem().string());
}

std::u16string LinesOf(const std::vector<std::u16string>& names) {
  std::u16string text;
  for (const std::u16string& name : names) text += (text.empty() ? u"" : u"\r\n") + name;
  return text;
}

}  // namespace

// Counts the sources before any is read, as the count goes into the suggested file name and is the
// divisor of the progress percentage. Paths that aren't regular files add nothing, and the
// error_code overload keeps a failed lookup from throwing.
int32_t ConsistencySourceCount(const std::vector<std::string>& files) {
  int32_t n = 0;
  for (const std::string& file : files) {
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(file, unknown)) continue;
    platform::TZipReader zip;
    // A zip counts its members without the folders; a plain file counts 1, and so does a zip that
    // won't open. Two plain files and a zip of three members give 5.
    n += platform::IsAZipFile(file) && zip.Open(file) ? static_cast<int32_t>(SortedFileMembers(zip).size()) : 1;
  }
  return n;
}

// Returns indices into zip.Members(), not names, so they can go straight to ExtractToMemory.
// Sorting by the full member name makes the order of the list columns independent of the order in
// the archive; members of equal name keep their archive order.
std::vector<std::size_t> SortedFileMembers(const platform::TZipReader& zip) {
  const std::vector<platform::TZipMember>& members = zip.Members();
  std::vector<std::size_t> files;
  for (std::size_t i = 0; i < members.size(); ++i)
    if (!members[i].is_folder) files.push_back(i);
  std::ranges::stable_sort(files, [&](std::size_t a, std::size_t b) { return members[a].name < members[b].name; });
  return files;
}

std::string SuggestedConsistencyFilename(const std::vector<std::string>& files, int32_t n, platform::TDateTime now) {
  std::string folder;
  if (!files.empty()) {
    folder = std::filesystem::path(files.front()).parent_path().string();
    // A root folder already ends in a slash and must not get a second one.
    if (!folder.empty() && folder.back() != '/') folder += '/';
  }
  return folder + platform::Utf16ToUtf8(platform::ResourceText("_QMConsistency")) + "(" + std::to_string(n) + "_" +
         platform::Utf16ToUtf8(platform::ResourceText("_QMFiles")) + ")" +
         platform::Utf16ToUtf8(platform::FormatDateTime(u"ddmmhhnn", now));
}

// Each source that can be read goes through AddedConsistencySource into the tree, which makes the
// rows once the loop ends. names and distinct_words grow only for sources the tree accepted.
// Sources that can't be loaded, opened or extracted are named in dudfiles and don't end the run.
bool T_WholeWordlistHolder::MakeDetailedConsistencyList(const std::vector<std::string>& files) {
  platform::Global_Busy_Dont_Show_Data = true;
  platform::Global_FailureMessage.clear();
  StartTiming();
  platform::ResetStopLevel();
  const int32_t n = ConsistencySourceCount(files);
  SetSuggestedFilename(SuggestedConsistencyFilename(files, n, platform::Now()));
  TDetailedConsistencyList& list = *fDetailedConsistencyList;
  TDetailedConsistencyTree tree(list, platform::GetWordlistCaseSensitive());
  std::vector<std::u16string> names;
  int32_t distinct_words = 0;
  int32_t number = 0;
  auto add = [&](platform::TStream& stream, const std::string& name) {
    ++number;
    AddedConsistencySource(tree, stream, name, number, n, names, distinct_words);
  };
  for (const std::string& file : files) {
    // Any stop level ends the reading, here and inside an archive, but MakeRows below is still
    // called with the lists added so far.
    if (platform::panic_mode != 0) break;
    platform::TZipReader zip;
    if (!platform::IsAZipFile(file)) {
      platform::TMemoryStream stream;
      if (stream.LoadFromFile(file)) add(stream, NameWithoutFolder(file));
      else list.dudfiles.push_back(platform::Utf8ToUtf16(NameWithoutFolder(file)));
    } else if (!zip.Open(file)) {
      list.dudfiles.push_back(platform::Utf8ToUtf16(NameWithoutFolder(file)));
    } else {
      for (const std::size_t member : SortedFileMembers(zip)) {
        if (platform::panic_mode != 0) break;
        const std::string name = NameWithoutFolder(zip.Members()[member].name);
        std::vector<uint8_t> bytes;
        if (!zip.ExtractToMemory(member, bytes)) list.dudfiles.push_back(platform::Utf8ToUtf16(name));
        if (bytes.empty()) continue;
        platform::TMemoryStream stream(std::move(bytes));
        add(stream, name);
      }
    }
  }
  const bool made = tree.MakeRows();
  if (made) FinishConsistencyList(names, distinct_words);
  platform::Global_Busy_Dont_Show_Data = false;
  return made;
}

// Reads one word list into a temporary holder, hands its words to the tree and merges the rest
// into this holder. False means that the source added no name and no types; the caller goes on to
// the next one.
bool T_WholeWordlistHolder::AddedConsistencySource(TDetailedConsistencyTree& tree, platform::TStream& Stream,
                                                   const std::string& name, int32_t number, int32_t out_of,
                                                   std::vector<std::u16string>& names, int32_t& distinct_words) {
  if (platform::panic_mode >= 2) return false;
  const std::u16string shown = platform::Utf8ToUtf16(name);
  // A new holder starts a run of its own, which would forget a stop asked
  // for, and a holder read ends the busy time the whole comparison is.
  const int32_t stop_asked = platform::panic_mode;
  T_WholeWordlistHolder source(fOnGetCentreOfMainForm, nullptr, nullptr, list_type::WordList, Using_Stoplist,
                               Using_Lemmalist, fTextTagHandler, TagHandlers);
  platform::panic_mode = stop_asked;
  const bool read = source.StartReadFromStream(Stream) && source.ReadWholeFromStream(Stream);
  platform::Global_Busy_Dont_Show_Data = true;
  if (!read) {
    fDetailedConsistencyList->dudfiles.push_back(shown);
    return false;
  }
  datamodel::GlobalProgress().ProgressLongMessage(shown);
  // Whole percent, rounded down: source 3 of 8 shows 37. The test avoids dividing by zero.
  datamodel::GlobalProgress().OverallPercent(out_of > 0 ? number * 100 / out_of : 0);
  platform::MyYieldProcess();
  // Taken before AddWordList, while the tree's count still excludes this source. The first list
  // accepted gives the comparison its text settings, even if earlier ones failed.
  const bool first = tree.ListsAdded() == 0;
  // Leaving here before names is extended keeps names in step with the tree's lists, as captions
  // are later matched to columns by position.
  if (!tree.AddWordList(shown, source.Words(), static_cast<uint32_t>(source.TextSettings().LCID()))) return false;
  if (first) SetTextSettings(source.TextSettings());
  // A sum over the lists, not a count of different words overall: lists of 1000 and 800 types give
  // 1800 even where they share words.
  distinct_words += source.Stats().Overall_stats.types;
  names.push_back(NameWithoutFolderAndExtension(name));
  // The words are dropped once the tree has taken them, so MergeWith gets a source without its
  // words.
  source.Words().Clear();
  MergeWith(source, shown);
  return true;
}

// Runs only after MakeRows has succeeded, and gives the finished rows their headings, notes, order
// and lemma and stop list treatment.
void T_WholeWordlistHolder::FinishConsistencyList(const std::vector<std::u16string>& names, int32_t distinct_words) {
  TDetailedConsistencyList& list = *fDetailedConsistencyList;
  datamodel::DetailedConsistencyTextColumns = static_cast<int32_t>(names.size());
  list.SetGridHeadings(datamodel::NewStandardGridHeaderList(
      list_type::DetailedConsistency, static_cast<platform::TTimeLinePlotbase>(platform::GetTimeLinePlotBase()),
      platform::GetTimeLinePlotBaseRounding() != 0));
  // The per-list columns follow the standard ones, so list i is captioned at first + i: if first
  // were 7, the third name would go to column 9.
  const int32_t first = datamodel::OfficialStandardNOfHeaders(list_type::DetailedConsistency);
  for (std::size_t i = 0; i < names.size(); ++i)
    list.GridHeadings().SetCaption(first + static_cast<int32_t>(i), names[i]);
  SetTotalTextsToProcess(static_cast<int32_t>(names.size()));
  fthis_list = list_type::DetailedConsistency;
  // The block naming the lists heads the notes the lists brought along.
  datamodel::TQuillmarkStringlist notes;
  SetStandardNotes(notes, 0, u"", platform::FormatResource("_QMBasedOnStr", {LinesOf(names)}));
  for (const std::u16string& line : fNotes.Lines()) notes.Add(line);
  fNotes = std::move(notes);
  WordlistSettings.list_types = distinct_words;
  // The rows are put in alphabetical order before lemmas and stop words are checked, and lemmas
  // come before stop words.
  list.DoAlphabeticalAscendingSort();
  if (Using_Lemmalist) list.CheckLemmas(false);
  if (Using_Stoplist) list.CheckStops();
  // Comes after CheckStops so that the statistics receive the list's stop counts as they stand at
  // the end.
  fStats->SetStopListInfo(list.stoplist_types, list.stoplist_tokens, list.stoplist_wordlengths);
}

}  // namespace qm::wordlists
