// The commands of the source-text viewer.
#include "views/source_text_viewer.h"

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "views/message_routines.h"
#include "views/placed_control.h"

namespace qm::views {

namespace {

constexpr int32_t kViewerHelp = 5650;
constexpr std::size_t kLongestTextGreyedUnasked = 20000;

std::u16string Percent(int64_t done, int64_t total) {
  const int64_t percent = total > 0 ? done * 100 / total : 0;
  return platform::Format(u"%d%%", {percent});
}

}  // namespace

TFormRichTextShowing::TFormRichTextShowing()
    : GvOfficeStatusBar1(Placed<platform::TStatusBar>(*this)),
      PopupMenuSourceText(Create<platform::TPopupMenu>()),
      ClearMarkupItem(PopupMenuSourceText.Items().Add(platform::ResourceText("_QMRemoveMarkup"))) {
  Caption = u"Text";
  for (int32_t width : {80, 100, 130, 50}) GvOfficeStatusBar1.AddPanel().Width = width;
  GvOfficeStatusBar1.OnDblClick = [this] { AskStopHere(); };
  platform::TMenuItem& items = PopupMenuSourceText.Items();
  items.Insert(0, u"next", 0, platform::scCtrl | u'N').OnClick = [this] { GotoNextKW(false); };
  items.Insert(1, u"previous", 0, platform::scCtrl | u'P').OnClick = [this] { GotoNextKW(true); };
  items.Insert(2, u"grey markup").OnClick = [this] { GreyMarkup(); };
  ClearMarkupItem.OnClick = [this] { ToggleMarkup(); };
  PopupMenu = &PopupMenuSourceText;
}

void TFormRichTextShowing::HighlightKWs() {
  SourceTextRichEdit.HighlightKWs(current_KWS, [this](int64_t done, int64_t total) {
    GvOfficeStatusBar1.SetPanelText(0, Percent(done, total));
  });
  GvOfficeStatusBar1.SetPanelText(
      1, platform::FormatResource("_QMNFound", {static_cast<double>(SourceTextRichEdit.HighlightsFoundCount())}));
}

void TFormRichTextShowing::ClearStatusBar() {
  GvOfficeStatusBar1.SetPanelText(0, u"");
  GvOfficeStatusBar1.SetPanelText(1, u"");
}

bool TFormRichTextShowing::GotoNextKW(bool backwards) {
  if (!SourceTextRichEdit.GotoNextKW(backwards)) return false;
  selected_highlight = SourceTextRichEdit.CurrentHighlight();
  GvOfficeStatusBar1.SetPanelText(0, platform::FormattedWithDecimals(selected_highlight + 1, 0));
  return true;
}

bool TFormRichTextShowing::GreyMarkup() {
  const std::size_t length = SourceTextRichEdit.Text().size();
  if (length > kLongestTextGreyedUnasked) {
    const auto thousands = static_cast<double>(length / 1000 * 1000);
    if (!AskOKToDoX(platform::FormatResource("_QMGreyMarkupNChars", {thousands}), kViewerHelp)) return false;
  }
  SourceTextRichEdit.ColourMarkupGrey(
      [this](int64_t done, int64_t total) { GvOfficeStatusBar1.SetPanelText(0, Percent(done, total)); });
  return true;
}

void TFormRichTextShowing::ToggleMarkup() {
  SourceTextRichEdit.SetWithOrWithoutMarkup();
  ClearMarkupItem.Caption =
      platform::ResourceText(SourceTextRichEdit.MarkupHidden() ? "_QMRestoreMarkup" : "_QMRemoveMarkup");
}

bool TFormRichTextShowing::AskStopHere() {
  if (platform::panic_mode != 0) return false;
  const auto length = static_cast<int64_t>(SourceTextRichEdit.Text().size());
  const std::u16string where = Percent(SourceTextRichEdit.Position(), length);
  if (!AskOKToDoX(platform::FormatResource("_QMStopAt", {where}), kViewerHelp)) return false;
  SourceTextRichEdit.Stop();
  return true;
}

}  // namespace qm::views
