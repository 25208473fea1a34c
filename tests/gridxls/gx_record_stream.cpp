// Record streams for the record-layer tests.
#include "gx_record_stream.h"

#include "gridxls/record_factory.h"

namespace qm::gridxls::test {

// The records are wrapped in a compound file first, because TOle2File reads from a stream within
// such a file. fFile is built on fInput, so fInput has to be initialised before it.
TRecordStream::TRecordStream(const TBytes& records)
    : fInput(CompoundFileBytes({{u"Workbook", records}})), fFile(std::make_unique<TOle2File>(fInput)) {
  fFile->SelectStream(u"Workbook");
}

// Only the first header is read here. LoadRecord takes the header by reference and has to leave
// the next record's header in it for the following turn. The loop ends at the first EOF record,
// which is part of the result, so the records given must contain one.
std::vector<std::unique_ptr<TBaseRecord>> TRecordStream::LoadAll() {
  std::vector<std::unique_ptr<TBaseRecord>> records;
  TRecordHeader header;
  uint8_t bytes[4];
  fFile->ReadMem(bytes, 4);
  header.Id = platform::GetUInt16At(bytes, 0);
  header.Size = platform::GetUInt16At(bytes, 2);
  for (;;) {
    records.push_back(LoadRecord(*fFile, header));
    if (records.back()->Id() == xlr::EOF_) return records;
  }
}

TBytes SavedBytes(const std::function<void(TOle2File&)>& write) {
  platform::TMemoryStream source(CompoundFileBytes({{u"Workbook", {}}}));
  platform::TMemoryStream output;
  TOle2File file(source);
  file.PrepareForWrite(output, u"Workbook", {});
  write(file);
  // The length is taken before Close, while the position still marks the end of what the callback
  // wrote. Exactly that many bytes are read back from the finished file.
  const int64_t written = file.Position();
  file.Close();
  platform::TMemoryStream reread(output.Bytes());
  TOle2File reader(reread);
  reader.SelectStream(u"Workbook");
  TBytes bytes(static_cast<std::size_t>(written));
  reader.ReadMem(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Walks the raw bytes by header: two bytes of id, two of size, then the data. A record at 0 with
// size 6 has its data at 4 and the next record at 10. An empty stream gives an empty list.
std::vector<TRecordSpan> RecordSpans(const TBytes& Stream) {
  std::vector<TRecordSpan> records;
  for (std::size_t pos = 0; pos + RecordHeaderSize <= Stream.size();) {
    const TRecordSpan record{platform::GetUInt16At(Stream.data(), pos), platform::GetUInt16At(Stream.data(), pos + 2),
                             pos + RecordHeaderSize};
    records.push_back(record);
    pos = record.DataPos + record.Size;
  }
  return records;
}

// All records go through one file in list order, so the result is their bytes back to back.
TBytes SavedBytes(const std::vector<std::unique_ptr<TBaseRecord>>& records) {
  return SavedBytes([&](TOle2File& file) {
    for (const auto& record : records) record->SaveToStream(file);
  });
}

TBytes SavedBytes(TBaseRecord& record) {
  return SavedBytes([&](TOle2File& file) { record.SaveToStream(file); });
}

}  // namespace qm::gridxls::test
