// One key word's record, its grid texts and its part of the list stream.
#include "keywords/keyword_entry.h"

#include <utility>

#include "datamodel/base_data_class.h"
#include "platform/rt/format.h"
#include "platform/rt/strings.h"
#include "platform/text/decimal_text.h"
#include "platform/text/word_search.h"

namespace qm::keywords {

using datamodel::TStoredWord;

namespace {

// Gives one key word's record its grid texts, its edits and its place in a list stream. The entry
// answers the word, the plain counts and the set itself and leaves other columns to the base
// class, while numbers are asked of the parent list. Code page and stream version come from the
// parent too, so an entry without a parent works with 0 for each. Reading a row also feeds the
// parent's affix flag and highest frequency.
std::u16string DecimalText(int32_t n) { return platform::IntToDecStr(n); }

}  // namespace

TKeyWordEntry::TKeyWordEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

TKeyWordEntry::TKeyWordEntry(datamodel::TQMBaseDataClass* AParent, TKeyword_entry_rec d, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode), data(std::move(d)) {}

uint32_t TKeyWordEntry::ParentCodepage() const { return Parent() != nullptr ? Parent()->Codepage : 0; }

int32_t TKeyWordEntry::ParentVersion() const { return Parent() != nullptr ? Parent()->VersionNumber() : 0; }

void TKeyWordEntry::ClearData() {
  TQMBaseListObject::ClearData();
  // Replacing the record whole, not field by field, also covers fields added to it later.
  data = TKeyword_entry_rec{};
}

// The three words change together because the record keeps them all in the list's one character
// mode.
void TKeyWordEntry::ConvertToUnicode(uint32_t cp) {
  data.word = BaseConvertedToUnicode(cp, data.word);
  data.suffix = BaseConvertedToUnicode(cp, data.suffix);
  data.prefix = BaseConvertedToUnicode(cp, data.prefix);
}

float TKeyWordEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  // The arguments change places here: this method takes row then column, NumericalData column then
  // row. Both are int32_t, so the compiler would not notice a mix-up.
  return Parent() != nullptr ? Parent()->NumericalData(ColNum, RowNum) : 0;
}

std::u16string TKeyWordEntry::GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const {
  switch (ColNum) {
    case kWordColumn: return DataPointerToString(data.word, ParentCodepage());
    case kFreqColumn: return DecimalText(data.freq_text);
    case kTextsColumn: return DecimalText(data.n_files);
    case kRefFreqColumn: return DecimalText(data.freq_ref);
    case kSetColumn: return GetCategory(kSetColumn).text;
    default: return TQMBaseListObject::GetAWordAsString(RowNum, ColNum, use_Unicode);
  }
}

void TKeyWordEntry::SetAWordAsString(int32_t /*RowNum*/, int32_t ColNum, const std::u16string& Value,
                                     bool /*use_Unicode*/) {
  // Only the word, the frequency and the set can be edited; a value for another column is dropped.
  // A new frequency does not touch the stored keyness.
  switch (ColNum) {
    case kWordColumn: data.word = NewStoredWord(Value); break;
    case kFreqColumn: platform::ParsedDecimalInteger(Value, data.freq_text); break;
    case kSetColumn: SetCategoryString(Value, kSetColumn); break;
    default: break;
  }
}

std::u16string TKeyWordEntry::GetAPrefixAsString(int32_t /*RowNum*/, int32_t ColNum, bool /*use_Unicode*/) const {
  return ColNum == kWordColumn ? DataPointerToString(data.prefix, ParentCodepage()) : std::u16string();
}

std::u16string TKeyWordEntry::GetASuffixAsWideString(int32_t /*RowNum*/, int32_t ColNum,
                                                     bool /*use_Unicode*/) const {
  return ColNum == kWordColumn ? DataPointerToString(data.suffix, ParentCodepage()) : std::u16string();
}

void TKeyWordEntry::SetAPrefixAsString(int32_t /*RowNum*/, int32_t ColNum, const std::u16string& Value,
                                       bool /*use_Unicode*/) {
  if (ColNum == kWordColumn) data.prefix = NewStoredWord(Value);
}

void TKeyWordEntry::SetASuffixAsString(int32_t /*RowNum*/, int32_t ColNum, const std::u16string& Value,
                                       bool /*use_Unicode*/) {
  if (ColNum == kWordColumn) data.suffix = NewStoredWord(Value);
}

bool TKeyWordEntry::SaveToStream(platform::TStream& Stream, bool use_Unicode) const {
  return wordlists::WriteKeyWordRow(Stream, data, use_Unicode);
}

bool TKeyWordEntry::ReadFromStream(platform::TStream& Stream, bool use_Unicode) {
  // The parent's version picks the short or the full row form. A failed read returns before the
  // parent is touched, so a broken row cannot change its flag or its highest frequency.
  if (!wordlists::ReadKeyWordRow(Stream, use_Unicode, ParentVersion() > kLastShortEntryVersion, data)) return false;
  if (Parent() != nullptr) {
    datamodel::TStoredListInfo& info = Parent()->StoredListInfo.data;
    // The flag is only ever raised here: one row with a prefix or suffix marks the whole list.
    if (!info.has_affixes && (!data.prefix.IsEmpty() || !data.suffix.IsEmpty())) info.has_affixes = true;
    // A running maximum over the rows read: from 0, frequencies 5, 12 and 7 leave 12.
    if (data.freq_text > Parent()->highest_frequency) Parent()->highest_frequency = data.freq_text;
  }
  return true;
}

int32_t TKeyWordEntry::MyWordLength(bool /*use_Unicode*/) const {
  // The stored word's own mode decides how it is measured, not the caller's flag, which is
  // ignored.
  if (data.word.IsUnicode()) return platform::MyWordLength(std::u16string_view(data.word.Wide()));
  return platform::MyWordLength(std::string_view(data.word.Ansi()));
}

std::u16string TKeyWordEntry::ThisListsMainWordAsWideString(bool /*use_Unicode*/) const {
  return DataPointerToString(data.word, ParentCodepage());
}

}  // namespace qm::keywords
