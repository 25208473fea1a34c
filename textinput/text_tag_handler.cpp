// The markup handler: loading and preparing tags, markers and contexts.
#include "textinput/text_tag_handler.h"

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/text/code_pages.h"
#include "textinput/kinds_marks.h"
#include "textinput/tag_wildcards.h"

namespace qm::textinput {

namespace {

// Turns the reading settings into tables of tags and text markers that a text can be compared
// with. UpdateFromSharedSettings is the way in: it reloads the markers at each call, but a tag
// list only when its modified flag is set. Each list goes from its swap file into a prepared
// array, where a tag is split into a fixed beginning, wildcards and parameters, in wide and
// code-page form. Preparing must follow each change of a list, since the arrays hold copies. The
// concordance handler then rewrites the prepared keep tags in place.
void AddOnce(std::u16string& set, char16_t c) {
  if (set.find(c) == std::u16string::npos) set.push_back(c);
}

// Cuts a longer string as well as filling a shorter one with zeros, so the result has exactly n
// characters.
std::u16string PaddedTo(std::u16string s, std::size_t n) {
  s.resize(n, u'\0');
  return s;
}

}  // namespace

TTextTagHandler::TTextTagHandler(platform::tool_type ATool, uint32_t anLCID, uint16_t aCodepage)
    : TTagsToKeepList(anLCID, aCodepage), fTool(ATool), FExcludeTagList(anLCID, aCodepage) {
  ftag_starter_chars[1] = u"<";
  ftag_ender_chars[1] = u">";
  fUnwantedTags = std::u16string(2 * kIgnoreTagPairs, u'\0');
}

// Only pointers are kept, so the caller's arrays must outlive their use here. Without a found
// array the handler counts in its own, which keeps the pointer usable for the marker search.
void TTextTagHandler::AttachBufferDetails(TTagsFoundArray* found, TSectionStartsList* section_starts) {
  ArrayOfTextMarkersFoundP = found ? found : &fOwnFound;
  BufsSectionStarts = section_starts;
}

void TTextTagHandler::ClearArrayOfTagsPresent() { ArrayOfTextMarkersFoundP->fill(0); }

void TTextTagHandler::UpdateFromSharedSettings(const TReadingSettings& settings, TTagsToTranslateList& translations) {
  // The log is the main thread's: a run that keeps one reads its texts
  // there, and threads that read texts beside it leave it alone.
  if (!platform::OnWorkerThread()) {
    platform::SetLogFilename(settings.log_filename);
    // Workers reading texts beside this one read the flag: it is written
    // only when it changes, which it does not in a run with workers (a
    // run that keeps a log has none).
    const bool keep =
        settings.logging && !settings.log_filename.empty() && platform::DriveAndFileExist(settings.log_filename);
    if (platform::keeping_log != keep) platform::keeping_log = keep;
  }
  LoadCurrentTextMarkers(settings);
  if (settings.tags_exclude_modified) {
    if (settings.tags_exclude_wanted) {
      LoadExcludeTagListFromSwapFile();
    } else {
      // An unwanted list is emptied and prepared again, otherwise the tags of the former settings
      // would stay in the prepared array.
      FExcludeTagList.Clear();
      PrepareExcludeTags();
    }
  }
  if (settings.tag_modified) {
    if (settings.tags_wanted) {
      LoadFromSwapFile();
    } else {
      Clear();
      PrepareKeepTags();
    }
    KeepTagsLoaded();
  }
  if (settings.tag_translate_modified) {
    if (settings.tags_translate_wanted) {
      LoadTranslationTagsFromSwapFile(translations);
    } else {
      translations.Clear();
      PrepareTranslationTags(translations);
    }
  }
}

// The list is emptied first and the load result is not looked at: a missing swap file leaves no
// tags, a broken one those read whole before the break.
void TTextTagHandler::LoadFromSwapFile() {
  Clear();
  LoadFromTempFile();
  PrepareKeepTags();
}

void TTextTagHandler::LoadExcludeTagListFromSwapFile() {
  FExcludeTagList.Clear();
  FExcludeTagList.LoadFromTempFile();
  PrepareExcludeTags();
}

void TTextTagHandler::LoadTranslationTagsFromSwapFile(TTagsToTranslateList& list) {
  list.Clear();
  list.LoadFromTempFile();
  PrepareTranslationTags(list);
}

void TTextTagHandler::PrepareKeepTags() {
  // PrepareTextTagRec only ever raises these two flags, so they must be lowered before each pass.
  HasSectionTags = false;
  HasMediaTags = false;
  // The handler is itself the keep list, hence *this; the exclude list is a member.
  PrepareTagList(*this, TTagHandleOperation::ttho_keep);
}

void TTextTagHandler::PrepareExcludeTags() { PrepareTagList(FExcludeTagList, TTagHandleOperation::ttho_exclude); }

void TTextTagHandler::PrepareTranslationTags(const TTagsToTranslateList& list) {
  ArrayOfTranslationTagfileTags.clear();
  for (int32_t i = 0; i < list.Count(); ++i) ArrayOfTranslationTagfileTags.push_back(list.GetTranslateTag(i));
}

TTextTagHandler::TextTagArray& TTextTagHandler::TagsOf(TTagHandleOperation op) {
  return op == TTagHandleOperation::ttho_keep ? ArrayOfTagfileTags : ArrayOfTagFileExcludeTags;
}

void TTextTagHandler::PrepareTagList(const TStoredTagList& list, TTagHandleOperation op) {
  const auto slot = static_cast<std::size_t>(op);
  TextTagArray& tags = TagsOf(op);
  // Fresh records are needed because preparation fills in only what applies to a tag. Record i
  // belongs to list item i, and the two index lists below refer to it by that number.
  tags.assign(static_cast<std::size_t>(list.Count()), TextTagRec{});
  ArrayOfNoWildcards[slot].clear();
  ArrayOfHasWildcards[slot].clear();
  // Only the keep sets start afresh; the exclude sets go on holding the characters they had, and
  // AddOnce prevents repeats.
  if (op == TTagHandleOperation::ttho_keep) {
    ftag_starter_chars[slot].clear();
    ftag_ender_chars[slot].clear();
  }
  for (int32_t i = 0; i < list.Count(); ++i) {
    platform::MyYieldProcess();
    tags[static_cast<std::size_t>(i)].FromSwapFile = list.GetStoredTag(i);
    PrepareTextTagRec(tags[static_cast<std::size_t>(i)], i, op);
  }
}

void TTextTagHandler::PrepareTextTagRec(TextTagRec& rec, int32_t index, TTagHandleOperation op) {
  const auto slot = static_cast<std::size_t>(op);
  rec.copy_of_tag = rec.FromSwapFile.tag;
  // An empty tag keeps its place in the array but enters neither index list.
  if (rec.copy_of_tag.empty()) return;
  std::u16string& tag = rec.copy_of_tag;
  rec.switch_off_wchar = tag.back();
  std::size_t len = tag.size();

  if (op == TTagHandleOperation::ttho_exclude) {
    // For example "<a>*</a>" loses its star and becomes "<a></a>"; both spellings ask for the text
    // between to go. The search below then finds "</" at 3, so len is 3 and the rest is "</a>".
    // Searching from 1 keeps a tag that itself begins with "</" whole.
    const std::size_t star_middle = tag.find(u">*</", 1);
    if (star_middle != std::u16string::npos) {
      rec.delete_all_middle = true;
      tag.erase(star_middle + 1, 1);
      len = tag.size();
    } else if (tag.find(u"></") != std::u16string::npos) {
      rec.delete_all_middle = true;
    }
    const std::size_t closing = tag.find(u"</", 1);
    if (closing != std::u16string::npos) {
      len = closing;
      rec.compare_string_restW = tag.substr(closing);
      rec.compare_string_restA = platform::ConvertedToAnsiString(fCodepage, rec.compare_string_restW);
    }
  }

  // The parameters lie between the first space and the last character of the opening tag: "<font
  // color=*>" has len 14 and its space at 5, which gives "color=*". They are taken before the
  // wildcards are converted and so keep the user's own characters.
  const std::size_t space = tag.find(u' ');
  if (space != std::u16string::npos && space < len && len >= 1 && space + 1 <= len - 1) {
    rec.parameters_stringW = tag.substr(space + 1, len - 1 - (space + 1));
    rec.parameters_stringA = platform::ConvertedToAnsiString(fCodepage, rec.parameters_stringW);
  }

  AddOnce(ftag_ender_chars[slot], tag.back());
  AddOnce(ftag_starter_chars[slot], tag.front());

  if (op == TTagHandleOperation::ttho_keep) {
    rec.is_section_tag = rec.FromSwapFile.description == u"section";
    if (rec.FromSwapFile.isMediaTag) HasMediaTags = true;
    if (rec.is_section_tag) HasSectionTags = true;
  }

  // The conversion keeps the length, so len still marks the end of the opening tag.
  tag = TagWildcardConverted(tag);
  // The first character below 32 after the opening one ends the fixed beginning. What follows len,
  // the closing tag of an exclude pair, is not searched.
  for (std::size_t k = 1; k < len; ++k) {
    if (tag[k] >= 32) continue;
    rec.compare_stringW = tag.substr(0, k);
    rec.tag_comparison_length = static_cast<int32_t>(k);
    rec.has_tag_wildcards = true;
    // In "<font *>" the star is at 6 of 8 characters, so the tag is cut to "<font " and handled
    // below as one without wildcards.
    if (tag[k] == kWildcardStar && k + 2 == tag.size()) {
      // A final "*" before the closing character only says "any parameters".
      rec.has_tag_wildcards = false;
      tag.erase(k);
      len = tag.size();
      break;
    }
    // The last character is left out: "<h#>" gives the beginning "<h" and a section of the single
    // code 27.
    rec.wildcard_widestring_section = tag.substr(k, tag.size() - 1 - k);
    rec.compare_stringA = platform::ConvertedToAnsiString(fCodepage, rec.compare_stringW);
    ArrayOfHasWildcards[slot].push_back(index);
    return;
  }
  rec.compare_stringW = tag.substr(0, len);
  rec.tag_comparison_length = static_cast<int32_t>(rec.compare_stringW.size());
  rec.compare_stringA = platform::ConvertedToAnsiString(fCodepage, rec.compare_stringW);
  ArrayOfNoWildcards[slot].push_back(index);
}

void TTextTagHandler::LoadCurrentTextMarkers(const TReadingSettings& settings) {
  ClearTextSelectingWithin();
  const platform::textsett_rec32& ts = settings.text_settings;
  // The starts fill the first half and the ends the second, so the end of pair j is
  // kIgnoreTagPairs places after its start. The padding keeps this true when fewer are set.
  fUnwantedTags = PaddedTo(ts.IgnoreTagStarts(), kIgnoreTagPairs) + PaddedTo(ts.IgnoreTagEnds(), kIgnoreTagPairs);
  fSelectWithinType = settings.select_within_type;
  fCutStartOfTextLine = settings.cut_start_of_text_line;
  HandlingOnlyPartsOfText = settings.text_selecting_within;
  if (HandlingOnlyPartsOfText)
    for (int i = 1; i <= kSelectionRecords; ++i)
      StoreSelectWithinContext(i, settings.select_within[static_cast<std::size_t>(i - 1)]);

  for (int number = kFirstTextMarker; number <= kLastTextMarker; ++number) {
    platform::MyYieldProcess();
    TextMarkerTagrec& marker = ArrayOfTextMarkers[static_cast<std::size_t>(number - kFirstTextMarker)];
    // A full reset, so that no wildcards or ending of an earlier marker survive when the new text
    // is empty or plain.
    marker = TextMarkerTagrec{};
    marker.auto_process = ts.MarkerAutomatic(number);
    const std::u16string text = ts.MarkerText(number);
    // The automatic flag is already set here, so an automatic marker needs no text.
    if (text.empty()) continue;
    marker.tag = TagWildcardConverted(text);
    if (text == u"auto") marker.auto_process = true;
    const std::size_t first = marker.tag.find_first_of(u"\x1B\x1C\x1D\x1E\x1F");
    if (first == std::u16string::npos) {
      marker.tag_comparison_length = static_cast<int32_t>(marker.tag.size());
      continue;
    }
    // Everything from the first to the last wildcard is one section, plain characters between them
    // included: "a#-#b" has first 1 and last 3, which gives the beginning "a", the section "#-#"
    // in converted form and the ending "b".
    const std::size_t last = marker.tag.find_last_of(u"\x1B\x1C\x1D\x1E\x1F");
    // Counted from 1, because MarkTextMarker reads 0 as a marker without wildcards.
    marker.tag_wildcard_pos = static_cast<int32_t>(first + 1);
    marker.tag_comparison_length = static_cast<int32_t>(first);
    marker.tag_wildcards = marker.tag.substr(first, last - first + 1);
    marker.tag_end = marker.tag.substr(last + 1);
  }
}

// Must run after the keep tags are prepared, and again after each new preparation, which rebuilds
// the strings with "<" and ">".
void TConcordTextTagHandler::ConvertToTag_on_in_sw_symbols() {
  constexpr auto keep = static_cast<std::size_t>(TTagHandleOperation::ttho_keep);
  ftag_starter_chars[keep] = std::u16string(1, kMarkedTagStart);
  ftag_ender_chars[keep] = std::u16string(1, kMarkedTagEnd);
  for (TextTagRec& tag : ArrayOfTagfileTags) {
    if (tag.compare_stringW.empty()) continue;
    tag.compare_stringW.front() = kMarkedTagStart;
    // A string cut at a wildcard does not end in ">", and its last character must stay as it is.
    if (tag.compare_stringW.back() == u'>') tag.compare_stringW.back() = kMarkedTagEnd;
    tag.compare_stringA = platform::ConvertedToAnsiString(fCodepage, tag.compare_stringW);
    tag.switch_off_wchar = kMarkedTagEnd;
  }
}

// from and length count the chunk's own units, bytes in 8-bit text. The result can be shorter than
// length, as control characters are dropped.
std::u16string TTextTagHandler::Above32PointerToWide(const TChunkText& chunk, int32_t from, int32_t length) const {
  std::u16string shown;
  const auto add = [&](char16_t c) {
    // The marks are tested before the limit of 32, so they show as brackets whatever their codes
    // are.
    if (c == kMarkedTagEnd) shown.push_back(u'>');
    else if (c == kMarkedTagStart) shown.push_back(u'<');
    else if (c >= 32) shown.push_back(c);
  };
  const int32_t end = std::min(from + length, chunk.Count());
  if (chunk.unicode) {
    for (int32_t i = from; i < end; ++i) add(chunk.text16[static_cast<std::size_t>(i)]);
  } else {
    // The range is converted in one piece, so that characters of several bytes are decoded whole.
    // A from beyond the end of the text makes substr throw.
    const std::u16string wide = platform::ConvertedToWideString(
        fCodepage, std::string_view(chunk.text8).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)));
    for (char16_t c : wide) add(c);
  }
  return shown;
}

}  // namespace qm::textinput
