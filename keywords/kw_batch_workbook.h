// The workbook a batch of key-word lists fills when the user asks for the
// results as a spreadsheet: one sheet per text with its key words under the
// grid's column captions, and an overview sheet (sheet 0) with one column
// of words per text. The workbook is saved again after every text, so an
// interrupted batch keeps what it had done.
//
// The spreadsheet writer lives above this layer: it installs
// KWWorkbookMaker. Without one, batches make no workbook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qm::keywords {

class TKeyWordList;

using TKWCellValue = std::variant<std::u16string, double>;

// What a batch needs of a spreadsheet writer.
class TKWWorkbook {
public:
  // A sheet has at most this many columns.
  static constexpr int32_t kMaxColumns = 256;
  // Sheet names are at most this long.
  static constexpr std::size_t kMaxSheetName = 31;

  virtual ~TKWWorkbook() = default;
  virtual int32_t SheetCount() const = 0;
  virtual void AddSheet(const std::u16string& name) = 0;
  // False when the writer refuses the name.
  virtual bool SetSheetName(int32_t sheet, const std::u16string& name) = 0;
  // False for a cell outside the sheet.
  virtual bool SetCell(int32_t sheet, int32_t row, int32_t col, const TKWCellValue& value, bool bold) = 0;
  virtual bool SaveAs(const std::string& path) = 0;
};

using TKWWorkbookMaker = std::function<std::unique_ptr<TKWWorkbook>()>;
extern TKWWorkbookMaker KWWorkbookMaker;

// The workbook of the texts of a batch, or of one zip of word lists.
class TKWBatchWorkbook {
public:
  // path is where the workbook is saved.
  TKWBatchWorkbook(std::unique_ptr<TKWWorkbook> workbook, std::string path);

  // Writes the key words of the next text and saves the workbook; the
  // list ends in alphabetical order. False when any of it could not be
  // written or saved.
  bool AddText(TKeyWordList& kws, const std::u16string& text_name);
  const std::string& Path() const { return fPath; }

private:
  bool WriteTextSheet(TKeyWordList& kws, int32_t sheet);
  bool WriteOverviewColumn(TKeyWordList& kws, int32_t sheet, const std::u16string& name);
  // A name the writer takes: without the characters sheet names may not
  // hold, short enough, and unlike the names of earlier sheets.
  std::u16string SheetNameFor(const std::u16string& text_name, int32_t sheet) const;

  std::unique_ptr<TKWWorkbook> fWorkbook;
  std::string fPath;
  int32_t fSheet = 0;
  std::vector<std::u16string> fNames;
};

// The path a batch saves the workbook of one zip to: the user's workbook
// name with "_" and the zip's name before its extension. Without a zip
// (suffix empty) it is the user's workbook name itself.
std::string BatchWorkbookPath(const std::string& results_to_excel, const std::string& suffix);

}  // namespace qm::keywords
