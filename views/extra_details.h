// TFormExtraDetails: the "Details" window: for a set of source texts, how
// often each of some words occurs in each text. A text is counted on
// demand; its lines are its full path, then one indented line per word
// found in it. A double click on a line shows its text in the source-text
// viewer with the words highlighted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/button.h"
#include "platform/window/list_box.h"
#include "platform/window/menus.h"
#include "platform/toolhub/records.h"
#include "platform/window/progress_bar.h"
#include "views/source_text_viewer.h"
#include "views/stylable_form.h"

namespace qm::views {

// How often each word occurs in a text read with the text settings (not
// regarding case), in the order of the words; none when the text could
// not be read.
using TTextWordCounter = std::function<std::optional<std::vector<double>>(
    const std::string& file_name, const std::vector<std::u16string>& words,
    const platform::textsett_rec32& text_settings)>;

// Counts as a word list of the text made with text_settings counts, not
// regarding case: what the viewer then highlights.
std::optional<std::vector<double>> CountWordsInSourceText(const std::string& file_name,
                                                          const std::vector<std::u16string>& words,
                                                          const platform::textsett_rec32& text_settings);

class TFormExtraDetails : public TGvStylableForm {
public:
  // The viewer it opens texts in saves, prints and copies with the
  // commands given.
  explicit TFormExtraDetails(TTextWordCounter counter, TRichTextCommands viewer_commands = {});
  ~TFormExtraDetails() override;

  platform::TListBox& ElListBox1;  // the result lines
  platform::TPCProgressBar& PCProgressBar1;
  platform::TButton& GvGlowButtonStop;
  platform::TPopupMenu& GvPopupMenu1;
  platform::TMenuItem& Frequencies1;

  std::vector<std::string> fListOfFilenames;
  std::vector<std::u16string> HighLightWords;
  std::string fopen_filename;
  bool EDBusy = false;

  void ClearForNewSearch(bool show_popup_menu, bool clear_highlight_words);
  // The texts are counted and shown read with these (at first the shared
  // text settings as the window was made).
  void SetTextSettings(const platform::textsett_rec32& text_settings) { fTextSettings = text_settings; }
  // Appends the first most words (all when fewer).
  void AddHighlightWords(const std::vector<std::u16string>& words, int32_t most);
  // Counts words in each text in turn, until the user asks to stop; texts
  // that are gone, unreadable or hold none of the words give no lines.
  // Nothing happens without words or texts.
  void ComputeWordFrequencies(const std::vector<std::u16string>& words);

  // Opens the text of result line index in the viewer: a file line
  // highlights every word, a word line the text of the nearest file line
  // above it and that word only. False when nothing was opened.
  bool OpenSelectedLine(int32_t index);
  // The viewer, made when a text is first opened; nullptr before.
  TFormRichTextShowing* Viewer() const { return fViewer.get(); }

private:
  bool ShowSourceTextOf(const std::string& file_name);
  void SetProgress(int64_t done, int64_t total);

  TTextWordCounter fCounter;
  platform::textsett_rec32 fTextSettings;
  TRichTextCommands fViewerCommands;
  std::unique_ptr<TFormRichTextShowing> fViewer;
};

bool IsFileLine(const std::u16string& line);
// The word of a word line: its text before the first ":", trimmed.
std::u16string WordOfLine(const std::u16string& line);

}  // namespace qm::views
