// Cutting CONTINUE chains: records own their chains and only let links be
// appended, so a cut rebuilds the kept head and copies the cut-off tail.
#include "gridxls/client_data.h"

#include <vector>

#include "gridxls/record_factory.h"

namespace qm::gridxls {

std::unique_ptr<TBaseRecord> DetachChainAfter(std::unique_ptr<TBaseRecord>& aRecord, const TBaseRecord* aLastKept) {
  const TBaseRecord* tail = aLastKept->Continue();
  if (tail == nullptr) return nullptr;
  std::unique_ptr<TBaseRecord> remaining = tail->CopyTo();

  auto head = CreateRecord(aRecord->Id(), std::vector<uint8_t>(aRecord->Data().begin(), aRecord->Data().end()));
  TBaseRecord* last = head.get();
  for (const TBaseRecord* link = aRecord.get(); link != aLastKept; ) {
    link = link->Continue();
    last->AddContinue(std::make_unique<TContinueRecord>(
        link->Id(), std::vector<uint8_t>(link->Data().begin(), link->Data().end())));
    last = last->Continue();
  }
  aRecord = std::move(head);
  return remaining;
}

}  // namespace qm::gridxls
