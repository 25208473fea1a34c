// The batch workbook of key-word lists; see kw_batch_workbook.h.
#include "keywords/kw_batch_workbook.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "keywords/keyword_list.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"
#include "platform/text/collation.h"

namespace qm::keywords {

// Collects the key-word lists of a batch in one workbook: the first sheet is an overview with a
// column of key words per text, and each text also has a sheet with its full table. An added text
// claims the next sheet, gets a name not yet taken, is written to both places, and the workbook is
// then saved, so a batch cut short still has its earlier saves. Writing goes on after a failed
// cell, and the failure shows in the result.
TKWWorkbookMaker KWWorkbookMaker;

namespace {

constexpr std::u16string_view kForbiddenInSheetNames = u"[]:*?/\\";

std::u16string StemOf(const std::u16string& name) {
  return std::filesystem::path(platform::Utf16ToUtf8(name)).stem().u16string();
}

}  // namespace

// The suffix goes between stem and extension: results.xlsx with suffix 2 becomes results_2.xlsx in
// the same folder. Without a suffix the path is returned unchanged.
std::string BatchWorkbookPath(const std::string& results_to_excel, const std::string& suffix) {
  if (suffix.empty()) return results_to_excel;
  const std::filesystem::path path(results_to_excel);
  std::filesystem::path saved = path;
  saved.replace_filename(path.stem().string() + "_" + suffix + path.extension().string());
  return saved.string();
}

TKWBatchWorkbook::TKWBatchWorkbook(std::unique_ptr<TKWWorkbook> workbook, std::string path)
    : fWorkbook(std::move(workbook)), fPath(std::move(path)) {
  // A workbook that already has sheets keeps them, and its first one becomes the overview.
  if (fWorkbook->SheetCount() == 0) fWorkbook->AddSheet(platform::ResourceText("_QMOverall"));
  fWorkbook->SetSheetName(0, platform::ResourceText("_QMOverall"));
}

bool TKWBatchWorkbook::AddText(TKeyWordList& kws, const std::u16string& text_name) {
  const int32_t sheet = ++fSheet;
  // Missing sheets are added with their index as a passing name; the sheet for this text is
  // renamed below.
  while (fWorkbook->SheetCount() <= sheet) {
    fWorkbook->AddSheet(platform::IntToDecStr(fWorkbook->SheetCount()));
    platform::MyYieldProcess();
  }
  const std::u16string name = SheetNameFor(platform::WinUpperCased(StemOf(text_name), kws.LCID()), sheet);
  fNames.push_back(name);
  bool ok = fWorkbook->SetSheetName(sheet, name) && fWorkbook->SetCell(sheet, 0, 0, name, true);
  // Must come before the overview column, which sorts kws again: this sheet shows the rows in the
  // order the list arrived in.
  ok = WriteTextSheet(kws, sheet) && ok;
  ok = WriteOverviewColumn(kws, sheet, name) && ok;
  return fWorkbook->SaveAs(fPath) && ok;
}

bool TKWBatchWorkbook::WriteTextSheet(TKeyWordList& kws, int32_t sheet) {
  const datamodel::TGridHeaderList& headings = kws.GridHeadings();
  bool ok = true;
  for (int32_t c = 1; c < headings.Count(); ++c) {
    ok = fWorkbook->SetCell(sheet, 1, c - 1, headings.GetHeadingCaption(c), true) && ok;
    platform::MyYieldProcess();
  }
  for (int32_t r = 0; r < kws.Count(); ++r) {
    platform::MyYieldProcess();
    for (int32_t c = 1; c < headings.Count(); ++c) {
      // Sheet row 0 holds the text's name and row 1 the headings, so r = 0 asks for grid row 1 and
      // lands in sheet row 2. Grid column 1 lands in sheet column 0.
      int32_t row = r + 1;
      const datamodel::drawgrid_data_rec rec = kws.DrawgridDataRec(c, row, kws.BaseGridKind, true);
      if (rec.data_kind == datamodel::TDataKind::Text)
        ok = fWorkbook->SetCell(sheet, r + 2, c - 1, rec.text, false) && ok;
      else if (rec.data_kind == datamodel::TDataKind::WholeNumber || rec.data_kind == datamodel::TDataKind::Decimal)
        ok = fWorkbook->SetCell(sheet, r + 2, c - 1, static_cast<double>(rec.value), false) && ok;
    }
  }
  return ok;
}

// The overview has a column per text, as far as a sheet has columns.
bool TKWBatchWorkbook::WriteOverviewColumn(TKeyWordList& kws, int32_t sheet, const std::u16string& name) {
  const int32_t col = sheet - 1;
  // Sheet 1 fills column 0. Past the last column the text is left out of the overview, but its own
  // sheet is already written and still gets saved.
  if (col >= TKWWorkbook::kMaxColumns) return false;
  bool ok = fWorkbook->SetCell(0, 0, col, name, true);
  kws.EnsureAlphabeticalAscendingSort();
  kws.DoASort(-1, 0, kws.Count() - 1, false);
  for (int32_t r = 0; r < kws.Count(); ++r) ok = fWorkbook->SetCell(0, r + 1, col, kws.WordOfRow(r), false) && ok;
  return ok;
}

std::u16string TKWBatchWorkbook::SheetNameFor(const std::u16string& text_name, int32_t sheet) const {
  std::u16string name;
  for (char16_t c : text_name)
    if (kForbiddenInSheetNames.find(c) == std::u16string_view::npos) name.push_back(c);
  // A name made up of forbidden characters leaves nothing, so the text on sheet 4 would be called
  // 4.
  if (name.empty()) name = platform::IntToDecStr(sheet);
  const auto taken = [this](const std::u16string& candidate) {
    return std::any_of(fNames.begin(), fNames.end(),
                       [&candidate](const std::u16string& n) { return platform::SameText(n, candidate); }) ||
           platform::SameText(candidate, platform::ResourceText("_QMOverall"));
  };
  std::u16string candidate = name.substr(0, TKWWorkbook::kMaxSheetName);
  // Repeats count from 2. The tail for 2 takes 4 characters with its space and brackets, so at
  // most kMaxSheetName - 4 characters of the name are kept; from 10 on it is one fewer.
  for (int32_t n = 2; taken(candidate); ++n) {
    const std::u16string tail = u" (" + platform::IntToDecStr(n) + u")";
    candidate = name.substr(0, TKWWorkbook::kMaxSheetName - tail.size()) + tail;
  }
  return candidate;
}

}  // namespace qm::keywords
