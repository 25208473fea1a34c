// The commands of the source-text viewer.
#include "views/source_text_viewer.h"

#include <algorithm>
#include <filesystem>

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "views/form_typefaces.h"
#include "views/message_routines.h"
#include "views/placed_control.h"

namespace qm::views {

namespace {

constexpr int32_t kViewerHelp = 5650;
constexpr std::size_t kLongestTextGreyedUnasked = 20000;
constexpr int32_t kStatusBarHeight = 24;
constexpr int32_t kLeastPoints = 8;

// The multiplication comes before the division because integer division would otherwise give 0
// until the work was complete: 1 of 3 gives 100 / 3 = 33. A total of 0, as for an empty text,
// counts as 0% and avoids dividing by zero.
std::u16string Percent(int64_t done, int64_t total) {
  const int64_t percent = total > 0 ? done * 100 / total : 0;
  return platform::Format(u"%d%%", {percent});
}

}  // namespace

TFormRichTextShowing::TFormRichTextShowing(TRichTextCommands commands)
    : SourceTextEdit(Named<platform::TRichEdit>(*this, "SourceTextRichEdit")),
      GvOfficeStatusBar1(Named<platform::TStatusBar>(*this, "GvOfficeStatusBar1")),
      PopupMenuSourceText(Create<platform::TPopupMenu>()),
      SaveItem(PopupMenuSourceText.Items().Add(u"Save")),
      PrintItem(PopupMenuSourceText.Items().Add(u"Print")),
      CopyItem(PopupMenuSourceText.Items().Add(u"Copy ")),
      ClearMarkupItem(PopupMenuSourceText.Items().Add(platform::ResourceText("_QMRemoveMarkup"))),
      fCommands(std::move(commands)),
      fSaveDialog(Create<platform::TSaveDialog>()) {
  Caption = u"Text";
  // Only panels 0 and 1 are written by the methods below; SetPanelText there relies on the panels
  // having been added here.
  for (int32_t width : {80, 100, 130, 50}) GvOfficeStatusBar1.AddPanel().Width = width;
  GvOfficeStatusBar1.OnDblClick = [this] { AskStopHere(); };
  SaveItem.OnClick = [this] { Save(); };
  PrintItem.OnClick = [this] { Print(); };
  CopyItem.OnClick = [this] { Copy(); };
  platform::TMenuItem& items = PopupMenuSourceText.Items();
  // The three insertions go in front of ClearMarkupItem, which the initialisers put at index 3, so
  // the menu runs Save, Print, Copy, next, previous, grey markup and, at index 6, the markup
  // toggle.
  items.Insert(3, u"next", 0, platform::scCtrl | u'N').OnClick = [this] { GotoNextKW(false); };
  items.Insert(4, u"previous", 0, platform::scCtrl | u'P').OnClick = [this] { GotoNextKW(true); };
  items.Insert(5, u"grey markup").OnClick = [this] { GreyMarkup(); };
  ClearMarkupItem.OnClick = [this] { ToggleMarkup(); };
  PopupMenu = &PopupMenuSourceText;
  SourceTextEdit.PopupMenu = &PopupMenuSourceText;
  constexpr int32_t kWidth = 640, kHeight = 480;
  SetBounds(Left(), Top(), kWidth, kHeight);
  OnResize = [this] { LayOut(); };
  // The resize handler is attached only after the first SetBounds, so the first layout is done by
  // hand.
  LayOut();
}

void TFormRichTextShowing::LayOut() {
  // At a height of 480 the text gets 456 and the bar the last 24. A window lower than the bar
  // gives the text height 0 instead of a negative one.
  const int32_t text_height = std::max(0, Height() - kStatusBarHeight);
  SourceTextEdit.SetBounds(0, 0, Width(), text_height);
  GvOfficeStatusBar1.SetBounds(0, text_height, Width(), kStatusBarHeight);
}

void TFormRichTextShowing::SetMarkupEtc(int32_t span, char16_t markup_on, char16_t markup_off) {
  SourceTextRichEdit.SetMarkupEtc(span, markup_on, markup_off);
}

void TFormRichTextShowing::SetColoursEtc(bool as_default, platform::TColor text, platform::TColor background,
                                         bool bold) {
  SourceTextRichEdit.SetColoursEtc(as_default, {text, background, bold});
  // The default background also goes to the edit itself, so that the area no text covers matches
  // the text. Key-word colours must not reach it.
  if (as_default) SourceTextEdit.Color = background;
}

void TFormRichTextShowing::SetTypeface(const platform::TTypefaceRec& typeface, bool right_to_left) {
  // The form's typefaces are set first because fSetting is then read back from the edit's font; a
  // size of 6 is raised to 8. The new setting reaches the drawn text at the next ShowText.
  SetTypefacesOfForm(*this, typeface);
  fSetting = {SourceTextEdit.Font.Name, std::max<int32_t>(kLeastPoints, SourceTextEdit.Font.Size), right_to_left};
}

void TFormRichTextShowing::ShowText() { RenderSourceText(SourceTextRichEdit, fSetting, SourceTextEdit); }

// Searches for the words, then reports the count, then steps to the first highlight, and draws
// once at the end so that the drawing includes both the highlights and the current one.
void TFormRichTextShowing::HighlightKWs() {
  SourceTextRichEdit.HighlightKWs(current_KWS, [this](int64_t done, int64_t total) {
    GvOfficeStatusBar1.SetPanelText(0, Percent(done, total));
    platform::MyYieldProcess();
  });
  // Removes the last percentage; otherwise it would stay in the panel when no highlight is found
  // to replace it.
  GvOfficeStatusBar1.SetPanelText(0, u"");
  GvOfficeStatusBar1.SetPanelText(
      1, platform::FormatResource("_QMNFound", {static_cast<double>(SourceTextRichEdit.HighlightsFoundCount())}));
  // Stays -1 when nothing is found, so an index from an earlier search cannot survive.
  selected_highlight = -1;
  // The reader is taken to the first highlight.
  if (SourceTextRichEdit.GotoNextKW(false)) {
    // Highlights are counted from 0 but shown from 1: index 0 appears as 1.
    selected_highlight = SourceTextRichEdit.CurrentHighlight();
    GvOfficeStatusBar1.SetPanelText(0, platform::FormattedWithDecimals(selected_highlight + 1, 0));
  }
  ShowText();
}

void TFormRichTextShowing::ClearStatusBar() {
  GvOfficeStatusBar1.SetPanelText(0, u"");
  GvOfficeStatusBar1.SetPanelText(1, u"");
}

bool TFormRichTextShowing::GotoNextKW(bool backwards) {
  // The order of the tests matters: with the markup hidden the text is not asked to step at all,
  // so its current highlight stays put. On false the panel and selected_highlight also keep their
  // values.
  if (SourceTextRichEdit.MarkupHidden() || !SourceTextRichEdit.GotoNextKW(backwards)) return false;
  selected_highlight = SourceTextRichEdit.CurrentHighlight();
  GvOfficeStatusBar1.SetPanelText(0, platform::FormattedWithDecimals(selected_highlight + 1, 0));
  // Stepping only moves the selection in the edit; the text is not rendered again as it is after
  // highlighting or greying.
  SelectCurrentHighlight(SourceTextRichEdit, SourceTextEdit);
  return true;
}

bool TFormRichTextShowing::GreyMarkup() {
  const std::size_t length = SourceTextRichEdit.Text().size();
  if (length > kLongestTextGreyedUnasked) {
    // The question gives the length rounded down to whole thousands, so 25999 characters are
    // announced as 25000. A text of exactly 20000 is greyed without asking.
    const auto thousands = static_cast<double>(length / 1000 * 1000);
    if (!AskOKToDoX(platform::FormatResource("_QMGreyMarkupNChars", {thousands}), kViewerHelp)) return false;
  }
  SourceTextRichEdit.ColourMarkupGrey(
      [this](int64_t done, int64_t total) { GvOfficeStatusBar1.SetPanelText(0, Percent(done, total)); });
  ShowText();
  return true;
}

void TFormRichTextShowing::ToggleMarkup() {
  SourceTextRichEdit.SetWithOrWithoutMarkup();
  // Chosen after the switch, so the caption names what the next click will do: once the markup is
  // hidden the item offers to restore it.
  ClearMarkupItem.Caption =
      platform::ResourceText(SourceTextRichEdit.MarkupHidden() ? "_QMRestoreMarkup" : "_QMRemoveMarkup");
  ShowText();
}

bool TFormRichTextShowing::Save() {
  // An unset command is an empty std::function, and calling one throws, so it is tested first. The
  // edit's text is tested, not the source text, because the edit is what gets handed over.
  if (!fCommands.save || SourceTextEdit.Text().empty()) return false;
  // The stem drops any folder and the last extension, so a caption of notes.v2.txt proposes
  // notes.v2.txt again instead of doubling the extension. A caption with no stem proposes "source
  // text.txt".
  const std::string stem = std::filesystem::path(platform::Utf16ToUtf8(Caption)).stem().string();
  return fCommands.save(fSaveDialog, (stem.empty() ? std::string("source text") : stem) + ".txt", SourceTextEdit);
}

bool TFormRichTextShowing::Print() {
  if (!fCommands.print || SourceTextEdit.Text().empty()) return false;
  fCommands.print(Caption, SourceTextEdit);
  return true;
}

bool TFormRichTextShowing::Copy() {
  // The selection is asked for only when a highlight is current. If it turns out empty, the edit's
  // whole text is copied instead.
  const std::u16string selected =
      SourceTextRichEdit.CurrentHighlight() >= 0 ? SourceTextRichEdit.SelectedText() : std::u16string();
  const std::u16string text = selected.empty() ? SourceTextEdit.Text() : selected;
  // False covers a missing command, an empty text and a copy that the command itself reports as
  // failed.
  return fCommands.copy && !text.empty() && fCommands.copy(text);
}

bool TFormRichTextShowing::AskStopHere() {
  // No question is put while panic_mode is anything but 0.
  if (platform::panic_mode != 0) return false;
  const auto length = static_cast<int64_t>(SourceTextRichEdit.Text().size());
  // The position is given as a share of the source text, so position 500 of 2000 characters is
  // shown as 25%.
  const std::u16string where = Percent(SourceTextRichEdit.Position(), length);
  if (!AskOKToDoX(platform::FormatResource("_QMStopAt", {where}), kViewerHelp)) return false;
  SourceTextRichEdit.Stop();
  return true;
}

}  // namespace qm::views
