// The lemma and match lists applied to a grid's list from its commands:
// the list the command needs is loaded when the settings name one, and
// otherwise the user is told and the suite's controller asked to show the
// settings where it is chosen.
#pragma once

#include <functional>
#include <string>

#include "views/list_grid.h"

namespace qm::app {

// The lemma list (list 0) loaded, or the user told why not.
bool EnsureLemmaList();
// The lemma list joins the list's forms under their heads.
void ApplyLemmaList(views::TQMGvStringGrid& grid);

// The match list (list 1) loaded and a match action chosen, or the user
// told why not.
bool EnsureMatchList();
// The match action applied; the note handler hears what was done.
void ApplyMatchList(views::TQMGvStringGrid& grid, const std::function<void(const std::u16string&)>& note);

// The list's lemmas written as a lemma-list file the user names (UTF-16),
// then opened; false when there were none or the user cancelled.
bool SaveLemmasAsLemmaFile(views::TQMGvStringGrid& grid);

}  // namespace qm::app
