// Building the shared string table from the cells of a workbook.
#include "xlswriter/xls_sst.h"

#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

constexpr uint8_t kUTF16Option = 0x01;

// Option byte and characters (AnsiToBiffString's form) behind the count.
std::string CountedEntry(const std::string& AOptionAndCharacters) {
  const bool wide = AOptionAndCharacters.front() == static_cast<char>(kUTF16Option);
  const size_t characterBytes = AOptionAndCharacters.size() - 1;
  std::string entry;
  FmtAppendU16(entry, static_cast<uint16_t>(wide ? characterBytes / 2 : characterBytes));
  entry += AOptionAndCharacters;
  return entry;
}

}  // namespace

uint32_t TSharedStringTable::AddEntry(const std::string& AEntry) {
  const int32_t found = FSST.IndexByKey(AEntry);
  if (found >= 0) return static_cast<uint32_t>(found);
  FSST.Add(AEntry);
  return static_cast<uint32_t>(FSST.Count() - 1);
}

std::string MakeSSTEntry(const TCellValue& AValue) {
  switch (AValue.VarType()) {
    case TVarType::varString:
      return CountedEntry(AnsiToBiffString(AValue.AnsiText()));
    case TVarType::varOleStr:
    case TVarType::varUString: {
      std::string wide(1, static_cast<char>(kUTF16Option));
      AppendUTF16LE(wide, AValue.WideText());
      return CountedEntry(wide);
    }
    default:
      return {};
  }
}

TSSTIndex BuildSST(const TWorkbook& AWorkbook, TSharedStringTable& ATable) {
  TSSTIndex index(static_cast<size_t>(AWorkbook.Sheets().Count()));
  for (int32_t s = 0; s < AWorkbook.Sheets().Count(); ++s) {
    const TCells& cells = AWorkbook.Sheets().GetItem(s).Cells();
    std::vector<uint32_t>& sheetIndex = index[static_cast<size_t>(s)];
    sheetIndex.reserve(static_cast<size_t>(cells.Count()));
    for (int c = 0; c < cells.Count(); ++c) {
      const TCellValue& value = cells.GetItemByIndex(c)->Value();
      sheetIndex.push_back(value.IsString() ? ATable.AddEntry(MakeSSTEntry(value)) : 0);
    }
  }
  return index;
}

}  // namespace qm::xlswriter
