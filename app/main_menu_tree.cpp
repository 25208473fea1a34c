// The main menu's tree, written as a table of (depth, tag, caption) rows in
// menu order: a row one level deeper than the row before it is that row's
// first sub-item.
#include "app/main_menu_tree.h"

#include <cstdint>
#include <vector>

namespace qm::app {

namespace {

// The tree is kept flat: nesting lies only in each row's depth and its place after its parent, so
// a single pass over the rows rebuilds the menus, with a short path of open parents as its only
// state.
struct TMenuRow {
  // 0 for a menu of the bar, 1 for its items, 2 for items of a sub-menu. A row may go at most one
  // deeper than the row before it, and the first must be 0; going back up may skip levels, as from
  // 2 straight to 0.
  int depth;
  // Not a unique key: -1 and -2 stand on several rows, so a search by one of them cannot single
  // out an item. The tag plays no part in nesting either.
  int32_t tag;
  const char16_t* caption;
};

// Line breaks and indentation here are for the reader only. A row belongs to the nearest row above
// it that is one level shallower, so a depth 1 row put between "Joining" and "Join rows" would
// take over the join commands. Tags 79, 66, 161 and -4 are repeated as constants in the header and
// must change together with them.
constexpr TMenuRow kMainMenu[] = {
    {0, -2, u"&File"},
    {1, 8, u"New..."}, {1, 3, u"Open..."}, {1, 146, u"Open Moving Window"},
    {1, 102, u"Revert to Index"}, {1, 78, u"Merge with ..."}, {1, 26, u"Close"}, {1, 1, u"Save"},
    {1, -1, u"Save &As"},
      {2, 2, u"Plain Text"}, {2, 24, u"XML Text"}, {2, 28, u"Excel spreadsheet"},
      {2, 199, u"Excel spreadsheet, as shown"},
      {2, 184, u"Rich Text (RTF)"}, {2, 74, u"Save statistics vertically"}, {2, 79, u"o"},
    {1, 113, u"Export batch data"}, {1, 175, u"Export data..."}, {1, 4, u"&Print..."},
    {1, 84, u"Page Setup"}, {1, 5, u"Print Preview"}, {1, 6, u"Find Files..."},
    {1, 89, u"Compare 2 wordlists"}, {1, 90, u"Compare with a .txt file..."},
    {1, 95, u"Play media file..."}, {1, 161, u""}, {1, 91, u"Exit"}, {1, -1, u"Fast Exit"},
    {1, 56, u"Cause a Crash"},
    {0, -2, u"&Edit"},
    {1, 82, u"&Undo"}, {1, 83, u"&Redo"},
    {1, -1, u"Set column"}, {2, 54, u"Clear"}, {2, 180, u"Edit"},
    {1, 22, u"Copy"},
    {1, -1, u"Deleting"},
      {2, 12, u"Delete"}, {2, 13, u"Delete to end"}, {2, 85, u"Delete If ..."},
      {2, 21, u"Reduce to N ..."}, {2, 198, u"Reverse-delete"},
    {1, -1, u"Restore deleted"}, {2, 14, u"Restore"}, {2, 15, u"Restore to end"},
    {1, 73, u"Insert tags"},
    {1, -1, u"Joining"},
      {2, 19, u"Join rows"}, {2, 104, u"Auto-Join"}, {2, 20, u"Unjoin"}, {2, 47, u"Unjoin all"},
      {2, 48, u"Join Clusters"},
    {1, -1, u"Marking"}, {2, 18, u"Mark"}, {2, 167, u"Unmark"},
    {1, 10, u"Resort"},
    {1, -1, u"Other sorts"},
      {2, 96, u"Alphabetical"}, {2, 99, u"Case sensitive"}, {2, 126, u"Prefix"}, {2, 127, u"Suffix"},
      {2, 97, u"Reverse word"}, {2, 98, u"Word length"},
    {1, 11, u"Zap"}, {1, 23, u"Edit data"}, {1, 16, u"Find..."}, {1, 57, u"Find again"},
    {1, 165, u"Find deleted"}, {1, 17, u"Search + Replace"}, {1, 86, u"Remove duplicates"},
    {1, 164, u"Change language"},
    {0, -2, u"&View"},
    {1, 38, u"Filenames"}, {1, 40, u"Source text"}, {1, 70, u"Load Keywords"}, {1, 29, u"Layout"},
    {1, 30, u"Grow"}, {1, 31, u"Shrink"}, {1, 166, u"Auto column width"},
    {1, 32, u"Auto row height"}, {1, 195, u"Freeze columns..."}, {1, 33, u"Refresh"},
    {1, 77, u"Tag List (colours)"},
    {1, -1, u"Tag hiding"},
      {2, 100, u"Tag file tags"}, {2, 117, u"Undefined ones"}, {2, 118, u"Sentences"},
      {2, 119, u"Paragraphs"}, {2, 120, u"Headings"}, {2, 121, u"Sections"},
    {1, 101, u"Sentence only"}, {1, 112, u"Tag string only"},
    {1, 0, u"Search-word"},
      {2, 181, u"Blanking"}, {2, 87, u"Padding"}, {2, 182, u"Move left"}, {2, 183, u"Move right"},
      {2, 197, u"To centre"},
    {1, 150, u"Highlight selected collocate"}, {1, 114, u"Column Totals"},
    {1, 92, u"Dice coefficients"}, {1, 196, u"Show as %"}, {1, 75, u"Show related txts"},
    {1, 186, u"Play"}, {1, 46, u"Ruler"}, {1, 55, u"Uniform plot"}, {1, 80, u"Status bar"},
    {1, 131, u"Find Unusual Toolbar"}, {1, 81, u"Main Toolbar"},
    {0, -4, u"&Compute"},
    {1, 50, u"Concordance"}, {1, 49, u"DovIvize"}, {1, 51, u"WordList"}, {1, 52, u"New column"},
    {1, 130, u"Align"}, {1, 132, u"Alignment term-match"}, {1, 45, u"Associates"},
    {1, 43, u"Clumps"}, {1, 42, u"Clusters"}, {1, 194, u"Colour categories..."},
    {1, 160, u"Concgrams"}, {1, 163, u"Filenames"}, {1, 155, u"Follow collocate"},
    {1, -1, u"Lemmas"}, {2, 25, u"Lemma matches"}, {2, 193, u"Save lemma-file"},
    {1, 41, u"Links"}, {1, 7, u"Matches"}, {1, 151, u"Moving window"},
    {1, -1, u"Modify Source Texts"},
      {2, 141, u"Set"}, {2, 142, u"Search-phrase"}, {2, 143, u"Undo modifications"},
    {1, 53, u"Relationships"}, {1, 44, u"Patterns"}, {1, 39, u"Plot"}, {1, 34, u"Collocates"},
    {1, 37, u"Summary statistics"}, {1, 58, u"Timeline"}, {1, 162, u"Tokens"},
    {1, 179, u"Word Cloud"},
    {0, -2, u"&Settings"},
    {1, 69, u"Choose texts"}, {1, 66, u"Specific to this Tool"},
    {1, -1, u"Selecting Rows"}, {2, 185, u"Ctrl required"},
    {1, -1, u"Typing Mode"}, {2, 176, u"type-in"}, {2, 177, u"set categories"}, {2, 178, u"editing data"},
    {1, 60, u"Colours"}, {1, 61, u"Font"}, {1, 72, u"Index"}, {1, 62, u"Language"},
    {1, 63, u"Folders"}, {1, 65, u"Stop-, Lemma- && Matchlists"}, {1, 64, u"Tags"},
    {1, 71, u"Customise"},
    {0, -2, u"&Windows"},
    {1, 110, u"Tile Vertically"}, {1, 111, u"Tile Horizontally"},
    {0, -3, u"&Help"},
    {1, 144, u"Quillmark Help"}, {1, 103, u"Context Help"}, {1, 145, u"About and Memory"},
};

}  // namespace

void BuildMainMenu(platform::TMainMenu& menu) {
  // parents[d] is the item that takes rows of depth d + 1.
  std::vector<platform::TMenuItem*> parents = {&menu.Items()};
  // Traced from the start: "&File" (0) leaves the path as root, File; "New..." (1) is added to
  // File and "Open..." (1) then replaces it at the end of the path; after "Save &As" (1) the path
  // is root, File, Save As, so "Plain Text" (2) goes under Save As.
  for (const TMenuRow& row : kMainMenu) {
    // Cuts the path back to the row's parent, dropping earlier siblings and anything below them. A
    // depth that skipped a level would lengthen the path with null pointers instead, and the next
    // line would go through one.
    parents.resize(row.depth + 1);
    // Each new item joins the path whether or not it has sub-items, since only the next row tells.
    // Its address must hold while rows are added beneath it, but is dropped before its parent gets
    // another item.
    parents.push_back(&parents[row.depth]->Add(row.caption, row.tag));
  }
}

}  // namespace qm::app
