// The word-list job as one whole process, for benchmarks that time it side
// by side with other programs over the same files:
//   wordlist_job OUT TEXT...
// makes one word list of the texts with the settings a fresh user has and
// saves it at OUT (the word-list extension added), then prints the running
// and distinct words. A TEXT that is a folder gives its files and the
// members of its zips. QM_THREADS bounds the threads that read the texts.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/demo_corpus.h"
#include "examples/demo_word_lists.h"
#include "platform/rt/process_memory.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT TEXT...\n", argv[0]);
    return 2;
  }
  // As the program itself starts.
  qm::platform::PrepareHeapForLargeJobs();
  qm::bench::UseBenchmarkSettings();
  const std::vector<std::string> texts(argv + 2, argv + argc);
  const qm::examples::TMadeWordList made = qm::examples::MadeWordListFile(texts, argv[1]);
  if (made.file.empty()) {
    std::fprintf(stderr, "the word list was not made\n");
    return 1;
  }
  std::printf("%d tokens %d types\n", made.running_words, made.distinct_words);
  return 0;
}
