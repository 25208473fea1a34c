// The "Lemma forms" window.
#include "views/lemma_shower_form.h"

#include <algorithm>

#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/window/clipboard.h"
#include "platform/window/string_list.h"
#include "views/grid_clipboard.h"
#include "views/placed_control.h"
#include "views/text_typeface_form.h"

namespace qm::views {

TFormLemmaShower::TFormLemmaShower()
    : HeaderControl1(Placed<THeaderControl>(*this)),
      StyledColumnListbox1(Placed<TStyledColumnListbox>(*this)),
      GvPopupMenu1(Create<TGvPopupMenu>()),
      Print1(GvPopupMenu1.Items().Add(u"Print")),
      Copy1(GvPopupMenu1.Items().Add(u"Copy")) {
  Caption = u"Lemma forms";
  PopupMenu = &GvPopupMenu1;
  StyledColumnListbox1.PopupMenu = &GvPopupMenu1;
  Print1.OnClick = [this] { Print1Click(); };
  Copy1.OnClick = [this] { Copy1Click(); };
  SetSortHandler({});
  TakeTextSettingsTypeface(*this);
}

void TFormLemmaShower::SetComponentStyle(TGvStyle style) {
  TGvStylableForm::SetComponentStyle(style);
  StyledColumnListbox1.SetComponentStyle(style);
}

void TFormLemmaShower::Print1Click() {
  if (OnPrintText) OnPrintText(Caption, ListText());
}

bool TFormLemmaShower::Copy1Click() {
  try {
    return PutTextOnClipboard(ListText(), platform::Clipboard());
  } catch (const platform::EClipboardError& e) {
    platform::ShowErrorMessage(u"The lines could not be copied: " + platform::Utf8ToUtf16(e.what()));
    return false;
  }
}

void TFormLemmaShower::SetSortHandler(const TSortStringsOnColumn& handler) {
  StyledColumnListbox1.OnSortTheColumn =
      handler ? handler : [this](TStyledColumnListbox&, int32_t column, bool ascending) {
        StyledColumnListbox1SortTheColumn(column, ascending);
      };
}

void TFormLemmaShower::SetTheHeaders(const TArray_of_stringAndIntegerRec& Headers) {
  HeaderControl1.Sections.clear();
  int32_t used = 0;
  for (std::size_t i = 0; i < Headers.size(); ++i) {
    THeaderSection section;
    section.Text = Headers[i].s;
    const bool last = i + 1 == Headers.size();
    section.Width = last ? std::max(0, StyledColumnListbox1.Width() - used) : Headers[i].i;
    used += section.Width;
    HeaderControl1.Sections.push_back(section);
  }
  StyledColumnListbox1.SetHeaderControl(&HeaderControl1);
}

std::u16string TFormLemmaShower::ListText() const {
  std::u16string text;
  for (const std::u16string& line : StyledColumnListbox1.Items) {
    if (!text.empty()) text += u"\r\n";
    text += line;
  }
  return text;
}

void TFormLemmaShower::StyledColumnListbox1SortTheColumn(int32_t /*column*/, bool ascending) {
  std::vector<std::u16string>& lines = StyledColumnListbox1.Items;
  std::stable_sort(lines.begin(), lines.end(), [](const std::u16string& a, const std::u16string& b) {
    return platform::CompareTextIgnoringCase(a, b) < 0;
  });
  if (ascending) std::reverse(lines.begin(), lines.end());
}

}  // namespace qm::views
