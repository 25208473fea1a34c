// The source-text page's work on one text as one whole process, for
// run_source_text_speed.sh:
//   source_text_job TEXT WORD
// reads the text as the page reads it (as its word list counts it, with
// the places of the words), highlights WORD and draws the text with its
// highlights into a rich edit, as the page does before the screen shows
// it, then paints a window of 640 x 480 pixels holding it, as a picture
// of the page is taken. Prints one line:
//   characters N found F read-s R highlight-s H draw-s D paint-s P peak-kb M
// where the seconds are wall time and the peak the process's resident
// size at its highest.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/demo_corpus.h"
#include "platform/rt/process_memory.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/form.h"
#include "platform/window/rich_edit.h"
#include "views/source_text_render.h"
#include "views/source_text_view.h"

namespace {

// A line of /proc/self/status in KB ("VmHWM").
long StatusKB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return -1;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TEXT WORD\n", argv[0]);
    return 2;
  }
  qm::platform::PrepareHeapForLargeJobs();
  qm::bench::UseBenchmarkSettings();
  qm::views::TSourceTextRichEdit text;
  auto start = std::chrono::steady_clock::now();
  if (!text.LoadedASourceText(argv[1], qm::platform::SharedTextSettings(), nullptr)) {
    std::fprintf(stderr, "%s could not be read\n", argv[1]);
    return 1;
  }
  const double read = SecondsSince(start);
  start = std::chrono::steady_clock::now();
  const int32_t found = text.HighlightKWs({qm::platform::Utf8ToUtf16(argv[2])}, nullptr);
  text.GotoNextKW(false);
  const double highlight = SecondsSince(start);
  start = std::chrono::steady_clock::now();
  qm::platform::TForm form;
  form.SetBounds(0, 0, 640, 480);
  auto& edit = form.Create<qm::platform::TRichEdit>();
  edit.SetParent(&form);
  edit.SetBounds(0, 0, 640, 480);
  qm::views::RenderSourceText(text, {u"Arial", 10, false}, edit);
  const double draw = SecondsSince(start);
  start = std::chrono::steady_clock::now();
  if (!form.PaintToImage()) return 1;
  const double paint = SecondsSince(start);
  std::printf("characters %zu found %d read-s %.3f highlight-s %.3f draw-s %.3f paint-s %.3f peak-kb %ld\n",
              text.Text().size(), found, read, highlight, draw, paint, StatusKB("VmHWM"));
  return 0;
}
