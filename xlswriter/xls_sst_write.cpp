// Writing the shared string table as an SST record and as many CONTINUE
// records as its strings need.
//
// A string may run on from one record into the next, but only between
// whole characters; the CONTINUE that carries on with its characters
// starts with the string's option bit 0 again (the characters may switch
// width there in general; this writer never switches). A string is begun
// only where its header and its first character fit together: a header
// cut from its characters, or cut in two, is misread by every reader.
// Formatting runs are kept whole, four bytes each, and a CONTINUE in the
// middle of the runs carries no option byte.
#include "xlswriter/xls_sst.h"

#include <algorithm>
#include <vector>

#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

constexpr size_t kPlainHeaderSize = 3;
constexpr size_t kRichHeaderSize = 5;

// The parts of an entry the splitting needs.
struct TEntryLayout {
  size_t HeaderSize;
  size_t CharacterSize;
  size_t CharacterBytes;
  size_t RunBytes;
  uint8_t Option;
};

TEntryLayout LayoutOf(const std::string& AEntry) {
  const uint8_t option = FmtReadU8(AEntry, 2);
  const bool rich = (option & kSSTRichOption) != 0;
  const size_t headerSize = rich ? kRichHeaderSize : kPlainHeaderSize;
  const size_t characterSize = (option & kSSTUTF16Option) != 0 ? 2 : 1;
  const size_t characterBytes = FmtReadU16(AEntry, 0) * characterSize;
  const size_t runBytes = rich ? FmtReadU16(AEntry, 3) * kSSTRunSize : 0;
  return {headerSize, characterSize, characterBytes, runBytes, option};
}

// The bodies of the SST record and of its CONTINUE records.
class TSSTBodies {
 public:
  explicit TSSTBodies(std::string AFirstBody) { FBodies.push_back(std::move(AFirstBody)); }

  void Append(const std::string& AEntry) {
    const TEntryLayout layout = LayoutOf(AEntry);
    std::string_view rest(AEntry);
    const size_t firstCharacter = std::min(layout.CharacterBytes, layout.CharacterSize);
    if (Free() < layout.HeaderSize + firstCharacter) StartContinue();
    Take(rest, layout.HeaderSize);

    for (size_t left = layout.CharacterBytes; left > 0;) {
      if (Free() < layout.CharacterSize) {
        StartContinue();
        FmtAppendU8(FBodies.back(), layout.Option & kSSTUTF16Option);
      }
      const size_t chunk = std::min(left, Free() - Free() % layout.CharacterSize);
      Take(rest, chunk);
      left -= chunk;
    }

    for (size_t left = layout.RunBytes; left > 0; left -= kSSTRunSize) {
      if (Free() < kSSTRunSize) StartContinue();
      Take(rest, kSSTRunSize);
    }
  }

  const std::vector<std::string>& Bodies() const { return FBodies; }

 private:
  size_t Free() const { return kMaxRecordBodySize - FBodies.back().size(); }
  void StartContinue() { FBodies.emplace_back(); }
  void Take(std::string_view& ARest, size_t ACount) {
    FBodies.back().append(ARest.substr(0, ACount));
    ARest.remove_prefix(ACount);
  }

  std::vector<std::string> FBodies;
};

}  // namespace

void TSharedStringTable::Write(TBiffRecordWriter& ARecords) const {
  // Both counts are the number of entries, not of the cells that use them.
  std::string counts;
  FmtAppendU32(counts, static_cast<uint32_t>(Count()));
  FmtAppendU32(counts, static_cast<uint32_t>(Count()));
  TSSTBodies bodies(std::move(counts));
  for (int32_t i = 0; i < Count(); ++i) bodies.Append(Entry(i));

  ARecords.WriteRecord(kRecordSST, bodies.Bodies().front());
  for (size_t i = 1; i < bodies.Bodies().size(); ++i)
    ARecords.WriteRecord(kRecordCONTINUE, bodies.Bodies()[i]);

  std::string extsst;
  FmtAppendU16(extsst, 0);
  ARecords.WriteRecord(kRecordEXTSST, extsst);
}

}  // namespace qm::xlswriter
