// The character-scanning routines of pre-processing. Each works in place on a
// chunk's text and its kinds words (kinds.size() >= text.size()), in either
// width; none changes the number of characters except ShrinkOutUnwanteds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::textinput {

using TKinds = std::vector<uint16_t>;

// Removes each complete ignore-tag: a start character followed, within span
// characters, by an end character, with no second start character and no
// markup (kinds bit 0x0800) before it. The tag becomes spaces with kinds
// 0x0800. Only the tags that start in [from, to) are looked for, and they
// are looked at whole: parts cut at TagPartPlaces may be taken at once.
template <typename Ch>
void BlankUnwantedTags(char16_t start, char16_t end, std::basic_string<Ch>& text, TKinds& kinds, int32_t span,
                       std::size_t from = 0, std::size_t to = std::string::npos);

// Up to parts - 1 places, in order, cutting text into about equal parts
// for BlankUnwantedTags, each right after an end character: a tag ends at
// the first end character after its start, so none reaches over one, and
// the look for a tag's end goes no further. None where the start and the
// end are one character, nor where no end stands within a few thousand
// characters of where a part would end.
template <typename Ch>
std::vector<int32_t> TagPartPlaces(const std::basic_string<Ch>& text, char16_t start, char16_t end, int32_t parts);

// As BlankUnwantedTags, but a sentence end does not stop the look-ahead and
// the tag keeps its text, its two ends becoming codes 25 and 24.
template <typename Ch>
void MarkUnwantedTags(char16_t start, char16_t end, std::basic_string<Ch>& text, TKinds& kinds, int32_t span);

// A character of class cls (and not markup) whose two neighbours both have a
// neighbours bit becomes a space; its kinds stay. Only the characters of
// [from, to) are looked at (their neighbours may stand outside it).
template <typename Ch>
void BlankOutMidWordPunctuation(std::basic_string<Ch>& text, const TKinds& kinds, uint16_t cls, uint16_t neighbours,
                                std::size_t from = 0, std::size_t to = std::string::npos);

// Characters of class cls that are not markup become spaces.
template <typename Ch>
void BlankOutUnwantedsTest(std::basic_string<Ch>& text, const TKinds& kinds, uint16_t cls);

// Characters whose kinds word equals value are removed from the text and the
// kinds alike, so the two stay in step; gives the new count.
template <typename Ch>
int32_t ShrinkOutUnwanteds(std::basic_string<Ch>& text, TKinds& kinds, uint16_t value);

// Characters whose kinds word equals unwanted become replacement, except
// those of the hit region [hit_place, hit_place + hit_characters).
template <typename Ch>
void BlankOutUnwanteds(int32_t hit_place, std::basic_string<Ch>& text, const TKinds& kinds, uint16_t unwanted,
                       Ch replacement, int32_t hit_characters);

// Every token holding a digit gets kinds 0 over its whole length; gives the
// number of such tokens.
int32_t RemoveNumbers(TKinds& kinds, int32_t count);

// Blanks [from, to) with spaces and sets those kinds words to kind.
template <typename Ch>
void BlankOutSomeBytes(std::basic_string<Ch>& text, TKinds& kinds, int32_t from, int32_t to, uint16_t kind);

// Allowed middle characters. In numbers (when allowed): a "." or "," between
// two digits takes the kinds of the digit before it, so the number stays
// whole. In words: a character of allowables between two letters becomes a
// word character (alpha and defined); with at_right also after a letter, with
// at_left also before one. Only the characters of [from, to) are looked at
// (their neighbours may stand outside it).
template <typename Ch>
void HandleMiddleCharsInNumbers(const std::basic_string<Ch>& text, TKinds& kinds, bool allowed, std::size_t from = 0,
                                std::size_t to = std::string::npos);
template <typename Ch>
void HandleMiddleChars(const std::basic_string<Ch>& text, TKinds& kinds, const std::basic_string<Ch>& allowables,
                       bool at_right, bool at_left, std::size_t from = 0, std::size_t to = std::string::npos);

}  // namespace qm::textinput
