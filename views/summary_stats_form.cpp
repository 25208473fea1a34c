// The "Search Statistics" window.
#include "views/summary_stats_form.h"

#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"
#include "views/help_request.h"
#include "views/placed_control.h"
#include "views/text_typeface_form.h"
#include "views/tool_file_dialogs.h"
#include "views/user_text_file.h"

namespace qm::views {

namespace {

// The stop button puts this into panic_mode. CollectSearches and ButtonSearchClick here, and the
// loop in ComputeSearchStatistics, test only whether that is other than 0.
constexpr int32_t kStopAsSoonAsPossible = 2;

// The column number travels in the item's object slot, because hidden columns are left out of the
// boxes and an item's position therefore differs from its column. With nothing chosen the result
// is -1, which the callers take as no column.
int32_t ColumnOf(const platform::TComboBox& box) {
  const int32_t chosen = box.ItemIndex();
  return chosen < 0 ? -1 : static_cast<int32_t>(reinterpret_cast<intptr_t>(box.Items.Objects(chosen)));
}

// Packs a column number into the pointer-sized slot of a combo box item; ColumnOf unpacks it. The
// pointer refers to no object and must not be dereferenced or freed.
void* AsObject(int32_t column) { return reinterpret_cast<void*>(static_cast<intptr_t>(column)); }

int32_t HelpTopicOfTool(platform::tool_type tool) {
  switch (tool) {
    case platform::tool_type::WordListTool: return 5470;
    case platform::tool_type::ConcordanceTool: return 5460;
    default: return 4730;
  }
}

}  // namespace

// The control members are references, initialised in the order the class declares them. A panel
// must therefore be declared before the controls made inside it, as GroupBox1 is before
// GroupBoxSearches, and GroupBoxSearches before ElMemoSearches.
TFormSummaryStats::TFormSummaryStats()
    : GroupBox1(Named<platform::TPanel>(*this, "GroupBox1")),
      GroupBoxSearches(Named<platform::TPanel>(GroupBox1, "GroupBoxSearches", u"searches")),
      ElMemoSearches(Named<platform::TMemo>(GroupBoxSearches, "ElMemoSearches")),
      GroupBoxResults(Named<platform::TPanel>(GroupBox1, "GroupBoxResults", u"results")),
      ElMemoResults(Named<platform::TMemo>(GroupBoxResults, "ElMemoResults")),
      GroupBoxSearchColumn(Named<platform::TPanel>(*this, "GroupBoxSearchColumn", u"search column")),
      ComboBoxSearch(Named<platform::TComboBox>(GroupBoxSearchColumn, "ComboBoxSearch")),
      GroupBoxCumulative(Named<platform::TPanel>(*this, "GroupBoxCumulative", u"cumulative column")),
      CheckBoxCumulative(Named<platform::TCheckBox>(GroupBoxCumulative, "CheckBoxCumulative", u"activated")),
      ComboBoxCumulative(Named<platform::TComboBox>(GroupBoxCumulative, "ComboBoxCumulative")),
      GroupBoxBreakdown(Named<platform::TPanel>(*this, "GroupBoxBreakdown", u"breakdown by")),
      CheckBoxBreakdown(Named<platform::TCheckBox>(GroupBoxBreakdown, "CheckBoxBreakdown", u"activated")),
      ComboBoxBreakdown(Named<platform::TComboBox>(GroupBoxBreakdown, "ComboBoxBreakdown")),
      ButtonLoad(Named<platform::TButton>(*this, "ButtonLoad", u"Load")),
      ButtonSearch(Named<platform::TButton>(*this, "ButtonSearch", u"Count")),
      ButtonHelp(Named<platform::TButton>(*this, "ButtonHelp", u"Help")),
      ElPopupButtonStop(Named<platform::TButton>(*this, "ElPopupButtonStop", u"stop")),
      PCProgressBar1(Named<platform::TPCProgressBar>(*this, "PCProgressBar1")) {
  Caption = u"Search Statistics";
  // Counts are read by their last digits, as in a column of figures.
  ElMemoResults.ReadOnly = true;
  ElMemoResults.Alignment = platform::TAlignment::taRightJustify;
  ElMemoResults.WordWrap = true;
  ComboBoxSearch.Style = platform::TComboBoxStyle::csDropDownList;
  ComboBoxCumulative.Style = platform::TComboBoxStyle::csDropDownList;
  ComboBoxBreakdown.Style = platform::TComboBoxStyle::csDropDownList;
  ComboBoxSearch.OnSelect = [this] { ComboBoxSearchSelect(); };
  ButtonLoad.OnClick = [this] { ButtonLoadClick(); };
  ButtonSearch.OnClick = [this] { ButtonSearchClick(); };
  // The tool is read at the click, not when the window is made, so the topic follows the tool that
  // is current then.
  ButtonHelp.OnClick = [] { PostHelpRequest(HelpTopicOfTool(platform::current_tool_var)); };
  // Only raises the flag; the loops that collect and count the searches notice it at their next
  // test.
  ElPopupButtonStop.OnClick = [] { platform::panic_mode = kStopAsSoonAsPossible; };
  PCProgressBar1.SetRangePos(2, 0);
  TakeTextSettingsTypeface(*this);
}

// May be called again for another list: the boxes are emptied and refilled, while the texts in the
// memos stay. Only the address of Alist is kept, so the list must live for as long as Count can be
// clicked.
void TFormSummaryStats::SetTheHeaders(TSummaryStatsFunct AOnSummaryStats, int32_t aColumn,
                                      datamodel::TQMBaseDataClass& Alist) {
  for (platform::TComboBox* box : {&ComboBoxSearch, &ComboBoxCumulative, &ComboBoxBreakdown}) box->Items.Clear();
  fOnSummaryStats = std::move(AOnSummaryStats);
  fDataColumn = aColumn;
  fDataList = &Alist;
  const datamodel::TGridHeaderList& headings = Alist.GridHeadings();
  // Writes to the caller's list: one zero for each decimal of the searched column, so 2 decimals
  // give "00".
  Alist.decimal_places_string = std::u16string(headings.GetHeading(aColumn).decimals, u'0');
  // Starts at 1, so column 0 is not offered in any of the boxes.
  for (int32_t column = 1; column < headings.Count(); ++column) {
    const datamodel::grid_head_type32 heading = headings.GetHeading(column);
    if (!heading.visible) continue;
    // Add returns the position in the box, which is what SetItemIndex needs below. If columns 1
    // and 3 are shown and 2 is hidden, column 3 stands at position 1.
    const int32_t index = ComboBoxSearch.Items.Add(heading.caption, AsObject(column));
    ComboBoxBreakdown.Items.Add(heading.caption, AsObject(column));
    if (heading.is_numeric) ComboBoxCumulative.Items.Add(heading.caption, AsObject(column));
    if (column == aColumn) {
      ComboBoxSearch.SetItemIndex(index);
      GroupBox1.Caption = heading.caption;
    }
  }
}

void TFormSummaryStats::ComboBoxSearchSelect() {
  // Without a selection the previous column and the group's title stay as they are.
  if (ComboBoxSearch.ItemIndex() < 0) return;
  GroupBox1.Caption = ComboBoxSearch.Text();
  fDataColumn = ColumnOf(ComboBoxSearch);
}

void TFormSummaryStats::ButtonLoadClick() {
  TForceViewOpenFileDialog dialog;
  dialog.Title = kLoadSearchesTitle;
  dialog.fDisplayFolderOption = static_cast<uint8_t>(platform::GetOpenAndSaveDialogOption());
  if (dialog.Execute()) LoadSearches(dialog.FileName);
}

void TFormSummaryStats::LoadSearches(const std::string& file_name) {
  const std::optional<std::u16string> searches = ReadUserTextFile(file_name);
  if (searches) ElMemoSearches.Lines.SetText(*searches);
}

// Copies the lines that are not empty, in their order. Dropping empty lines means a search's index
// can be lower than its line number in the memo: "a", "", "b" give two searches, "b" being number
// 1.
std::vector<std::u16string> TFormSummaryStats::CollectSearches() {
  std::vector<std::u16string> searches;
  const int32_t lines = ElMemoSearches.Lines.Count();
  PCProgressBar1.SetRangePos(1, lines);
  for (int32_t i = 0; i < lines; ++i) {
    PCProgressBar1.SetRangePos(2, i + 1);
    platform::MyYieldProcess();
    // Once a stop is asked for, the remaining lines are passed over but still counted on the
    // progress bar, and the searches gathered so far are returned.
    if (platform::panic_mode != 0) continue;
    const std::u16string& line = ElMemoSearches.Lines[i];
    if (!line.empty()) searches.push_back(line);
  }
  return searches;
}

void TFormSummaryStats::ButtonSearchClick() {
  if (!fOnSummaryStats || fDataList == nullptr) return;
  // The same vector goes to the counting routine and to SummaryResultLines, which pairs searches
  // and counts by index, so it must not change in between.
  const std::vector<std::u16string> searches = CollectSearches();
  ElMemoResults.Lines.Clear();
  // An unticked box and a ticked one with no column chosen both end as -1, so the two flags below
  // are derived from the columns and cannot disagree with them.
  const int32_t breakdown_column = CheckBoxBreakdown.Checked() ? ColumnOf(ComboBoxBreakdown) : -1;
  const int32_t cumulative_column = CheckBoxCumulative.Checked() ? ColumnOf(ComboBoxCumulative) : -1;
  const bool breaking_down = breakdown_column >= 0;
  const bool cumulative = cumulative_column >= 0;
  const TSummaryArrays arrays = fOnSummaryStats(*fDataList, cumulative, breaking_down, fDataColumn, cumulative_column,
                                                breakdown_column, searches);
  // After a stop the partial counts are not shown: the results memo was cleared above and stays
  // empty.
  if (platform::panic_mode == 0) {
    std::vector<std::u16string> lines =
        SummaryResultLines(searches, arrays, cumulative, breakdown_column, platform::current_tool_var);
    ElMemoResults.Lines.Assign(lines);
  }
  // Reached after a stop too, so the bar is set back either way.
  PCProgressBar1.SetRangePos(2, 0);
}

}  // namespace qm::views
