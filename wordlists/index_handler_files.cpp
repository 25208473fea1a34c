// The index handler's files: naming them, opening or creating the set,
// reading its types and statistics, and saving it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/rt/check_signature.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/bug_report.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/index_error.h"
#include "wordlists/index_handler.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {


// Names, opens, loads and saves the file set of an index. LoadedTheFiles decides by the files'
// headers and the mode whether to create, replace or open the set. Opening reads the settings from
// .tokens first, because they give the width in which the words in .types are stored, then the
// statistics and the types. While words are added, types live in TokenIndexTree by word; for
// reading, in TypeIndexTree by number, and Save moves them from the first to the second.
std::string Lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::u16string Wide(const std::string& utf8) { return Utf8ToUtf16(utf8); }

// Judges by the header alone; the entries behind it are not read.
bool IsStatsFile(const std::string& filename) {
  TFileStream f;
  TCheckSignature header;
  return f.Open(filename, TFileStream::TMode::Read) && ReadCheckSignature(f, header) &&
         DiskFileType(header) == list_type::Statistics;
}

}  // namespace

TIndexHandler::TIndexHandler(datamodel::TQMStatsList* AStats, const std::string& aFilename, int AnIndexMode,
                             const TWordlistSettingsBlock& aWLSettings, uint32_t anLCID, uint32_t aCodepage)
    : fIndexMode(AnIndexMode), fStats(AStats), fLCID(anLCID), fCodepage(aCodepage) {
  // Comes first because the relationship list below is given fFilename.
  SetFileName(aFilename);
  GetWordlistIndexSettings(IndexSettings);
  TWordlistSettingsBlock wl = aWLSettings;
  // Whatever count the caller's block carries, this handler starts from 0.
  wl.SetInt32(kRunningWordsOffset, 0);
  IndexSettings.SetIndexWordlistSettings(wl);
  GetTextSettings(TextSettings);
  platform::ResetStopLevel();
  // SetUnicode marks the width as known, so the mark is taken back right after it: 8-bit is just
  // the starting value until a caller or a loaded index decides.
  SetUnicode(false);
  IndexSettings.SetIndexUnicodeKnown(false);
  fMutualInfoList = std::make_unique<TMutualInfoList>(Wide(fFilename), IndexSettings.RelationshipSettings(),
                                                      static_cast<uint16_t>(fCodepage), fLCID,
                                                      CurrentSignature(kIndexTool));
  fOk = !fFilename.empty();
}

TIndexHandler::~TIndexHandler() = default;

void TIndexHandler::SetFileName(const std::string& file_name) {
  // Just the last extension is dropped, so "my.corpus.tokens" gives the base "my.corpus" and from
  // it "my.corpus.stats" and the others.
  const std::string base = std::filesystem::path(file_name).replace_extension().string();
  // Compared in lower case, so a name that differs only in the case of plain Latin letters is no
  // change.
  fFilename_changed = fFilename.empty() || Lowered(fFilename) != Lowered(base);
  fFilename = base;
  StatsFilename = base + ".stats";
  MarkupSectionsFilename = base + ".markup";
  TypeOrderFilename = base + ".types";
  TokenOrderFilename = base + ".tokens";
}

// The one place that sets the width, so that settings, both streams and the relationship list
// agree. The list is still null when the constructor calls this.
void TIndexHandler::SetUnicode(bool Value) {
  IndexSettings.SetIndexUnicodeKnown(true);
  IndexSettings.SetIndexUnicode(Value);
  fTypeFileStream.SetUnicode(Value, fCodepage);
  fTokenFileStream.SetUnicode(Value, fCodepage);
  if (fMutualInfoList) fMutualInfoList->SetUnicode(Value);
}

bool TIndexHandler::LoadedTheFiles() {
  const bool tokensOK = IsIndexFile(TokenOrderFilename);
  const bool typesOK = IsIndexFile(TypeOrderFilename);
  const bool statsOK = IsStatsFile(StatsFilename);
  // One valid file without its partner is refused in every mode, before anything is created or
  // removed.
  if (tokensOK != typesOK) {
    AskUser({ResourceText("_QMError"),
             FormatResource("_QMXORYNotFoundOrFaulty", {Wide(TokenOrderFilename), Wide(TypeOrderFilename)}),
             TMessageKind::Warning, TMessageButtons::Ok, mrOk});
    return false;
  }
  // A statistics file alone is enough to ask, since it would be removed with the rest.
  if (fIndexMode == kMakeNewIndex && (tokensOK || statsOK)) {
    // A new index never grows out of an old one: the old set is replaced
    // whole, or left untouched when the user does not agree.
    if (!ConfirmedReplacingOldIndex()) return false;
    RemoveIndexFiles();
    return CreateNewFiles();
  }
  // With no valid pair, adding starts a new index, while reading has nothing to work on and fails.
  if (tokensOK) return OpenExistingFiles();
  if (fIndexMode == kReadIndex) return false;
  return CreateNewFiles();
}

bool TIndexHandler::ConfirmedReplacingOldIndex() {
  const std::u16string text = u"An index named " + Wide(fFilename) + u" already exists. Replace it?";
  return AskUser({ResourceText("_QMIndex"), text, TMessageKind::Confirmation, TMessageButtons::YesNo, mrNo}) ==
         mrYes;
}

void TIndexHandler::RemoveIndexFiles() const {
  // The results are ignored, so a name with no file behind it does no harm.
  for (const std::string* name : {&TokenOrderFilename, &TypeOrderFilename, &StatsFilename, &MarkupSectionsFilename})
    std::remove(name->c_str());
}

bool TIndexHandler::CreateNewFiles() {
  IndexSettings.SetLayoutMark(0);
  fTokenFileStream.fTokenEntries = 0;
  fTypeFileStream.fTypeEntries = 0;
  overall_index_types = 0;
  if (!fTypeFileStream.OpenTypes(TypeOrderFilename, TIndexOpenMode::Create) ||
      !fTokenFileStream.Open(TokenOrderFilename, TIndexOpenMode::Create))
    return false;
  // Headers with a count of 0 make both files recognisable as index files before the first word
  // arrives.
  return fTypeFileStream.WriteNEntries(0) && fTokenFileStream.WriteNEntries(0);
}

bool TIndexHandler::OpenExistingFiles() {
  if (fIndexMode == kMakeNewIndex) fIndexMode = kAddToIndex;
  const bool adding = fIndexMode == kAddToIndex;
  bool statsRead = false;
  try {
    const TIndexOpenMode mode = adding ? TIndexOpenMode::ReadWriteShared : TIndexOpenMode::ReadShared;
    if (!fTypeFileStream.OpenTypes(TypeOrderFilename, mode) || !fTokenFileStream.Open(TokenOrderFilename, mode))
      throw EIndexError("open");
    const int32_t n = fTokenFileStream.ReadNEntries();
    if (n < 0) throw EIndexError("header");
    fTokenFileStream.fTokenEntries = n;
    // The uncounted tokens are later subtracted from n, so they must lie between 0 and n: 1000
    // records with 40 uncounted give a total of 960.
    if (!fTokenFileStream.ReadSettingsBlock(IndexSettings) || IndexSettings.TokensNotCounted() < 0 ||
        IndexSettings.TokensNotCounted() > n)
      throw EIndexError("settings");
    textsett_rec32 text = IndexSettings.TextSettings();
    // An empty language name means the index holds no usable text settings, so the current ones
    // stand in.
    if (text.LanguageName().empty()) GetTextSettings(text);
    TextSettings = text;
    least_frequent_entry_showing = INT32_MAX;
    TWordlistIndexSettingsRec shared;
    GetWordlistIndexSettings(shared);
    // A stored limit of 0 counts as not set and takes the shared value.
    if (IndexSettings.IndexMinTypeFrequency() == 0)
      IndexSettings.SetIndexMinTypeFrequency(shared.IndexMinTypeFrequency());
    IndexSettings.SetClusterMinFrequency(shared.ClusterMinFrequency());
    // Must happen before ReadAllTypes, which reads words in the width set here.
    SetUnicode(IndexSettings.IndexUnicode());
    IndexSettings.SetLayoutMark(IndexSettings.IndexWordlistSettings().GetInt32(kRunningWordsOffset));
    // A failure here does not throw; it skips the types below and makes the whole call return
    // false.
    statsRead = ReadStatistics();
    // Adding cuts the file only after its settings have been read; Save writes the settings block
    // again.
    if (adding && !fTokenFileStream.Truncate()) throw EIndexError("truncate");
  } catch (const std::exception&) {
    fOk = false;
    throw EIndexError(Utf16ToUtf8(FormatResource("_QMFailedToReadX", {Wide(TokenOrderFilename)})));
  }
  if (!fOk) return false;
  bool typesRead = false;
  try {
    // The token count must already be set, because each type's places are checked against it.
    typesRead = statsRead && ReadAllTypes();
    TotalTokensInIndex = fTokenFileStream.fTokenEntries - IndexSettings.TokensNotCounted();
    overall_index_types = fTypeFileStream.fTypeEntries;
    if (adding && !fTypeFileStream.Truncate()) throw EIndexError("truncate");
  } catch (const std::exception&) {
    fOk = false;
    throw EIndexError(Utf16ToUtf8(FormatResource("_QMFailedToReadX", {Wide(TypeOrderFilename)})));
  }
  return typesRead;
}

bool TIndexHandler::ReadAllTypes() {
  SetBugReportStep(u"reading type file", u"ReadAllData");
  // Types are read in number order: the trees are balanced, so no order of
  // insertion can make them deep.
  const int32_t n = fTypeFileStream.ReadNEntries();
  if (n < 0) return false;
  fTypeFileStream.fTypeEntries = n;
  TypeIndexTree.clear();
  SortedWords.Clear();
  const bool adding = fIndexMode != kReadIndex;
  if (adding) TokenIndexTree.clear();
  // A limit below 1 is raised to 1, so types without occurrences stay out of a read index.
  const int32_t min_freq = std::max(1, IndexSettings.IndexMinTypeFrequency());
  least_frequent_entry_showing = INT32_MAX;
  // Four bytes for each type lie between the header and the first type record: with 1000 types the
  // records begin at 61 + 4000 = 4061.
  if (!fTypeFileStream.Stream().Seek(kIndexHeaderSize + 4 * int64_t{n})) return false;
  for (int32_t t = 0; t < n; ++t) {
    if ((t & 1023) == 0) MyYieldProcess();
    TIndexTypeRec rec;
    // One bad record fails the whole load, since skipping it would leave tokens pointing to a type
    // that is not there.
    if (fTypeFileStream.ReadType(static_cast<uint32_t>(t), rec) != TTypeFileStream::TTypeRead::Read ||
        !TypeRecFitsIndex(rec, fTokenFileStream.fTokenEntries))
      return false;
    // Adding keeps even the rarest types: if one were left out, HandleAWord would give the word a
    // second number when it came again.
    if (adding) {
      // Texts added now are all new, so no type counts as met in them yet.
      rec.last_running_word_count = -1;
      TokenIndexTree.insert_or_assign(rec.w, std::move(rec));
      continue;
    }
    // With a limit of 5, a type of frequency 3 is read but not kept, so its number finds nothing
    // in TypeIndexTree.
    if (rec.freq < min_freq) continue;
    least_frequent_entry_showing = std::min(least_frequent_entry_showing, rec.freq);
    TypeIndexTree.insert_or_assign(rec.word_type_num, std::move(rec));
  }
  fTypeTreeChanged = false;
  return fTypeFileStream.ReadHeadingsAndNotes();
}

bool TIndexHandler::ReadStatistics() {
  if (!fStats) {
    // Without a list from the caller the handler owns one, and from then on fStats is set, so Save
    // writes statistics too.
    fOwnStats = std::make_unique<datamodel::TQMStatsList>(
        datamodel::EntriesClassOf<datamodel::TStatsEntry>(), CurrentSignature(kIndexTool));
    fStats = fOwnStats.get();
  }
  try {
    // An absent file counts as success; false is kept for one that is there but cannot be read.
    // Without statistics the section starts are not looked for either.
    if (!DriveAndFileExist(StatsFilename)) return true;
    if (!fStats->ReadFromFile(StatsFilename)) return false;
    if (!DriveAndFileExist(MarkupSectionsFilename)) return true;
    TMemoryStream markup;
    return markup.LoadFromFile(MarkupSectionsFilename) && fMarkupSectionStarts.ReadFromStream(markup);
  } catch (const std::exception&) {
    return false;
  }
}

bool TIndexHandler::SaveStatistics() {
  // Without a list the section starts are not written either, so callers for whom statistics are
  // optional test fStats first.
  if (!fStats) return false;
  try {
    if (!fStats->SaveToFile(StatsFilename)) return false;
    TMemoryStream markup;
    return fMarkupSectionStarts.SaveToStream(markup) && markup.SaveToFile(MarkupSectionsFilename);
  } catch (const std::exception&) {
    return false;
  }
}

void TIndexHandler::MoveTokenTreeIntoTypeTree() {
  for (auto& [word, rec] : TokenIndexTree) {
    // Words without occurrences are counted and dropped here, so they get no record in the saved
    // index.
    if (rec.freq <= 0) {
      ++DudSeeds;
      continue;
    }
    // The record still carries the text flags of the type's first token; they must go before the
    // number can serve as the key.
    rec.word_type_num = TypeRecWithoutTextMarker(rec.word_type_num);
    const uint32_t t = rec.word_type_num;
    TypeIndexTree.insert_or_assign(t, std::move(rec));
    MyYieldProcess();
  }
  // From here on HandleAWord knows none of the earlier words and would number them afresh, so no
  // words may be added after this.
  TokenIndexTree.clear();
  SortedWords.Clear();
}

bool TIndexHandler::Save() {
  bool ok = true;
  if (fIndexMode == kReadIndex) {
    // A read index keeps .types open for reading only; it is reopened for
    // writing just long enough to rewrite its headings and notes.
    ok = (!fStats || SaveStatistics()) && fTypeFileStream.Open(TypeOrderFilename, TIndexOpenMode::ReadWriteShared) &&
         fTypeFileStream.WriteHeadingsAndNotes() && fTypeFileStream.FlushToDisk();
  } else {
    MoveTokenTreeIntoTypeTree();
    // Set from the running count of types, which includes those found since the files were opened.
    fTypeFileStream.fTypeEntries = overall_index_types;
    const bool typesWritten = fTypeFileStream.WriteAllData(TypeIndexTree);
    IndexSettings.SetIndexSaveCount(std::max(IndexSettings.IndexSaveCount(), 1));
    // Each save makes the mark negative and one larger in size: 0 becomes -1, -1 becomes -2.
    IndexSettings.SetLayoutMark(-(std::abs(IndexSettings.LayoutMark()) + 1));
    TMutual_info_settings32 relationships = IndexSettings.RelationshipSettings();
    relationships.SetLayoutVersion(7);
    IndexSettings.SetRelationshipSettings(relationships);
    IndexSettings.SetTextSettings(TextSettings);
    // Must follow the changes to the settings above, since this writes them out.
    const bool blockWritten = fTokenFileStream.Saved() && fTokenFileStream.WriteSettingsBlock(IndexSettings);
    // The statistics are saved last, and only when the index files have been written and flushed.
    ok = typesWritten && blockWritten && fTypeFileStream.FlushToDisk() && fTokenFileStream.FlushToDisk() &&
         (!fStats || SaveStatistics());
    TotalTokensInIndex = fTokenFileStream.fTokenEntries - IndexSettings.TokensNotCounted();
  }
  // A failure is thrown and not returned, so a caller that gets a value back gets true.
  if (!ok) throw EIndexError(Utf16ToUtf8(FormatResource("_QMFailedToSaveX", {ResourceText("_QMIndex")})));
  return true;
}

bool TIndexHandler::ProcessAfterWordHandling(int32_t /*n_files*/, const TWordlistSettingsBlock& aSettings,
                                             const std::vector<std::u16string>& NotesToAdd) {
  // Settings and notes are put in place before Save, which would otherwise write the index without
  // them.
  IndexSettings.SetIndexWordlistSettings(aSettings);
  if (fIndexMode == kAddToIndex) fTypeFileStream.fNotes.Add(ResourceText("_QMAddingToIndex"));
  for (const std::u16string& line : NotesToAdd) fTypeFileStream.fNotes.Add(line);
  return Save();
}

}  // namespace qm::wordlists
