// keywords_demo: the key-words tool's main job, headless, as the main window
// runs it. It makes the word list of a reference corpus and the word list of
// a set of study texts, compares them with the settings in use, prints the
// key-word list as the tool exports it as text, then the strongest key words
// (and the strongest negative ones) with their frequencies, keyness and p
// values and, for a single study text, each key word's dispersion through
// the text and its links to other key words; it saves the word lists, the
// key-word data file and text export, a word cloud of the key words and the
// workbook a batch would write for the text (Excel 97-2003) in the output
// folder, and says where they are.
//
//   keywords_demo <study texts folder> <reference folder> <output folder>
//                 [<start of the study file names>]
//
// Study texts are the files of the folder whose names start with the
// optional text (all of them without it).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/kw_workbook_writer.h"
#include "examples/demo_word_lists.h"
#include "keywords/keyword_entry.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_plot_holder.h"
#include "keywords/word_cloud_form.h"
#include "platform/maths/keyness.h"
#include "platform/rt/globals.h"
#include "platform/rt/types.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"

namespace fs = std::filesystem;
using namespace qm;

namespace {

std::vector<std::string> TextFilesOf(const fs::path& folder, const std::string& start) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().filename().string().starts_with(start)) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Makes and saves the word list of the texts, and says so.
std::string MadeWordListFile(const std::vector<std::string>& texts, const fs::path& target) {
  const examples::TMadeWordList made = examples::MadeWordListFile(texts, target);
  std::printf("%-10s %6zu texts, %9d running words, %7d distinct words -> %s\n", target.stem().c_str(),
              texts.size(), made.running_words, made.distinct_words, made.file.c_str());
  return made.file;
}

// The dispersion and the links of every plotted key word.
struct TPlotFacts {
  float dispersion = 0;
  int32_t links = 0;
};
using TPlotFactsByWord = std::map<std::u16string, TPlotFacts>;

TPlotFactsByWord PlotFactsOf(const keywords::TKWPlotList& plots) {
  TPlotFactsByWord facts;
  for (int32_t i = 0; i < plots.Count(); ++i) {
    const keywords::TKWPlotEntry* e = plots.Entry(i);
    if (!e->data.IsOverallEntry) facts[e->data.w.Wide()] = {e->data.dispersion, e->data.links};
  }
  return facts;
}

void PrintKeyWord(const keywords::TKeyWordEntry& e, bool unicode, const TPlotFactsByWord& plots) {
  const std::u16string word = e.ThisListsMainWordAsWideString(unicode);
  const double p = platform::PValueOfKeyness(e.data.keyness);
  // Padded by characters, not bytes, so that curly apostrophes keep the
  // columns straight.
  const std::string padding(word.size() < 22 ? 22 - word.size() : 0, ' ');
  std::printf("  %s%s %7d %9d %12.2f %12.3g", platform::Utf16ToUtf8(word).c_str(), padding.c_str(), e.data.freq_text,
              e.data.freq_ref, e.data.keyness, p);
  if (const auto found = plots.find(word); found != plots.end())
    std::printf(" %10.3f %6d", found->second.dispersion, found->second.links);
  std::printf("\n");
}

// The text of a UTF-16LE file with a byte-order mark, as the tool's text
// exports are written, in UTF-8 for the terminal.
std::string Utf16FileAsUtf8(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::u16string text;
  for (std::size_t i = bytes.starts_with("\xFF\xFE") ? 2 : 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
  return platform::Utf16ToUtf8(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <study texts folder> <reference folder> <output folder> [name start]\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[3];
  fs::create_directories(out);
  platform::SetSettingsFolder((out / "settings").string());  // never the user's own settings
  platform::Global_run_without_error_messages = true;
  platform::current_tool_var = platform::tool_type::KeyWordsTool;
  keywords::InstallKeyWordListMaker();
  keywords::InstallKeyWordPlotComputer();

  const std::string reference = MadeWordListFile(TextFilesOf(argv[2], ""), out / "reference");
  const std::string study = MadeWordListFile(TextFilesOf(argv[1], argc > 4 ? argv[4] : ""), out / "study");
  if (reference.empty() || study.empty()) {
    std::fprintf(stderr, "could not make the word lists: %s\n",
                 platform::Utf16ToUtf8(platform::Global_FailureMessage).c_str());
    return 1;
  }

  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                         nullptr);
  if (!holder.ComputeKWs({study}, reference, "", platform::TBatchMode::NotInBatch,
                         keywords::TKWHandlingAmount::OnePass, platform::list_type::KeyWords, false) ||
      holder.KWs() == nullptr) {
    std::fprintf(stderr, "no key words: %s\n", platform::Utf16ToUtf8(platform::Global_FailureMessage).c_str());
    return 1;
  }
  keywords::ComputeAllLinks(holder);
  const TPlotFactsByWord plots = PlotFactsOf(holder.KWPlots());
  keywords::TKeyWordList& list = *holder.KWs();
  std::vector<const keywords::TKeyWordEntry*> positive, negative;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const auto* e = static_cast<const keywords::TKeyWordEntry*>(list.GetItem(i));
    (e->data.keyness >= 0 ? positive : negative).push_back(e);
  }
  const auto stronger = [](auto* a, auto* b) { return std::abs(a->data.keyness) > std::abs(b->data.keyness); };
  std::sort(positive.begin(), positive.end(), stronger);
  std::sort(negative.begin(), negative.end(), stronger);

  const std::string text_export = (out / "key-words.txt").string();
  if (!holder.SaveWholeListAsText(text_export)) {
    std::fprintf(stderr, "could not export the key words as text\n");
    return 1;
  }
  std::printf("\nthe key-word list (its text export: word, frequency in the text):\n%s",
              Utf16FileAsUtf8(text_export).c_str());

  std::printf("\n%d key words (log-likelihood, p <= 0.000001)\n", list.Count());
  std::printf("  %-22s %7s %9s %12s %12s%s\n", "word", "freq", "ref freq", "keyness", "p",
              plots.empty() ? "" : " dispersion  links");
  for (std::size_t i = 0; i < std::min<std::size_t>(30, positive.size()); ++i)
    PrintKeyWord(*positive[i], list.OperatingInUnicode(), plots);
  std::printf("  ... the strongest negative key words:\n");
  for (std::size_t i = 0; i < std::min<std::size_t>(10, negative.size()); ++i)
    PrintKeyWord(*negative[i], list.OperatingInUnicode(), plots);

  keywords::TFormWordCloud cloud;
  cloud.ResortAfterLoading = true;
  cloud.ComputeTheCloud(&list, u"key words", [&list] { return list.GetNextCloudDatum(); }, 2, 2147483647,
                        list.Count());
  const std::string picture = (out / "cloud.png").string();
  if (cloud.Image().SaveToPng(picture)) std::printf("\nword cloud: %s\n", picture.c_str());

  if (!holder.SaveToFile((out / "study").string(), 0, 0)) {
    std::fprintf(stderr, "could not save the key words\n");
    return 1;
  }
  std::printf("\nkey-word file: %s\nkey-word text export: %s\n", holder.SavedFilename().c_str(),
              text_export.c_str());

  // Last, because the workbook leaves the list in alphabetical order.
  keywords::TKWBatchWorkbook workbook(std::make_unique<app::TXLSKeyWordWorkbook>(), (out / "key-words.xls").string());
  if (!workbook.AddText(list, u"study")) {
    std::fprintf(stderr, "could not write the workbook\n");
    return 1;
  }
  std::printf("workbook: %s\n", workbook.Path().c_str());
  return 0;
}
