// The word-list holder: its lists, headings, settings description and
// plain-text export. The file sections are in wordlist_file.cpp, the making
// of word lists from texts in wordlist_making.cpp.
#include "platform/rt/work_in_progress.h"
#include "wordlists/wordlist_holder.h"

#include "datamodel/heading_sets.h"
#include "platform/rt/datetime.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/index_handler.h"
#include "wordlists/keyword_rows.h"
#include "wordlists/list_shells.h"

namespace qm::wordlists {

using platform::list_type;

// Both hooks are empty function objects until another layer assigns them, so each is tested before
// use. The constructor consults this one once, so installing a maker later does not change the
// key-word list of a holder already built.
TKeyWordListMaker KeyWordListMaker;
TWordListComparer WordListComparer;

namespace {

constexpr datamodel::grid_alternatives kConsistencyRelationsGridKind = 22;
// The tag of the shared settings that hold the word-list limits.
constexpr int32_t kWordlistSettingsTag = 233;

// The tab goes before the first line only; text of several lines, such as ClusterSettingsNote
// returns, has to carry its own tabs after each line break.
std::u16string Indented(const std::u16string& line) { return u"\t" + line; }

}  // namespace

T_WholeWordlistHolder::T_WholeWordlistHolder(datamodel::TOnGetCentreOfMainForm AOnCentreOfMainForm,
                                             datamodel::TOnMainListEntriesKnown AOnMainEntriesKnown,
                                             datamodel::TOnFileInformation AOnDudFile, list_type AListType,
                                             bool AUsingStoplist, bool AUsingLemmaList,
                                             textinput::TTextTagHandler* ATextTagHandler,
                                             datamodel::THolderTagHandlers* AHolderTagHandlers)
    : TQuillmarkholder(std::move(AOnCentreOfMainForm), std::move(AOnMainEntriesKnown), std::move(AOnDudFile),
                       platform::SharedTextSettings(), AUsingStoplist, AUsingLemmaList, AHolderTagHandlers),
      fTextTagHandler(ATextTagHandler) {
  platform::ResetStopLevel();
  // Set before the headings are made, because WordsGridHeadings chooses the word list's columns by
  // it.
  fthis_list = AListType;
  // A virtual call made during construction runs this class's version, which fills
  // WordlistSettings as well as the settings of the base for this tag.
  UpdateSettingsFromTextbuf(kWordlistSettingsTag);
  const int32_t signature = platform::CurrentSignature(platform::current_tool_var);
  const int32_t keywords_signature = platform::CurrentSignature(platform::tool_type::KeyWordsTool);
  // The key words carry the signature of the key-words tool, while the other lists carry that of
  // the tool now running.
  fKeywordsList = KeyWordListMaker ? KeyWordListMaker(keywords_signature) : MakeKeyWordRowsList(keywords_signature);
  fDetailedConsistencyList = std::make_unique<TDetailedConsistencyList>(
      signature, static_cast<uint16_t>(ftextsettings.CodePage()), static_cast<uint32_t>(ftextsettings.LCID()));
  fDetailedConsistencyRelations =
      MakeEmptyListShell(signature, list_type::ConsistencyRelations, kConsistencyRelationsGridKind);
  fWords = std::make_unique<TQMWordList>(datamodel::EntriesClassOf<TWordlistEntry>(), this, signature, AListType);
  // This has to follow the making of the three lists it sorts, since it dereferences them. The
  // statistics and the consistency relations get no custom sort order.
  if (ftextsettings.CustomSortCount() > 0) {
    const std::u16string custom = platform::GetCurrentCustomSortString();
    fKeywordsList->SetCustomSorting(custom);
    fDetailedConsistencyList->SetCustomSorting(custom);
    fWords->SetCustomSorting(custom);
  }
  fStats = std::make_unique<datamodel::TQMStatsList>(datamodel::EntriesClassOf<datamodel::TStatsEntry>(), signature);
  // The headings come after every list exists, because all but the key-word list are dereferenced
  // there. No index handler exists yet, so a list of the index type starts with the standard
  // headings.
  SetStandardGridHeadings();
  RebuildQMBaseLists();
}

// fQMBaseLists belongs to the base class and so outlives the unique_ptr members here. It holds
// plain pointers to their lists, so it is emptied before those lists are freed.
T_WholeWordlistHolder::~T_WholeWordlistHolder() { fQMBaseLists.Clear(); }

// The list must not be null, as KeywordsList and MergeWith dereference it. It keeps the headings
// and sort order it arrives with.
void T_WholeWordlistHolder::SetKeywordsList(std::unique_ptr<datamodel::TQMBaseList> list) {
  fKeywordsList = std::move(list);
  // The move has just freed the old list, whose pointer is still in fQMBaseLists, so the
  // collection is rebuilt at once.
  RebuildQMBaseLists();
}

bool T_WholeWordlistHolder::ComparedWordlists(const std::string& Wordlist1Filename,
                                              const std::string& WordList2Filename, int32_t Ahandle_amount) {
  return WordListComparer && WordListComparer(*this, Wordlist1Filename, WordList2Filename, Ahandle_amount);
}

// The returned list stays owned by the holder or its index handler. An index shows its types in
// the word list, so it takes the last return like a plain word list.
datamodel::TQMBaseList* T_WholeWordlistHolder::MainList() const {
  if (fthis_list == list_type::DetailedConsistency) return fDetailedConsistencyList.get();
  // Without a handler RelationshipsList would give nullptr; the second test makes such a holder
  // fall back to its word list instead.
  if (fthis_list == list_type::MutualInformation && fIndexHandler) return RelationshipsList();
  return fWords.get();
}

// The list lives inside the handler, so a pointer obtained here is good only until the handler is
// replaced or freed.
TMutualInfoList* T_WholeWordlistHolder::RelationshipsList() const {
  return fIndexHandler ? &fIndexHandler->MutualInfoList() : nullptr;
}

void T_WholeWordlistHolder::UpdateSettingsFromTextbuf(int32_t Atag) {
  TQuillmarkholder::UpdateSettingsFromTextbuf(Atag);
  if (Atag == kWordlistSettingsTag) WordlistSettings.UpdateFromSharedSettings();
}

void T_WholeWordlistHolder::WriteSettingsToLog() { platform::AddToLogFile(platform::ResourceText("_QMSettings") + u":"); }

// The key-word list is left out, so its headings are not reset here. Only the word list goes
// through WordsGridHeadings, since its columns vary with the holder's list type.
void T_WholeWordlistHolder::SetStandardGridHeadings() {
  const auto basis = static_cast<platform::TTimeLinePlotbase>(platform::GetTimeLinePlotBase());
  const bool rounded = platform::GetTimeLinePlotBaseRounding() != 0;
  fWords->SetGridHeadings(WordsGridHeadings(basis, rounded));
  fStats->SetGridHeadings(datamodel::NewStandardGridHeaderList(list_type::Statistics, basis, rounded));
  fDetailedConsistencyList->SetGridHeadings(
      datamodel::NewStandardGridHeaderList(list_type::DetailedConsistency, basis, rounded));
  fDetailedConsistencyRelations->SetGridHeadings(
      datamodel::NewStandardGridHeaderList(list_type::ConsistencyRelations, basis, rounded));
  TQuillmarkholder::SetStandardGridHeadings();
}

std::unique_ptr<datamodel::TGridHeaderList> T_WholeWordlistHolder::WordsGridHeadings(
    platform::TTimeLinePlotbase basis, bool rounded) const {
  std::unique_ptr<datamodel::TGridHeaderList> words = datamodel::NewStandardGridHeaderList(fthis_list, basis, rounded);
  // There are three outcomes: a list other than an index gets the standard columns applied, an
  // index with headings of its own gets a copy of them, and an index without any keeps the
  // standard list as it was made.
  if (fthis_list != list_type::WordListIndex) {
    ApplyStandardColumns(*words);
  } else if (const datamodel::TGridHeaderList* headings = IndexHeadings()) {
    words->CopyFrom(*headings);
  }
  return words;
}

// The collection stores plain pointers, so this must run again whenever one of the five owners
// takes a new list. Clearing first keeps a repeated call from entering a list twice.
void T_WholeWordlistHolder::RebuildQMBaseLists() {
  fQMBaseLists.Clear();
  fQMBaseLists.Add(fWords.get(), fOnGetCentreOfMainForm);
  fQMBaseLists.Add(fKeywordsList.get(), fOnGetCentreOfMainForm);
  fQMBaseLists.Add(fStats.get(), fOnGetCentreOfMainForm);
  fQMBaseLists.Add(fDetailedConsistencyList.get(), fOnGetCentreOfMainForm);
  fQMBaseLists.Add(fDetailedConsistencyRelations.get(), fOnGetCentreOfMainForm);
  TQuillmarkholder::RebuildQMBaseLists();
}

datamodel::TListTypeSet T_WholeWordlistHolder::GetModifiedLists() const {
  // RelationshipsList gives nullptr without an index handler, which is why the loop tests each
  // pointer. The result is keyed by list type, so two modified lists of one type would set a
  // single flag.
  const std::initializer_list<const datamodel::TQMBaseDataClass*> lists = {
      fWords.get(), fDetailedConsistencyList.get(), fStats.get(), RelationshipsList()};
  datamodel::TListTypeSet modified;
  for (const datamodel::TQMBaseDataClass* list : lists)
    if (list != nullptr && list->Modified()) modified.set(platform::ListTypeIndex(list->ListType()));
  return modified;
}

void T_WholeWordlistHolder::ChangeAllToUnicode() {
  TQuillmarkholder::ChangeAllToUnicode();
  // Rows already held are converted, so that every word of a list has the
  // list's width.
  if (!fDetailedConsistencyList->OperatingInUnicode()) fDetailedConsistencyList->ConvertToUnicode();
  fWords->SetCharacterMode(true);
  if (fIndexHandler) fIndexHandler->SetUnicode(true);
}

void T_WholeWordlistHolder::DescribeSettings(datamodel::TQuillmarkStringlist& lines) {
  TQuillmarkholder::DescribeSettings(lines);
  // The removal counts come from the overall statistics held at the moment of the call, so the
  // description should be made after the texts are counted.
  if (Using_Stoplist) {
    lines.Add(Indented(platform::FormatResource("_QMNStoplistTypesRemov",
                                                {static_cast<double>(fStats->Overall_stats.stoplist_types_removed)})));
    lines.Add(Indented(platform::FormatResource(
        "_QMNStoplistTokensRemo", {static_cast<double>(fStats->Overall_stats.stoplist_tokens_removed)})));
  }
  lines.Add(Indented(platform::ResourceText(fWords->OperatingInUnicode() ? "_QMUnicode" : "_QMSingleByteFormat")));
  if (adding_cluster_wordlist_notes) lines.Add(Indented(ClusterSettingsNote()));
}

// The note is one string of three lines: the cluster lengths and excluded percentage, the stopping
// rule, and the time of the call. The second and third begin with their own tab, and the caller
// indents the first.
std::u16string T_WholeWordlistHolder::ClusterSettingsNote() const {
  // The stop setting is the index into this table, so the order of the names matters: 0 picks
  // _QMNoLimits and 2 picks _QMStopAtSentenceBre.
  static constexpr const char* kStopAtNames[] = {"_QMNoLimits",          "_QMStopAtPunctuation", "_QMStopAtSentenceBre",
                                                 "_QMStopAtParagraphBr", "_QMStopAtHeadingBrea", "_QMStopAtSectionBrea",
                                                 "_QMStopAtEndOfText"};
  platform::TWordlistIndexSettingsRec index;
  platform::GetWordlistIndexSettings(index);
  const uint8_t stop_at = index.ClusterStopAt();
  // The table has seven names, so a setting of 7 or more gives an empty name instead of reading
  // past the end.
  const std::u16string stop_at_name =
      stop_at < std::size(kStopAtNames) ? platform::ResourceText(kStopAtNames[stop_at]) : std::u16string();
  return platform::FormatResource("_QMXtoYWordClusters",
                                  {int64_t{index.ClusterMinLength()}, int64_t{index.ClusterMaxLength()}}) +
         u" " + platform::FormatResource("_QMExcludingXPercentFreq", {static_cast<double>(index.ClusterMaxPercent())}) +
         u"\r\n\t" + platform::FormatResource("_QMStopAt", {stop_at_name}) + u"\r\n\t" +
         platform::ResourceText("_QMComputed") + u" " + platform::DateTimeToString(platform::Now());
}

// A false result does not mean that nothing changed: rows may already have moved before a later
// step fails. The base class merges its share last, and only once the lists here have succeeded.
bool T_WholeWordlistHolder::MergeWith(const datamodel::TQuillmarkholder& Another,
                                      const std::u16string& AnothersFilename) {
  // The cast gives nullptr for any other kind of holder. Merging a holder with itself is refused
  // too, since its rows would be moved out of the list receiving them.
  const auto* other_holder = dynamic_cast<const T_WholeWordlistHolder*>(&Another);
  if (other_holder == nullptr || other_holder == this) return false;
  // The other holder was read only to be merged: its rows move over
  // instead of being copied.
  auto& other = const_cast<T_WholeWordlistHolder&>(*other_holder);
  // The branch follows the other holder's list type, not this one's, and leaves the word lists and
  // statistics untouched.
  if (other.fthis_list == list_type::MutualInformation) {
    TMutualInfoList* relationships = RelationshipsList();
    TMutualInfoList* others = other.RelationshipsList();
    if (relationships == nullptr || others == nullptr || !relationships->MergeWith(*others)) return false;
    return TQuillmarkholder::MergeWith(Another, AnothersFilename);
  }
  // Both results are stored before either is tested, so the consistency lists are merged even when
  // the word lists fail.
  const bool words_merged = fWords->MergeWith(*other.fWords);
  const bool consistency_merged = fDetailedConsistencyList->MergeWith(*other.fDetailedConsistencyList);
  // The result is not used, so the key words have no say in whether the merge succeeds.
  fKeywordsList->MergeWith(*other.fKeywordsList);
  // The statistics need the number of rows in the merged word list, so they must come after the
  // word merge. They are skipped when either earlier merge failed.
  if (!words_merged || !consistency_merged ||
      !fStats->MergeWith(*other.fStats, fWords->Count(), WordlistSettings.type_token_basis,
                         other.WordlistSettings.type_token_basis))
    return false;
  WordlistSettings.running_words += other.WordlistSettings.running_words;
  // Distinct words are simply added, while list_types is taken from the rows now held: 300 and 200
  // give run_types 500 even if the merged list has only 420 rows.
  WordlistSettings.run_types += other.WordlistSettings.run_types;
  WordlistSettings.list_types = fWords->Count();
  return TQuillmarkholder::MergeWith(Another, AnothersFilename);
}

// Nothing separates the names, so a.txt and b.txt give a.txtb.txt. Missing entries are skipped,
// and no rows give an empty string.
std::u16string T_WholeWordlistHolder::StatsFilenames() const {
  std::u16string names;
  for (int32_t i = 0; i < fStats->Count(); ++i)
    if (const datamodel::TStatsEntry* entry = fStats->Entry(i)) names += entry->DataFormatted().filename;
  return names;
}

// This inverts the frequency order, which must be up to date. With three rows and the order 2, 0,
// 1, row 2 gets rank 0, row 0 rank 1 and row 1 rank 2, so the ranks read 1, 2, 0.
bool T_WholeWordlistHolder::ComputedRankOrdersOfWords() {
  const std::vector<int32_t>& order = fWords->FrequencyNums();
  std::vector<int32_t>& ranks = fWords->RankOrders();
  // Sizing the ranks to the rows also wipes earlier values. A row the order does not mention keeps
  // 0, the same value as the first in rank.
  ranks.assign(fWords->Count(), 0);
  // Positions outside the word list are skipped, since writing through them would fall outside the
  // ranks.
  for (int32_t i = 0; i < static_cast<int32_t>(order.size()); ++i)
    if (order[i] >= 0 && order[i] < fWords->Count()) ranks[order[i]] = i;
  return true;
}

// The whole text is built in memory and written in one call, in the list's present row order. The
// word "the" with frequency 42 becomes the, a TAB, 42 and a CR LF.
bool T_WholeWordlistHolder::SaveWholeListAsText(const std::string& fname) {
  std::u16string text;
  for (int32_t i = 0; i < fWords->Count(); ++i) {
    const TWordlistEntry* e = fWords->Entry(i);
    // The entry is told the list's character width, because the width is kept by the list and is
    // needed to turn the stored word into UTF-16.
    text += e->ThisListsMainWordAsWideString(fWords->OperatingInUnicode()) + u"\t" +
            platform::Format(u"%d", {int64_t{e->data.f}}) + u"\r\n";
  }
  return platform::WriteUTF16TextFile(fname, text);
}

}  // namespace qm::wordlists
