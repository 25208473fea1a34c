// The word-list file: the sections a word-list holder writes after the
// frame of every saved-data file, and reads back.
#include <algorithm>
#include <exception>

#include "datamodel/progress.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/read_problem.h"
#include "wordlists/index_handler.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

using platform::list_type;

namespace {

// Entries of word lists of this version on carry their prefix and suffix.
constexpr int32_t kAffixesVersion = 11;
// Word lists older than this end their file after the statistics list.
constexpr int32_t kKeywordSectionVersion = 1;

}  // namespace

// Writes the frame, the word-list settings, the notes and the text settings, then the sections of
// the list kind. ReadWholeFromStream takes them in the same order, so a change here needs its twin
// there. The first part that fails ends the save with false, and so does an exception.
bool T_WholeWordlistHolder::SaveToStream(platform::TStream& Stream) {
  try {
    SetQuillmarkHolderMainListCount(MainList()->Count());
    if (!TQuillmarkholder::SaveToStream(Stream) || !WriteWordlistSettings(Stream, WordlistSettings) ||
        !fNotes.SaveToStream(Stream) || !SavedTextSettings(Stream))
      return false;
    // Rows always write their prefix and suffix, but are read back with them only above version
    // 10. A list at version 3 is therefore raised to 11 before it is written, while one at 14
    // stays at 14.
    fWords->SetVersionNumber(std::max(fWords->VersionNumber(), kAffixesVersion));
    return SaveWordlistSections(Stream);
  } catch (const std::exception&) {
    return false;
  }
}

// The sections depend on the list kind alone. Their order must stay in step with
// ReadWordAndConsistencySections and ReadRelationshipsSections, which find each section only by
// where the one before it ended.
bool T_WholeWordlistHolder::SaveWordlistSections(platform::TStream& Stream) {
  switch (fthis_list) {
    case list_type::WordList:
      return fWords->SaveToStream(Stream) && fStats->SaveToStream(Stream) && fKeywordsList->SaveToStream(Stream) &&
             KWSettingsSaved(Stream, fKeywordsSettings) && SavedColours(Stream);
    case list_type::DetailedConsistency:
      return fDetailedConsistencyList->SaveToStream(Stream) && fStats->SaveToStream(Stream);
    case list_type::MutualInformation: {
      // Without an index handler there are no relationships to write, and a
      // file without them could never be read back.
      TMutualInfoList* relationships = RelationshipsList();
      return relationships != nullptr && relationships->SaveToStream(Stream);
    }
    default:
      return true;
  }
}

// A failed part or an exception only turns the result to false; the steps after the reading run in
// either case, so the progress message is cleared and the lists count as unmodified even after a
// failed read.
bool T_WholeWordlistHolder::ReadWholeFromStream(platform::TStream& Stream) {
  bool ok = false;
  try {
    ok = TQuillmarkholder::ReadWholeFromStream(Stream) && ReadWordlistSections(Stream);
  } catch (const std::exception&) {
    ok = false;
  }
  SetListsModified(false);
  // The relationships list is handled apart from the others and may be absent, as
  // RelationshipsList() can return nullptr.
  if (TMutualInfoList* relationships = RelationshipsList()) relationships->SetModified(false);
  datamodel::GlobalProgress().ProgressShortMessage(u"");
  if (platform::keeping_log) WriteSettingsToLog();
  // A worker thread leaves this global flag alone; only a read off the worker threads lowers it.
  if (!platform::OnWorkerThread()) platform::Global_Busy_Dont_Show_Data = false;
  return ok;
}

bool T_WholeWordlistHolder::ReadWordlistSections(platform::TStream& Stream) {
  switch (fthis_list) {
    case list_type::WordList:
    case list_type::DetailedConsistency:
      return ReadCommonSections(Stream) && ReadWordAndConsistencySections(Stream);
    case list_type::MutualInformation:
      // The index handler is tested before anything is read, because ReadRelationshipsSections
      // uses it without a check of its own.
      return fIndexHandler && ReadCommonSections(Stream) && ReadRelationshipsSections(Stream);
    default:
      return false;
  }
}

// These parts follow the frame for each kind of list read here. The text settings must be in
// before the sections that come next, which take their language and code page from them.
bool T_WholeWordlistHolder::ReadCommonSections(platform::TStream& Stream) {
  using platform::ReadPart;
  return ReadPart(Stream, u"the word-list settings", [&] { return ReadWordlistSettings(Stream, WordlistSettings); }) &&
         ReadPart(Stream, u"the notes", [&] { return fNotes.ReadFromStream(Stream); }) &&
         ReadPart(Stream, u"the text settings", [&] { return ReadTextSettings(Stream); });
}

bool T_WholeWordlistHolder::ReadWordAndConsistencySections(platform::TStream& Stream) {
  SetQMBaseListsLCIDToTextSettingsLCID();
  datamodel::GlobalProgress().ProgressShortMessage(ftextsettings.LanguageName());
  if (fthis_list == list_type::DetailedConsistency) {
    if (!platform::ReadPart(Stream, u"the consistency list",
                            [&] { return fDetailedConsistencyList->ReadFromStream(Stream); }))
      return false;
    // The word list itself is not in a consistency file, so it takes its character mode from the
    // list that was read.
    fWords->SetUnicode(fDetailedConsistencyList->OperatingInUnicode());
  } else {
    if (!platform::ReadPart(Stream, u"the word list", [&] { return fWords->ReadFromStream(Stream); })) return false;
    // 8-bit words are in the code page of the text settings they came with.
    fWords->Codepage = static_cast<uint16_t>(ftextsettings.CodePage());
  }
  if (!platform::ReadPart(Stream, u"the statistics", [&] { return fStats->ReadFromStream(Stream); })) return false;
  // The statistics are put in file-name order once they are all in.
  fStats->SetSort(datamodel::stats_filename);
  // A word list at version 0 stops here, and that is a complete file, not a failure; from version
  // 1 on the keyword sections follow.
  if (fWords->VersionNumber() < kKeywordSectionVersion) return true;
  // The order matters beyond the layout: ReadColours is given the version that KWSettingsRead has
  // just taken from the stream.
  return fKeywordsList->ReadFromStream(Stream) && KWSettingsRead(Stream, fKeywordsSettings) &&
         ReadColours(Stream, fKeywordsSettings.Version());
}

// Needs fIndexHandler to be set, since the list being filled belongs to it. The LCID comes from
// the text settings read earlier.
bool T_WholeWordlistHolder::ReadRelationshipsSections(platform::TStream& Stream) {
  TMutualInfoList& relationships = fIndexHandler->MutualInfoList();
  if (!relationships.ReadFromStream(Stream)) return false;
  SetQMBaseListsLCIDToTextSettingsLCID();
  relationships.SetLCID(static_cast<uint32_t>(ftextsettings.LCID()));
  return true;
}

// The index handler is asked about first, so a holder that has one never reaches the key-words
// case below; SaveWithIndexHandler refuses that kind with false.
bool T_WholeWordlistHolder::SaveToFile(const std::string& fname, int32_t cheight, int32_t cwidth) {
  if (fIndexHandler) return SaveWithIndexHandler(fname, cheight, cwidth);
  if (fthis_list == list_type::KeyWords) return SaveDirectly(fname, cheight, cwidth);
  return TQuillmarkholder::SaveToFile(fname, cheight, cwidth);
}

bool T_WholeWordlistHolder::SaveWithIndexHandler(const std::string& fname, int32_t cheight, int32_t cwidth) {
  try {
    switch (fthis_list) {
      case list_type::WordList:
        return TQuillmarkholder::SaveToFile(fname, cheight, cwidth);
      case list_type::WordListIndex:
        // SaveIndexFileSet throws again after restoring its file name; the handler below turns
        // that into false for the caller.
        return SaveIndexFileSet(fname);
      case list_type::MutualInformation:
        return SaveDirectly(fname, cheight, cwidth);
      default:
        return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

bool T_WholeWordlistHolder::SaveDirectly(const std::string& fname, int32_t cheight, int32_t cwidth) {
  fSavedFilename = fname;
  // The callback writes the frame's start and then the whole content, and its result tells
  // SaveFileAtomically whether both succeeded.
  return platform::SaveFileAtomically(
      fname, [&](platform::TStream& s) { return StartSaveToFile(s, cheight, cwidth) && SaveToStream(s); });
}

// The index's own files hold the words; the word list lends them its
// lemma forms, its headings and the holder's notes.
bool T_WholeWordlistHolder::SaveIndexFileSet(const std::string& fname) {
  TIndexHandler& index = *fIndexHandler;
  // Kept so that a failed save can put the name back.
  const std::string old_name = index.fFilename;
  // The name is set and the words, lemma forms, notes and headings are handed over before Save,
  // which takes no arguments and works from what the index holds by then.
  index.SetFileName(fname);
  index.SetupSortedWords();
  fWords->CopyLemmasToIndex(index);
  index.fTypeFileStream.fNotes = fNotes;
  index.fTypeFileStream.fGridHeadings.CopyFrom(fWords->GridHeadings());
  try {
    index.Save();
  } catch (const std::exception&) {
    // The index goes on reading the files it was opened from.
    index.SetFileName(old_name);
    // Passed on so that the caller learns of the failure; it also skips the line below.
    throw;
  }
  // Reached only after a successful Save, so a word list whose index could not be saved still
  // counts as modified.
  fWords->SetModified(false);
  return true;
}

}  // namespace qm::wordlists
