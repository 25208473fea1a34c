// Case folding by language through ICU.
#include "platform/lemma/case_key.h"

#include <cstring>

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace qm::platform {

namespace {

// Makes look-up keys by full Unicode case folding, so that spellings differing only in case share
// one key. The constructor derives the fold option from the language once, and KeyOf applies it to
// each word, so keys compare reliably only when they come from makers with the same option.
bool UsesTurkicDottedI(uint32_t lcid) {
  if (lcid == 0) return false;
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(lcid, locale, sizeof locale, &status);
  if (U_FAILURE(status)) return false;
  char language[ULOC_LANG_CAPACITY] = {};
  uloc_getLanguage(locale, language, sizeof language, &status);
  return U_SUCCESS(status) && (std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0);
}

}  // namespace

TCaseKeyMaker::TCaseKeyMaker(uint32_t lcid)
    : fFoldOptions(UsesTurkicDottedI(lcid) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT) {}

std::u16string TCaseKeyMaker::KeyOf(std::u16string_view word) const {
  const auto* source = reinterpret_cast<const UChar*>(word.data());
  const auto length = static_cast<int32_t>(word.size());
  UErrorCode status = U_ZERO_ERROR;
  // This call has no buffer and only measures, because folding can lengthen a word: "ß" becomes
  // "ss". The overflow status is therefore the expected outcome.
  const int32_t needed = u_strFoldCase(nullptr, 0, source, length, fFoldOptions, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::u16string(word);
  std::u16string key(static_cast<std::size_t>(needed), u'\0');
  // ICU calls return at once on a failure status, so the overflow must be cleared first.
  status = U_ZERO_ERROR;
  u_strFoldCase(reinterpret_cast<UChar*>(key.data()), needed, source, length, fFoldOptions, &status);
  return U_SUCCESS(status) ? key : std::u16string(word);
}

}  // namespace qm::platform
