// The seed of the index target: an index made from two texts by the
// word-list tool, its .tokens, .types and .stats files joined in one input.
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/seeds/seed_folder.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "textinput/file_details.h"
#include "wordlists/index_handler.h"
#include "wordlists/wordlist_holder.h"

namespace qm::fuzz::seeds {

// Builds a small index on disk with the word-list tool and packs its three files into a single
// seed. Two texts are written to the work folder, a holder indexes them under a common base path,
// and the saved files are read back and joined with the separator that the index target splits on.
// Any failed step throws, so no partial seed is written.
void WriteIndexSeeds(const TSeedFolder& seeds) {
  using platform::list_type;
  const std::string base = seeds.Work() + "/seed-index";
  const std::string study = seeds.Work() + "/index-study.txt";
  const std::string reference = seeds.Work() + "/index-reference.txt";
  if (!platform::WriteUTF16TextFile(study, kStudyText) || !platform::WriteUTF16TextFile(reference, kReferenceText))
    throw std::runtime_error("cannot write the texts of the index seed");
  const platform::tool_type running = platform::current_tool_var;
  platform::current_tool_var = platform::tool_type::WordListTool;
  {
    // The block ends the life of the holder and its index handler before the saved files are read
    // back.
    wordlists::T_WholeWordlistHolder maker(nullptr, nullptr, nullptr, list_type::WordListIndex, false, false,
                                           nullptr);
    // The handler has to be started before MakeWordlist, and the check below confirms it loaded
    // before any text is added.
    maker.StartAnIndexHandler(base, wordlists::TIndexHandler::kMakeNewIndex);
    textinput::TQMFileDetails details(false, platform::tool_type::WordListTool, nullptr);
    int32_t converted = 0;
    // The conditions run from left to right and stop at the first failure: handler ready, both
    // texts added, list made, index saved.
    if (!maker.IndexHandler()->LoadedTheFiles() || !details.ToolAddAFile(study) || !details.ToolAddAFile(reference) ||
        !maker.MakeWordlist(details, platform::TBatchMode::NotInBatch, list_type::WordListIndex, converted) ||
        !maker.SaveToFile(base, 0, 0))
      throw std::runtime_error("cannot make the index seed");
  }
  platform::current_tool_var = running;
  std::string joined = FileContents(base + ".tokens");
  // The order must stay .tokens, .types, .stats, because the target assigns parts by position. Two
  // separators between three files give three parts.
  for (const char* extension : {".types", ".stats"}) joined.append(kPartSeparator).append(FileContents(base + extension));
  seeds.Put("index_files", "two-texts.index", joined);
}

}  // namespace qm::fuzz::seeds
