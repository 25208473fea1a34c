// The key-word plot, links and clusters of one raw text as one whole
// process, for run_plot_speed.sh:
//   plot_job TEXT REFERENCE [KEY_WORDS]
// makes the text's word list and its key words against the reference
// word-list file (untimed, plots left out; up to 5,000 key words, as the
// command line keeps), keeps the first KEY_WORDS key
// words when given (the list is in keyness order), then times
// Compute > Plot and the links and clusters after it, as the main window
// runs them. Prints one line:
//   key-words K hits H plot-s P links-s L links N clusters C rss-before-kb R
//   peak-kb M plot-cpu-s PC links-cpu-s LC digest D
// (on one line) where the seconds are wall time, the cpu-s the processor's
// (user and system), the memory figures the process's resident size
// before the plot and its peak over the whole run, and D a digest of every
// figure the plot, links and clusters show (the same for any two builds
// that show the same).
//
// The plots of many texts, a batch of one key-word file per text:
//   plot_job --batch REFERENCE TEXT...
// makes each text's word list (untimed), then times the batch's run over
// them (key words, each text's plot, its file saved), on as many threads
// as QM_THREADS allows. Prints one line:
//   texts N key-words K hits H batch-s S batch-cpu-s C rss-before-kb R
//   peak-kb M digest D
// where K and H are summed over the texts' saved files and D is a digest
// of the files' bytes, in the texts' order.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstdint>
#include <iterator>
#include <string>

#include <filesystem>
#include <vector>

#include "bench/demo_corpus.h"
#include "datamodel/batch_procedures.h"
#include "examples/demo_word_lists.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_links.h"
#include "keywords/kw_plot_holder.h"
#include "keywords/kw_plot_list.h"
#include "platform/rt/globals.h"
#include "platform/rt/process_memory.h"
#include "platform/rt/tables.h"
#include "platform/rt/types.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"

namespace {

using namespace qm;

// A line of /proc/self/status in KB ("VmRSS", "VmHWM").
long StatusKB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return -1;
}

// Processor seconds of the process so far, user and system.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// FNV-1a over every figure the plot, links and clusters show, in their
// order: two runs that show the same have the same digest.
class TDigest {
public:
  void Add(const void* data, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) fValue = (fValue ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& value) { Add(&value, sizeof value); }
  void Add(const std::u16string& text) { Add(text.data(), text.size() * sizeof(char16_t)); }
  uint64_t Value() const { return fValue; }

private:
  uint64_t fValue = 14695981039346656037ull;
};

void AddPlotRow(TDigest& digest, const keywords::TKWPlotEntry& row) {
  digest.Add(row.ThisListsMainWordAsString());
  digest.Add(row.data.hits);
  digest.Add(row.data.dispersion);
  digest.Add(row.data.links);
  digest.Add(row.data.words_in_file);
  for (int32_t p = 0; p < row.plot_positions->Count(); ++p) digest.Add(row.plot_positions->GetPlotData(p).position);
}

uint64_t DigestOf(const keywords::T_WholeKeywordsHolder& holder) {
  TDigest digest;
  const keywords::TKWPlotList& plots = holder.KWPlots();
  for (int32_t r = 0; r < plots.Count(); ++r) AddPlotRow(digest, *plots.Entry(r));
  AddPlotRow(digest, *plots.OverallPlotEntry);
  for (int32_t r = 0; r < holder.KWLinks().Count(); ++r) {
    const keywords::TKWLink_entry_rec link = holder.KWLinks().LinkData(r);
    digest.Add(link.w.ToWide(1252));
    digest.Add(link.hits);
    for (int32_t partner : link.integer_links) digest.Add(partner);
    for (int32_t strength : link.integer_strengths) digest.Add(strength);
  }
  for (int32_t r = 0; r < holder.ClusterList().Count(); ++r) {
    const keywords::TKWLinkClusterRec cluster = holder.ClusterList().ClusterData(r);
    digest.Add(cluster.cluster);
    digest.Add(cluster.freq);
  }
  return digest.Value();
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The batch of key-word files of texts against reference, plots made.
int BatchJob(const std::string& reference, const std::vector<std::string>& texts) {
  const std::filesystem::path scratch = bench::ScratchFolder("plot_batch_job");
  std::filesystem::create_directories(scratch / "lists");
  std::vector<std::string> lists;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string list =
        examples::MadeWordListFile({texts[i]}, scratch / "lists" / std::filesystem::path(texts[i]).stem()).file;
    if (list.empty()) {
      std::fprintf(stderr, "no word list of %s\n", texts[i].c_str());
      return 1;
    }
    lists.push_back(list);
  }
  const auto tool = static_cast<int32_t>(platform::tool_type::KeyWordsTool);
  platform::SetFastMinimalProcessing(tool, false);
  keywords::InstallKeyWordPlotComputer();
  const std::filesystem::path out = scratch / "batch";
  std::filesystem::create_directories(out);
  datamodel::BatchProcedures.BatchRootFolder = platform::Utf8ToUtf16(out.string());
  datamodel::BatchProcedures.Zip_Too = false;
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                         nullptr);

  const long rss_before = StatusKB("VmRSS");
  const double cpu_start = ProcessorSeconds();
  const auto start = std::chrono::steady_clock::now();
  if (!holder.ComputeKWs(lists, reference, "", platform::TBatchMode::OnePerText, keywords::TKWHandlingAmount::OnePass,
                         platform::list_type::KeyWords, false)) {
    std::fprintf(stderr, "the batch did not run to its end\n");
    return 1;
  }
  const double seconds = SecondsSince(start);
  const double cpu = ProcessorSeconds() - cpu_start;

  // The saved files in the texts' order, each read back for its counts.
  TDigest digest;
  long key_words = 0;
  long hits = 0;
  for (const std::string& saved : holder.BatchSavednames) {
    const std::string bytes = FileBytes(saved);
    digest.Add(bytes.data(), bytes.size());
    keywords::T_WholeKeywordsHolder back(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                         nullptr);
    if (!back.ReadWholeFromFile(saved, platform::tool_type::KeyWordsTool) || back.KWs() == nullptr) {
      std::fprintf(stderr, "%s does not read back\n", saved.c_str());
      return 1;
    }
    key_words += back.KWs()->Count();
    hits += back.KWPlots().OverallPlotEntry->data.hits;
  }
  std::printf("texts %zu key-words %ld hits %ld batch-s %.3f batch-cpu-s %.3f rss-before-kb %ld peak-kb %ld "
              "digest %016llx\n",
              holder.BatchSavednames.size(), key_words, hits, seconds, cpu, rss_before, StatusKB("VmHWM"),
              static_cast<unsigned long long>(digest.Value()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool batch = argc > 1 && std::string(argv[1]) == "--batch";
  if (argc < 3 || (batch && argc < 4)) {
    std::fprintf(stderr, "usage: %s TEXT REFERENCE [KEY_WORDS]\n       %s --batch REFERENCE TEXT...\n", argv[0],
                 argv[0]);
    return 2;
  }
  platform::PrepareHeapForLargeJobs();
  bench::UseBenchmarkSettings();
  platform::current_tool_var = platform::tool_type::KeyWordsTool;
  keywords::InstallKeyWordListMaker();
  const auto tool = static_cast<int32_t>(platform::tool_type::KeyWordsTool);
  platform::SetFastMinimalProcessing(tool, true);
  // As many key words as the command line keeps.
  platform::QM_keywords_settings_type32 settings;
  platform::GetKeywordsSettings(settings);
  settings.SetNumberWanted(5000);
  platform::SetKeywordsSettings(settings);
  if (batch) return BatchJob(argv[2], std::vector<std::string>(argv + 3, argv + argc));

  const std::string text = argv[1];
  const std::string reference = argv[2];
  const long wanted = argc > 3 ? std::strtol(argv[3], nullptr, 10) : -1;

  const std::string list = examples::MadeWordListFile({text}, bench::ScratchFolder("plot_job") / "text").file;
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                         nullptr);
  if (list.empty() ||
      !holder.ComputeKWs({list}, reference, "", platform::TBatchMode::NotInBatch, keywords::TKWHandlingAmount::OnePass,
                         platform::list_type::KeyWords, false) ||
      holder.KWs() == nullptr) {
    std::fprintf(stderr, "no key words of %s\n", text.c_str());
    return 1;
  }
  keywords::TKeyWordList& kws = *holder.KWs();
  while (wanted >= 0 && kws.Count() > wanted) kws.Remove(kws.Count() - 1);
  kws.Settings.SetTextName(platform::Utf8ToUtf16(text));
  kws.Settings.SetSeveralTexts(false);
  platform::SetFastMinimalProcessing(tool, false);

  const long rss_before = StatusKB("VmRSS");
  const double cpu_start = ProcessorSeconds();
  const auto plot_start = std::chrono::steady_clock::now();
  if (!keywords::ComputePlots(holder)) {
    std::fprintf(stderr, "no plot of %s\n", text.c_str());
    return 1;
  }
  const double plot_seconds = SecondsSince(plot_start);
  const double plot_cpu = ProcessorSeconds() - cpu_start;
  const auto links_start = std::chrono::steady_clock::now();
  keywords::ComputeAllLinks(holder);
  const double links_seconds = SecondsSince(links_start);
  const double links_cpu = ProcessorSeconds() - cpu_start - plot_cpu;

  const keywords::TKWPlotList& plots = holder.KWPlots();
  std::printf(
      "key-words %d hits %d plot-s %.3f links-s %.3f links %d clusters %d rss-before-kb %ld peak-kb %ld "
      "plot-cpu-s %.3f links-cpu-s %.3f digest %016llx\n",
      kws.Count(), plots.OverallPlotEntry->data.hits, plot_seconds, links_seconds, holder.KWLinks().Count(),
      holder.ClusterList().Count(), rss_before, StatusKB("VmHWM"), plot_cpu, links_cpu,
      static_cast<unsigned long long>(DigestOf(holder)));
  return 0;
}
