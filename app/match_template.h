// Matching a list by template: the program makes the search words of the
// settings' match template with the suite's search-word syntax, so that a
// list's match command finds its rows without a match-list file.
#pragma once

namespace qm::app {

// From now on a list matched by template looks for the template's search
// words (as "Delete If ..." looks for a typed search).
void InstallMatchTemplateWords();

}  // namespace qm::app
