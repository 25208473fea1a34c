// The symbol records of TD32 debug data that the reader keeps: procedures,
// data, labels, constants and the rest of the aligned-symbols subsection.
// Each object copies its fields from the record when it is made; the record
// stays in the debug block.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace qm::crashreport {

// A whole symbol record: its 16-bit length, its 16-bit type and the fields.
using TCLSymbolRecord = std::span<const uint8_t>;

class TCLSymbolInfo {
public:
  explicit TCLSymbolInfo(TCLSymbolRecord record);
  virtual ~TCLSymbolInfo() = default;
  uint16_t SymbolType() const { return FSymbolType; }

private:
  uint16_t FSymbolType;
};

class TCLProcSymbolInfo : public TCLSymbolInfo {
public:
  explicit TCLProcSymbolInfo(TCLSymbolRecord record);
  uint32_t NameIndex() const { return FNameIndex; }
  uint32_t Offset() const { return FOffset; }
  uint32_t Size() const { return FSize; }

private:
  uint32_t FNameIndex, FOffset, FSize;
};

class TCLLocalProcSymbolInfo final : public TCLProcSymbolInfo {
  using TCLProcSymbolInfo::TCLProcSymbolInfo;
};
class TCLGlobalProcSymbolInfo final : public TCLProcSymbolInfo {
  using TCLProcSymbolInfo::TCLProcSymbolInfo;
};

class TCLObjNameSymbolInfo final : public TCLSymbolInfo {
public:
  explicit TCLObjNameSymbolInfo(TCLSymbolRecord record);
  uint32_t Signature() const { return FSignature; }
  uint32_t NameIndex() const { return FNameIndex; }

private:
  uint32_t FSignature, FNameIndex;
};

class TCLDataSymbolInfo : public TCLSymbolInfo {
public:
  explicit TCLDataSymbolInfo(TCLSymbolRecord record);
  uint32_t Offset() const { return FOffset; }
  uint32_t TypeIndex() const { return FTypeIndex; }
  uint32_t NameIndex() const { return FNameIndex; }

private:
  uint32_t FOffset, FTypeIndex, FNameIndex;
};

class TCLLDataSymbolInfo final : public TCLDataSymbolInfo {
  using TCLDataSymbolInfo::TCLDataSymbolInfo;
};
class TCLGDataSymbolInfo final : public TCLDataSymbolInfo {
  using TCLDataSymbolInfo::TCLDataSymbolInfo;
};
class TCLPublicSymbolInfo final : public TCLDataSymbolInfo {
  using TCLDataSymbolInfo::TCLDataSymbolInfo;
};

class TCLWithSymbolInfo final : public TCLSymbolInfo {
public:
  explicit TCLWithSymbolInfo(TCLSymbolRecord record);
  uint32_t Offset() const { return FOffset; }
  uint32_t Size() const { return FSize; }
  uint32_t NameIndex() const { return FNameIndex; }

private:
  uint32_t FOffset, FSize, FNameIndex;
};

class TCLLabelSymbolInfo final : public TCLSymbolInfo {
public:
  explicit TCLLabelSymbolInfo(TCLSymbolRecord record);
  uint32_t Offset() const { return FOffset; }
  uint32_t NameIndex() const { return FNameIndex; }

private:
  uint32_t FOffset, FNameIndex;
};

class TCLConstantSymbolInfo final : public TCLSymbolInfo {
public:
  explicit TCLConstantSymbolInfo(TCLSymbolRecord record);
  uint32_t Value() const { return FValue; }
  uint32_t TypeIndex() const { return FTypeIndex; }
  uint32_t NameIndex() const { return FNameIndex; }

private:
  uint32_t FValue, FTypeIndex, FNameIndex;
};

class TCLUdtSymbolInfo final : public TCLSymbolInfo {
public:
  explicit TCLUdtSymbolInfo(TCLSymbolRecord record);
  uint32_t TypeIndex() const { return FTypeIndex; }
  uint32_t NameIndex() const { return FNameIndex; }
  uint16_t Properties() const { return FProperties; }

private:
  uint32_t FTypeIndex, FNameIndex;
  uint16_t FProperties;
};

class TCLVftPathSymbolInfo final : public TCLSymbolInfo {
public:
  explicit TCLVftPathSymbolInfo(TCLSymbolRecord record);
  uint32_t RootIndex() const { return FRootIndex; }
  uint32_t PathIndex() const { return FPathIndex; }
  uint32_t Offset() const { return FOffset; }

private:
  uint32_t FRootIndex, FPathIndex, FOffset;
};

enum class TSymbolRecordCheck { Kept, Ignored, TooShort };

// The symbol object of a record of a listed type. `check` says whether the
// record was kept, is of a type the reader ignores, or is too short for the
// fields of its type (a damaged block).
std::unique_ptr<TCLSymbolInfo> CreateSymbolInfo(TCLSymbolRecord record, TSymbolRecordCheck& check);

}  // namespace qm::crashreport
