// The source-text viewer: a source text with chosen words highlighted, the
// user stepping from one highlight to the next, greying or hiding the
// markup. Its status line has four panels: progress and the current
// highlight's number, then the number of highlights found.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "views/source_text_view.h"

namespace qm::views {

class TSourceTextViewer {
public:
  TSourceTextViewer();

  TSourceTextRichEdit SourceTextRichEdit;
  std::u16string Caption = u"Text";
  std::array<std::u16string, 4> StatusPanels;
  // The caption of the menu item that hides or restores the markup.
  std::u16string ClearMarkupCaption;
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
