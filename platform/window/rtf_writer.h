// Rich text (RTF 1.x) from paragraphs of runs: the bytes a word processor
// reads back with the same fonts, sizes, styles and colours.
#pragma once

#include <string>
#include <vector>

#include "platform/window/rich_edit.h"

namespace qm::platform {

// Every paragraph but the last ends with \par; the last one ends with it
// only when finished is true.
std::string RtfOfParagraphs(const std::vector<TRichParagraph>& paragraphs, bool finished);

// Text as RTF body text: \ { } escaped, tab as \tab, everything beyond
// ASCII as \uN? (N the signed 16-bit unit, '?' the fallback for readers
// without Unicode).
std::string RtfEscaped(const std::u16string& text);

}  // namespace qm::platform
