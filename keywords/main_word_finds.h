// The key-word subsystem's lists that a person searches by typing (plots,
// links, clusters, databases and their associates): a part of a row's main
// word (its key word, cluster or associate) finds the row.
#pragma once

#include "datamodel/base_data_class.h"

namespace qm::keywords {

// The list's part-word finds test each entry's main word.
void FindPartsOfMainWords(datamodel::TQMBaseDataClass& list);

}  // namespace qm::keywords
