// The call-stack table (see report_stack_table.h).
#include "crashreport/report/report_stack_table.h"

#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/report_exception_texts.h"
#include "crashreport/report/report_table.h"

namespace qm::crashreport {
namespace {

// Renders a call stack as a fixed-width text table in two passes. The first keeps the rows whose
// detail the options show, turns them into cells and widens the layout. Only then are the widths
// final, so the second pass can write the rules, the headings and the rows. During it TStackBlocks
// sees the kept rows in order, remembers the thread and stack of the previous one, and puts a
// caption before each row that starts a block.
constexpr std::size_t kAddressDigits = 8;

// Cells pass through TableCellText like every other table's: a "|" or a
// line break in a name (an "operator|" for instance) would otherwise split
// the row for every reader of the log.
std::vector<std::string> StackCells(const TCrashDebugInfo& row) {
  // The null test guards the read of ModuleInfo->Name below; a row of detail ddNone keeps its
  // module cell empty even with a module at hand.
  const bool hasModule = row.DebugDetail != TCrashDebugDetail::ddNone && row.ModuleInfo != nullptr;
  return {AddressText(row.Addr),
          hasModule ? TableCellText(ExtractFileName(row.ModuleInfo->Name)) : std::string(),
          TableCellText(row.UnitName),
          TableCellText(row.ClassName),
          TableCellText(row.ProcedureName),
          StackLineCellText(row)};
}

class TStackBlocks {
public:
  // The 4 taken off are the two bars and the line break: a rowLength of 60 leaves 56 inside, and
  // "|" + 56 + "|\r\n" is 60 again. A rowLength below 4 would wrap round.
  TStackBlocks(std::size_t rowLength, const TStackGroupCaption& caption)
      : fInner(rowLength - 4), fCaption(caption) {}

  // The rows that introduce the block of row, when it starts one.
  std::string BlockStart(const TCrashDebugInfo& row) {
    // Rows of threads 5, 5 (ErrorLine), 5 and 7 with the same RunningThread start blocks at the
    // first, second and fourth.
    const bool starts = fFirst || row.ThreadID != fThreadID || row.RunningThread != fRunning || row.ErrorLine;
    std::string text;
    if (starts) {
      const std::string threadRule = "|" + std::string(fInner, '-') + "|\r\n";
      // The first block needs no rule above it, as the caller has just written the heading's.
      if (!fFirst) text += threadRule;
      if (!fFirst && row.RunningThread) text += "|" + std::string(fInner, ' ') + "|\r\n";
      const std::string caption = fCaption ? fCaption(row) : std::string();
      // Cutting a long caption and padding a short one keeps the right bar in line.
      text += "|" + PadRightTo(std::string_view(caption).substr(0, fInner), fInner) + "|\r\n" + threadRule;
    }
    // Kept for every row, not just a block's first, so the next call compares with its direct
    // predecessor.
    fThreadID = row.ThreadID;
    fRunning = row.RunningThread;
    fFirst = false;
    return text;
  }

private:
  std::size_t fInner;
  // Held by reference: the caption function must outlive this object.
  const TStackGroupCaption& fCaption;
  bool fFirst = true;
  uint32_t fThreadID = 0;
  bool fRunning = false;
};

}  // namespace

std::string StackLineCellText(const TCrashDebugInfo& Row) {
  if (Row.Line == 0) return {};
  return std::to_string(Row.Line) + "[" + std::to_string(Row.ProcOffsetLine) + "]";
}

std::string CallStackTableText(const TCrashStackList* List, const TCrashModuleOptions& Options,
                               const TStackGroupCaption& Caption) {
  using M = TMessageType;
  // The order must match the cells of StackCells.
  const std::vector<TTableColumn> columns = {
      {Options.GetExpandedCustomizedText(M::mtCallStack_Address), kAddressDigits},
      {Options.GetExpandedCustomizedText(M::mtCallStack_Name), 0},
      {Options.GetExpandedCustomizedText(M::mtCallStack_Unit), 0},
      {Options.GetExpandedCustomizedText(M::mtCallStack_Class), 0},
      {Options.GetExpandedCustomizedText(M::mtCallStack_Procedure), 0},
      {Options.GetExpandedCustomizedText(M::mtCallStack_Line), 0},
  };
  const TCrashDebugDetails shown = CallStackDetailsShown(Options.CallStackOptions());
  std::vector<const TCrashDebugInfo*> rows;
  std::vector<std::vector<std::string>> cells;
  TTableLayout layout(columns);
  for (int i = 0; List != nullptr && i < List->Count(); ++i) {
    const TCrashDebugInfo* row = List->GetItem(i);
    if (!shown.Contains(row->DebugDetail)) continue;
    // rows and cells grow together, so one index serves both below.
    rows.push_back(row);
    cells.push_back(StackCells(*row));
    layout.Widen(cells.back());
  }
  // Taken after the last Widen; an earlier rule could be too short.
  const std::string rule = layout.Rule();
  std::string text = Options.GetExpandedCustomizedText(M::mtDialog_CallStackHeader) + ":\r\n" + rule + "\r\n" +
                     layout.HeaderRow(columns) + rule;
  if (List != nullptr) {
    text += "\r\n";
    TStackBlocks blocks(layout.RowLength(), Caption);
    for (std::size_t i = 0; i < rows.size(); ++i)
      text += blocks.BlockStart(*rows[i]) + TableRowText(cells[i], layout.Widths());
  }
  return text + rule + "\r\n\r\n";
}

}  // namespace qm::crashreport
