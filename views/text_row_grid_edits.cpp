// Line edits of the text row grid: cutting, cleaning, joining, splitting
// and marking heading lines, always on the caller's lists in place.
#include <algorithm>

#include "platform/window/application.h"
#include "views/text_row_grid.h"

namespace qm::views {
namespace {

// Changes lines directly in the caller's lists, then has AfterEdit measure and redraw the grid.
// Most edits find their line through CurrentLineOf, which takes the line number from the current
// row but the text from the caller's argument, so any of the parallel texts can be edited at that
// line. SplitRow instead uses the place given in its record. Each edit gives up without a change
// when the grid is busy or the line does not exist.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string WithoutOuterWhiteSpace(const std::u16string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
  // Searching from the back and taking base() gives the position just after the last character
  // that is not white space. For a blank text it is the beginning while first is the end, so the
  // test below yields an empty string.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpace).base();
  return first < last ? std::u16string(first, last) : std::u16string();
}

// Runs of spaces become one space; then the ends are trimmed.
std::u16string Cleaned(const std::u16string& line) {
  std::u16string out;
  for (const char16_t c : line) {
    // Compares with the last character kept, so three spaces shrink to one. Tabs are not merged,
    // only trimmed at the ends.
    if (c == u' ' && !out.empty() && out.back() == u' ') continue;
    out += c;
  }
  return WithoutOuterWhiteSpace(out);
}

std::u16string AsHeading(const std::u16string& text) { return u"<b>" + text + u"</b>"; }

}  // namespace

std::u16string* TTextStringGridVirtual::CurrentLineOf(int32_t arraynum) {
  std::vector<std::u16string>* list = ListOf(arraynum);
  const int32_t rownum = ArrayRowFromRow();
  if (list == nullptr || rownum < 0 || rownum >= static_cast<int32_t>(list->size())) return nullptr;
  return &(*list)[rownum];
}

void TTextStringGridVirtual::CutRow(int32_t arraynum, bool DoToAll) {
  std::vector<std::u16string>* list = ListOf(arraynum);
  if (fBusy || list == nullptr) return;
  const bool one_language = GetLanguages() == 1;
  if (DoToAll) {
    for (std::u16string& line : *list) {
      line = Cleaned(line);
      if (platform::TApplication* application = platform::Application()) application->ProcessMessages();
    }
    // Deleting would shift one text against its parallel texts.
    if (one_language) std::erase_if(*list, [](const std::u16string& line) { return line.empty(); });
  } else {
    std::u16string* line = CurrentLineOf(arraynum);
    if (!one_language || line == nullptr) return;
    // An empty line goes without a question. A line with text stays if no confirm handler is set,
    // as well as when the handler says no.
    if (!line->empty() && !(OnConfirmCutLine && OnConfirmCutLine(*this, *line))) return;
    list->erase(list->begin() + ArrayRowFromRow());
  }
  AfterEdit();
}

void TTextStringGridVirtual::TrimRow(int32_t arraynum) {
  std::u16string* line = CurrentLineOf(arraynum);
  if (fBusy || line == nullptr) return;
  *line = Cleaned(*line);
  AfterEdit();
}

void TTextStringGridVirtual::JoinRow(int32_t arraynum, bool to_one_below) {
  std::vector<std::u16string>* list = ListOf(arraynum);
  // A line found here also proves that list is not null, since both come from the same ListOf
  // call.
  std::u16string* line = CurrentLineOf(arraynum);
  if (fBusy || line == nullptr) return;
  const int32_t rownum = ArrayRowFromRow();
  const int32_t neighbour = to_one_below ? rownum + 1 : rownum - 1;
  if (neighbour < 0 || neighbour >= static_cast<int32_t>(list->size())) return;
  std::u16string& other = (*list)[neighbour];
  const bool heading = IsHeadingLine(*line) || IsHeadingLine(other);
  // The text is always joined in reading order, whichever of the two lines is current.
  const std::u16string& upper = to_one_below ? *line : other;
  const std::u16string& lower = to_one_below ? other : *line;
  // Built as a separate string before either line is changed, since upper and lower refer to those
  // lines. The tags come off both parts, so a heading joined with a plain line gives one heading
  // around the whole.
  const std::u16string joined = WithoutHeadingTags(upper) + u" " + WithoutHeadingTags(lower);
  other = heading ? AsHeading(joined) : joined;
  // Emptied rather than erased, so the line numbers still match those of the parallel texts.
  line->clear();
  SetRowTo(arraynum, neighbour);
  AfterEdit();
}

void TTextStringGridVirtual::SplitRow(const TRowStringRec& ARowStringRec, const std::u16string& LeftHalf) {
  std::vector<std::u16string>* list = ListOf(ARowStringRec.details.arraynum);
  const int32_t rownum = ARowStringRec.details.rownum;
  if (fBusy || list == nullptr || LeftHalf.empty() || rownum < 0 || rownum >= static_cast<int32_t>(list->size())) {
    return;
  }
  const std::u16string line = (*list)[rownum];
  // The first match counts, and any text before it stays on the left: splitting "a b c" at "b"
  // finds 2, cuts at 3 and gives "a b" and "c".
  const std::size_t at = line.find(LeftHalf);
  if (at == std::u16string::npos) return;
  const std::size_t cut = at + LeftHalf.size();
  const std::u16string rest = WithoutOuterWhiteSpace(line.substr(cut));
  // Nothing but white space after the cut means there is no second line to make, and the line is
  // left as it was.
  if (rest.empty()) return;
  (*list)[rownum] = WithoutOuterWhiteSpace(line.substr(0, cut));
  list->insert(list->begin() + rownum + 1, rest);
  AfterEdit();
}

void TTextStringGridVirtual::ToggleAsHeadingRow(int32_t arraynum) {
  std::u16string* line = CurrentLineOf(arraynum);
  if (fBusy || line == nullptr) return;
  *line = IsHeadingLine(*line) ? WithoutHeadingTags(*line) : AsHeading(*line);
  AfterEdit();
}

}  // namespace qm::views
