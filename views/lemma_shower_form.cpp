// The "Lemma forms" window.
#include "views/lemma_shower_form.h"

#include <algorithm>

#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/ui/image.h"
#include "platform/window/clipboard.h"
#include "platform/window/string_list.h"
#include "views/grid_clipboard.h"
#include "views/placed_control.h"
#include "views/text_typeface_form.h"

namespace qm::views {

namespace {

// The window as it first opens: wide enough for two columns of words and
// numbers, high enough for this many lines under the heading row.
constexpr int32_t kOpeningWidth = 360;
constexpr int32_t kOpeningLines = 20;
// Room above and below the text of a heading or a line.
constexpr int32_t kRowPadding = 4;

// Measures on the canvas of a one-pixel image, so it works before anything is painted. The sample
// has a capital and a letter with a descender.
int32_t TextHeight(const platform::TFont& font) {
  platform::TImage measuring(1, 1);
  measuring.Canvas().Font = font;
  return measuring.Canvas().TextExtent(u"Xg").cy;
}

}  // namespace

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
  // An empty handler stands for the default sort, so the columns can be sorted before any owner
  // sets one.
  SetSortHandler({});
  // The typeface comes before the two height measurements below, which read the fonts, and the
  // heights come before SetBounds, which is computed from them.
  TakeTextSettingsTypeface(*this);
  fHeaderHeight = TextHeight(HeaderControl1.Font) + kRowPadding;
  StyledColumnListbox1.ItemHeight = TextHeight(StyledColumnListbox1.Font) + kRowPadding;
  SetBounds(Left(), Top(), kOpeningWidth, fHeaderHeight + kOpeningLines * StyledColumnListbox1.ItemHeight);
  OnResize = [this] { LayOut(); };
  // OnResize was attached only after SetBounds, so the first layout is made by hand.
  LayOut();
}

void TFormLemmaShower::LayOut() {
  HeaderControl1.SetBounds(0, 0, Width(), fHeaderHeight);
  // The height stops at 0 when the window is lower than the heading row. FillLastSection follows
  // because it reads the width set here.
  StyledColumnListbox1.SetBounds(0, fHeaderHeight, Width(), std::max(0, Height() - fHeaderHeight));
  FillLastSection();
}

// With sections of 100, 80 and 60 over a table 360 wide, the last becomes 360 - 180 = 180. When
// the others already fill the table it becomes 0, never negative.
void TFormLemmaShower::FillLastSection() {
  std::vector<THeaderSection>& sections = HeaderControl1.Sections;
  if (sections.empty()) return;
  int32_t others = 0;
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) others += sections[i].Width;
  sections.back().Width = std::max(0, StyledColumnListbox1.Width() - others);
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
  // Starting from the list box's RightEdgeCover makes room for it beside the columns: records of
  // 150 and 100 ask for 250 plus that cover. The sum uses the records' own widths, as
  // FillLastSection changes the last section's.
  int32_t records_width = StyledColumnListbox1.RightEdgeCover;
  for (const TStringAndIntegerRec& record : Headers) {
    THeaderSection section;
    section.Text = record.s;
    section.Width = record.i;
    records_width += record.i;
    HeaderControl1.Sections.push_back(section);
  }
  StyledColumnListbox1.SetHeaderControl(&HeaderControl1);
  if (!Headers.empty()) StyledColumnListbox1.SetColumnWidths(Headers.front().i);
  FillLastSection();
  // The last record's width beside the screen's bar, too.
  if (Width() < records_width) SetBounds(Left(), Top(), records_width, Height());
}

std::u16string TFormLemmaShower::ListText() const {
  std::u16string text;
  for (const std::u16string& line : StyledColumnListbox1.Items) {
    if (!text.empty()) text += u"\r\n";
    text += line;
  }
  return text;
}

// The column plays no part, because whole lines are compared. Lines that differ only in case keep
// their order in the A to Z result; the reversal for Z to A turns that order round as well.
void TFormLemmaShower::StyledColumnListbox1SortTheColumn(int32_t /*column*/, bool ascending) {
  std::vector<std::u16string>& lines = StyledColumnListbox1.Items;
  std::stable_sort(lines.begin(), lines.end(), [](const std::u16string& a, const std::u16string& b) {
    return platform::CompareTextIgnoringCase(a, b) < 0;
  });
  if (ascending) std::reverse(lines.begin(), lines.end());
}

}  // namespace qm::views
