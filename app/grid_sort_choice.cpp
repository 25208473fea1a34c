// The column-heading sort of the main window's grids: the table of keys by
// kind of display, then the list's keys, direction and the sort itself.
#include "app/grid_sort_choice.h"

#include "keywords/associates_list.h"
#include "keywords/keyword_list.h"
#include "keywords/kw_database.h"
#include "keywords/kw_links.h"
#include "keywords/kw_plot_list.h"
#include "keywords/link_cluster_list.h"

namespace qm::app {
namespace {

using keywords::keyword_sort_system;

// Turns a choice of column heading into a sort of the grid's list. SortChoiceFor picks the table
// for the kind of display, which gives the keys and says when the direction flips; GiveKeys sets
// those keys on the list; SortGridByColumn runs the two and then sorts. Keys travel as plain
// integers because each kind has its own enumeration, and GiveKeys casts them back, so a kind must
// mean the same table and class in both switches.
TGridSortChoice Keys(int32_t level0, TSortToggle toggle) { return {level0, std::nullopt, toggle}; }
// Only the key words branch of GiveKeys reads the second key; one given for another kind would
// have no effect.
TGridSortChoice Keys(int32_t level0, int32_t level1, TSortToggle toggle) { return {level0, level1, toggle}; }

// Column 1 sorts by word in the order the grid's alphabetical mode names:
// 0 plain, 1 reversed, 2 by length, 3 by case (then as the list stands).
TGridSortChoice KeyWordColumn1(uint8_t mode) {
  switch (mode) {
    case 1: return Keys(keywords::kws_reversed_word, keywords::kws_keyness, TSortToggle::Before);
    case 2: return Keys(keywords::kws_word_length, keywords::kws_keyness, TSortToggle::Before);
    case 3: return Keys(keywords::kws_case, keywords::kws_word, TSortToggle::Before);
    // Mode 0 lands here, and so does any number above 3.
    default: return Keys(keywords::kws_word, keywords::kws_keyness, TSortToggle::Before);
  }
}

TGridSortChoice KeyWordsChoice(int32_t column, bool is_set_column, uint8_t mode) {
  constexpr auto before = TSortToggle::Before;
  // Tested before the column number, which for a set column would otherwise pick an unrelated key
  // from the switch or fall to its default.
  if (is_set_column) return Keys(keywords::kws_category, keywords::kws_keyness, before);
  switch (column) {
    case 1: return KeyWordColumn1(mode);
    case 2:
    // Columns 2 and 3 share one key, as do 5 with 6 and 7 with 8, so either heading of a pair
    // gives the same order.
    case 3: return Keys(keywords::kws_freq, keywords::kws_keyness, before);
    case 4: return Keys(keywords::kws_n_texts, keywords::kws_keyness, before);
    case 5:
    case 6: return Keys(keywords::kws_ref_freq, keywords::kws_keyness, before);
    case 7:
    // Keyness is the first key here, so the word takes its place as the second.
    case 8: return Keys(keywords::kws_keyness, keywords::kws_word, before);
    // No second key is given, so GiveKeys makes no call for level 1.
    case 9: return Keys(keywords::kws_joined_count, before);
    default: return Keys(keywords::kws_word, before);
  }
}

// Takes no set-column flag: the category is reached by number, as column 7. There is a choice for
// whatever column is asked, since numbers from 8 on sort by key word.
TGridSortChoice DatabaseChoice(int32_t column, uint8_t mode) {
  constexpr auto after = TSortToggle::After;
  switch (column) {
    // Only mode 1 is told apart; modes 2 and 3, which have keys of their own in the key words
    // table, sort by plain key word here.
    case 1: return Keys(mode == 1 ? keywords::kwdb_reverse_alphabetical : keywords::kwdb_KW, after);
    case 2:
    case 3: return Keys(keywords::kwdb_N_Texts, after);
    case 4: return Keys(keywords::kwdb_overall_freq, after);
    case 5: return Keys(keywords::kwdb_n_associates, after);
    case 6: return Keys(keywords::kwdb_associates, after);
    case 7: return Keys(keywords::kwdb_category, after);
    default: return Keys(keywords::kwdb_KW, after);
  }
}

std::optional<TGridSortChoice> AssociatesChoice(int32_t column, bool is_set_column, uint8_t mode) {
  constexpr auto after = TSortToggle::After;
  if (is_set_column) return Keys(keywords::KWDB_ass_by_category, after);
  switch (column) {
    case 1: return Keys(mode == 1 ? keywords::kwdb_ass_reverse_alphabetical : keywords::KWDB_ass_by_word, after);
    case 2: return Keys(keywords::KWDB_ass_by_strength, after);
    case 3:
    case 4: return Keys(keywords::KWDB_ass_by_texts, after);
    // From column 5 on there is no key, so SortGridByColumn gives false and leaves the list alone.
    default: return std::nullopt;
  }
}

// Two columns can be sorted, 1 by cluster and 2 by frequency, besides set columns; a higher number
// gives no choice.
std::optional<TGridSortChoice> ClustersChoice(int32_t column, bool is_set_column) {
  constexpr auto before = TSortToggle::Before;
  if (is_set_column) return Keys(keywords::kwcluster_category, before);
  if (column == 1) return Keys(keywords::kwcluster_cluster, before);
  if (column == 2) return Keys(keywords::kwcluster_freq, before);
  return std::nullopt;
}

TGridSortChoice PlotChoice(int32_t column, bool is_set_column) {
  constexpr auto after = TSortToggle::After;
  if (is_set_column) return Keys(keywords::by_category, after);
  switch (column) {
    case 2: return Keys(keywords::by_KWdispersion, after);
    case 3: return Keys(keywords::by_KWKeyness, after);
    case 4: return Keys(keywords::by_links, after);
    case 5: return Keys(keywords::by_hits, after);
    // Column 6 is the one that draws the hits (kPlotColumn); as a drawing has no order of its own,
    // the first plot position stands in for it.
    case 6: return Keys(keywords::by_firstplotposition, after);
    // Column 1 comes here, and so does any number above 6, so the plot has a key for every column
    // it is asked about.
    default: return Keys(keywords::by_KW, after);
  }
}

// Columns 1 to 4 have keys; unlike the plot's table, this one gives no choice for a higher number.
std::optional<TGridSortChoice> LinksChoice(int32_t column, bool is_set_column) {
  constexpr auto after = TSortToggle::After;
  if (is_set_column) return Keys(keywords::kwlink_category, after);
  switch (column) {
    case 1: return Keys(keywords::kwlink_KW, after);
    case 2: return Keys(keywords::kwlink_nLinks, after);
    case 3: return Keys(keywords::kwlink_hits, after);
    case 4: return Keys(keywords::kwlink_first_word, after);
    default: return std::nullopt;
  }
}

// The list takes the chosen keys; false when the list is not of the kind
// the grid says it shows.
bool GiveKeys(datamodel::TQMBaseDataClass& list, views::grid_alternatives kind, const TGridSortChoice& c) {
  // The kind comes from the grid and the class from the list itself, so each case checks the cast
  // before it sets a key. A mismatch therefore changes nothing in the list.
  switch (kind) {
    case kKindKeyWords: {
      auto* kws = dynamic_cast<keywords::TKeyWordList*>(&list);
      if (kws == nullptr) return false;
      kws->SetSortLevel(0, static_cast<keyword_sort_system>(c.level0));
      // Level 1 is set only when the choice names it; column 9, for one, does not.
      if (c.level1) kws->SetSortLevel(1, static_cast<keyword_sort_system>(*c.level1));
      return true;
    }
    case kKindDatabase: {
      auto* db = dynamic_cast<keywords::TKWDBList*>(&list);
      if (db != nullptr) db->SetSort(static_cast<keywords::keyword_database_sort_system>(c.level0));
      return db != nullptr;
    }
    case kKindAssociates: {
      auto* as = dynamic_cast<keywords::TKWDBAssociateList*>(&list);
      if (as != nullptr) as->SetSort(static_cast<keywords::KWDB_associate_sort_system>(c.level0));
      return as != nullptr;
    }
    case kKindClusters: {
      auto* cl = dynamic_cast<keywords::TKWClusterList*>(&list);
      if (cl != nullptr) cl->SetSort(static_cast<keywords::keyword_cluster_sort_system>(c.level0));
      return cl != nullptr;
    }
    case kKindPlot: {
      auto* pl = dynamic_cast<keywords::TKWPlotList*>(&list);
      if (pl != nullptr) pl->SetSort(static_cast<keywords::keyword_plot_sort_system>(c.level0));
      return pl != nullptr;
    }
    case kKindLinks: {
      auto* li = dynamic_cast<keywords::TKWLinkList*>(&list);
      if (li != nullptr) li->SetSort(static_cast<keywords::keyword_link_sort_system>(c.level0));
      return li != nullptr;
    }
    // A kind added to SortChoiceFor needs a case here as well, or its sorts end in false.
    default: return false;
  }
}

}  // namespace

std::optional<TGridSortChoice> SortChoiceFor(views::grid_alternatives kind, int32_t column, bool is_set_column,
                                             uint8_t alphabetical_mode) {
  // Column 0 and negative numbers never reach the tables, so a default there stands only for a
  // column of 1 or more.
  if (column <= 0) return std::nullopt;
  switch (kind) {
    case kKindKeyWords: return KeyWordsChoice(column, is_set_column, alphabetical_mode);
    case kKindDatabase: return DatabaseChoice(column, alphabetical_mode);
    case kKindAssociates: return AssociatesChoice(column, is_set_column, alphabetical_mode);
    case kKindClusters: return ClustersChoice(column, is_set_column);
    case kKindPlot: return PlotChoice(column, is_set_column);
    case kKindLinks: return LinksChoice(column, is_set_column);
    default: return std::nullopt;
  }
}

bool SortGridByColumn(views::TQMGvStringGrid& grid, int32_t column, bool is_set_column, bool& ascending) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return false;
  const auto choice = SortChoiceFor(grid.KindOfDisplay(), column, is_set_column, grid.AlphabeticalSort);
  // Nothing has been changed up to this point, so leaving here needs no undoing.
  if (!choice) return false;
  // The Before kinds flip ahead of the keys, which is why a failure in GiveKeys has to flip a
  // second time. For the After kinds no flip has been made when that failure shows.
  if (choice->toggle == TSortToggle::Before) list->ToggleMainSortAscends();
  if (!GiveKeys(*list, grid.KindOfDisplay(), *choice)) {
    if (choice->toggle == TSortToggle::Before) list->ToggleMainSortAscends();  // the list is left as it was
    return false;
  }
  // Still ahead of DoASort, so with either toggle the sort runs after the flip.
  if (choice->toggle == TSortToggle::After) list->ToggleMainSortAscends();
  // The range takes in both ends: 10 entries give 0 to 9. An empty list would give an end of -1,
  // so the sort is skipped, yet the new keys and direction stay and the result is true.
  if (list->Count() > 0) list->DoASort(column, 0, list->Count() - 1, false);
  // Written only on success; after a false result the caller's ascending is as it was.
  ascending = list->GetASortAscends(0);
  return true;
}

}  // namespace qm::app
