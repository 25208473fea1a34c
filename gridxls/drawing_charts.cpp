// A sheet's drawing: the references of its embedded charts following a
// copy of the sheet and deleted defined names.
#include "gridxls/client_data_records.h"
#include "gridxls/drawing.h"

namespace qm::gridxls {

void TDrawing::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  if (!FRecordCache) return;
  for (int32_t i = 0; i < FRecordCache->Obj.Count(); ++i)
    if (TBaseClientData* data = FRecordCache->Obj.Item(i)->ClientData()) data->ArrangeCopySheet(SheetInfo);
}

void TDrawing::ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) {
  if (!FRecordCache) return;
  for (int32_t i = 0; i < FRecordCache->Obj.Count(); ++i)
    if (TBaseClientData* data = FRecordCache->Obj.Item(i)->ClientData()) data->ArrangeDeletedNames(DeletedNames);
}

}  // namespace qm::gridxls
