// Reading and writing the text of a TXO record across its CONTINUE records.
#include "gridxls/txo_text.h"

#include <algorithm>
#include <vector>

#include "gridxls/biff_fields.h"
#include "gridxls/record_readers.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// A text box's text lives in a chain hanging from the TXO record: CONTINUE records with the
// characters, then one with the formatting runs. The TXO itself holds only the text's length and
// the runs' byte count, so SetValue rewrites those two fields together with the chain, and
// ReadText relies on them to know where text and runs end. Loading reads the text once to cut off
// whatever follows the runs; saving and sizing then work on the TXO and the chain left on it.
constexpr int32_t kTextLengthPos = 10;
constexpr int32_t kRunsLengthPos = 12;
constexpr int32_t kRunSize = 8;
constexpr int32_t kMaxTextLength = 0xFFFF;

std::unique_ptr<TContinueRecord> MakeContinue(std::vector<uint8_t> aData) {
  return std::make_unique<TContinueRecord>(xlr::CONTINUE, std::move(aData));
}

// The characters as CONTINUE records, each led by its option byte.
std::vector<std::unique_ptr<TContinueRecord>> TextRecords(std::u16string_view Text) {
  // Decided once for the whole text, so a single wide character makes every record wide and all
  // option bytes agree.
  const bool wide = IsWide(Text);
  const std::size_t perRecord = wide ? TxoMaxWideCharsPerRecord : TxoMaxCompressedCharsPerRecord;
  std::vector<std::unique_ptr<TContinueRecord>> records;
  for (std::size_t start = 0; start < Text.size(); start += perRecord) {
    const std::u16string_view part = Text.substr(start, perRecord);
    std::vector<uint8_t> data{static_cast<uint8_t>(wide ? 1 : 0)};
    for (char16_t c : part) {
      data.push_back(static_cast<uint8_t>(c & 0xFF));
      if (wide) data.push_back(static_cast<uint8_t>(c >> 8));
    }
    records.push_back(MakeContinue(std::move(data)));
  }
  return records;
}

// Two runs in font 0: from the first character and from the end.
std::unique_ptr<TContinueRecord> RunsRecord(int32_t aLength) {
  // For five characters the 16 bytes hold a run at 0 and one at 5; the bytes left zero give font
  // 0.
  std::vector<uint8_t> data(2 * kRunSize, 0);
  SetWord(data, kRunSize, aLength);
  return MakeContinue(std::move(data));
}

}  // namespace

std::unique_ptr<TTXO> TTXO::CreateFromData() {
  auto txo = std::make_unique<TTXO>();
  txo->FTXO = TTXORecord::CreateFromData();
  return txo;
}

void TTXO::Clear() {
  FTXO.reset();
  RemainingData.reset();
}

std::unique_ptr<TBaseClientData> TTXO::CopyTo() const {
  auto copy = std::make_unique<TTXO>();
  if (FTXO) copy->FTXO = FTXO->CopyTo();
  return copy;
}

void TTXO::LoadFromStream(TOle2File&, TRecordHeader&, std::unique_ptr<TBaseRecord> First, TSST*) {
  FTXO = std::move(First);
  // The text itself is dropped; the call is made for its side effect on the chain and
  // RemainingData.
  Value();
}

void TTXO::SaveToStream(TOle2File& DataStream) {
  if (!FTXO) RaiseXls(msg::ExcelFileInvalid);
  FTXO->SaveToStream(DataStream);
}

int64_t TTXO::TotalSize() const {
  if (!FTXO) RaiseXls(msg::ExcelFileInvalid);
  return FTXO->TotalSize();
}

uint16_t TTXO::ObjRecord() const { return xlr::TXO; }

void TTXO::ReadText(std::u16string& Text, TRTFRunList& Runs) {
  Text.clear();
  Runs.clear();
  if (!FTXO || FTXO->Continue() == nullptr) return;

  const int32_t length = GetWord(FTXO->Data(), kTextLengthPos);
  if (length == 0) {
    // The chain is off the TXO afterwards, so a second read returns at the check above and leaves
    // RemainingData as it is.
    RemainingData = DetachChainAfter(FTXO, FTXO.get());
    return;
  }

  const TBaseRecord* link = FTXO->Continue();
  // Byte 0 is the option byte, so the characters start at 1.
  int32_t pos = 1;
  uint8_t options = GetByte(link->Data(), 0);
  uint8_t wideFlags = options & 1;
  std::string shortData;
  std::u16string wideData;
  int32_t charsRead = 0;
  ReadRecordString(link, pos, shortData, length, charsRead, options, wideFlags, wideData);
  Text = (wideFlags & 1) != 0 ? wideData.substr(0, length)
                              : CompressedToWide(std::string_view(shortData).substr(0, length));

  // The read has moved link on to the last record holding characters; the runs begin in the one
  // after it.
  const TBaseRecord* runsLink = link->Continue();
  const int32_t runCount = GetWord(FTXO->Data(), kRunsLengthPos) / kRunSize;
  if (runsLink == nullptr) {
    // Characters with nothing after them are accepted only when the TXO promises no runs.
    if (runCount > 0) RaiseXls(msg::ErrorReadingRecord);
    RemainingData.reset();
    return;
  }
  int32_t runsPos = 0;
  for (int32_t i = 0; i < runCount; ++i) {
    uint8_t run[kRunSize];
    ReadRecordData(runsLink, runsPos, kRunSize, run);
    Runs.push_back(TRTFRun{GetWord(run, 0), GetWord(run, 2)});
  }
  RemainingData = DetachChainAfter(FTXO, runsLink);
}

std::u16string TTXO::Value() {
  std::u16string text;
  TRTFRunList runs;
  ReadText(text, runs);
  return text;
}

void TTXO::SetValue(std::u16string_view Text) {
  if (!FTXO) FTXO = TTXORecord::CreateFromData();
  const auto length = static_cast<int32_t>(Text.size());
  // The length field is a 16-bit word, so a longer text is refused before the fields or the old
  // chain change.
  if (length > kMaxTextLength) RaiseXls(msg::TooManyEntries, {int64_t{length}, int64_t{kMaxTextLength}});

  SetWord(FTXO->Data(), kTextLengthPos, length);
  SetWord(FTXO->Data(), kRunsLengthPos, length > 0 ? 2 * kRunSize : 0);
  // The detached chain is not kept: the old characters and runs go, and the new records follow the
  // TXO directly.
  DetachChainAfter(FTXO, FTXO.get());
  if (length == 0) return;

  // Each record is hung on the one before it, which gives the order ReadText expects: TXO,
  // characters, runs.
  TBaseRecord* last = FTXO.get();
  for (auto& record : TextRecords(Text)) {
    last->AddContinue(std::move(record));
    last = last->Continue();
  }
  last->AddContinue(RunsRecord(length));
}

}  // namespace qm::gridxls
