// The reference corpus's word list read on a thread of its own while the
// program does other work first: key words of a raw text begin by making
// the text's word list, and the reference, which the run would otherwise
// read only then, is read meanwhile, put in alphabetical order and indexed
// as the run would. The run takes the list only when it names the same
// file and the reading succeeded; otherwise it reads the file itself, so
// that a file that does not read is reported as always.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "keywords/kw_row_index.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords {

// The reference corpus read, in alphabetical order, and its rows indexed.
struct TKWReferenceRead {
  std::unique_ptr<wordlists::T_WholeWordlistHolder> reference;
  std::unique_ptr<TKWRowIndex> index;
};

class TKWReferenceAhead {
public:
  // Starts reading the saved word list name into reader.
  TKWReferenceAhead(std::string name, std::unique_ptr<wordlists::T_WholeWordlistHolder> reader);
  // Waits for the reading, whose list is then dropped.
  ~TKWReferenceAhead();
  TKWReferenceAhead(const TKWReferenceAhead&) = delete;
  TKWReferenceAhead& operator=(const TKWReferenceAhead&) = delete;

  // Waits for the reading: what it read when it read name whole, else
  // nothing.
  TKWReferenceRead Take(const std::string& name);

private:
  void Read();

  const std::string fName;
  TKWReferenceRead fRead;
  bool fWhole = false;
  std::thread fThread;
};

}  // namespace qm::keywords
