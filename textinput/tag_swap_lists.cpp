// Tag lists: swap files, user tag files and their entries.
#include "textinput/tag_swap_lists.h"

#include <algorithm>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"
#include "platform/text/char_kinds.h"
#include "platform/text/collation.h"
#include "textinput/tag_colours.h"
#include "textinput/user_entry_splitter.h"

namespace qm::textinput {

namespace {

// Fills the keep, exclude and translation lists and saves them. Entries come either from a swap
// file, through LoadFromTempFile and ReadAnItem, or from a user's text file, through
// ReadFromUserSpecifiedFile, which splits the text and gives each entry to the list's own
// AddIfFormatOK. Both ways append to the items already held. The base class deals with files and
// messages, the derived lists with parsing and item layout. Partners are stored as list indexes,
// so they hold only while the order of the items stays the same.
constexpr int kMaxFussesPerFile = 5;

// Removes from entry the option that starts with `option` followed by a
// double quote and runs to the next double quote; gives the quoted text.
bool TakeQuotedOption(std::u16string& entry, std::u16string_view option, std::u16string& value) {
  const std::size_t at = entry.find(option);
  if (at == std::u16string::npos) return false;
  const std::size_t open = at + option.size();
  if (open >= entry.size() || entry[open] != u'"') return false;
  const std::size_t close = entry.find(u'"', open + 1);
  // A missing closing quote makes the value run to the end of the entry. For <p> /description
  // "para" the option starts at 3 and the quotes stand at 17 and 22, so the value is "para" and
  // erasing 3 to 22 leaves "<p>".
  const std::size_t stop = close == std::u16string::npos ? entry.size() : close + 1;
  value = entry.substr(open + 1, (close == std::u16string::npos ? entry.size() : close) - open - 1);
  entry.erase(at, stop - at);
  return true;
}

bool TakeFlagOption(std::u16string& entry, std::u16string_view option) {
  const std::size_t at = entry.find(option);
  if (at == std::u16string::npos) return false;
  entry.erase(at, option.size());
  return true;
}

// "RED ON YELLOW" sets both colours; "BLUE" only the foreground.
void ApplyTagColours(std::u16string_view colours, TStoredTagRec& rec) {
  // The blanks belong to the separator, so a name that merely contains "ON" is not split. In "RED
  // ON YELLOW" it is found at 3 and the background name starts at 7. An unknown name leaves that
  // colour at its default.
  constexpr std::u16string_view kOn = u" ON ";
  const std::size_t on = colours.find(kOn);
  if (on == std::u16string_view::npos) {
    TrySetColourFromName(WithoutOuterBlanks(colours), rec.foreground_colour);
    return;
  }
  TrySetColourFromName(WithoutOuterBlanks(colours.substr(0, on)), rec.foreground_colour);
  TrySetColourFromName(WithoutOuterBlanks(colours.substr(on + kOn.size())), rec.background_colour);
}

bool IsHashOrBrace(char16_t c) { return c == u'#' || c == u'{'; }

// A character code written after "#" or "{": decimal, or hexadecimal after
// "x" or "$"; a closing brace is allowed. -1 when it is no valid code.
int32_t MyFormatValidNumberStr(std::u16string_view s) {
  // The caller has already removed the "#" or "{" in front, so only the closing brace is left to
  // drop.
  if (!s.empty() && s.back() == u'}') s.remove_suffix(1);
  bool hex = false;
  if (!s.empty() && (s.front() == u'x' || s.front() == u'X' || s.front() == u'$')) {
    hex = true;
    s.remove_prefix(1);
  }
  if (s.empty() || s.size() > 8) return -1;
  int32_t value = 0;
  for (char16_t c : s) {
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0) return -1;
    // For "xE9}" the digits 14 and 9 give 14 * 16 + 9 = 233.
    value = value * (hex ? 16 : 10) + digit;
  }
  return value;
}

// A tag for the partner search: without spaces, "*" and "/".
std::u16string StrippedForPartners(std::u16string_view tag) {
  // Brings both halves of a pair to one form: "<p *>" and "</p>" both become "<p>".
  std::u16string s;
  for (char16_t c : tag)
    if (c != u' ' && c != u'*' && c != u'/') s.push_back(c);
  return s;
}

}  // namespace

std::string TagSwapFolder() { return platform::PrivateTempFolder(); }

// ---- TBaseSwapList --------------------------------------------------------

TBaseSwapList::TBaseSwapList(uint32_t anLCID, uint16_t aCodepage, std::u16string currentTagType)
    : fLCID(anLCID), fCodepage(aCodepage), CurrentTagType(std::move(currentTagType)) {}

std::string TBaseSwapList::TempFilenamePath() const { return TagSwapFolder() + "/" + TempFilename(); }

bool TBaseSwapList::LoadFromTempFile() {
  const std::string path = TempFilenamePath();
  if (!platform::DriveAndFileExist(path)) return false;
  platform::TFileStream file;
  if (!file.Open(path, platform::TFileStream::TMode::Read)) return false;
  int32_t n = 0;
  if (!platform::ReadInt32(file, n)) return false;
  // The sign of the count tells the two layouts apart: -12 means 12 items with a version number
  // next, 12 means version 0 and items straight away. fVersion has to be set before the first
  // ReadAnItem, which depends on it.
  if (n < 0) {
    if (!platform::ReadInt32(file, fVersion)) return false;
  } else {
    fVersion = 0;
  }
  // Each item reads at least one byte, so a damaged count ends at the first
  // short read instead of reserving room for it.
  const int64_t count = n < 0 ? -static_cast<int64_t>(n) : n;
  for (int64_t i = 0; i < count; ++i) {
    platform::MyYieldProcess();
    // Items read before the failure stay in the list, so a false result can leave it partly
    // filled.
    if (!ReadAnItem(file)) return false;
  }
  return true;
}

bool TBaseSwapList::SavedToTempfile() const {
  const std::string folder = TagSwapFolder();
  // Without a folder the path would be just "/" and the file name, at the root.
  if (folder.empty()) return false;
  return platform::SaveFileAtomically(TempFilenamePath(), [this](platform::TStream& s) {
    // The count is negated to announce the version number. The version is at least 1 because
    // WriteStoredTag always writes the added data, which a version-0 reader would not expect. An
    // empty list writes 0, which loads as version 0 with no items.
    if (!platform::WriteInt32(s, -Count()) || !platform::WriteInt32(s, std::max<int32_t>(1, fVersion))) return false;
    for (int32_t i = 0; i < Count(); ++i)
      if (!SavedAnItem(s, i)) return false;
    return true;
  });
}

// True means that the file could be opened, not that entries were added: a file of at most one
// byte, or a No to the question below, also gives true and leaves the list as it was.
bool TBaseSwapList::ReadFromUserSpecifiedFile(const std::string& filename) {
  // The limit on messages counts per file.
  fWrong_Format_strs = 0;
  if (!platform::DriveAndFileExist(filename)) return false;
  platform::TFileStream file;
  if (!file.Open(filename, platform::TFileStream::TMode::Read)) return false;
  if (file.Size() <= 1) return true;
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  if (!file.Read(bytes.data(), bytes.size())) return true;
  bool from_utf16_file = false;
  const std::u16string text = UserFileText(bytes, fCodepage, from_utf16_file);
  if (!from_utf16_file) {
    // Zero bytes are normal in UTF-16 but not in 8-bit text, so only the latter is checked. A
    // single zero as the very last byte passes: in a 100-byte file a first zero at 99 raises no
    // question, one at 40 does.
    const std::size_t hole = bytes.find('\0');
    if (hole != std::string::npos && hole + 1 < bytes.size()) {
      platform::TMessageRequest question;
      question.caption = platform::ResourceText("QMWarning");
      question.text = platform::Utf8ToUtf16(filename) + u" " +
                      platform::FormatResource("QMHasaHoleAtBytes", {static_cast<int64_t>(hole)}) + u": " +
                      platform::ResourceText("QMContinue");
      question.kind = platform::TMessageKind::Warning;
      question.buttons = platform::TMessageButtons::YesNo;
      question.default_answer = platform::mrYes;
      if (platform::AskUser(question) != platform::mrYes) return true;
    }
  }
  // AddIfFormatOK is the derived list's parser, so this one routine serves all three lists.
  SplitUserEntries(text, from_utf16_file, [this](const std::u16string& entry) { AddIfFormatOK(entry); });
  return true;
}

void TBaseSwapList::TryToFuss(const std::u16string& entry) {
  if (fWrong_Format_strs < kMaxFussesPerFile) {
    const std::u16string text = platform::FormatResource("QMTagFormatWrong", {entry, CurrentTagType});
    // In a run without messages the text goes to the log, and Global_FailureMessage keeps only the
    // latest one.
    if (platform::Global_run_without_error_messages) {
      platform::Global_FailureMessage = text;
      platform::AddToLogFile(text);
    } else {
      platform::ShowMessageBox(platform::ResourceText("QMWarning"), text);
    }
  }
  // Counted past the limit too, so the total of wrong entries is known although only five are
  // reported.
  ++fWrong_Format_strs;
}

// ---- keep and exclude lists -----------------------------------------------

TStoredTagRec TStoredTagList::GetStoredTag(int32_t i) const {
  // An index outside the list gives a blank record whose partner is 0, not the -1 that
  // CheckTagPartners takes as unset.
  if (i < 0 || i >= Count()) {
    TStoredTagRec zero;
    zero.partner = 0;
    return zero;
  }
  return fItems[static_cast<std::size_t>(i)];
}

void TStoredTagList::SetStoredTag(int32_t i, const TStoredTagRec& rec) {
  // An index outside the list is ignored without notice.
  if (i >= 0 && i < Count()) fItems[static_cast<std::size_t>(i)] = rec;
}

int TStoredTagList::CompareWithBase(int32_t i) const {
  // Compares by the list's locale, not by code unit, so the order depends on fLCID.
  return platform::ComparePWidechar(GetStoredTag(i).tag, fBase.tag, fLCID);
}

int32_t TStoredTagList::IndexOf(const TStoredTagRec& rec) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TStoredTagRec& item = fItems[static_cast<std::size_t>(i)];
    // The added data is left out of the comparison: two records that differ only there count as
    // the same.
    if (item.tag_type == rec.tag_type && item.partner == rec.partner && item.isMediaTag == rec.isMediaTag &&
        item.tag == rec.tag && item.description == rec.description &&
        item.foreground_colour == rec.foreground_colour && item.background_colour == rec.background_colour)
      return i;
  }
  return -1;
}

bool TStoredTagList::ReadAnItem(platform::TStream& s) {
  TStoredTagRec rec;
  if (!ReadStoredTag(s, fVersion, rec)) return false;
  fItems.push_back(std::move(rec));
  return true;
}

bool TStoredTagList::SavedAnItem(platform::TStream& s, int32_t index) const {
  return WriteStoredTag(s, fItems[static_cast<std::size_t>(index)]);
}

TTagsToKeepList::TTagsToKeepList(uint32_t anLCID, uint16_t aCodepage)
    : TStoredTagList(anLCID, aCodepage, platform::ResourceText("QMTags")) {}

bool TTagsToKeepList::ReadFromUserSpecifiedFile(const std::string& filename) {
  // Partners are indexes into the full list, so they are worked out once every entry has been
  // added. A swap file stores them, so loading one needs no such step.
  if (!TStoredTagList::ReadFromUserSpecifiedFile(filename)) return false;
  CheckTagPartners();
  return true;
}

void TTagsToKeepList::AddIfFormatOK(const std::u16string& entry) {
  TStoredTagRec rec;
  rec.foreground_colour = kDefaultTagForeground;
  rec.background_colour = kDefaultTagBackground;
  std::u16string rest = entry;
  std::u16string value;
  // Options are cut out of rest one by one until only the tag is left. Both spellings are tried;
  // if an entry has both, the second is applied over the first. The value is upper-cased because
  // the colour table holds upper-case names.
  for (std::u16string_view option : {u" /colour=", u" /color="})
    if (TakeQuotedOption(rest, option, value)) ApplyTagColours(platform::WideUpperCase(value), rec);
  if (TakeQuotedOption(rest, u" /description ", value)) rec.description = value;
  if (TakeFlagOption(rest, u" /play media")) rec.isMediaTag = true;
  if (TakeFlagOption(rest, u" /tagstring_only")) rec.added.isTagForTagStringOnlyDisplay = true;
  rec.tag = WithoutOuterBlanks(rest);
  // An entry that consists of options only has no tag left and is dropped without a message.
  if (!rec.tag.empty()) fItems.push_back(std::move(rec));
}

void TTagsToKeepList::CheckTagPartners() {
  // Worked out once per item, as the double loop below compares each item with the others.
  std::vector<std::u16string> stripped;
  stripped.reserve(fItems.size());
  for (const TStoredTagRec& item : fItems) stripped.push_back(StrippedForPartners(item.tag));
  const auto type_of = [](const TStoredTagRec& item) {
    // A slash anywhere in the tag makes it an off tag, not only one right after "<".
    return item.tag.find(u'/') != std::u16string::npos ? TTag_OnOffUnique::off_tag : TTag_OnOffUnique::on_tag;
  };
  for (std::size_t i = 0; i < fItems.size(); ++i) {
    platform::MyYieldProcess();
    for (std::size_t j = 0; j < fItems.size(); ++j) {
      // Partners need equal stripped forms and opposite directions, so two copies of "<p>" do not
      // pair. An item that finds no partner keeps the tag type it had.
      if (j == i || stripped[j] != stripped[i] || type_of(fItems[i]) == type_of(fItems[j])) continue;
      fItems[i].tag_type = type_of(fItems[i]);
      fItems[j].tag_type = type_of(fItems[j]);
      // A partner once set is not replaced. With "<p>" at 0, "</p>" at 1 and another "<p>" at 2,
      // items 0 and 1 point to each other, and item 2 points to 1 while 1 still points to 0.
      if (fItems[i].partner < 0) fItems[i].partner = static_cast<int16_t>(j);
      if (fItems[j].partner < 0) fItems[j].partner = static_cast<int16_t>(i);
      break;
    }
  }
}

TTagsToDeleteList::TTagsToDeleteList(uint32_t anLCID, uint16_t aCodepage)
    : TStoredTagList(anLCID, aCodepage, platform::ResourceText("QMTags")) {}

void TTagsToDeleteList::AddIfFormatOK(const std::u16string& entry) {
  // An exclude entry without any slash is skipped without a message.
  if (entry.find(u'/') == std::u16string::npos) return;
  TStoredTagRec rec;
  rec.tag_type = TTag_OnOffUnique::on_middle_and_off_again_tag;
  std::u16string rest = entry;
  std::u16string value;
  if (TakeQuotedOption(rest, u" /description ", value)) rec.description = value;
  rec.tag = WithoutOuterBlanks(rest);
  if (!rec.tag.empty()) fItems.push_back(std::move(rec));
}

// ---- translation list -----------------------------------------------------

TTagsToTranslateList::TTagsToTranslateList(uint32_t anLCID, uint16_t aCodepage)
    : TBaseSwapList(anLCID, aCodepage, platform::ResourceText("QMCharacterEntities")) {}

TTranslateTagRec TTagsToTranslateList::GetTranslateTag(int32_t i) const {
  if (i < 0 || i >= Count()) return {};
  return fItems[static_cast<std::size_t>(i)];
}

int TTagsToTranslateList::CompareWithBase(int32_t i) const {
  return platform::ComparePWidechar(GetTranslateTag(i).long_form, fBase.long_form, fLCID);
}

int32_t TTagsToTranslateList::IndexOf(const TTranslateTagRec& rec) const {
  // Compares the whole record, so the same long form with another short form is not found.
  const auto found = std::find(fItems.begin(), fItems.end(), rec);
  return found == fItems.end() ? -1 : static_cast<int32_t>(found - fItems.begin());
}

void TTagsToTranslateList::AddIfFormatOK(const std::u16string& entry) {
  // The first space divides the entry, so a long form cannot contain one.
  const std::size_t space = entry.find(u' ');
  // Entries are trimmed, so a space found lies inside; without one there is
  // no long form and no short form to tell apart.
  if (space == std::u16string::npos || space == 0 || space + 1 >= entry.size()) {
    TryToFuss(entry);
    return;
  }
  TTranslateTagRec rec;
  rec.long_form = entry.substr(0, space);
  const std::u16string_view after = std::u16string_view(entry).substr(space + 1);
  // A "#" or "{" standing alone is the character itself; with more after it, it introduces a code.
  // Both "#xE9" and "{233}" give 233.
  if (IsHashOrBrace(after[0]) && after.size() > 1) {
    const int32_t code = MyFormatValidNumberStr(after.substr(1));
    // One UTF-16 unit replaces the long form; 0 would end the text.
    if (code <= 0 || code > 0xFFFF) {
      TryToFuss(entry);
      return;
    }
    rec.short_form = static_cast<char16_t>(code);
  } else {
    // Only the first UTF-16 unit after the space is used; whatever follows it is ignored.
    rec.short_form = after[0];
  }
  // Worked out here once and saved in the swap file. CheckBufferForTranslationTags copies it into
  // the chunk's kinds beside the replaced character.
  rec.short_C1 = platform::CharKindsOf(rec.short_form);
  fItems.push_back(std::move(rec));
}

bool TTagsToTranslateList::ReadAnItem(platform::TStream& s) {
  TTranslateTagRec rec;
  // The layout of a translation item is the same in each version, so fVersion is not passed on.
  if (!ReadTranslateTag(s, rec)) return false;
  fItems.push_back(std::move(rec));
  return true;
}

bool TTagsToTranslateList::SavedAnItem(platform::TStream& s, int32_t index) const {
  // The index is not checked here; SavedToTempfile passes only 0 to Count() - 1.
  return WriteTranslateTag(s, fItems[static_cast<std::size_t>(index)]);
}

}  // namespace qm::textinput
