// write_fuzz_seeds <folder>: writes the seed inputs of every fuzz target into
// <folder>/<target>/.
#include <cstdio>
#include <exception>

#include "fuzz/fuzz_support.h"
#include "fuzz/seeds/seed_folder.h"

// Runs the seed writers one after another over a single output folder. The first exception stops
// the run with a message and status 1, leaving the seeds already written in place; a wrong
// argument count returns 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return 2;
  }
  using namespace qm::fuzz::seeds;
  // Must come before the writers, which run real tool code that would otherwise use the user's
  // settings.
  qm::fuzz::QuietProgram();
  try {
    const TSeedFolder seeds(argv[1]);
    WriteTextSeeds(seeds);
    WriteDataFileSeeds(seeds);
    WriteIndexSeeds(seeds);
    WriteWorkbookSeeds(seeds);
    WriteNumericSeeds(seeds);
    WriteSettingsSeeds(seeds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "writing the seeds failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
