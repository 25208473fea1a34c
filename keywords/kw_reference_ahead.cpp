// The reference corpus read ahead of a key-word run (see kw_reference_ahead.h).
#include "keywords/kw_reference_ahead.h"

#include <exception>
#include <utility>

#include "platform/rt/globals.h"
#include "platform/rt/types.h"

namespace qm::keywords {

TKWReferenceAhead::TKWReferenceAhead(std::string name, std::unique_ptr<wordlists::T_WholeWordlistHolder> reader)
    : fName(std::move(name)), fReader(std::move(reader)), fThread([this] { Read(); }) {}

TKWReferenceAhead::~TKWReferenceAhead() {
  if (fThread.joinable()) fThread.join();
}

void TKWReferenceAhead::Read() {
  platform::MarkWorkerThread();
  // Whatever fails here is read again, and reported, by the run.
  try {
    fRead = fReader->ReadWholeFromFile(fName, platform::tool_type::WordListTool);
  } catch (const std::exception&) {
    fRead = false;
  }
}

std::unique_ptr<wordlists::T_WholeWordlistHolder> TKWReferenceAhead::Take(const std::string& name) {
  if (fThread.joinable()) fThread.join();
  if (!fRead || name != fName) return nullptr;
  fRead = false;
  return std::move(fReader);
}

}  // namespace qm::keywords
