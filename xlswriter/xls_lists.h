// Small lists of the spreadsheet library: a list of 8-bit strings, a string
// stack on top of it, and an ordered list of items with its stack.
//
// Positions outside a list throw EListError, except TAnsiStringList::Delete,
// which ignores them; popping or peeking an empty stack is such a position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

class TAnsiStringList {
 public:
  virtual ~TAnsiStringList() = default;

  void Clear() { FList.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  const std::string& GetString(int32_t Index) const;
  void Add(std::string_view S) { FList.emplace_back(S); }
  // Does nothing for an index out of range.
  void Delete(int32_t Index);
  // The first exact match, or -1.
  int32_t IndexOf(std::string_view S) const;
  // Sorts in place by the locale's comparison of 8-bit text.
  void Sort();

 protected:
  std::vector<std::string> FList;
};

// A stack of strings whose top is the end of the list.
class TStringStack : public TAnsiStringList {
 public:
  bool AtLeast(int32_t ACount) const { return Count() >= ACount; }
  void Push(std::string_view AItem) { Add(AItem); }
  std::string Pop();
  const std::string& Peek() const;
};

// Items in order; how an item goes in is the subclass's choice, it comes out
// at the end.
template <typename T>
class TOrderedList {
 public:
  virtual ~TOrderedList() = default;

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  bool AtLeast(int32_t ACount) const { return Count() >= ACount; }
  void Push(T AItem) { PushItem(std::move(AItem)); }
  T Pop() { return PopItem(); }
  const T& Peek() const { return PeekItem(); }

 protected:
  virtual void PushItem(T AItem) = 0;
  virtual T PopItem() {
    if (FList.empty()) throw EListError(-1);
    T item = std::move(FList.back());
    FList.pop_back();
    return item;
  }
  virtual const T& PeekItem() const {
    if (FList.empty()) throw EListError(-1);
    return FList.back();
  }

  std::vector<T> FList;
};

template <typename T>
class TStack : public TOrderedList<T> {
 protected:
  void PushItem(T AItem) override { this->FList.push_back(std::move(AItem)); }
};

}  // namespace qm::xlswriter
