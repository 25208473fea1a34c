// One row of a word list: its record, the text accessors the grids use and
// the entry part of the list stream.
#include "wordlists/wordlist_entry.h"

#include "datamodel/base_data_class.h"
#include "platform/rt/format.h"
#include "platform/rt/strings.h"
#include "platform/text/decimal_text.h"
#include "platform/text/word_search.h"
#include "wordlists/stored_word_stream.h"
#include "wordlists/wordlist.h"

namespace qm::wordlists {

using datamodel::TStoredWord;

namespace {

// Even an empty word has a width: which string type it is built from decides whether the word
// counts as UTF-16 or 8-bit.
TStoredWord EmptyWord(bool unicode) { return unicode ? TStoredWord(std::u16string()) : TStoredWord(std::string()); }

// An absent word becomes the empty word of the entry's width.
void EnsurePresent(TStoredWord& w, bool unicode) {
  // Only a null word is replaced; a present word keeps its own width, even when that differs from
  // the flag.
  if (w.IsNull()) w = EmptyWord(unicode);
}

// Lists of this version and older carry the word of an entry alone.
constexpr int32_t kLastWordOnlyVersion = 10;

}  // namespace

// The cleared row, made as such: list streams make one for each row they
// read.
TWordlistEntry::TWordlistEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode),
      data{0, 0, EmptyWord(using_Unicode), EmptyWord(using_Unicode), EmptyWord(using_Unicode)} {}

TWordlistEntry::TWordlistEntry(datamodel::TQMBaseDataClass* AParent, TWordlist_entry_rec&& d, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode), data(std::move(d)) {
  // The checks run on data, not on d, because d has already been moved from.
  EnsurePresent(data.w, using_Unicode);
  EnsurePresent(data.prefix, using_Unicode);
  EnsurePresent(data.suffix, using_Unicode);
}

// A fresh record zeroes both counts but leaves its words absent, so each is then set to the empty
// word of the row's current mode; stopping after the reset would break the rule that a row has no
// missing word.
void TWordlistEntry::ClearData() {
  TQMBaseListObject::ClearData();
  data = TWordlist_entry_rec{};
  data.w = EmptyWord(WordsInUnicode());
  data.prefix = EmptyWord(WordsInUnicode());
  data.suffix = EmptyWord(WordsInUnicode());
}

void TWordlistEntry::ConvertToUnicode(uint32_t cp) {
  // Words that are already UTF-16 are passed over, so calling this again does not decode them a
  // second time as text of code page cp.
  for (TStoredWord* w : {&data.w, &data.prefix, &data.suffix})
    if (!w->IsUnicode()) *w = BaseConvertedToUnicode(cp, *w);
  ChangeUnicode(true);
}

// The value comes from the parent list by row and column, not from this row's own record; a row
// without a parent answers 0.
float TWordlistEntry::GetAValueAsSingle(int32_t rownum, int32_t ColNum) const {
  return Parent() != nullptr ? Parent()->NumericalData(ColNum, rownum) : 0;
}

// Gives nullptr both when there is no parent and when the parent is another kind of list;
// EntryShownAt then falls back to this entry.
TQMWordList* TWordlistEntry::WordList() const { return dynamic_cast<TQMWordList*>(Parent()); }

// Outside the frequency window ARowNum is ignored and the entry itself is used, so the caller must
// already hold the right row. In the frequency window ARowNum is a position in the frequency
// order: with an order of {2, 0, 1}, row 0 on screen is entry 2 of the list. Getters and setters
// share this lookup, hence the const_cast.
TWordlistEntry* TWordlistEntry::EntryShownAt(int32_t ARowNum) const {
  const TQMWordList* list = WordList();
  if (list == nullptr || list->CurrentGridKind() != TQMWordList::kFrequencyGridKind)
    return const_cast<TWordlistEntry*>(this);
  const std::vector<int32_t>& order = list->FrequencyNums();
  if (ARowNum < 0 || ARowNum >= static_cast<int32_t>(order.size())) return nullptr;
  const int32_t row = order[ARowNum];
  // The number found in the order is checked against the list as well, so an order that names a
  // row beyond Count() gives nullptr instead of an entry outside the list.
  return row >= 0 && row < list->Count() ? list->Entry(row) : nullptr;
}

// 8-bit words are read in the parent's code page; without a parent the code page passed is 0, as
// in Stored.
std::u16string TWordlistEntry::AsText(const TStoredWord& w) const {
  return DataPointerToString(w, Parent() != nullptr ? Parent()->Codepage : 0);
}

// The counterpart of AsText for the setters. The caller's use_unicode picks the width, so it has
// to agree with the list's mode for the row to stay uniform.
TStoredWord TWordlistEntry::Stored(const std::u16string& text, bool use_unicode) const {
  return datamodel::MakeStoredWord(text, use_unicode, Parent() != nullptr ? Parent()->Codepage : 0);
}

std::u16string TWordlistEntry::GetAWordAsString(int32_t ARowNum, int32_t AColNum, bool use_unicode) const {
  const TWordlistEntry* e = EntryShownAt(ARowNum);
  if (e == nullptr) return {};
  switch (AColNum) {
    case TQMWordList::kWordColumn: {
      std::u16string word = e->AsText(e->data.w);
      // Only the first tag end counts. With "N1", the tag end and "cats" stored, it is found at 2
      // and substr(3) leaves "cats"; a word without one is returned whole.
      const std::size_t tag_end = word.find(kTagEndCode);
      return tag_end == std::u16string::npos ? word : word.substr(tag_end + 1);
    }
    case TQMWordList::kFrequencyColumn:
      return platform::Format(u"%d", {int64_t{e->data.f}});
    case TQMWordList::kTextsColumn:
      return platform::Format(u"%d", {int64_t{e->data.n_files}});
    case TQMWordList::kSetColumn:
      return e->GetCategory(AColNum).text;
    default:
      // The qualified name calls the base version directly; a plain virtual call would come back
      // to this method and recurse without end.
      return e->TQMBaseListObject::GetAWordAsString(ARowNum, AColNum, use_unicode);
  }
}

void TWordlistEntry::SetAWordAsString(int32_t ARowNum, int32_t AColNum, const std::u16string& Value,
                                      bool use_unicode) {
  TWordlistEntry* e = EntryShownAt(ARowNum);
  if (e == nullptr) return;
  switch (AColNum) {
    case TQMWordList::kWordColumn:
      // Value replaces the whole stored word, including a tag in front of kTagEndCode, although
      // the getter shows only what follows it. A caller that wants to keep the tag must pass it
      // too.
      e->data.w = Stored(Value, use_unicode);
      break;
    case TQMWordList::kFrequencyColumn:
      platform::ParsedDecimalInteger(Value, e->data.f);
      break;
    case TQMWordList::kTextsColumn:
      platform::ParsedDecimalInteger(Value, e->data.n_files);
      break;
    case TQMWordList::kSetColumn:
      e->SetCategoryString(Value, AColNum);
      break;
    default:
      break;
  }
}

// A prefix exists only for the word column; another column, or a row outside the frequency order,
// gives an empty string.
std::u16string TWordlistEntry::GetAPrefixAsString(int32_t ARowNum, int32_t AColNum, bool /*use_unicode*/) const {
  const TWordlistEntry* e = EntryShownAt(ARowNum);
  if (e == nullptr || AColNum != TQMWordList::kWordColumn) return {};
  return e->AsText(e->data.prefix);
}

void TWordlistEntry::SetAPrefixAsString(int32_t ARowNum, int32_t /*AColNum*/, const std::u16string& Value,
                                        bool use_unicode) {
  // The column is not looked at here, and a row that EntryShownAt cannot find is left without a
  // change or an error.
  if (TWordlistEntry* e = EntryShownAt(ARowNum)) e->data.prefix = Stored(Value, use_unicode);
}

std::u16string TWordlistEntry::GetASuffixAsWideString(int32_t ARowNum, int32_t AColNum,
                                                      bool /*use_unicode*/) const {
  const TWordlistEntry* e = EntryShownAt(ARowNum);
  if (e == nullptr || AColNum != TQMWordList::kWordColumn) return {};
  return e->AsText(e->data.suffix);
}

void TWordlistEntry::SetASuffixAsString(int32_t ARowNum, int32_t /*AColNum*/, const std::u16string& Value,
                                        bool use_unicode) {
  if (TWordlistEntry* e = EntryShownAt(ARowNum)) e->data.suffix = Stored(Value, use_unicode);
}

bool TWordlistEntry::SaveToStream(platform::TStream& Stream, bool /*use_unicode*/) const {
  // The order of fields must match ReadFromStream. Prefix and suffix are written whatever the
  // list's version, which is why the holder raises the version to at least 11 before it saves its
  // word list.
  return platform::WriteInt32(Stream, data.n_files) && platform::WriteInt32(Stream, data.f) &&
         WriteStoredWord(Stream, data.w) && WriteStoredWord(Stream, data.prefix) && WriteStoredWord(Stream, data.suffix);
}

bool TWordlistEntry::ReadFromStream(platform::TStream& Stream, bool use_unicode) {
  // Everything is read into a local record first, so a stream that ends halfway leaves the row as
  // it was.
  TWordlist_entry_rec read;
  if (!platform::ReadInt32(Stream, read.n_files) || !platform::ReadInt32(Stream, read.f)) return false;
  if (!ReadStoredWord(Stream, use_unicode, read.w)) return false;
  datamodel::TQMBaseDataClass* parent = Parent();
  // The parent's version must be known before its rows are read: at version 10 the next bytes
  // already belong to the following row, at 11 they are this row's prefix and suffix. A row
  // without a parent is read in the newer layout.
  if (parent == nullptr || parent->VersionNumber() > kLastWordOnlyVersion) {
    if (!ReadStoredWord(Stream, use_unicode, read.prefix) || !ReadStoredWord(Stream, use_unicode, read.suffix)) return false;
  }
  // Rows of older lists reach this point with prefix and suffix never read; they become empty
  // words here.
  EnsurePresent(read.prefix, use_unicode);
  EnsurePresent(read.suffix, use_unicode);
  data = std::move(read);
  ChangeUnicode(use_unicode);
  if (parent != nullptr) {
    // The list's maximum grows as its rows come in: frequencies 3, 9 and 5 take it from 0 to 9.
    // Likewise one row with a prefix or suffix is enough to set has_affixes, and later rows do not
    // clear it.
    parent->highest_frequency = std::max(parent->highest_frequency, data.f);
    if (!data.prefix.IsEmpty() || !data.suffix.IsEmpty()) parent->StoredListInfo.data.has_affixes = true;
  }
  return true;
}

int32_t TWordlistEntry::MyWordLength(bool /*use_unicode*/) const {
  // The stored form decides which overload runs, not use_unicode, since Wide() and Ansi() each
  // suit one form only.
  return data.w.IsUnicode() ? platform::MyWordLength(std::u16string_view(data.w.Wide()))
                            : platform::MyWordLength(std::string_view(data.w.Ansi()));
}

int32_t TWordlistEntry::WordLength(bool /*use_unicode*/) const { return data.w.Length(); }

// Unlike GetAWordAsString this keeps any tag in front of the word and ignores the frequency order:
// it is the text of this very row.
std::u16string TWordlistEntry::ThisListsMainWordAsWideString(bool /*use_unicode*/) const { return AsText(data.w); }

}  // namespace qm::wordlists
