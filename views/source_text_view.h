// TSourceTextRichEdit: the text view of the source-text viewer, kept as a
// model. It holds a source text read as its word list reads it, the places
// where chosen words were counted (the highlights), the markup spans that
// may be greyed or hidden, and which highlight the user has stepped to.
// What a screen would draw follows from these ranges and the colours set
// here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolhub/records.h"
#include "platform/ui/graphics.h"
#include "wordlists/text_as_counted.h"

namespace qm::views {

struct TTextRange {
  int32_t start = 0;
  int32_t length = 0;
  bool operator==(const TTextRange&) const = default;
};

struct TTextLook {
  platform::TColor text = 0x000000;
  platform::TColor background = 0xFFFFFF;
  bool bold = false;
};

class TSourceTextRichEdit {
public:
  // Told done out of total as work goes on.
  using TProgress = std::function<void(int64_t done, int64_t total)>;

  // Reads the text as its word list is made with text_settings, keeping
  // every word counted with its place; the words to highlight are compared
  // in the settings' language. False, with the text as it was, when the
  // file cannot be read. Loading forgets highlights, greying and hidden
  // markup. Stop ends the reading where it has got to.
  bool LoadedASourceText(const std::string& file_name, const platform::textsett_rec32& text_settings,
                         const TProgress& progress);
  // A text of no words counted (a message).
  void SetSourceText(std::u16string text);
  const std::u16string& Text() const { return fText; }
  uint32_t Lcid() const { return fLcid; }

  // Markup runs from an on character to the next off character no more
  // than span characters on; an on character without one is plain text.
  void SetMarkupEtc(int32_t span, char16_t markup_on, char16_t markup_off);
  // as_default sets the plain text's look, otherwise the key words'.
  void SetColoursEtc(bool as_default, const TTextLook& look);
  const TTextLook& PlainLook() const { return fPlainLook; }
  const TTextLook& KeyWordLook() const { return fKeyWordLook; }

  // Marks every place where the reading counted one of the words (not
  // regarding case), in text order; returns how many: the words'
  // frequencies in the text's word list. Stop ends the search with the
  // highlights found so far.
  int32_t HighlightKWs(const std::vector<std::u16string>& words, const TProgress& progress);
  int32_t HighlightsFoundCount() const { return static_cast<int32_t>(fHighlights.size()); }
  const std::vector<TTextRange>& Highlights() const { return fHighlights; }

  // Steps to the next highlight after the current position (the one
  // before it when backwards) and selects it; false when there is none.
  bool GotoNextKW(bool backwards);
  // The number of the highlight last reached; -1 before any.
  int32_t CurrentHighlight() const { return fCurrentHighlight; }
  int32_t Position() const { return fSelection.start; }
  TTextRange Selection() const { return fSelection; }
  void Select(const TTextRange& range);
  std::u16string SelectedText() const;

  // Finds the markup spans and greys them.
  void ColourMarkupGrey(const TProgress& progress);
  const std::vector<TTextRange>& GreyedMarkup() const { return fGreyed; }
  // Hides the markup when shown, shows it when hidden.
  void SetWithOrWithoutMarkup();
  bool MarkupHidden() const { return fMarkupHidden; }
  // The text as it stands on screen: without its markup when hidden.
  std::u16string ShownText() const;

  // Asks the running highlighting or greying to end.
  void Stop() { fStopRequested = true; }

private:
  std::vector<TTextRange> MarkupSpans() const;
  bool ReportAndGoOn(const TProgress& progress, int64_t done, int64_t total);

  std::u16string fText;
  // The words the reading counted, and where.
  std::vector<std::u16string> fCountedWords;
  std::vector<wordlists::TCountedPlace> fCountedPlaces;
  uint32_t fLcid = 0;
  int32_t fMarkupSpan = 500;
  char16_t fMarkupOn = u'<';
  char16_t fMarkupOff = u'>';
  TTextLook fPlainLook;
  TTextLook fKeyWordLook{0x000000, 0xFFFFFF, true};
  std::vector<TTextRange> fHighlights;
  std::vector<TTextRange> fGreyed;
  int32_t fCurrentHighlight = -1;
  TTextRange fSelection;
  bool fMarkupHidden = false;
  bool fStopRequested = false;
};

}  // namespace qm::views
