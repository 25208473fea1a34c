// The records of a key-words database: one entry (a word key in several
// texts), one associate (another entry key in some of the same texts) and
// the sort keys of the database and associates grids. Text numbers are
// 1-based: text n is row n-1 of the database's statistics list.
#pragma once

#include <cstdint>
#include <vector>

#include "keywords/kwdb_string_lists.h"

namespace qm::keywords {
using TArray_of_integer = std::vector<int32_t>;

struct TKWDB_entry_rec {
  int32_t base_word_entry_number = 0;  // index of the word in the database's BaseWords
  int32_t n_files = 0;                 // texts the word is key in
  int32_t overall_freq = 0;            // its frequencies in those texts, summed
  TMySaveStringList related_clusters;  // longer entries holding the word as a whole word
  TArray_of_integer KWDB_file_numbers;  // ascending, n_files values
  TArray_of_integer frequency_nums;     // parallel to the text numbers
};

struct TKWDBAssociate_rec {
  int32_t parent_base_word_entry_number = 0;  // the other word of the pair, in BaseWords
  int32_t n_text_files = 0;                   // texts the two words share
  float association_strength = 0;
  TArray_of_integer linked_numbers;  // the shared text numbers, ascending
};

enum keyword_database_sort_system : uint8_t {
  kwdb_KW = 0,
  kwdb_reverse_alphabetical = 1,
  kwdb_N_Texts = 2,
  kwdb_n_associates = 3,
  kwdb_associates = 4,
  kwdb_overall_freq = 5,
  kwdb_category = 6,
};
inline constexpr int kKeywordDatabaseSortKeys = 7;

enum KWDB_associate_sort_system : uint8_t {
  KWDB_ass_by_word = 0,
  kwdb_ass_reverse_alphabetical = 1,
  KWDB_ass_by_texts = 2,
  KWDB_ass_by_strength = 3,
  KWDB_ass_by_category = 4,
};
inline constexpr int kAssociateSortKeys = 5;

}  // namespace qm::keywords
