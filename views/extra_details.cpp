// Counting words in texts and opening a text at its words.
#include "views/extra_details.h"

#include <algorithm>
#include <filesystem>

#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "views/placed_control.h"
#include "views/text_edits.h"
#include "wordlists/wordlist_one_text.h"

namespace qm::views {

// Has the signature of TTextWordCounter, so it can be handed to TFormExtraDetails as its counter.
std::optional<std::vector<double>> CountWordsInSourceText(const std::string& file_name,
                                                          const std::vector<std::u16string>& words,
                                                          const platform::textsett_rec32& text_settings) {
  return wordlists::WordFrequenciesInText(file_name, words, text_settings);
}

// Tells the two kinds of result line apart by the first character alone. ComputeWordFrequencies
// begins word lines with two spaces, and that indent must stay for OpenSelectedLine to work.
bool IsFileLine(const std::u16string& line) { return !line.empty() && line.front() != u' '; }

// "  house: 12" gives "house". Without a colon, find returns npos and the whole line is taken.
std::u16string WordOfLine(const std::u16string& line) { return Trimmed(line.substr(0, line.find(u':'))); }

TFormExtraDetails::TFormExtraDetails(TTextWordCounter counter, TRichTextCommands viewer_commands)
    : ElListBox1(Named<platform::TListBox>(*this, "ElListBox1")),
      PCProgressBar1(Named<platform::TPCProgressBar>(*this, "PCProgressBar1")),
      GvGlowButtonStop(Named<platform::TButton>(*this, "GvGlowButtonStop", u"Stop")),
      GvPopupMenu1(Create<platform::TPopupMenu>()),
      Frequencies1(GvPopupMenu1.Items().Add(u"Frequencies")),
      fCounter(std::move(counter)),
      fTextSettings(platform::SharedTextSettings()),
      fViewerCommands(std::move(viewer_commands)) {
  Caption = u"Details";
  // Only raises the shared flag; the loop in ComputeWordFrequencies tests it before each text and
  // ends there, keeping the lines already added.
  GvGlowButtonStop.OnClick = [] { platform::panic_mode = 1; };
  Frequencies1.OnClick = [this] { ComputeWordFrequencies(HighLightWords); };
  ElListBox1.OnDblClick = [this] { OpenSelectedLine(ElListBox1.ItemIndex()); };
}

TFormExtraDetails::~TFormExtraDetails() = default;

void TFormExtraDetails::SetProgress(int64_t done, int64_t total) {
  PCProgressBar1.SetRangePos(1, total);
  PCProgressBar1.SetRangePos(2, done);
}

void TFormExtraDetails::ClearForNewSearch(bool show_popup_menu, bool clear_highlight_words) {
  // The form only points at the menu, so passing false takes Frequencies out of reach without
  // destroying it.
  PopupMenu = show_popup_menu ? &GvPopupMenu1 : nullptr;
  if (clear_highlight_words) HighLightWords.clear();
  SetProgress(0, 0);
  ElListBox1.Items.Clear();
  fopen_filename.clear();
}

void TFormExtraDetails::AddHighlightWords(const std::vector<std::u16string>& words, int32_t most) {
  // A negative most counts as 0, so the conversion to an unsigned size cannot turn it into a huge
  // number.
  const auto count = std::min(words.size(), static_cast<std::size_t>(std::max(0, most)));
  HighLightWords.insert(HighLightWords.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
}

void TFormExtraDetails::ComputeWordFrequencies(const std::vector<std::u16string>& words) {
  // Returns before anything is cleared, so earlier results stay in the list.
  if (words.empty() || fListOfFilenames.empty()) return;
  // The highlight words must be kept here: the Frequencies command passes HighLightWords itself by
  // reference, and clearing it would empty words before the counting starts.
  ClearForNewSearch(true, false);
  const auto texts = static_cast<int64_t>(fListOfFilenames.size());
  for (int64_t i = 0; i < texts && platform::panic_mode == 0; ++i) {
    SetProgress(i, texts);
    const std::string& file_name = fListOfFilenames[static_cast<std::size_t>(i)];
    if (!std::filesystem::exists(file_name)) continue;
    const std::optional<std::vector<double>> counts = fCounter(file_name, words, fTextSettings);
    if (!counts) continue;
    // The word lines are gathered first, so that the file line is added only when at least one
    // word was found, and stands above them.
    std::vector<std::u16string> word_lines;
    // Counts match words by position; the second bound covers a counter that returns fewer counts
    // than words.
    for (std::size_t w = 0; w < words.size() && w < counts->size(); ++w)
      if ((*counts)[w] > 0)
        word_lines.push_back(u"  " + platform::FormatResource("_QMFunctionNFound", {words[w], (*counts)[w]}));
    if (word_lines.empty()) continue;
    ElListBox1.Items.Add(platform::Utf8ToUtf16(file_name));
    for (std::u16string& line : word_lines) ElListBox1.Items.Add(std::move(line));
  }
  // Empties the bar after a full run and after a stop alike.
  SetProgress(0, 0);
}

bool TFormExtraDetails::ShowSourceTextOf(const std::string& file_name) {
  if (!std::filesystem::exists(file_name)) return false;
  // One viewer is made on first use and reused for later texts, so its looks are set again on each
  // opening.
  if (!fViewer) fViewer = std::make_unique<TFormRichTextShowing>(fViewerCommands);
  const TSharedSourceTextLooks looks = SharedSourceTextLooks();
  fViewer->SetMarkupEtc(looks.markup_span, looks.markup_on, looks.markup_off);
  fViewer->SetColoursEtc(true, looks.plain.text, looks.plain.background, looks.plain.bold);
  fViewer->SetColoursEtc(false, looks.key_words.text, looks.key_words.background, looks.key_words.bold);
  fViewer->ClearStatusBar();
  // Only the typeface comes from the shared settings as they are now. The language and the way the
  // text is read come from the window's own fTextSettings.
  const platform::textsett_rec32 settings = platform::SharedTextSettings();
  const auto lcid = static_cast<uint32_t>(fTextSettings.LCID());
  // Loading reports to this window's progress bar and yields in between, so other events can run
  // before it returns. EDBusy in OpenSelectedLine keeps a second opening out meanwhile.
  if (!fViewer->SourceTextRichEdit.LoadedASourceText(file_name, fTextSettings, [this](int64_t done, int64_t total) {
        SetProgress(done, total);
        platform::MyYieldProcess();
      }))
    return false;
  fViewer->SetTypeface(settings.Typeface(), platform::BiDiModeFromLCID(lcid) == 1);
  // Set only once the text has loaded. OpenSelectedLine clears it beforehand, so it stays empty
  // after a failed opening.
  fopen_filename = file_name;
  fViewer->Caption = platform::Utf8ToUtf16(file_name);
  fViewer->ShowText();
  if (!fViewer->Visible) fViewer->Show();
  return true;
}

bool TFormExtraDetails::OpenSelectedLine(int32_t index) {
  const platform::TStrings& lines = ElListBox1.Items;
  // Also turns away an index of -1, such as a list box gives when no line is selected.
  if (EDBusy || index < 0 || index >= lines.Count()) return false;
  EDBusy = true;
  fopen_filename.clear();
  bool opened = false;
  const std::u16string& line = lines[index];
  if (IsFileLine(line)) {
    opened = ShowSourceTextOf(platform::Utf16ToUtf8(line));
    if (opened) fViewer->current_KWS = HighLightWords;
  } else {
    // A word line doesn't name its text, so the search goes upwards to a file line.
    for (int32_t above = index - 1; above >= 0 && !opened; --above)
      if (IsFileLine(lines[above])) opened = ShowSourceTextOf(platform::Utf16ToUtf8(lines[above]));
    if (opened) fViewer->current_KWS = {WordOfLine(line)};
  }
  // Comes last because it works on the loaded text and the current_KWS set just above.
  if (opened) fViewer->HighlightKWs();
  EDBusy = false;
  SetProgress(0, 0);
  return opened;
}

}  // namespace qm::views
