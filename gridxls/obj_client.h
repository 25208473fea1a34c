// TMsObj: the client data of a drawing object, the OBJ record with what the
// stream puts after it (an embedded chart's substream, read as a chart
// section whose series follow the cells they name; a picture's IMDATA),
// and the fixed OBJ records of the objects the engine makes itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gridxls/client_data.h"

namespace qm::gridxls {

class TGxChart;

namespace xlr {
inline constexpr uint16_t IMDATA = 0x007F;
}  // namespace xlr

class TMsObj final : public TBaseClientData {
 public:
  // New objects, each taking the next object id above MaxId.
  static std::unique_ptr<TMsObj> CreateEmptyImg(uint16_t& MaxId);
  static std::unique_ptr<TMsObj> CreateEmptyNote(uint16_t& MaxId);
  static std::unique_ptr<TMsObj> CreateEmptyAutoFilter(uint16_t& MaxId);

  TMsObj();
  ~TMsObj() override;

  uint16_t Id() const override;
  void SetId(uint16_t Value) override;
  void ArrangeId(uint16_t& MaxId) override;
  void Clear() override;
  // Raises "Can't copy OLE objects embedded on a sheet" for an embedded
  // OLE object; RemainingData is not copied.
  std::unique_ptr<TBaseClientData> CopyTo() const override;
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                      TSST* SST) override;
  void SaveToStream(TOle2File& DataStream) override;
  int64_t TotalSize() const override;
  // An embedded chart's series follow the cells they name; other objects
  // have no references.
  void ArrangeCopyRowsAndCols(int32_t RowOfs, int32_t ColOfs) override;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo) override;
  void ArrangeCopySheet(const TSheetInfo& SheetInfo) override;
  void ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) override;
  uint16_t ObjRecord() const override;

  // True for the drop-down OBJ the engine writes for an autofilter button.
  bool IsAutoFilter() const;
  // True for a cell note's comment box: its note copies and deletes it.
  bool IsNote() const;
  bool HasPictFmla() const { return FHasPictFmla; }
  const TBaseRecord* ObjRecordData() const { return FObjRecord.get(); }
  const TBaseRecord* ImData() const { return FImData.get(); }
  // The embedded chart, a chart section of its own; none for other objects.
  TGxChart* Chart() const { return FChart.get(); }

 private:
  static std::unique_ptr<TMsObj> CreateFromBytes(std::vector<uint8_t> aObjData, uint16_t& MaxId);
  void LoadChart(TOle2File& DataStream, TRecordHeader& RecordHeader, TSST* SST);
  // Walks the subrecords; sets FHasPictFmla and finds the drawing bytes
  // that follow the OBJ's own data.
  void ScanSubrecords();

  std::unique_ptr<TBaseRecord> FObjRecord;
  std::unique_ptr<TGxChart> FChart;
  std::unique_ptr<TBaseRecord> FImData;
  bool FHasPictFmla = false;
};

}  // namespace qm::gridxls
