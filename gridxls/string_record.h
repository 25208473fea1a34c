// STRING: the cached text result of the formula before it. The formula
// record writes its own STRING when it saves, so this record writes and
// counts nothing itself.
#pragma once

#include <string>

#include "gridxls/base_record.h"

namespace qm::gridxls {

class TStringRecord final : public TRecordKind<TStringRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  void SaveToStream(TOle2File& Workbook) override;
  int32_t TotalSize() const override { return 0; }
  std::u16string Value() const;
};

}  // namespace qm::gridxls
