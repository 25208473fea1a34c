// The key-word file: the sections a key-words holder writes after the frame
// of every saved-data file and reads back, its plain-text form and its
// member in a batch archive.
#include <ctime>
#include <exception>

#include "datamodel/progress.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/tables.h"
#include "platform/text/languages.h"
#include "platform/zip/zip_writer.h"

namespace qm::keywords {

using platform::list_type;

// Carries a holder to and from a stream as a fixed run of sections, and builds on that for its
// member of a batch archive. The base class handles the frame; the settings, colours, notes and
// text settings follow, then either the database alone or the key-word list with its clusters,
// plots and links. Reads must keep the order of the writes. A holder without a key-word list can
// be neither saved nor read, since the key-word settings live in that list.
bool T_WholeKeywordsHolder::SaveToStream(platform::TStream& Stream) {
  try {
    if (!fKWList) return false;
    SetQuillmarkHolderMainListCount(fthis_list == list_type::KeyWordsDatabase ? fKWDBList->Count()
                                                                               : fKWList->Count());
    return TQuillmarkholder::SaveToStream(Stream) && SaveToolSections(Stream);
  } catch (const std::exception&) {
    return false;
  }
}

bool T_WholeKeywordsHolder::SaveToolSections(platform::TStream& Stream) {
  // The file holds the number wanted negated; the list keeps its own.
  platform::QM_keywords_settings_type32 on_disk = fKWList->Settings;
  if (!KWSettingsSaved(Stream, on_disk) || !SavedColours(Stream) || !fNotes.SaveToStream(Stream) ||
      !SavedTextSettings(Stream))
    return false;
  // The copy made for the file is dropped apart from its version, so the list in memory does not
  // take on the other changes.
  fKWList->Settings.SetVersion(on_disk.Version());
  if (fthis_list == list_type::KeyWordsDatabase) return fKWDBList->SaveToStream(Stream);
  return fKWList->SaveToStream(Stream) && fClusterList->SaveToStream(Stream) && fPlots->SaveToStream(Stream) &&
         fKWLinks->SaveToStream(Stream) && platform::WriteInt32(Stream, fPlots->words_in_file);
}

bool T_WholeKeywordsHolder::ReadWholeFromStream(platform::TStream& Stream) {
  bool ok = false;
  try {
    // Noted first, because reading the sections replaces ftextsettings; the old value decides
    // whether a change of language is announced.
    const auto lcid_before = static_cast<uint32_t>(ftextsettings.LCID());
    ok = fKWList && TQuillmarkholder::ReadWholeFromStream(Stream) && ReadSharedSections(Stream, lcid_before) &&
         ReadToolSections(Stream);
    if (platform::keeping_log) WriteSettingsToLog();
    // Reached after a refused read as well as a full one; an exception skips it.
    SetListsModified(false);
    datamodel::GlobalProgress().ProgressShortMessage(u"");
  } catch (const std::exception&) {
    ok = false;
  }
  // Stands outside the try block, so the flag is also cleared after a caught exception.
  platform::Global_Busy_Dont_Show_Data = false;
  return ok;
}

// Settings, colours, notes and text settings, which both list types hold.
bool T_WholeKeywordsHolder::ReadSharedSections(platform::TStream& Stream, uint32_t lcid_before) {
  // Other list types are refused before any of these sections is read.
  if (fthis_list != list_type::KeyWords && fthis_list != list_type::KeyWordsDatabase) return false;
  using platform::ReadPart;
  // The settings must be read before the colours, whose reading needs the settings' version.
  if (!ReadPart(Stream, u"the key-word settings", [&] { return KWSettingsRead(Stream, fKWList->Settings); }) ||
      !ReadPart(Stream, u"the colours", [&] { return ReadColours(Stream, fKWList->Settings.Version()); }) ||
      !ReadPart(Stream, u"the notes", [&] { return fNotes.ReadFromStream(Stream); }) ||
      !ReadPart(Stream, u"the text settings", [&] { return ReadTextSettings(Stream); }))
    return false;
  TakeLinkSettings(fKWList->Settings);
  SetQMBaseListsLCIDToTextSettingsLCID();
  if (!platform::SamePrimaryLanguage(static_cast<uint32_t>(ftextsettings.LCID()), lcid_before))
    datamodel::GlobalProgress().ProgressShortMessage(ftextsettings.LanguageName());
  return true;
}

bool T_WholeKeywordsHolder::ReadToolSections(platform::TStream& Stream) {
  using platform::ReadPart;
  if (fthis_list == list_type::KeyWordsDatabase)
    return ReadPart(Stream, u"the key-word database", [&] { return fKWDBList->ReadFromStream(Stream); });
  // The last section is part of the file: a file cut before it is refused.
  int32_t words_in_file = 0;
  // The word count goes into a local first, so fPlots receives it only when all five sections have
  // been read.
  if (!ReadPart(Stream, u"the key-word list", [&] { return fKWList->ReadFromStream(Stream); }) ||
      !ReadPart(Stream, u"the link clusters", [&] { return fClusterList->ReadFromStream(Stream); }) ||
      !ReadPart(Stream, u"the plots", [&] { return fPlots->ReadFromStream(Stream); }) ||
      !ReadPart(Stream, u"the links", [&] { return fKWLinks->ReadFromStream(Stream); }) ||
      !ReadPart(Stream, u"the number of words of the text",
                [&] { return platform::ReadInt32(Stream, words_in_file); }))
    return false;
  fPlots->words_in_file = words_in_file;
  // These flags follow the lists just read, not the settings section: no links but 3 clusters
  // still marks the links as computed, while an empty plot list marks the plots as not computed.
  fKWList->Settings.SetPlotsComputed(fPlots->Count() > 0);
  fKWList->Settings.SetLinksComputed(fKWLinks->Count() > 0 || fClusterList->Count() > 0);
  fKWList->Stats().SetSortToFNameSort();
  // The sort covers the whole list, rows 0 to Count() - 1; with no texts the range passed is 0 to
  // -1.
  fKWList->Stats().DoASort(-1, 0, fKWList->Stats().Count() - 1, false);
  return true;
}

// Each row becomes a line such as whale, a tab, 12 and CR LF. Without a key-word list an empty
// text is still written.
bool T_WholeKeywordsHolder::SaveWholeListAsText(const std::string& fname) {
  std::u16string text;
  if (fKWList)
    for (int32_t row = 0; row < fKWList->Count(); ++row)
      text += fKWList->WordOfRow(row) + u"\t" + platform::IntToDecStr(fKWList->Entry(row)->data.freq_text) + u"\r\n";
  return platform::WriteUTF16TextFile(fname, text);
}

// The member names the holder's own list type in its header, so it reads
// back as what it is.
bool T_WholeKeywordsHolder::AddToZipFile(platform::TZipWriter& AZip, const std::string& fname) {
  platform::TCheckSignature header = fCheck;
  header.tool_signature = platform::CurrentSignature(platform::current_tool_var);
  header.header_size = platform::TCheckSignature::kSize;
  header.SetListSignature(platform::list_signature32(fthis_list));
  fCheck = header;
  platform::TMemoryStream member;
  // Header and holder are put together in memory first, so a save that fails adds nothing to the
  // archive.
  if (!platform::WriteCheckSignature(member, header) || !SaveToStream(member)) return false;
  if (!AZip.AddFromMemory(fname, member.Bytes(), std::time(nullptr))) return false;
  return AZip.EntryCount() > 0;
}

}  // namespace qm::keywords
