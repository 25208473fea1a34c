// keywords_demo: runs the key-words program itself on the demo's word
// lists, as a person would through its main window, and says what it made.
// It builds the program exactly as `keywords` does and drives its window
// the way examples/demo.qmscript does through the script driver:
//
//   1. File > New: the getting-started wizard takes the study word list and
//      the reference corpus's word list, and "Make a keyword list now";
//   2. Compute > Plot and Compute > Links on the key-words page;
//   3. File > Save as the data file; the key-words grid exported as text,
//      XML and workbook; the main window and the word cloud as pictures;
//   4. the strongest key words printed, with their dispersion and links.
//
//   keywords_demo <word lists folder> [<name of the results>]
//
// The folder is where prepare_demo_word_lists left study and reference;
// everything made goes there too.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/keywords_program.h"
#include "app/main_window_jobs.h"
#include "app/main_window_wiring.h"
#include "keywords/keyword_entry.h"
#include "keywords/word_cloud_form.h"
#include "platform/maths/keyness.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/file_chooser.h"
#include "views/grid_text_exports.h"

namespace fs = std::filesystem;
using namespace qm;

namespace {

constexpr int32_t kNewCommand = 8;
constexpr int32_t kSaveCommand = 1;
constexpr int32_t kPlotCommand = 39;
constexpr int32_t kLinksCommand = 41;

// Answers every save dialog with the one name the demo wants next.
class TDemoChooser final : public platform::TFileChooserResponder {
public:
  std::string next;
  platform::TFileDialogAnswer Answer(const platform::TFileDialogRequest&) override {
    platform::TFileDialogAnswer answer;
    answer.accepted = !next.empty();
    answer.files = {next};
    return answer;
  }
};

struct TPlotFacts {
  float dispersion = 0;
  int32_t links = 0;
};

std::map<std::u16string, TPlotFacts> PlotFactsOf(const keywords::TKWPlotList& plots) {
  std::map<std::u16string, TPlotFacts> facts;
  for (int32_t i = 0; i < plots.Count(); ++i) {
    const keywords::TKWPlotEntry* e = plots.Entry(i);
    if (!e->data.IsOverallEntry) facts[e->data.w.Wide()] = {e->data.dispersion, e->data.links};
  }
  return facts;
}

void PrintKeyWords(const keywords::TKeyWordList& list, const keywords::TKWPlotList& plots) {
  const auto facts = PlotFactsOf(plots);
  std::vector<const keywords::TKeyWordEntry*> positive, negative;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const auto* e = static_cast<const keywords::TKeyWordEntry*>(list.GetItem(i));
    (e->data.keyness >= 0 ? positive : negative).push_back(e);
  }
  const auto stronger = [](auto* a, auto* b) { return std::abs(a->data.keyness) > std::abs(b->data.keyness); };
  std::sort(positive.begin(), positive.end(), stronger);
  std::sort(negative.begin(), negative.end(), stronger);
  const auto print = [&](const keywords::TKeyWordEntry& e) {
    const std::u16string word = e.ThisListsMainWordAsWideString(list.OperatingInUnicode());
    // Padded by characters, so that curly apostrophes keep the columns.
    const std::string padding(word.size() < 22 ? 22 - word.size() : 0, ' ');
    std::printf("  %s%s %7d %9d %12.2f %12.3g", platform::Utf16ToUtf8(word).c_str(), padding.c_str(),
                e.data.freq_text, e.data.freq_ref, e.data.keyness, platform::PValueOfKeyness(e.data.keyness));
    if (const auto found = facts.find(word); found != facts.end())
      std::printf(" %10.3f %6d", found->second.dispersion, found->second.links);
    std::printf("\n");
  };
  std::printf("\n%d key words (log-likelihood, p <= 0.000001)\n", list.Count());
  std::printf("  %-22s %7s %9s %12s %12s%s\n", "word", "freq", "ref freq", "keyness", "p",
              facts.empty() ? "" : " dispersion  links");
  for (std::size_t i = 0; i < std::min<std::size_t>(30, positive.size()); ++i) print(*positive[i]);
  std::printf("  ... the strongest negative key words:\n");
  for (std::size_t i = 0; i < std::min<std::size_t>(10, negative.size()); ++i) print(*negative[i]);
}

// The key-words grid written as the save-as dialog would, in one format,
// with every row and column it offers.
bool Export(views::TQMGvStringGrid& grid, views::save_as_format_type format, const std::string& file) {
  views::TQMExportSettings settings;
  settings.filename = file;
  settings.save_format = format;
  for (int32_t row = 0; row < grid.RowCount(); ++row) settings.rows.push_back(row);
  for (int32_t column = 1; column < grid.ColCount(); ++column) settings.columns.push_back(column);
  settings.first_row = settings.rows.front();
  settings.last_row = settings.rows.back();
  settings.first_column = settings.columns.front();
  settings.last_column = settings.columns.back();
  return views::ExportGridAs(grid, settings, format, {}) && fs::file_size(file) > 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <word lists folder> [name of the results]\n", argv[0]);
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  const std::string name = argc > 2 ? argv[2] : "study";
  const std::string ext = platform::DefaultExtFromListType(platform::list_type::WordList);
  const std::string study = (out / ("study" + ext)).string();
  const std::string reference = (out / ("reference" + ext)).string();
  platform::SetSettingsFolder((out / "settings").string());  // never the user's own settings
  auto chooser = std::make_unique<TDemoChooser>();
  TDemoChooser& answers = *chooser;
  platform::SetFileChooserResponder(std::move(chooser));

  app::TKeywordsProgram program;
  app::REzuzOdeZadaz& window = program.Window();
  auto& jobs = dynamic_cast<app::TKeyWordsToolJobs&>(window.Jobs());
  std::vector<std::string> made;
  bool ok = false;
  const int status = program.Run({}, std::cout, false, [&] {
    window.HandleMenuCommand(kNewCommand);
    jobs.Wizard.ElFileNameEditTexts.SetText(platform::Utf8ToUtf16(study));
    jobs.Wizard.ElFileNameEditRefCorpus.SetText(platform::Utf8ToUtf16(reference));
    jobs.Wizard.Make1Button.Click();
    program.Application().ProcessMessages();
    if (window.Data() == nullptr || window.Data()->KWs() == nullptr) return;
    for (const int32_t command : {kPlotCommand, kLinksCommand}) {
      window.GvOfficePager1.SetActivePage(window.PageForListType(1));
      window.HandleMenuCommand(command);
      program.Application().ProcessMessages();
    }
    window.GvOfficePager1.SetActivePage(window.PageForListType(1));
    program.Application().ProcessMessages();

    answers.next = (out / (name + platform::DefaultExtFromListType(platform::list_type::KeyWords))).string();
    window.HandleMenuCommand(kSaveCommand);
    program.Application().ProcessMessages();
    if (!window.StoredFile.filename.empty()) made.push_back("data file      " + window.StoredFile.filename);

    views::TQMGvStringGrid& grid = *window.GridForListType(1);
    const std::pair<views::save_as_format_type, const char*> exports[] = {
        {views::save_as_format_type::PlainText, ".txt"},
        {views::save_as_format_type::XML, ".xml"},
        {views::save_as_format_type::Excel, ".xls"}};
    for (const auto& [format, extension] : exports) {
      const std::string file = (out / (name + extension)).string();
      if (Export(grid, format, file)) made.push_back(std::string("export ") + (extension + 1) + "     " + file);
    }
    const std::string snapshot = (out / "main-window.png").string();
    if (window.PaintToImage()->SaveToPng(snapshot)) made.push_back("main window    " + snapshot);

    keywords::TKeyWordList& list = *window.Data()->KWs();
    keywords::TFormWordCloud cloud;
    cloud.ResortAfterLoading = true;
    cloud.ComputeTheCloud(&list, u"key words", [&list] { return list.GetNextCloudDatum(); }, 2, 2147483647,
                          list.Count());
    const std::string picture = (out / "word-cloud.png").string();
    if (cloud.Image().SaveToPng(picture)) made.push_back("word cloud     " + picture);

    PrintKeyWords(list, window.Data()->KWPlots());
    ok = true;
  });
  if (!ok) {
    std::fprintf(stderr, "no key words were made: %s\n", platform::Utf16ToUtf8(platform::Global_FailureMessage).c_str());
    return 1;
  }
  std::printf("\nwhat the run made:\n");
  for (const std::string& line : made) std::printf("  %s\n", line.c_str());
  return status;
}
