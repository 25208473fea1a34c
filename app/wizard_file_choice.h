// What a file-name edit of the getting-started wizard names: the files
// picked (several joined by ";"), or a wildcard pattern to be expanded over
// its folder when the work is asked for; and the word lists they hold.
#pragma once

#include <string>
#include <vector>

namespace qm::app {

// The edit's text as files picked, in order; blanks around each are dropped.
std::vector<std::string> PickedFiles(const std::string& edit_text);

// A "*" or "?" anywhere in the text.
bool HoldsWildcard(const std::string& edit_text);

// The regular files of the pattern's folder whose names match its file
// part, sorted by name; none when the folder cannot be read.
std::vector<std::string> ExpandFilePattern(const std::string& pattern);

// A regular file exists under that name.
bool NamesExistingFile(const std::string& name);

// The word lists a key-word run over the files reads, in its order: each
// file, or each member of a zip of them ("list.qwl in lists.zip"), by
// name without its folder.
std::vector<std::u16string> WordListsRead(const std::vector<std::string>& files);

}  // namespace qm::app
