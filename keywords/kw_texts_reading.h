// The text settings a key-word list's source texts are read with wherever
// what is found in them stands beside the list (the plots, the source-text
// page, the Details window): those its word list was made with, as far as
// they are known, so that a key word is found as often as the word list
// counted it whatever the text settings are now.
#pragma once

#include "platform/toolhub/records.h"

namespace qm::keywords {

class TKeyWordList;

// The word list's own text settings, while the run that made kws lasts.
// Of a list read from a file: the shared text settings with the word
// list's language block, which every key-word list keeps (whether hyphens
// separate words, the characters allowed in words, the language and code
// page), and numbers as the key words show the word list took them: a
// "#" among them means numbers were counted as "#", a key word holding a
// digit that numbers were words. A list that shows neither has no key word
// whose count the numbers setting changes.
platform::textsett_rec32 TextSettingsOfTheTexts(const TKeyWordList& kws);

}  // namespace qm::keywords
