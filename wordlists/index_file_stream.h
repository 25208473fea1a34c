// TIndexFileStream: a file of a word-list index (.tokens or .types) with the
// 61-byte header both share:
//
//   offset  0  int32  signature of the tool
//   offset  4  int32  57
//   offset  8  int32  0
//   offset 12  int32  -1 (the settings block is in the current layout)
//   offset 16  41     short string: the list signature of the index
//   offset 57  int32  n, the number of records that follow
//
// The header is rewritten whenever the count changes, so a file always
// begins with a true count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rt/check_signature.h"
#include "platform/rt/stream.h"
#include "platform/rt/types.h"

namespace qm::wordlists {

// The framework's open modes: create, read and write shared, read shared.
enum class TIndexOpenMode : uint16_t { Create = 0xFF00, ReadWriteShared = 66, ReadShared = 64 };

inline constexpr platform::tool_type kIndexTool = platform::tool_type::KeyWordsTool;
inline constexpr int64_t kIndexHeaderSize = 61;

class TIndexFileStream {
public:
  virtual ~TIndexFileStream() = default;

  // False when the file cannot be opened in that mode.
  bool Open(const std::string& filename, TIndexOpenMode Mode);
  bool IsOpen() const { return fFile.IsOpen(); }
  const std::string& FileName() const { return fFile.FileName(); }

  // Words are 16-bit when Value, else 8-bit in codepage.
  void SetUnicode(bool Value, uint32_t codepage);
  bool Unicode() const { return fUnicode; }

  // Writes the header with the count at offset 0.
  bool WriteNEntries(int32_t total_entries_now);
  // Reads the 57 bytes at offset 0 and tests tool and list type.
  bool CheckSignature();
  // The count after a valid header; -1 otherwise.
  int32_t ReadNEntries();
  int32_t CheckSaveWidth() const { return check.check_width; }
  // The list type of the last header checked.
  std::optional<platform::list_type> list;

  platform::TStream& Stream() { return fFile; }
  bool FlushToDisk() { return fFile.FlushToDisk(); }
  // Cuts the file at size and moves to its end.
  bool TruncateAt(int64_t size);

protected:
  // The word in the file's width, at the position of s.
  bool WriteWordTo(platform::TStream& s, const std::u16string& w) const;
  bool ReadWord(std::u16string& w);

  platform::TFileStream fFile;
  platform::TCheckSignature check;
  bool fUnicode = false;
  uint32_t fCodePage = 1252;
};

// True when filename is a readable index file (either kind) of this tool.
bool IsIndexFile(const std::string& filename);

}  // namespace qm::wordlists
