// Separated text, XML and rich text from a list grid, and the dispatch of
// a save command to its export.
#include "views/grid_text_exports.h"

#include "platform/window/rich_edit.h"
#include "views/grid_xls_export.h"

namespace qm::views {

namespace {

// Turns a grid's chosen rows and columns into separated text, XML or rich text, and routes a save
// command to the export for its format. Each export puts the grid in file-export mode, lets
// TGridExportWalk go through the cells, and reports the outcome. Text and XML are written by the
// walk itself; for rich text the walk feeds TRichTextCellWriter, which fills a rich edit that is
// saved afterwards.
constexpr platform::TColor kSilver = 0xC0C0C0;
constexpr platform::TColor kWhite = 0xFFFFFF;
constexpr platform::TColor kBlack = 0x000000;

platform::TTextAttributes AttributesOf(const platform::TFont& font, bool bold) {
  platform::TTextAttributes attributes;
  attributes.Name = font.Name;
  attributes.Size = font.Size;
  attributes.Style = bold ? platform::fsBold : 0;
  attributes.Color = font.Color;
  return attributes;
}

// Fills the rich edit, run by run, as the walk hands over the cells.
class TRichTextCellWriter final : public TExportCellWriter {
public:
  TRichTextCellWriter(TQMGvStringGrid& grid, platform::TRichEdit& edit) : fGrid(grid), fEdit(edit) {}

  void WriteHeaderLines(const std::vector<std::u16string>& lines) override {
    for (const std::u16string& line : lines) {
      fEdit.SelAttributes = AttributesOf(fGrid.Font, true);
      fEdit.SelAttributes.Color = kBlack;
      fEdit.SelAttributes.BackColor = kSilver;
      fEdit.AppendText(u"\t" + line + u"\n");
    }
  }

  void WriteCell(int32_t position, int32_t listRow, const TGridCellRec& rec) override {
    const bool fixed = position < fGrid.FixedCols() || listRow == 0;
    platform::TTextAttributes attributes = AttributesOf(fixed ? fGrid.FixedFont : fGrid.Font, false);
    attributes.BackColor = fixed ? kSilver : kWhite;
    // The TAB that ends the cell goes with its last run, or alone.
    const std::u16string* last = !rec.suffix.empty() ? &rec.suffix : !rec.text.empty() ? &rec.text : &rec.prefix;
    const auto run = [&](const std::u16string& text, platform::TColor colour) {
      const std::u16string written = &text == last ? text + u"\t" : text;
      if (written.empty()) return;
      attributes.Color = colour;
      fEdit.SelAttributes = attributes;
      fEdit.AppendText(written);
    };
    run(rec.prefix, kSilver);
    run(rec.text, static_cast<platform::TColor>(rec.text_colour));
    run(rec.suffix, kSilver);
  }

  void EndRow(int32_t /*listRow*/) override { fEdit.AppendText(u"\n"); }

private:
  TQMGvStringGrid& fGrid;
  platform::TRichEdit& fEdit;
};

TExportOutcome Reported(TExportOutcome outcome, const std::string& fileName) {
  ReportExportOutcome(outcome, fileName);
  return outcome;
}

}  // namespace

TExportOutcome SaveToTXT(TQMGvStringGrid& grid, const TQMExportSettings& settings, const std::string& fileName) {
  TExportOutcome outcome;
  {
    // The inner block ends the mode before Reported runs, so the message comes up with the grid
    // back in its normal state.
    TFileExportMode mode(grid);
    TGridExportWalk walk(grid, settings);
    outcome = walk.SaveText(fileName, settings.separator);
  }
  return Reported(outcome, fileName);
}

TExportOutcome SaveToXML(TQMGvStringGrid& grid, const TQMExportSettings& settings, const std::string& fileName) {
  TExportOutcome outcome;
  {
    TFileExportMode mode(grid);
    TGridExportWalk walk(grid, settings);
    outcome = walk.SaveXML(fileName);
  }
  return Reported(outcome, fileName);
}

TExportOutcome SaveToRTF(TQMGvStringGrid& grid, const TQMExportSettings& settings, const std::string& fileName) {
  TExportOutcome outcome;
  {
    TFileExportMode mode(grid, &grid.DoingRTF);
    platform::TRichEdit edit;
    edit.SelAttributes = AttributesOf(grid.Font, false);
    edit.SelAttributes.Color = grid.Color;
    TRichTextCellWriter writer(grid, edit);
    TGridExportWalk walk(grid, settings);
    outcome = walk.WalkInto(writer);
    // Only a finished walk is written out; a stopped one keeps its outcome and leaves the target
    // file untouched. A save that does not succeed turns Saved into Failed, so that the report
    // tells the user.
    if (outcome == TExportOutcome::Saved && !edit.SaveToFile(fileName)) outcome = TExportOutcome::Failed;
  }
  return Reported(outcome, fileName);
}

// True means that the export was run, not that it succeeded: the outcome is not passed on, since
// the export has already reported it.
bool ExportGridAs(TQMGvStringGrid& grid, const TQMExportSettings& settings, save_as_format_type asked,
                  const TWorkbookExportDetails& workbook) {
  if (settings.save_format != asked) return false;
  switch (asked) {
    case save_as_format_type::PlainText:
      SaveToTXT(grid, settings, settings.filename);
      return true;
    case save_as_format_type::XML:
      SaveToXML(grid, settings, settings.filename);
      return true;
    case save_as_format_type::RTF:
      SaveToRTF(grid, settings, settings.filename);
      return true;
    case save_as_format_type::Excel:
      SaveToXLS(grid, settings, settings.filename, workbook);
      return true;
    default:
      return false;
  }
}

}  // namespace qm::views
