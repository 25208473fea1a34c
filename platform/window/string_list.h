// TStrings: the item list of lists, combo boxes, radio groups and memos:
// texts in order, each with an object the program may hang on it (not
// owned), kept in order of text (case-insensitive) when Sorted. Owners
// hear every change through OnChange.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm::platform {

class TStrings {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  // Raise std::out_of_range outside 0 .. Count() - 1.
  const std::u16string& Strings(int index) const;
  void* Objects(int index) const;
  void SetString(int index, std::u16string text);
  void SetObject(int index, void* object);
  const std::u16string& operator[](int index) const { return Strings(index); }
  // Bits a list control keeps with each item (selected, checked...): they
  // stay with the item when the list is sorted or items come and go
  // before it, and a new item starts with none.
  uint32_t Flags(int index) const;
  void SetFlags(int index, uint32_t flags);

  // The index the text went to (its place in order when Sorted).
  int Add(std::u16string text, void* object = nullptr);
  // Raises std::logic_error on a sorted list, std::out_of_range outside
  // 0 .. Count().
  void Insert(int index, std::u16string text, void* object = nullptr);
  void Delete(int index);
  void Clear();
  // The first item of that text (case-insensitive, as the lists compare),
  // -1 when there is none.
  int IndexOf(const std::u16string& text) const;
  int IndexOfObject(const void* object) const;

  // Switching sorting on puts the items in order at once.
  bool Sorted() const { return fSorted; }
  void SetSorted(bool sorted);

  // The items joined by line feeds; setting it splits at line feeds
  // (a carriage return before one is dropped) and drops the objects.
  std::u16string Text() const;
  void SetText(const std::u16string& text);
  void Assign(const std::vector<std::u16string>& texts);

  std::function<void()> OnChange;

private:
  struct TItem {
    std::u16string text;
    void* object = nullptr;
    uint32_t flags = 0;
  };
  void CheckIndex(int index) const;
  void SortItems();
  void Changed();

  std::vector<TItem> fItems;
  bool fSorted = false;
};

// Case-insensitive order of texts (ASCII and Latin letters folded).
int CompareTextIgnoringCase(const std::u16string& a, const std::u16string& b);

}  // namespace qm::platform
