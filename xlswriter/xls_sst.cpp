// Building the shared string table from the cells of a workbook.
#include "xlswriter/xls_sst.h"

#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_rich_string.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

// Turns each string cell into the bytes of a table entry and notes which entry the cell uses.
// BuildSST walks the sheets and their cells, CellEntry makes the plain entry and works in any
// formatting runs, and AddEntry finds that entry or appends it. The runs go in before the lookup,
// so equal texts with different runs become separate entries.
constexpr size_t kOptionByte = 2;

// Option byte and characters (AnsiToBiffString's form) behind the count.
std::string CountedEntry(const std::string& AOptionAndCharacters) {
  const bool wide = AOptionAndCharacters.front() == static_cast<char>(kSSTUTF16Option);
  const size_t characterBytes = AOptionAndCharacters.size() - 1;
  std::string entry;
  // The count is in characters, not bytes: three UTF-16 units take 6 bytes and are counted as 3.
  FmtAppendU16(entry, static_cast<uint16_t>(wide ? characterBytes / 2 : characterBytes));
  entry += AOptionAndCharacters;
  return entry;
}

// APlainEntry with the rich option, the run count behind the option byte
// and the runs behind the characters.
std::string WithRuns(const std::string& APlainEntry, const std::string& ARuns) {
  // For "Hi" with one run, count 2, option 0 and the two characters become count 2, option 8, run
  // count 1, the two characters and 4 run bytes.
  std::string entry = APlainEntry.substr(0, kOptionByte);
  FmtAppendU8(entry, static_cast<uint8_t>(APlainEntry[kOptionByte]) | kSSTRichOption);
  FmtAppendU16(entry, static_cast<uint16_t>(ARuns.size() / kSSTRunSize));
  entry.append(APlainEntry, kOptionByte + 1);
  entry += ARuns;
  return entry;
}

// The entry of a cell's string value, with the runs of its rich format.
std::string CellEntry(const TCell& ACell, TVirtualFontTable& AFonts) {
  const std::string entry = MakeSSTEntry(ACell.Value());
  if (ACell.RichFormat().empty()) return entry;
  // The length is read back from the entry because the text may have been cut; the runs must fit
  // the text as written.
  const std::string runs = RichTextToRuns(ACell.RichFormat(), ACell.FontTableIndex(), AFonts, FmtReadU16(entry, 0));
  return runs.empty() ? entry : WithRuns(entry, runs);
}

}  // namespace

std::u16string CutForCell(const std::u16string& AText) {
  if (AText.size() <= kMaxWrittenTextLength) return AText;
  size_t Length = kMaxWrittenTextLength;
  const char16_t Last = AText[Length - 1];
  if (Last >= 0xD800 && Last <= 0xDBFF) --Length;  // a high surrogate without its partner
  return AText.substr(0, Length);
}

uint32_t TSharedStringTable::AddEntry(const std::string& AEntry) {
  const int32_t found = FSST.IndexByKey(AEntry);
  if (found >= 0) return static_cast<uint32_t>(found);
  FSST.Add(AEntry);
  return static_cast<uint32_t>(FSST.Count() - 1);
}

std::string MakeSSTEntry(const TCellValue& AValue) {
  switch (AValue.VarType()) {
    case TVarType::varString:
      return CountedEntry(AnsiToBiffString(AValue.AnsiText().substr(0, kMaxWrittenTextLength)));
    case TVarType::varOleStr:
    case TVarType::varUString: {
      std::string wide(1, static_cast<char>(kSSTUTF16Option));
      AppendUTF16LE(wide, CutForCell(AValue.WideText()));
      return CountedEntry(wide);
    }
    default:
      return {};
  }
}

TSSTIndex BuildSST(TWorkbook& AWorkbook, TSharedStringTable& ATable) {
  TSSTIndex index(static_cast<size_t>(AWorkbook.Sheets().Count()));
  for (int32_t s = 0; s < AWorkbook.Sheets().Count(); ++s) {
    const TCells& cells = AWorkbook.Sheets().GetItem(s).Cells();
    std::vector<uint32_t>& sheetIndex = index[static_cast<size_t>(s)];
    sheetIndex.reserve(static_cast<size_t>(cells.Count()));
    for (int c = 0; c < cells.Count(); ++c) {
      const TCell& cell = *cells.GetItemByIndex(c);
      // Counted per cell, before duplicates are merged: two cells with the same overlong text
      // count as two.
      if (cell.Value().IsString() && cell.Value().TextLength() > kMaxWrittenTextLength) ATable.CountCutText();
      // The 0 for other cells keeps positions in step with the store. It is also the first entry's
      // index, so the cell's type must be checked before using it.
      sheetIndex.push_back(cell.Value().IsString() ? ATable.AddEntry(CellEntry(cell, AWorkbook.FontTable())) : 0);
    }
  }
  return index;
}

}  // namespace qm::xlswriter
