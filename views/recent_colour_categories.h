// "recent_colour_categories.ini" in the user's read-write folder, where the
// colour-categories dialog keeps the states of its controls from one run to
// the next (through the form-state walker).
//
// Files written by earlier versions held the dialog's choices under
// sections of their own ("Condition1", "Condition2": "text", "upto",
// "span", "word"; "GvOfficeRadioGroup1": "itemindex";
// "WebColourListBox1": "colour"); they are still read, once, until the
// dialog saves its state in the walker's form.
#pragma once

#include <string>

#include "views/colour_category_building.h"
#include "views/my_ini_file.h"

namespace qm::views {

std::string RecentColourCategoriesFileName();

// False, choices untouched, when the file is not in the earlier form.
// Values missing from it keep what choices held; values out of range are
// bounded.
bool ReadEarlierCategoryChoices(const TMyIniFile& file, TCategoryChoices& choices);

}  // namespace qm::views
