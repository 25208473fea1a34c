// TFormRichTextShowing: the source-text viewer of the Details window, a
// window showing a source text with chosen words highlighted, in which the
// user steps from one highlight to the next, greys or hides the markup,
// saves, prints and copies. The text fills the window above its status bar
// of four panels: progress and the current highlight's number, then the
// number of highlights found.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolhub/records.h"
#include "platform/window/file_dialogs.h"
#include "platform/window/menus.h"
#include "platform/window/rich_edit.h"
#include "platform/window/status_bar.h"
#include "views/source_text_render.h"
#include "views/source_text_view.h"
#include "views/stylable_form.h"

namespace qm::views {

// How the program saves, prints and copies, lent to the viewer: save asks
// where (proposing a name) and says whether it saved; print shows the
// print preview titled title; copy puts text on the clipboard (false, the
// user told, when it could not).
struct TRichTextCommands {
  std::function<bool(platform::TSaveDialog& dialog, const std::string& proposed_name, const platform::TRichEdit& edit)>
      save;
  std::function<void(const std::u16string& title, const platform::TRichEdit& edit)> print;
  std::function<bool(const std::u16string& text)> copy;
};

class TFormRichTextShowing : public TGvStylableForm {
public:
  explicit TFormRichTextShowing(TRichTextCommands commands = {});

  // The text and its highlights, and the edit they are drawn into.
  TSourceTextRichEdit SourceTextRichEdit;
  platform::TRichEdit& SourceTextEdit;
  platform::TStatusBar& GvOfficeStatusBar1;
  platform::TPopupMenu& PopupMenuSourceText;
  platform::TMenuItem& SaveItem;
  platform::TMenuItem& PrintItem;
  platform::TMenuItem& CopyItem;
  // The item that hides or restores the markup.
  platform::TMenuItem& ClearMarkupItem;
  std::vector<std::u16string> current_KWS;
  int32_t selected_highlight = -1;

  // Passed to the text: where markup runs, and how plain text (as_default)
  // or the key words look.
  void SetMarkupEtc(int32_t span, char16_t markup_on, char16_t markup_off);
  void SetColoursEtc(bool as_default, platform::TColor text, platform::TColor background, bool bold);
  // The text is set in the typeface of the text settings (at 8 points at
  // least), right-aligned for a language read right to left.
  void SetTypeface(const platform::TTypefaceRec& typeface, bool right_to_left);
  // Draws the text as it now stands.
  void ShowText();

  // Highlights current_KWS and steps to the first; panel 1 says how many
  // were found.
  void HighlightKWs();
  void ClearStatusBar();
  // The "next" and "previous" commands; false when no highlight is left
  // that way.
  bool GotoNextKW(bool backwards);
  // Greys the markup; a text of more than 20000 characters asks first. False
  // when the user declined.
  bool GreyMarkup();
  // Hides the markup, or shows it again.
  void ToggleMarkup();
  // "Save", "Print", "Copy ": false when nothing was done.
  bool Save();
  bool Print();
  // The highlight stepped to, or the whole text when none is.
  bool Copy();
  // Offers to stop the running work at the current position; true when
  // the user agreed.
  bool AskStopHere();

private:
  void LayOut();

  TRichTextCommands fCommands;
  platform::TSaveDialog& fSaveDialog;
  TSourceTextSetting fSetting;
};

}  // namespace qm::views
