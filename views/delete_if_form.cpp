// The "Delete If ..." form.
#include "views/delete_if_form.h"

#include "datamodel/heading_sets.h"
#include "views/cell_matcher.h"
#include "views/help_request.h"
#include "views/placed_control.h"
#include "views/text_typeface_form.h"

namespace qm::views {

namespace {
// Lets the user choose a visible column and a search text, and works out which rows match.
// SetTheHeaders must come first, since it supplies the list that RowsToDelete searches; without it
// the result is empty.
constexpr int32_t kDeleteIfHelp = 5320;
}

TFormDeleteIf::TFormDeleteIf()
    : EditContains(Named<platform::TEdit>(*this, "EditContains", u"Line contains:")),
      ComboBox1(Named<platform::TComboBox>(*this, "ComboBox1", u"Column:")),
      ButtonOK(Named<platform::TButton>(*this, "ButtonOK", u"OK")),
      ButtonHelp(Named<platform::TButton>(*this, "ButtonHelp", u"Help")) {
  Caption = u"Delete If ...";
  EditContains.SetText(u"#");
  ComboBox1.Style = platform::TComboBoxStyle::csDropDownList;
  ComboBox1.OnSelect = [this] { ComboBox1Select(); };
  ButtonOK.ModalResult = platform::mrOk;
  ButtonOK.Default = true;
  ButtonHelp.OnClick = [] { PostHelpRequest(kDeleteIfHelp); };
  TakeTextSettingsTypeface(*this);
}

void TFormDeleteIf::SetTheHeaders(int32_t aColumn, datamodel::TQMBaseDataClass& AList) {
  ComboBox1.Items.Clear();
  DataColumn = aColumn;
  // Kept as a plain pointer, so the list must live as long as the form may be asked for rows.
  fDataList = &AList;
  int32_t position = -1;
  // Each caption carries its column number, because hidden columns make positions differ: with
  // columns 1 and 3 visible, position 1 means column 3.
  for (const auto& column : datamodel::VisibleCaptionsOfHeadingList(AList.GridHeadings(), aColumn, position))
    ComboBox1.Items.Add(column.caption, reinterpret_cast<void*>(static_cast<intptr_t>(column.column)));
  ComboBox1.SetItemIndex(position);
}

void TFormDeleteIf::ComboBox1Select() {
  const int32_t chosen = ComboBox1.ItemIndex();
  // With nothing chosen, the earlier DataColumn stays in force.
  if (chosen < 0) return;
  DataColumn = static_cast<int32_t>(reinterpret_cast<intptr_t>(ComboBox1.Items.Objects(chosen)));
}

std::vector<int32_t> TFormDeleteIf::RowsToDelete() const {
  if (fDataList == nullptr) return {};
  return RowsMatchingSearch(*fDataList, DataColumn, EditContains.Text());
}

}  // namespace qm::views
