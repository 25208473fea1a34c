// Rich text (RTF 1.x) read back into paragraphs of runs: the fonts, sizes,
// styles and colours the RTF writer writes (\f, \fs, \b, \i, \ul,
// \strike, \cf, \highlight, \plain, \par, \tab, \uN and \'hh), with the
// font and colour tables, and the tab stops of \tx up to the next \pard.
// Groups marked \* and control words it does not know are passed over;
// text never reads past the end of the bytes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/window/rich_edit.h"

namespace qm::platform {

std::vector<TRichParagraph> ParagraphsOfRtf(std::string_view rtf);

}  // namespace qm::platform
