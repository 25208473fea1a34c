// The key-words holder: its lists, their registry and the settings it takes
// from the shared settings.
#include "keywords/keywords_holder.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "keywords/kw_plot_ahead.h"
#include "keywords/kw_reference_ahead.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/rt/work_in_progress.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords {

using platform::list_type;

// Sets up the group of lists behind one key-word result, keeps the registry of them in step, and
// merges or re-sets them as a whole. Lists are made in order of dependence, since the links refer
// to the plots and the database reads the key-word list's statistics. The key-word list can be
// handed away and put back, and each such move ends by rebuilding the registry, which holds bare
// pointers. Link spans live both in the list's settings and in the holder, so they are taken again
// after the settings are loaded here.
TKWPlotComputer KWPlotComputer;

namespace {

// The settings tag after which a holder takes the key-word settings again.
constexpr int32_t kKeywordSettingsTag = 233;
// Bytes copied from kLinkSettingsOffset on, so the last one is at kLinkSettingsOffset + 23.
constexpr std::size_t kLinkSettingsSize = 24;

void CopyBytes(platform::QM_keywords_settings_type32& to, const platform::QM_keywords_settings_type32& from,
               std::size_t offset, std::size_t count) {
  for (std::size_t i = offset; i < offset + count; ++i) to.bytes[i] = from.bytes[i];
}

}  // namespace

void InstallKeyWordListMaker() {
  wordlists::KeyWordListMaker = [](int32_t signature) -> std::unique_ptr<datamodel::TQMBaseList> {
    return std::make_unique<TKeyWordList>(datamodel::EntriesClassOf<TKeyWordEntry>(), nullptr, signature);
  };
  InstallWordListComparer();
}

T_WholeKeywordsHolder::T_WholeKeywordsHolder(datamodel::TOnGetCentreOfMainForm AOnCentreOfMainForm,
                                             datamodel::TOnMainListEntriesKnown AOnMainEntriesKnown,
                                             datamodel::TOnFileInformation AOnDudFile, list_type AListType,
                                             bool AUsingStoplist, bool AUsingLemmaList,
                                             textinput::TTextTagHandler* aTextTagHandler,
                                             datamodel::THolderTagHandlers* AHolderTagHandlers)
    : TQuillmarkholder(std::move(AOnCentreOfMainForm), std::move(AOnMainEntriesKnown), std::move(AOnDudFile),
                       platform::SharedTextSettings(), AUsingStoplist, AUsingLemmaList, AHolderTagHandlers),
      fTextTagHandler(aTextTagHandler) {
  InstallKeyWordListMaker();
  platform::ResetStopLevel();
  fthis_list = AListType;
  const int32_t signature = platform::CurrentSignature(platform::current_tool_var);
  const auto codepage = static_cast<uint16_t>(ftextsettings.CodePage());
  const auto lcid = static_cast<uint32_t>(ftextsettings.LCID());
  fPlots = std::make_unique<TKWPlotList>(this, signature, codepage, lcid);
  // The link list takes a reference to the plots, so they must exist first.
  fKWLinks = std::make_unique<TKWLinkList>(signature, codepage, lcid, *fPlots);
  fClusterList = std::make_unique<TKWClusterList>(signature, codepage, lcid);
  fKWList = std::make_unique<TKeyWordList>(datamodel::EntriesClassOf<TKeyWordEntry>(), this, signature);
  // The shared settings go in before the link spans are taken from them. The language block then
  // comes from the holder's own text settings.
  platform::GetKeywordsSettings(fKWList->Settings);
  TakeLinkSettings(fKWList->Settings);
  fKWList->Settings.SetLanguageBlock(ftextsettings.LanguageBlock());
  // The database is given the address of the statistics inside the key-word list, so the list is
  // made first, and that address must be renewed whenever the list changes hands.
  fKWDBList = std::make_unique<TKWDBList>(this, &fKWList->Stats());
  if (ftextsettings.CustomSortCount() > 0) {
    const std::u16string custom = platform::GetCurrentCustomSortString();
    fKWDBList->SetCustomSorting(custom);
    fKWList->SetCustomSorting(custom);
    fClusterList->SetCustomSorting(custom);
  }
  // Comes last because the registry takes the address of every list made above. Called from a
  // constructor, it runs this class's version even if a derived class overrides it.
  RebuildQMBaseLists();
}

T_WholeKeywordsHolder::~T_WholeKeywordsHolder() {
  // Free locks each record, so this waits for a helper at work on it. A helper that starts later
  // finds the list empty, and the shared_ptr in its task keeps the record alive after the holder
  // is gone.
  for (const std::shared_ptr<TListBeingFreed>& freeing : fFreeing) freeing->Free();
  // The registry's pointers go before the lists they point to; links then go before plots, and the
  // database before the statistics it reads.
  fQMBaseLists.Clear();
  fClusterList.reset();
  fKWLinks.reset();
  fPlots.reset();
  fKWDBList.reset();
  fKWList.reset();
}

void T_WholeKeywordsHolder::TakeLinkSettings(const platform::QM_keywords_settings_type32& from) {
  fmax_link_span = from.MaxLinkSpan();
  fmin_link_span = from.MinLinkSpan();
}

platform::QM_keywords_settings_type32 T_WholeKeywordsHolder::KWSettings() const {
  if (fKWList) return fKWList->Settings;
  platform::QM_keywords_settings_type32 settings;
  platform::GetKeywordsSettings(settings);
  return settings;
}

datamodel::one_text_stats_rec T_WholeKeywordsHolder::Overall_stats() const {
  return fKWList ? fKWList->Stats().Overall_stats : datamodel::one_text_stats_rec{};
}

// The database reads the texts of the key-word list's statistics, so it
// follows the list wherever the list goes.
std::unique_ptr<TKeyWordList> T_WholeKeywordsHolder::SetKWsToNil() {
  std::unique_ptr<TKeyWordList> list = std::move(fKWList);
  fKWDBList->SetStatsFileList(nullptr);
  RebuildQMBaseLists();
  return list;
}

// A null list is accepted: the database then has no statistics to read, and the registry leaves
// the key-word list out.
void T_WholeKeywordsHolder::SetKWsToThis(std::unique_ptr<TKeyWordList> list) {
  fKWList = std::move(list);
  fKWDBList->SetStatsFileList(fKWList ? &fKWList->Stats() : nullptr);
  RebuildQMBaseLists();
}

void T_WholeKeywordsHolder::RebuildQMBaseLists() {
  TQuillmarkholder::RebuildQMBaseLists();
  // Whatever the base class registered is dropped, so the registry holds just the lists below.
  // Apart from the key-word list they must exist: the associates are reached through the database.
  fQMBaseLists.Clear();
  const datamodel::TOnGetCentreOfMainForm& centre = fOnGetCentreOfMainForm;
  if (fKWList) fQMBaseLists.Add(fKWList.get(), centre);
  fQMBaseLists.Add(fPlots.get(), centre);
  fQMBaseLists.Add(fKWLinks.get(), centre);
  fQMBaseLists.Add(fClusterList.get(), centre);
  fQMBaseLists.Add(fKWDBList.get(), centre);
  fQMBaseLists.Add(&fKWDBList->Associates(), centre);
  if (fKWList) fQMBaseLists.Add(&fKWList->Stats(), centre);
}

// The plots are remade from the source text whenever they are wanted, so
// their changes never ask for a save.
datamodel::TListTypeSet T_WholeKeywordsHolder::GetModifiedLists() const {
  datamodel::TListTypeSet modified;
  auto note = [&modified](const datamodel::TQMBaseDataClass* list) {
    if (list != nullptr && list->Modified()) modified.set(platform::ListTypeIndex(list->ListType()));
  };
  note(fKWList.get());
  note(fClusterList.get());
  note(fKWDBList.get());
  note(fKWLinks.get());
  if (fKWList) note(&fKWList->Stats());
  return modified;
}

bool T_WholeKeywordsHolder::MergeWith(const datamodel::TQuillmarkholder& Another,
                                      const std::u16string& AnothersFilename) {
  // A holder of another kind, this holder itself, or a key-word list lacking on either side is
  // turned down before any row moves.
  const auto* other_holder = dynamic_cast<const T_WholeKeywordsHolder*>(&Another);
  if (other_holder == nullptr || other_holder == this || !fKWList || !other_holder->fKWList) return false;
  auto& other = const_cast<T_WholeKeywordsHolder&>(*other_holder);
  datamodel::TQMStatsList& stats = fKWList->Stats();
  datamodel::TQMStatsList& other_stats = other.fKWList->Stats();
  // Added in 64 bits and then capped: 1,500,000,000 and 1,000,000,000 types make 2,500,000,000,
  // which is passed on as 2,147,483,647.
  const int64_t types = int64_t{stats.Overall_stats.types} + other_stats.Overall_stats.types;
  // The merges run in this order, and a false result does not undo those that came before it.
  const bool merged =
      fKWList->MergeWith(*other.fKWList) &&
      stats.MergeWith(other_stats, static_cast<int32_t>(std::min<int64_t>(types, INT32_MAX)),
                      static_cast<int16_t>(stats.Overall_stats.sttr_basis),
                      static_cast<int16_t>(other_stats.Overall_stats.sttr_basis)) &&
      fKWLinks->MergeWith(*other.fKWLinks) && fClusterList->MergeWith(*other.fClusterList) &&
      fPlots->MergeWith(*other.fPlots) && fKWDBList->MergeWith(*other.fKWDBList);
  if (!merged) return false;
  // Both are worked out from the merged lists, so they wait for the last merge; the number of
  // texts is read after the statistics have merged.
  fKWDBList->ComputeRelatedClusters();
  fKWDBList->ComputeAssociates(stats.Count());
  return TQuillmarkholder::MergeWith(Another, AnothersFilename);
}

void T_WholeKeywordsHolder::UpdateSettingsFromTextbuf(int32_t Atag) {
  TQuillmarkholder::UpdateSettingsFromTextbuf(Atag);
  if (fKWDBList) fKWDBList->UpdateSettingsFromTextbuf(Atag);
  // The base class and the database see every tag; the key-word settings change for one tag only.
  if (Atag != kKeywordSettingsTag || !fKWList) return;
  platform::QM_keywords_settings_type32 shared;
  platform::GetKeywordsSettings(shared);
  platform::QM_keywords_settings_type32& settings = fKWList->Settings;
  CopyBytes(settings, shared, kLinkSettingsOffset, kLinkSettingsSize);
  TakeLinkSettings(settings);
  settings.SetLanguageBlock(platform::SharedTextSettings().LanguageBlock());
  // Fields are taken one by one so that those describing the run already made, such as the
  // reference corpus name, keep their values.
  settings.SetMaxPValue(shared.MaxPValue());
  settings.SetMinFrequency(shared.MinFrequency());
  settings.SetNumberWanted(shared.NumberWanted());
  settings.SetKeynessProcedure(shared.KeynessProcedure());
  settings.SetNegativeExcluded(shared.NegativeExcluded());
}

}  // namespace qm::keywords
