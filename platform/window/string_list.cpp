// Item lists.
#include "platform/window/string_list.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/case_mapping.h"

namespace qm::platform {

// Keeps the items in one vector, in the order they were placed or, while sorted, in the order of
// their upper-cased texts. A change to the texts is made in full, with any sorting, before Changed
// runs OnChange, so a handler sees a finished list; changes of objects and flags are silent. Order
// and search rest on this one comparison, so texts that differ only in case count as equal.
int CompareTextIgnoringCase(const std::u16string& a, const std::u16string& b) {
  const std::u16string upper_a = WideUpperCase(a);
  const std::u16string upper_b = WideUpperCase(b);
  return upper_a < upper_b ? -1 : (upper_b < upper_a ? 1 : 0);
}

// Throws before the caller touches fItems; an empty list refuses every index.
void TStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("list index " + std::to_string(index) + " out of range");
}

void TStrings::Changed() {
  if (OnChange) OnChange();
}

const std::u16string& TStrings::Strings(int index) const {
  CheckIndex(index);
  return fItems[static_cast<size_t>(index)].text;
}

void* TStrings::Objects(int index) const {
  CheckIndex(index);
  return fItems[static_cast<size_t>(index)].object;
}

uint32_t TStrings::Flags(int index) const {
  CheckIndex(index);
  return fItems[static_cast<size_t>(index)].flags;
}

void TStrings::SetFlags(int index, uint32_t flags) {
  CheckIndex(index);
  fItems[static_cast<size_t>(index)].flags = flags;
}

void TStrings::SetString(int index, std::u16string text) {
  CheckIndex(index);
  TItem& item = fItems[static_cast<size_t>(index)];
  // The reference names a slot, not the item, once the list is sorted. Setting item 0 of a, b, c
  // to "z" gives b, c, z, so the caller's index now holds "b".
  item.text = std::move(text);
  // A sorted list keeps its order: the item moves to its new place.
  if (fSorted) SortItems();
  Changed();
}

void TStrings::SetObject(int index, void* object) {
  CheckIndex(index);
  fItems[static_cast<size_t>(index)].object = object;
}

int TStrings::Add(std::u16string text, void* object) {
  size_t place = fItems.size();
  if (fSorted) {
    // The first item greater than the text marks the place, so a text equal to others goes after
    // them: "B" added to a, b, c lands at 2.
    const auto after = std::upper_bound(fItems.begin(), fItems.end(), text, [](const std::u16string& t, const TItem& item) {
      return CompareTextIgnoringCase(t, item.text) < 0;
    });
    place = static_cast<size_t>(after - fItems.begin());
  }
  fItems.insert(fItems.begin() + static_cast<std::ptrdiff_t>(place), TItem{std::move(text), object, 0});
  Changed();
  return static_cast<int>(place);
}

void TStrings::Insert(int index, std::u16string text, void* object) {
  if (fSorted) throw std::logic_error("an item cannot be inserted at a place in a sorted list");
  // Count() itself is allowed and appends.
  if (index < 0 || index > Count()) throw std::out_of_range("list index " + std::to_string(index) + " out of range");
  fItems.insert(fItems.begin() + index, TItem{std::move(text), object, 0});
  Changed();
}

void TStrings::Delete(int index) {
  CheckIndex(index);
  // The object pointer goes with the item, but what it points to is not freed.
  fItems.erase(fItems.begin() + index);
  Changed();
}

void TStrings::Clear() {
  // Clearing an empty list changes nothing, so OnChange stays quiet.
  if (fItems.empty()) return;
  fItems.clear();
  Changed();
}

int TStrings::IndexOf(const std::u16string& text) const {
  // Scans from the front even when sorted, since the same search must serve unsorted lists.
  for (int i = 0; i < Count(); ++i)
    if (CompareTextIgnoringCase(fItems[static_cast<size_t>(i)].text, text) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i)
    if (fItems[static_cast<size_t>(i)].object == object) return i;
  return -1;
}

void TStrings::SortItems() {
  // Stable, so equal texts keep their order, which agrees with Add placing a new equal last.
  std::stable_sort(fItems.begin(), fItems.end(),
                   [](const TItem& a, const TItem& b) { return CompareTextIgnoringCase(a.text, b.text) < 0; });
}

void TStrings::SetSorted(bool sorted) {
  if (sorted == fSorted) return;
  fSorted = sorted;
  // Switching sorting off leaves the items where they are, so there is no change to tell.
  if (!fSorted) return;
  SortItems();
  Changed();
}

std::u16string TStrings::Text() const {
  std::u16string joined;
  // No line feed follows the last item, so an empty list and a single empty item both give an
  // empty text.
  for (size_t i = 0; i < fItems.size(); ++i) {
    if (i > 0) joined += u'\n';
    joined += fItems[i].text;
  }
  return joined;
}

void TStrings::SetText(const std::u16string& text) {
  std::vector<std::u16string> lines;
  // An empty text gives no items at all. Otherwise "a\r\nb\n" gives "a", "b" and "": after the
  // last line feed start equals the length, where substr still returns an empty line.
  for (size_t start = 0; !text.empty();) {
    const size_t end = text.find(u'\n', start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  Assign(lines);
}

void TStrings::Assign(const std::vector<std::u16string>& texts) {
  fItems.clear();
  // New items start with no object and no flags; OnChange fires once for the whole batch, after
  // sorting.
  for (const std::u16string& text : texts) fItems.push_back({text, nullptr});
  if (fSorted) SortItems();
  Changed();
}

}  // namespace qm::platform
