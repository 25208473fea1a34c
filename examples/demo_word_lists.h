// Word-list files made from texts as the suite's word-list tool makes and
// saves them: the input of the demo's key-word run and of the key-word
// benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::examples {

struct TMadeWordList {
  std::string file;  // empty when the list was not made or not saved
  int32_t running_words = 0;
  int32_t distinct_words = 0;
};

// Counts the texts into one word list with the settings in use and saves it
// at target, the word-list tool's extension added. A folder among the texts
// gives every file in it, and the members of the zips in it, as the choice
// of a folder of texts does.
TMadeWordList MadeWordListFile(const std::vector<std::string>& texts, const std::filesystem::path& target);

}  // namespace qm::examples
