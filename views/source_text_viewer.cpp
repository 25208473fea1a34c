// The commands of the source-text viewer.
#include "views/source_text_viewer.h"

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "views/message_routines.h"

namespace qm::views {

namespace {

constexpr int32_t kViewerHelp = 5650;
constexpr std::size_t kLongestTextGreyedUnasked = 20000;

std::u16string Percent(int64_t done, int64_t total) {
  const int64_t percent = total > 0 ? done * 100 / total : 0;
  return platform::Format(u"%d%%", {percent});
}

}  // namespace

TSourceTextViewer::TSourceTextViewer() : ClearMarkupCaption(platform::ResourceText("_QMRemoveMarkup")) {}

void TSourceTextViewer::HighlightKWs() {
  SourceTextRichEdit.HighlightKWs(current_KWS,
                                  [this](int64_t done, int64_t total) { StatusPanels[0] = Percent(done, total); });
  StatusPanels[1] =
      platform::FormatResource("_QMNFound", {static_cast<double>(SourceTextRichEdit.HighlightsFoundCount())});
}

void TSourceTextViewer::ClearStatusBar() {
  StatusPanels[0].clear();
  StatusPanels[1].clear();
}

bool TSourceTextViewer::GotoNextKW(bool backwards) {
  if (!SourceTextRichEdit.GotoNextKW(backwards)) return false;
  selected_highlight = SourceTextRichEdit.CurrentHighlight();
  StatusPanels[0] = platform::FormattedWithDecimals(selected_highlight + 1, 0);
  return true;
}

bool TSourceTextViewer::GreyMarkup() {
  const std::size_t length = SourceTextRichEdit.Text().size();
  if (length > kLongestTextGreyedUnasked) {
    const auto thousands = static_cast<double>(length / 1000 * 1000);
    if (!AskOKToDoX(platform::FormatResource("_QMGreyMarkupNChars", {thousands}), kViewerHelp)) return false;
  }
  SourceTextRichEdit.ColourMarkupGrey(
      [this](int64_t done, int64_t total) { StatusPanels[0] = Percent(done, total); });
  return true;
}

void TSourceTextViewer::ToggleMarkup() {
  SourceTextRichEdit.SetWithOrWithoutMarkup();
  ClearMarkupCaption =
      platform::ResourceText(SourceTextRichEdit.MarkupHidden() ? "_QMRestoreMarkup" : "_QMRemoveMarkup");
}

bool TSourceTextViewer::AskStopHere() {
  if (platform::panic_mode != 0) return false;
  const auto length = static_cast<int64_t>(SourceTextRichEdit.Text().size());
  const std::u16string where = Percent(SourceTextRichEdit.Position(), length);
  if (!AskOKToDoX(platform::FormatResource("_QMStopAt", {where}), kViewerHelp)) return false;
  SourceTextRichEdit.Stop();
  return true;
}

}  // namespace qm::views
