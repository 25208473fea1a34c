// The reference corpus read ahead of a key-word run (see kw_reference_ahead.h).
#include "keywords/kw_reference_ahead.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "keywords/kw_run_ahead.h"
#include "platform/rt/process_memory.h"
#include "platform/rt/globals.h"
#include "platform/rt/types.h"

namespace qm::keywords {

TKWReferenceAhead::TKWReferenceAhead(std::string name, std::unique_ptr<wordlists::T_WholeWordlistHolder> reader)
    : fName(std::move(name)), fRead{std::move(reader), nullptr}, fThread([this] { Read(); }) {}

TKWReferenceAhead::~TKWReferenceAhead() {
  if (fThread.joinable()) fThread.join();
}

void TKWReferenceAhead::Read() {
  platform::MarkWorkerThread();
  // The list's rows are some ten megabytes of small blocks: in small pages,
  // each faulted in on its own, the demo's reference took 50 ms to read,
  // in large pages some 30.
  platform::UseLargePagesForThisThreadsHeap();
  // Whatever fails here is read again, and reported, by the run.
  try {
    // A word list takes some four times its file's bytes in memory, or more.
    constexpr std::size_t kMemoryPerFileByte = 4;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(fName, error);
    if (!error) platform::GrowThisThreadsHeap(static_cast<std::size_t>(bytes) * kMemoryPerFileByte);
    fWhole = fRead.reference->ReadWholeFromFile(fName, platform::tool_type::WordListTool);
    if (!fWhole) return;
    wordlists::TQMWordList& words = fRead.reference->Words();
    EnsureAlphabetical(words);
    fRead.index = std::make_unique<TKWRowIndex>(words);
  } catch (const std::exception&) {
    fWhole = false;
  }
}

TKWReferenceRead TKWReferenceAhead::Take(const std::string& name) {
  if (fThread.joinable()) fThread.join();
  if (!fWhole || name != fName) return {};
  fWhole = false;
  return std::move(fRead);
}

}  // namespace qm::keywords
