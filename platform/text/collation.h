// Comparison of words and texts: by the collation of a language, ordinal,
// and the ASCII-only forms of the framework.
//
// Every comparison here returns -1, 0 or 1 (never a raw difference), so that
// callers may compare the result with those values directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::platform {

// Comparison flags; their values are those stored in the suite's sort
// settings.
inline constexpr uint32_t kCompareIgnoreCase = 0x0001;
inline constexpr uint32_t kCompareIgnoreNonSpace = 0x0002;  // accents
inline constexpr uint32_t kCompareIgnoreSymbols = 0x0004;
inline constexpr uint32_t kCompareStringSort = 0x1000;

// The flags of the default comparisons (ComparePWidechar, Compare2Strings
// callers that use the default): 1 when the word lists ignore case.
inline uint32_t my_default_sort = 0;

// Collation of the language of lcid through a collator that is made once per
// language and flag set. With kCompareIgnoreCase, letters that differ only in
// case compare equal; without it, lower case sorts before upper case.
int CompareStringW(uint32_t lcid, uint32_t flags, std::u16string_view a,
                   std::u16string_view b);
// 8-bit text is decoded with the code page of lcid, then collated.
int CompareStringA(uint32_t lcid, uint32_t flags, std::string_view a,
                   std::string_view b);

// Collation keys: bytes whose order (as std::string compares them) is the
// order CompareStringW / CompareStringA give, so that a sort collates each
// word once instead of at every comparison. A key holds no zero byte, so
// keys joined by a zero byte compare as the words in turn. The key is
// appended to `bytes`; false (and bytes as they were) when the language has
// no collator, where the comparisons fall back to ordinal order.
bool AppendCollationKeyW(uint32_t lcid, uint32_t flags, std::u16string_view a,
                         std::string& bytes);
bool AppendCollationKeyA(uint32_t lcid, uint32_t flags, std::string_view a,
                         std::string& bytes);

// 8-bit comparison in the system's language (the sort of plain 8-bit string
// lists).
int AnsiStrComp(std::string_view a, std::string_view b);

// CompareStringW with my_default_sort.
int ComparePWidechar(std::u16string_view a, std::u16string_view b,
                     uint32_t lcid);
int Compare2Strings(std::u16string_view a, std::u16string_view b,
                    uint32_t flags, uint32_t lcid);

// Ordinal comparison of code units (bytes taken as unsigned). This is also
// the crude comparison that the lists use for custom-sorted words.
int StrComp(std::string_view a, std::string_view b);
int StrComp(std::u16string_view a, std::u16string_view b);

// Ordinal comparison with ASCII letters folded to upper case; no other
// character is folded.
int CompareText(std::string_view a, std::string_view b);
int CompareText(std::u16string_view a, std::u16string_view b);

// Equality ignoring case: full Unicode case folding for UTF-16, ASCII letters
// for 8-bit text.
bool SameText(std::u16string_view a, std::u16string_view b);
bool SameText(std::string_view a, std::string_view b);

}  // namespace qm::platform
