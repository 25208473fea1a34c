// The word-cloud options window.
#include "app/word_cloud_options_form.h"

#include <algorithm>

#include "platform/rt/resources.h"
#include "platform/services/neighbour_dialogs.h"
#include "platform/window/keys.h"
#include "views/placed_control.h"
#include "views/text_edits.h"
#include "views/text_typeface_form.h"

namespace qm::app {

using platform::list_type;

namespace {

// The list of columns, with OK at its right below it; wide enough that
// the window's title shows whole.
constexpr int32_t kOptionsMargin = 8;
constexpr int32_t kListWidth = 340, kListHeight = 220;
constexpr int32_t kOkWidth = 90, kOkHeight = 28;
// The OK picture of the shared OK-and-help image list.
constexpr int32_t kOkImage = 1;

}  // namespace

bool CloudColumnIsChosen(list_type type) {
  return type == list_type::KeyWordsPlot || type == list_type::Patterns || type == list_type::Collocates;
}

TFormWordCloudOptions::TFormWordCloudOptions()
    : ListBox1(views::Named<platform::TListBox>(*this, "ListBox1")),
      GvGlowButtonOK(views::Named<views::TGlowButton>(*this, "GvGlowButtonOK", u"OK")) {
  ListBox1.SetBounds(kOptionsMargin, kOptionsMargin, kListWidth, kListHeight);
  GvGlowButtonOK.SetBounds(kOptionsMargin + kListWidth - kOkWidth, 2 * kOptionsMargin + kListHeight, kOkWidth,
                           kOkHeight);
  SetBounds(0, 0, kListWidth + 2 * kOptionsMargin, kListHeight + kOkHeight + 3 * kOptionsMargin);
  GvGlowButtonOK.Default = true;
  GvGlowButtonOK.OnClick = [this] { GvGlowButtonOKClick(); };
  // A double click on a line chooses it as OK does.
  ListBox1.OnDblClick = [this] { GvGlowButtonOK.Click(); };
  // Escape leaves the list's cloud column as it was.
  KeyPreview = true;
  OnKeyDown = [this](uint16_t& key, platform::TShiftState) {
    if (key != platform::VK_ESCAPE) return;
    key = 0;
    ModalResult = platform::mrCancel;
  };
  OnShow = [this] { FormShow(); };
  OnActivate = [this] { FormActivate(); };
}

void TFormWordCloudOptions::FormShow() {
  ListBox1.Items.Clear();
  GvGlowButtonOK.ImageIndex = kOkImage;
  Caption = platform::ResourceText("_QMChooseColumnForData");
  if (list == nullptr) return;
  const datamodel::TGridHeaderList& headings = list->GridHeadings();
  for (int32_t i = 0; i < headings.Count(); ++i) ListBox1.Items.Add(u"  " + headings.GetHeadingCaption(i));
}

void TFormWordCloudOptions::FormActivate() {
  ActivateVizorer();
  views::TakeTextSettingsTypeface(*this);
}

void TFormWordCloudOptions::GvGlowButtonOKClick() {
  // The window closes with OK only once the question below is answered:
  // a form already closing would end the question's own wait with it.
  ChooseColumn();
  ModalResult = platform::mrOk;
}

void TFormWordCloudOptions::ChooseColumn() {
  const int32_t chosen = ListBox1.ItemIndex();
  if (list == nullptr || chosen < 0 || chosen >= ListBox1.Items.Count()) return;
  if (!platform::AskDataFromColumn(views::Trimmed(ListBox1.Items[chosen]))) return;
  switch (listtype) {
    case list_type::KeyWordsPlot:
    case list_type::Patterns:
      list->cloudDataCol = std::max(1, chosen);
      break;
    case list_type::Collocates:
      list->cloudDataCol = chosen;
      break;
    default:
      break;
  }
}

}  // namespace qm::app
