// TTXO: the text of a drawing's text box or comment, held as the TXO record
// and the CONTINUE records after it that carry the characters and their
// formatting runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/client_data.h"
#include "gridxls/rich_string.h"

namespace qm::gridxls {

// Characters one CONTINUE carries after its option byte.
inline constexpr int32_t TxoMaxCompressedCharsPerRecord = MaxRecordDataSize - 1;
inline constexpr int32_t TxoMaxWideCharsPerRecord = (MaxRecordDataSize - 1) / 2;

class TTXO final : public TBaseClientData {
 public:
  // A text box with no text.
  static std::unique_ptr<TTXO> CreateFromData();

  void Clear() override;
  std::unique_ptr<TBaseClientData> CopyTo() const override;
  // Takes First as the TXO and reads its text once, which finds the drawing
  // bytes that may follow it.
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                      TSST* SST) override;
  void SaveToStream(TOle2File& DataStream) override;
  int64_t TotalSize() const override;
  void ArrangeInsertRowsAndCols(int32_t, int32_t, int32_t, int32_t, const TSheetInfo&) override {}
  void ArrangeCopySheet(const TSheetInfo&) override {}
  uint16_t ObjRecord() const override;

  // The text and its runs. A CONTINUE chain that is not text (an empty
  // text's chain, or links after the runs) becomes RemainingData.
  void ReadText(std::u16string& Text, TRTFRunList& Runs);
  std::u16string Value();
  // Replaces the text, with one run in font 0. A text longer than one
  // CONTINUE carries goes on in further CONTINUE records.
  void SetValue(std::u16string_view Text);

  const TBaseRecord* Record() const { return FTXO.get(); }

 private:
  std::unique_ptr<TBaseRecord> FTXO;
};

}  // namespace qm::gridxls
