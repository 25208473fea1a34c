// The choices of the colour-categories dialog kept from one run to the
// next in "recent_colour_categories.ini" in the user's read-write folder:
// each condition's test and values, the link and the colour. Data columns
// are not kept, as the next list may have others.
#pragma once

#include <string>

#include "views/colour_category_building.h"
#include "views/my_ini_file.h"

namespace qm::views {

std::string RecentColourCategoriesFileName();

void WriteCategoryChoices(TMyIniFile& file, const TCategoryChoices& choices);
// Choices missing from the file keep what choices held.
void ReadCategoryChoices(const TMyIniFile& file, TCategoryChoices& choices);

}  // namespace qm::views
