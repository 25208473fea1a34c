// Which record class the drawing loader makes for which record header.
#pragma once

#include <memory>

#include "gridxls/escher_record.h"

namespace qm::gridxls {

// A new, empty record of the class that interprets aEscherHeader's type:
// known containers and atoms get their own class, any other type a plain
// container or atom kept byte for byte. A negative size is refused.
std::unique_ptr<TEscherRecord> MakeEscherRecord(const TEscherRecordHeader& aEscherHeader,
                                                TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                                TEscherContainerRecord* aParent);

}  // namespace qm::gridxls
