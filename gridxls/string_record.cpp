// The STRING record's text.
#include "gridxls/string_record.h"

#include "gridxls/excel_string.h"

namespace qm::gridxls {

// Saving does nothing; Value decodes the text afresh from data offset 0, behind a two-byte
// character count.
void TStringRecord::SaveToStream(TOle2File&) {}

std::u16string TStringRecord::Value() const {
  const TBaseRecord* link = this;
  int32_t pos = 0;
  return TExcelString(2, link, pos).Value();
}

}  // namespace qm::gridxls
