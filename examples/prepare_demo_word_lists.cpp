// prepare_demo_word_lists: the demo's input. Making the word lists of many
// texts is the suite's word-list tool's job, not the key-words tool's; this
// stands in for it: it makes and saves the word list of the reference
// corpus and that of the study texts whose names start with the given
// text, and says where they are.
//
//   prepare_demo_word_lists <study texts folder> <reference folder> <output folder>
//                           [<start of the study file names>]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "examples/demo_word_lists.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/globals.h"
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

bool Made(const std::vector<std::string>& texts, const fs::path& target) {
  const examples::TMadeWordList made = examples::MadeWordListFile(texts, target);
  if (made.file.empty()) {
    std::fprintf(stderr, "could not make the word list %s: %s\n", target.c_str(),
                 platform::Utf16ToUtf8(platform::Global_FailureMessage).c_str());
    return false;
  }
  std::printf("word list %-10s %4zu texts, %9d running words, %7d distinct words -> %s\n",
              target.stem().c_str(), texts.size(), made.running_words, made.distinct_words, made.file.c_str());
  return true;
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
  platform::current_tool_var = platform::tool_type::WordListTool;
  // Word-list files carry key-word lists of their own from the first.
  keywords::InstallKeyWordListMaker();
  const bool made = Made(TextFilesOf(argv[2], ""), out / "reference") &&
                    Made(TextFilesOf(argv[1], argc > 4 ? argv[4] : ""), out / "study");
  return made ? 0 : 1;
}
