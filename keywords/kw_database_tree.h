// TKWDBTree: the ordered index a key-words database counts into while it is
// built. One record per distinct key word (ordinal order of its UTF-16
// text) with the texts it is key in and its frequency in each; the database
// turns the records into entries when it is finished. The tree owns its
// records.
#pragma once

#include <cstdint>
#include <string>

#include "datamodel/general_tree.h"
#include "keywords/kwdb_records.h"

namespace qm::keywords {
class TKWDBList;

struct TKWDB_tree_rec {
  int32_t n_text_files = 0;
  int32_t overall_freq = 0;
  TArray_of_integer frequency_nums;
  TArray_of_integer zipfile_nums;  // the text numbers, parallel to the frequencies
  std::u16string w;
};

class TKWDBTree : public datamodel::TGeneral_Tree {
public:
  explicit TKWDBTree(TKWDBList& KWDBlist);
  ~TKWDBTree() override;

  // Counts word as key in text filenum with frequency freq.
  void AddKeyWord(const std::u16string& word, int32_t filenum, int32_t freq);
  // Hands every record in key order to the database, which keeps those key
  // in enough texts.
  void TransferToDatabase();

  void Do_Found_Match(datamodel::anything& item) override;
  void Do_In_Order(datamodel::anything& item) override;
  void Do_Deleting(datamodel::anything& item) override;

  int32_t new_one_freq = 0;
  int32_t current_KWDB_filenum = 0;
  int32_t current_KW_freq = 0;

private:
  TKWDBList& KWDBlist;
};

}  // namespace qm::keywords
