// The body of a concordance file, after the frame every data file shares:
//
//   the 2,580-byte concordance settings (format byte 3, search words marked,
//     the computed flags of the derived lists)
//   the file-name list, the notes, the text settings, the saved tags
//   the search words (int32 count, then each typed entry)
//   the concordance lines (list stream and colour block), the unused texts
//   the derived lists that are computed: clusters, collocates, plot,
//     patterns, timeline
//
// Saved tags: int32 0x7FFFFFFF, int32 count, int32 tag version, then per tag
// its stored record and texts and one byte sem_colorir. Older files start
// with the count and hold short tags.
#include <algorithm>

#include "concordance/conc_holder.h"
#include "concordance/sort_info.h"
#include "datamodel/heading_sets.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/search_word_syntax.h"
#include "textinput/tag_colours.h"

namespace qm::concordance {

namespace {

// Sits where older files have the tag count. It is the largest int32, far beyond any real number
// of tags, so the two layouts can be told apart by the first value.
constexpr int32_t kSavedTagsMarker = 0x7FFFFFFF;
// Any format above 0 tells the reader that a search-word section follows the saved tags.
constexpr uint8_t kSettingsFormat = 3;
constexpr int32_t kMinimumCollocateVersion = 13;
constexpr int32_t kMinimumClusterAndPatternVersion = 11;
// Compared with the version of the concordance list, not with the settings format.
constexpr int32_t kUnusedTextsFromVersion = 15;
// Fewest bytes of one saved tag: its short record, two empty texts, sem_colorir.
constexpr std::size_t kMinimumSavedTagBytes = textinput::TStoredTagRec::kVersion0FixedBytes + 4 + 4 + 1;

// Clears the busy flag however a read ends.
class TBusyDataScope {
public:
  // Construction leaves the flag as it is; only the end of the scope writes to it.
  TBusyDataScope() = default;
  ~TBusyDataScope() { platform::Global_Busy_Dont_Show_Data = false; }
  // Copying is barred because a copy would clear the flag at the end of its own, possibly shorter,
  // life.
  TBusyDataScope(const TBusyDataScope&) = delete;
  TBusyDataScope& operator=(const TBusyDataScope&) = delete;
};

// Packs the symbols into twelve slots: starts in 0 to 5, ends in 6 to 11, so a start and its end
// lie six apart. Starts "<[" with ends ">]" fill slots 0, 1, 6 and 7. Unused slots stay zero, and
// symbols after the sixth are ignored.
textinput::ignore_tag_type IgnoreTagsOf(const platform::textsett_rec32& settings) {
  textinput::ignore_tag_type tags{};
  const std::u16string starts = settings.IgnoreTagStarts();
  const std::u16string ends = settings.IgnoreTagEnds();
  for (std::size_t i = 0; i < 6; ++i) {
    if (i < starts.size()) tags[i] = starts[i];
    if (i < ends.size()) tags[6 + i] = ends[i];
  }
  return tags;
}

template <std::size_t N>
bool WriteBlock(platform::TStream& s, const platform::TSettingsBlock<N>& block) {
  return s.Write(block.bytes.data(), N);
}

template <std::size_t N>
bool ReadBlock(platform::TStream& s, platform::TSettingsBlock<N>& block) {
  // Reads into a local block first, so a short read leaves the caller's settings untouched.
  platform::TSettingsBlock<N> read;
  if (!s.Read(read.bytes.data(), N)) return false;
  block = read;
  return true;
}

}  // namespace

bool T_WholeConcordHolder::SaveSavedTags(platform::TStream& Stream) {
  // Tags are written in the newer layout, and ReadSavedTags chooses that layout only for a version
  // above 0. Tags that came from an older file, with version 0, must therefore be raised before
  // they are written.
  fTagFileTagsVersion = std::max(fTagFileTagsVersion, 1);
  if (!platform::WriteInt32(Stream, kSavedTagsMarker) ||
      !platform::WriteInt32(Stream, static_cast<int32_t>(fArrayOfSavedTags.size())) ||
      !platform::WriteInt32(Stream, fTagFileTagsVersion))
    return false;
  for (const TVisibleTagRec& tag : fArrayOfSavedTags)
    if (!textinput::WriteStoredTag(Stream, tag.tag) || !platform::WriteBool(Stream, tag.sem_colorir)) return false;
  return true;
}

bool TagHasOwnColours(const textinput::TStoredTagRec& tag) {
  return tag.foreground_colour != textinput::kDefaultTagForeground ||
         tag.background_colour != textinput::kDefaultTagBackground;
}

bool T_WholeConcordHolder::ReadSavedTags(platform::TStream& Stream) {
  int32_t n = 0;
  if (!platform::ReadInt32(Stream, n)) return false;
  // The first value is either the marker or the count itself. Marker, 3, 1 means three tags in the
  // newer layout; a plain 3 means three short tags with version 0.
  int32_t count = n;
  int32_t version = 0;
  if (n == kSavedTagsMarker && (!platform::ReadInt32(Stream, count) || !platform::ReadInt32(Stream, version)))
    return false;
  // The count is checked against the stream, using the fewest bytes a tag can take, before the
  // vector is sized from it. A damaged count is thus refused before memory is claimed for it.
  if (!CountFitsStream(count, kMinimumSavedTagBytes, Stream)) return false;
  fTagFileTagsVersion = version;
  DataHasColourTags = false;
  // Filled apart from the member, so a read that fails midway leaves the earlier tags in place.
  // The version and the colour flag have been changed by then.
  std::vector<TVisibleTagRec> tags(static_cast<std::size_t>(count));
  for (TVisibleTagRec& tag : tags) {
    if (!textinput::ReadStoredTag(Stream, version > 0 ? 1 : 0, tag.tag) || !platform::ReadBool(Stream, tag.sem_colorir))
      return false;
    if (TagHasOwnColours(tag.tag)) DataHasColourTags = true;
  }
  fArrayOfSavedTags = std::move(tags);
  ApplySavedTagSettings();
  return true;
}

void T_WholeConcordHolder::ApplySavedTagSettings() {
  HasMediaTags = std::any_of(fArrayOfSavedTags.begin(), fArrayOfSavedTags.end(),
                             [](const TVisibleTagRec& t) { return t.tag.isMediaTag; });
  TOnlyWithinTags& only = fConcordanceList->tag_string_only;
  // Emptied first so that limits from earlier tags do not linger. If several tags are flagged, the
  // last start and the last end win; a side with no flagged tag stays empty.
  only = {};
  for (const TVisibleTagRec& saved : fArrayOfSavedTags) {
    if (!saved.tag.added.isTagForTagStringOnlyDisplay) continue;
    if (saved.tag.tag_type == textinput::TTag_OnOffUnique::on_tag) only.start = saved.tag.tag;
    if (saved.tag.tag_type == textinput::TTag_OnOffUnique::off_tag) only.end = saved.tag.tag;
  }
}

bool T_WholeConcordHolder::SaveToStream(platform::TStream& Stream) {
  // Set before the base class writes the shared frame, so that the frame is written with the
  // current number of lines.
  SetQuillmarkHolderMainListCount(fConcordanceList->Count());
  if (!TQuillmarkholder::SaveToStream(Stream)) return false;
  try {
    fCollocateList->SetVersionNumber(std::max(fCollocateList->VersionNumber(), kMinimumCollocateVersion));
    // The format, the marking and the computed flags must be set before the settings block is
    // written, since the reader relies on them to know which sections follow.
    fSettings.SetFormatByte(kSettingsFormat);
    fSettings.SetSearchWordsTagMarked(true);
    fSettings.SetAssociationComputed(work_done.Association_computed);
    fSettings.SetCollocatesComputed(work_done.Collocates_computed);
    fSettings.SetPatternsComputed(work_done.Patterns_computed);
    fSettings.SetPlotComputed(work_done.Plot_computed);
    fSettings.SetTimelineComputed(work_done.Timeline_computed);
    fSettings.SetClustersComputed(work_done.Clusters_computed);
    // The chain fixes the order of the sections and stops at the first that fails.
    // ReadWholeFromStream reads them in the same order, so the two must be changed together.
    bool ok = WriteBlock(Stream, fSettings) && fFilenames->SaveToStream(Stream) && MainNotes().SaveToStream(Stream) &&
              SavedTextSettings(Stream) && SaveSavedTags(Stream) && fSWs->SaveToStream(Stream) &&
              fConcordanceList->SaveToStream(Stream) && UnusedFiles.SaveToStream(Stream);
    if (ok && work_done.Clusters_computed) {
      // The version is only ever raised: a list at 9 is saved as 11, and one at 12 stays at 12.
      fClusterList->SetVersionNumber(std::max(fClusterList->VersionNumber(), kMinimumClusterAndPatternVersion));
      ok = fClusterList->SaveToStream(Stream);
    }
    if (ok && work_done.Collocates_computed) ok = fCollocateList->SaveToStream(Stream);
    if (ok && work_done.Plot_computed) ok = fConcPlotList->SaveToStream(Stream);
    if (ok && work_done.Patterns_computed) {
      fPatternsList->SetVersionNumber(std::max(fPatternsList->VersionNumber(), kMinimumClusterAndPatternVersion));
      ok = fPatternsList->SaveToStream(Stream);
    }
    if (ok && work_done.Timeline_computed) ok = fTimeLineList->SaveToStream(Stream);
    return ok;
  } catch (const std::exception& e) {
    platform::AddToLogFile(std::string_view(e.what()));
    return false;
  }
}

bool T_WholeConcordHolder::ReadWholeFromStream(platform::TStream& Stream) {
  // Declared before the first return, so a refused or damaged file clears the flag too.
  const TBusyDataScope busy;
  if (!TQuillmarkholder::ReadWholeFromStream(Stream)) return false;
  if (ThisList() != platform::list_type::Concordance) return false;
  try {
    if (!ReadBlock(Stream, fSettings)) return false;
    WorkDoneFromSettings();
    // The result is held back so that the state of the text files is recorded even when the list
    // could not be read in full.
    const bool names_read = fFilenames->ReadFromStream(Stream);
    SetAtLeastOneTextFileInPlace(fFilenames->fTextFilesStillInPlace == 2   ? platform::TtriBool::tbTrue
                                 : fFilenames->fTextFilesStillInPlace == 1 ? platform::TtriBool::tbFalse
                                                                           : platform::TtriBool::tbUnknown);
    if (!names_read) return false;
    // These sections run one at a time in file order, with a yield after each one, and the first
    // failure ends the read.
    for (const auto& section : {std::function<bool()>([&] { return MainNotes().ReadFromStream(Stream); }),
                                std::function<bool()>([&] { return ReadTextSettings(Stream); }),
                                std::function<bool()>([&] { return ReadSavedTags(Stream); })}) {
      if (!section()) return false;
      platform::MyYieldProcess();
    }

    platform::SetConcSaveRec(fSettings);
    // Packs both horizons into 16 bits, left in the low byte and right in the high byte: left 5
    // and right 3 give 0x0305. The masks keep either value from spilling into the other. The span
    // is set before the collocate list computes its own.
    datamodel::SetCollocateHeadingSpan(static_cast<uint16_t>((fSettings.CollocateHorizonLeft() & 0xFF) |
                                                             ((fSettings.CollocateHorizonRight() & 0xFF) << 8)));
    fCollocateList->ComputeLeftAndRightSpan();
    TConcFileReadContext& context = fConcordanceList->FileReadContext;
    // The context has to be complete before the concordance list is read further down, because the
    // list takes these facts about the file from it.
    context.ConcFileSettingsFormat = fSettings.FormatByte();
    SetQMBaseListsLCIDToTextSettingsLCID();
    datamodel::GlobalProgress().ProgressShortMessage(TextSettings().GetWideText(936, 51));
    fSWs->Clear();
    if (context.ConcFileSettingsFormat > 0) {
      if (!fSWs->ReadFromStream(Stream)) return false;
      context.SearchWordsTagMarked = fSettings.SearchWordsTagMarked();
    } else {
      context.SearchWordsTagMarked = false;
      // Files of format 0 have no search-word section, so the single word in the settings stands
      // in for it. Trying to read a section here would consume bytes of the concordance lines.
      fSWs->AddASearchWord(fSettings.SearchWord());
    }
    context.TagInSearchWordFlags.clear();
    if (!context.SearchWordsTagMarked) {
      // For files whose search words were not marked, one entry per search word is worked out now,
      // in the same order as fSWs. The tag symbols come from the shared text settings.
      platform::textsett_rec32 shared;
      platform::GetTextSettings(shared);
      for (int32_t i = 0; i < fSWs->Count(); ++i) {
        // A copy is passed on, so the stored search word keeps its typed form.
        std::u16string word = fSWs->GetSearchWordRec(i).typed_in_widestr;
        context.TagInSearchWordFlags.push_back(textinput::MarkTagSymbolsInSearchWord(IgnoreTagsOf(shared), word));
      }
    }
    if (!fConcordanceList->ReadFromStream(Stream)) return false;
    // The list's version is known only once the list has been read, so this test cannot move up.
    // Files below version 15 go straight on to the derived lists.
    if (fConcordanceList->VersionNumber() >= kUnusedTextsFromVersion && !UnusedFiles.ReadFromStream(Stream))
      return false;
    bool ok = true;
    if (ok && work_done.Clusters_computed) ok = fClusterList->ReadFromStream(Stream);
    if (ok && work_done.Collocates_computed) {
      ok = fCollocateList->ReadFromStream(Stream);
      if (ok && fCollocateList->VersionNumber() < TCollocateList::kFirstSearchWordStringVersion)
        fCollocateList->NameSearchWords([this](int32_t sw) {
          return sw >= 0 && sw < fSWs->Count() ? fSWs->GetSearchWordRec(sw).typed_in_widestr : std::u16string();
        });
      fCollocateList->RefreshSetColumnFlag();
    }
    if (ok && work_done.Plot_computed) ok = fConcPlotList->ReadFromStream(Stream);
    if (ok && work_done.Patterns_computed) ok = fPatternsList->ReadFromStream(Stream);
    if (ok && work_done.Timeline_computed) ok = fTimeLineList->ReadFromStream(Stream);
    // Reading fills the lists, and that must not count as a change by the user, or
    // GetModifiedLists could report a file that was just opened.
    SetListsModified(false);
    return ok;
  } catch (const std::exception& e) {
    platform::AddToLogFile(std::string_view(e.what()));
    return false;
  }
}

}  // namespace qm::concordance
