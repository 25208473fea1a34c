// The lemma and match lists applied to a grid's list from its commands:
// the list the command needs is loaded when the settings name one, and
// otherwise the user is told and the suite's controller asked to show the
// settings where it is chosen.
#pragma once

#include <functional>
#include <string>

#include "views/list_grid.h"

namespace qm::app {

// The controller is asked to show the settings page where the lemma
// list (code 2790) or the match list and template (1330) are chosen.
void RequestLemmaSettings();
void RequestMatchSettings();

// The lemma list (list 0) loaded, or the user told why not.
bool EnsureLemmaList();
// The lemma list joins the list's forms under their heads.
void ApplyLemmaList(views::TQMGvStringGrid& grid);

// A match action is chosen and what it matches by is there: the
// settings' template (match basis 1), or the match list (list 1), wanted
// and loaded.
bool MatchListReady();
// Ready, or made ready by loading the match list, or the user told what
// is missing (the template, the list, the action).
bool EnsureMatchList();
// The match action applied; the note handler hears what was done. False
// when it could not be (no list, or the match not ready).
bool ApplyMatchList(views::TQMGvStringGrid& grid, const std::function<void(const std::u16string&)>& note);

// What a match would do now: its action, what it matches by (the list's
// file, loaded or not, or the template) for the tool.
struct TMatchChoice {
  int32_t action = 0;
  int32_t basis = 0;
  std::u16string template_text;
  std::string list_file;
  bool list_loaded = false;
  bool operator==(const TMatchChoice&) const = default;
};
TMatchChoice CurrentMatchChoice();

// The list's lemmas written as a lemma-list file the user names (UTF-16),
// then opened; false when there were none or the user cancelled.
bool SaveLemmasAsLemmaFile(views::TQMGvStringGrid& grid);

}  // namespace qm::app
