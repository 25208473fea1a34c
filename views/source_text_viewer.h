// TFormRichTextShowing: the source-text viewer, a window showing a source
// text with chosen words highlighted, in which the user steps from one
// highlight to the next and greys or hides the markup. Its status bar has
// four panels: progress and the current highlight's number, then the
// number of highlights found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/menus.h"
#include "platform/window/status_bar.h"
#include "views/source_text_view.h"
#include "views/stylable_form.h"

namespace qm::views {

class TFormRichTextShowing : public TGvStylableForm {
public:
  TFormRichTextShowing();

  TSourceTextRichEdit SourceTextRichEdit;
  platform::TStatusBar& GvOfficeStatusBar1;
  platform::TPopupMenu& PopupMenuSourceText;
  // The item that hides or restores the markup.
  platform::TMenuItem& ClearMarkupItem;
  std::vector<std::u16string> current_KWS;
  int32_t selected_highlight = -1;

  // Highlights current_KWS; panel 1 says how many were found.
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
  // Offers to stop the running work at the current position; true when
  // the user agreed.
  bool AskStopHere();
};

}  // namespace qm::views
