// The common part of the workbook's sections.
#include "gridxls/base_section.h"

#include "gridxls/biff_fields.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// Owns the BOF and EOF records that frame a section and sums their sizes, an absent one counting
// as zero; CheckLoaded raises unless both are present.
void TBaseSection::Clear() {
  FBOF.reset();
  FEOF.reset();
}

int64_t TBaseSection::TotalSize() {
  return (FBOF ? FBOF->TotalSize() : 0) + (FEOF ? FEOF->TotalSize() : 0);
}

// The qualified call bypasses virtual dispatch, so a derived class's own TotalSize is not counted
// here.
int64_t TBaseSection::TotalRangeSize(int32_t, const TXlsCellRange&) { return TBaseSection::TotalSize(); }

void TBaseSection::CheckLoaded() const {
  if (!FBOF || !FEOF) RaiseXls(msg::SectionNotLoaded);
}

uint16_t SectionType(const TBaseRecord& aBOF) { return GetWord(aBOF.Data(), 2); }

}  // namespace qm::gridxls
