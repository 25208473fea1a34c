// The word-list holder with an index handler: opening an index as a word
// list, the cluster word lists, and swapping the word list shown between
// the index's words and cluster list 0.
#include <algorithm>
#include <exception>
#include <tuple>
#include <utility>

#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/index_handler.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

using platform::list_type;

namespace {

// The settings go through the same stream writer that WriteWordlistSettings uses elsewhere, so the
// block holds them in that written layout. The copy is bounded by the stream alone: the writer
// must not produce more bytes than the block has room for.
TWordlistSettingsBlock AsBlock(const TWordlistSettingsRec& settings) {
  platform::TMemoryStream stream;
  WriteWordlistSettings(stream, settings);
  TWordlistSettingsBlock block;
  std::copy(stream.Bytes().begin(), stream.Bytes().end(), block.bytes.begin());
  return block;
}

TWordClusterSettingsRec SharedClusterSettings() {
  platform::TWordlistIndexSettingsRec shared;
  platform::GetWordlistIndexSettings(shared);
  constexpr std::size_t kClusterSettingsOffset = 3244;
  // The number of bytes taken follows the size of TWordClusterSettingsRec, so resizing that type
  // also changes how much is read at this offset.
  return shared.GetBlock<std::tuple_size_v<TWordClusterSettingsRec>>(kClusterSettingsOffset).bytes;
}

}  // namespace

// The result is true whatever the handler met while opening, so a caller has to look at its fOk,
// as OpenAnIndexAndLoadWords does. Any earlier handler is destroyed here, along with whatever
// IndexHeadings pointed at.
bool T_WholeWordlistHolder::StartAnIndexHandler(const std::string& AFilename, int AnIndexMode) {
  fIndexHandler = std::make_unique<TIndexHandler>(fStats.get(), AFilename, AnIndexMode, AsBlock(WordlistSettings),
                                                  static_cast<uint32_t>(ftextsettings.LCID()),
                                                  static_cast<uint16_t>(ftextsettings.CodePage()));
  return true;
}

// When the index cannot be opened or loaded, the words, text settings and file name stay as they
// were, but fIndexHandler already holds the new handler.
bool T_WholeWordlistHolder::OpenAnIndexAndLoadWords(const std::string& AFilename) {
  StartAnIndexHandler(AFilename, TIndexHandler::kReadIndex);
  TIndexHandler& index = *fIndexHandler;
  try {
    if (!index.fOk || !index.LoadedTheFiles()) return false;
  } catch (const std::exception& e) {
    platform::ShowErrorMessage(platform::Utf8ToUtf16(e.what()));
    return false;
  }
  // The index's own text settings say what language its words are in.
  ftextsettings = index.TextSettings;
  if (!fWords->LoadedIndexData(index.TypeIndexTree, index.IndexSettings.IndexUnicode(), SharedClusterSettings(),
                               static_cast<uint16_t>(ftextsettings.CodePage())))
    return false;
  fWords->SetLCID(static_cast<uint32_t>(ftextsettings.LCID()));
  fSavedFilename = AFilename;
  fNotes = index.fTypeFileStream.fNotes;
  // Loading clears the rows but not the grid headings, so an index without headings leaves the
  // list with those it had.
  if (const datamodel::TGridHeaderList* headings = IndexHeadings()) fWords->GridHeadings().CopyFrom(*headings);
  fWords->DoAlphabeticalAscendingSort();
  fWords->SetModified(false);
  return true;
}

// Null stands both for no handler and for an index with no headings. The pointer is borrowed from
// the handler.
const datamodel::TGridHeaderList* T_WholeWordlistHolder::IndexHeadings() const {
  if (!fIndexHandler || fIndexHandler->fTypeFileStream.fGridHeadings.Count() == 0) return nullptr;
  return &fIndexHandler->fTypeFileStream.fGridHeadings;
}

void T_WholeWordlistHolder::SetupTempWordlists() {
  // A cluster list on show stays, now the holder's word list alone.
  fWordsIsClusterList0 = false;
  fTempClusterWordlists.clear();
  if (!fIndexHandler) return;
  const platform::TWordlistIndexSettingsRec& settings = fIndexHandler->IndexSettings;
  // With clusters per text, 5 statistics rows give 5 lists and 0 rows still give 1; otherwise
  // there is 1. Slot 0 therefore exists whenever there is a handler.
  const int32_t texts = settings.ClustersPerText() ? std::max(fStats->Count(), 1) : 1;
  const int32_t signature = platform::CurrentSignature(platform::current_tool_var);
  for (int32_t i = 0; i < texts; ++i) {
    auto list = std::make_unique<TQMWordList>(datamodel::EntriesClassOf<TWordlistEntry>(), this, signature,
                                              list_type::WordList);
    list->SetUnicode(settings.IndexUnicode());
    fTempClusterWordlists.push_back(std::move(list));
  }
}

std::vector<TQMWordList*> T_WholeWordlistHolder::TempClusterWordlists() const {
  std::vector<TQMWordList*> lists;
  for (const std::unique_ptr<TQMWordList>& list : fTempClusterWordlists) lists.push_back(list.get());
  // While cluster list 0 is on show its slot holds null, so the holder's list stands in for it.
  if (fWordsIsClusterList0) lists[0] = fWords.get();
  return lists;
}

// The caller receives ownership of the index's words and hands them back through RevertToIndex.
// Null means that nothing was swapped.
std::unique_ptr<TQMWordList> T_WholeWordlistHolder::ShowClusterWordlist() {
  if (fWordsIsClusterList0 || fTempClusterWordlists.empty()) return nullptr;
  std::unique_ptr<TQMWordList> shown = std::exchange(fWords, std::move(fTempClusterWordlists[0]));
  fWordsIsClusterList0 = true;
  RebuildQMBaseLists();
  return shown;
}

bool T_WholeWordlistHolder::RevertToIndex(std::unique_ptr<TQMWordList>& old_wordlist) {
  if (!old_wordlist) return false;
  // This must come before fWords is overwritten, or the cluster list would be destroyed. After
  // SetupTempWordlists the flag is false, and the list on show is then dropped.
  if (fWordsIsClusterList0) fTempClusterWordlists[0] = std::move(fWords);
  fWordsIsClusterList0 = false;
  fWords = std::move(old_wordlist);
  fWords->SetModified(false);
  fWords->SetListBusy(false);
  // The list registry must not point at the list given up.
  RebuildQMBaseLists();
  return true;
}

}  // namespace qm::wordlists
