// TFormSummaryStats: the "Search Statistics" window. The user types (or
// loads) one search per line, picks the column searched and, if wanted, a
// numeric column to add up and a column to break the counts down by; Count
// hands them to the counting routine the main window supplies and shows
// the result lines. Modeless, made once and kept.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/combo_box.h"
#include "platform/window/memo.h"
#include "platform/window/panel.h"
#include "platform/window/progress_bar.h"
#include "views/stylable_form.h"
#include "views/summary_stats.h"

namespace qm::views {

// The title of the dialog that Load opens.
inline constexpr const char16_t* kLoadSearchesTitle = u"Load searches from a text file";

class TFormSummaryStats : public TGvStylableForm {
public:
  TFormSummaryStats();

  // Each group holds its controls, so that a box and the combo box it
  // switches on stand together.
  // The group titled with the search column's heading holds the searches
  // and their results.
  platform::TPanel& GroupBox1;
  platform::TPanel& GroupBoxSearches;
  platform::TMemo& ElMemoSearches;
  platform::TPanel& GroupBoxResults;
  platform::TMemo& ElMemoResults;
  platform::TPanel& GroupBoxSearchColumn;
  platform::TComboBox& ComboBoxSearch;
  platform::TPanel& GroupBoxCumulative;
  platform::TCheckBox& CheckBoxCumulative;
  platform::TComboBox& ComboBoxCumulative;
  platform::TPanel& GroupBoxBreakdown;
  platform::TCheckBox& CheckBoxBreakdown;
  platform::TComboBox& ComboBoxBreakdown;
  platform::TButton& ButtonLoad;
  platform::TButton& ButtonSearch;
  platform::TButton& ButtonHelp;
  platform::TButton& ElPopupButtonStop;
  platform::TPCProgressBar& PCProgressBar1;

  // Offers the list's shown columns (numeric ones for adding up), with
  // aColumn as the column searched.
  void SetTheHeaders(TSummaryStatsFunct AOnSummaryStats, int32_t aColumn, datamodel::TQMBaseDataClass& Alist);
  void ComboBoxSearchSelect();
  // Replaces the searches by the lines of the file; a file that cannot be
  // read changes nothing.
  void LoadSearches(const std::string& file_name);
  void ButtonSearchClick();
  int32_t DataColumn() const { return fDataColumn; }

private:
  void ButtonLoadClick();
  std::vector<std::u16string> CollectSearches();

  TSummaryStatsFunct fOnSummaryStats;
  int32_t fDataColumn = -1;
  datamodel::TQMBaseDataClass* fDataList = nullptr;
};

}  // namespace qm::views
