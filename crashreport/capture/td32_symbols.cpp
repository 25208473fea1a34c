// Field offsets of the TD32 symbol records (see td32_symbols.h). Offsets are
// from the start of the record, its length word included.
#include "crashreport/capture/td32_symbols.h"

#include "crashreport/capture/debuginfo_bytes.h"

namespace qm::crashreport {
namespace {

// CreateSymbolInfo checks the record's size before any constructor runs, so
// a field read here is always inside the record.
template <typename T = uint32_t>
T Field(TCLSymbolRecord record, std::size_t offset) {
  T value = 0;
  LoadLittleEndian(record, offset, value);
  return value;
}

enum : uint16_t {
  // These are the record type values that become objects; CreateSymbolInfo reports every other
  // value as Ignored.
  kConstant = 0x003,
  kUdt = 0x004,
  kObjName = 0x009,
  kLocalData = 0x201,
  kGlobalData = 0x202,
  kPublic = 0x203,
  kLocalProc = 0x204,
  kGlobalProc = 0x205,
  kWith = 0x208,
  kLabel = 0x209,
  kVftPath = 0x20B,
};

template <typename TSymbol>
std::unique_ptr<TCLSymbolInfo> Make(TCLSymbolRecord record) {
  // Gives all constructors one function signature, so that the table below can hold them as plain
  // pointers.
  return std::make_unique<TSymbol>(record);
}

struct TSymbolKind {
  uint16_t type;
  std::size_t minimumSize;  // the end of its last field
  std::unique_ptr<TCLSymbolInfo> (*make)(TCLSymbolRecord);
};

// Each minimum must cover the last field its constructor reads: a procedure reads 4 bytes at 40,
// hence 44, and a UDT reads 4 bytes at 10, hence 14. A constructor that starts reading further on
// needs a larger minimum here.
constexpr TSymbolKind kSymbolKinds[] = {
    {kConstant, 20, Make<TCLConstantSymbolInfo>},   {kUdt, 14, Make<TCLUdtSymbolInfo>},
    {kObjName, 12, Make<TCLObjNameSymbolInfo>},     {kLocalData, 20, Make<TCLLDataSymbolInfo>},
    {kGlobalData, 20, Make<TCLGDataSymbolInfo>},    {kPublic, 20, Make<TCLPublicSymbolInfo>},
    {kLocalProc, 44, Make<TCLLocalProcSymbolInfo>}, {kGlobalProc, 44, Make<TCLGlobalProcSymbolInfo>},
    {kWith, 28, Make<TCLWithSymbolInfo>},           {kLabel, 16, Make<TCLLabelSymbolInfo>},
    {kVftPath, 20, Make<TCLVftPathSymbolInfo>},
};

}  // namespace

// The type word follows the 2-byte length, so fields of the derived classes start at offset 4.
TCLSymbolInfo::TCLSymbolInfo(TCLSymbolRecord record) : FSymbolType(Field<uint16_t>(record, 2)) {}

// The fields are not stored in member order: the size is at 16, the start offset at 28 and the
// name index at 40.
TCLProcSymbolInfo::TCLProcSymbolInfo(TCLSymbolRecord record)
    : TCLSymbolInfo(record),
      FNameIndex(Field(record, 40)),
      FOffset(Field(record, 28)),
      FSize(Field(record, 16)) {}

TCLObjNameSymbolInfo::TCLObjNameSymbolInfo(TCLSymbolRecord record)
    : TCLSymbolInfo(record), FSignature(Field(record, 4)), FNameIndex(Field(record, 8)) {}

// Local data, global data and public symbols share this layout and differ only in class and type
// value. Bytes 8 to 11 are not read.
TCLDataSymbolInfo::TCLDataSymbolInfo(TCLSymbolRecord record)
    : TCLSymbolInfo(record),
      FOffset(Field(record, 4)),
      FTypeIndex(Field(record, 12)),
      FNameIndex(Field(record, 16)) {}

TCLWithSymbolInfo::TCLWithSymbolInfo(TCLSymbolRecord record)
    : TCLSymbolInfo(record),
      FOffset(Field(record, 16)),
      FSize(Field(record, 12)),
      FNameIndex(Field(record, 24)) {}

TCLLabelSymbolInfo::TCLLabelSymbolInfo(TCLSymbolRecord record)
    : TCLSymbolInfo(record), FOffset(Field(record, 4)), FNameIndex(Field(record, 12)) {}

TCLConstantSymbolInfo::TCLConstantSymbolInfo(TCLSymbolRecord record)
    : TCLSymbolInfo(record),
      FValue(Field(record, 16)),
      FTypeIndex(Field(record, 4)),
      FNameIndex(Field(record, 8)) {}

// The 16-bit properties sit between the two indexes, which puts the name index at 10.
TCLUdtSymbolInfo::TCLUdtSymbolInfo(TCLSymbolRecord record)
    : TCLSymbolInfo(record),
      FTypeIndex(Field(record, 4)),
      FNameIndex(Field(record, 10)),
      FProperties(Field<uint16_t>(record, 8)) {}

TCLVftPathSymbolInfo::TCLVftPathSymbolInfo(TCLSymbolRecord record)
    : TCLSymbolInfo(record),
      FRootIndex(Field(record, 12)),
      FPathIndex(Field(record, 16)),
      FOffset(Field(record, 4)) {}

std::unique_ptr<TCLSymbolInfo> CreateSymbolInfo(TCLSymbolRecord record, TSymbolRecordCheck& check) {
  // This read happens before any size check, so the caller must pass at least 4 bytes.
  // AnalyseAlignSymbols ensures that by refusing lengths below 2.
  const uint16_t type = Field<uint16_t>(record, 2);
  for (const TSymbolKind& kind : kSymbolKinds) {
    if (kind.type != type) continue;
    // A longer record is accepted and its extra bytes stay unread.
    if (record.size() < kind.minimumSize) {
      check = TSymbolRecordCheck::TooShort;
      return nullptr;
    }
    check = TSymbolRecordCheck::Kept;
    return kind.make(record);
  }
  // The result is null here as for TooShort, so only check tells a skipped record from a damaged
  // one.
  check = TSymbolRecordCheck::Ignored;
  return nullptr;
}

}  // namespace qm::crashreport
