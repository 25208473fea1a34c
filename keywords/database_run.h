// The key-words database run: a holder's key-words database built from
// saved key-word files. Each chosen file, or each member of a zip archive
// of such files, is read into a temporary holder, and its key-word list is
// added to the database when it holds the database's minimum number of key
// words; once all are in, the database is finished (entries and
// associates). The holder's key-word list then carries the settings of the
// first list taken, so that the database describes its sources.
#pragma once

#include <string>
#include <vector>

namespace qm::keywords {

class T_WholeKeywordsHolder;

// True when the database was begun, every name was handled and the
// database was finished. Files and zip members passed over (missing,
// unreadable or with too few key words) are named, with why, in the
// database's notes and in one message to the user after the run (in a
// silent run the message goes to Global_FailureMessage), and logged when
// logging is on.
bool ComputeKWDatabase(T_WholeKeywordsHolder& holder, const std::vector<std::string>& fnames);

}  // namespace qm::keywords
