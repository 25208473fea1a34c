// The key-words database's counting tree; see kw_database_tree.h.
#include "keywords/kw_database_tree.h"

#include <memory>

#include "keywords/kw_database.h"

namespace qm::keywords {
namespace {

const TKWDB_tree_rec& TreeRecOf(const void* p) { return *static_cast<const TKWDB_tree_rec*>(p); }

int CompareWords(const void* p1, const void* p2) { return TreeRecOf(p1).w.compare(TreeRecOf(p2).w); }

}  // namespace

TKWDBTree::TKWDBTree(TKWDBList& database) : TGeneral_Tree(CompareWords), KWDBlist(database) {}

// The deleting hook frees records, so the nodes go while this part exists.
TKWDBTree::~TKWDBTree() { Clear(); }

void TKWDBTree::AddKeyWord(const std::u16string& word, int32_t filenum, int32_t freq) {
  auto rec = std::make_unique<TKWDB_tree_rec>();
  rec->n_text_files = 1;
  rec->overall_freq = freq;
  rec->frequency_nums = {freq};
  rec->zipfile_nums = {filenum};
  rec->w = word;
  current_KWDB_filenum = filenum;
  new_one_freq = freq;
  current_KW_freq = freq;
  datamodel::anything node;
  node.this_ = rec.get();
  // Added: the tree keeps the record. Found: the existing record took the
  // text, and this one goes when rec leaves scope.
  if (Add_One(node)) rec.release();
}

// A word listed twice in one text's key words counts that text once.
void TKWDBTree::Do_Found_Match(datamodel::anything& item) {
  auto& rec = *static_cast<TKWDB_tree_rec*>(item.this_);
  rec.overall_freq += new_one_freq;
  if (!rec.zipfile_nums.empty() && rec.zipfile_nums.back() == current_KWDB_filenum) {
    rec.frequency_nums.back() += current_KW_freq;
    return;
  }
  ++rec.n_text_files;
  rec.zipfile_nums.push_back(current_KWDB_filenum);
  rec.frequency_nums.push_back(current_KW_freq);
}

void TKWDBTree::Do_In_Order(datamodel::anything& item) {
  const TKWDB_tree_rec& rec = TreeRecOf(item.this_);
  if (rec.n_text_files >= KWDBlist.Settings().min_texts_for_entry())
    KWDBlist.AddEntryFromTree(rec.w, rec.n_text_files, rec.overall_freq, rec.zipfile_nums, rec.frequency_nums);
}

void TKWDBTree::Do_Deleting(datamodel::anything& item) {
  delete static_cast<TKWDB_tree_rec*>(item.this_);
  item.this_ = nullptr;
}

void TKWDBTree::TransferToDatabase() { Traverse(); }

}  // namespace qm::keywords
