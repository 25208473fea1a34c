// Reading and changing entries of the tagged string.
#include "xlswriter/xls_tagged_string.h"

#include <optional>

namespace qm::xlswriter {

namespace {

// Keeps named values in one byte string by framing each name and value with separators. Lookup and
// change both go through FindEntry, which steps from entry to entry with EntryAt and stops at the
// first place that holds no whole entry. Values are escaped on the way in and unescaped on the way
// out, while names are stored as given and so must not contain the separator.
constexpr std::string_view kSeparator("\xFF\x00\xFF\x63", 4);
constexpr char kEscaped = '\xFF';

struct TEntry {
  size_t begin;  // of its first separator
  size_t end;    // after its last separator
  std::string_view name;
  std::string_view storedValue;
};

// The entry that starts at from, when Data holds a whole one there.
std::optional<TEntry> EntryAt(std::string_view Data, size_t from) {
  // At the end of Data the substr is empty, which fails the comparison and ends the walk.
  if (Data.substr(from, kSeparator.size()) != kSeparator) return std::nullopt;
  const size_t nameBegin = from + kSeparator.size();
  const size_t nameEnd = Data.find(kSeparator, nameBegin);
  if (nameEnd == std::string_view::npos) return std::nullopt;
  const size_t valueBegin = nameEnd + kSeparator.size();
  const size_t valueEnd = Data.find(kSeparator, valueBegin);
  if (valueEnd == std::string_view::npos) return std::nullopt;
  // For name "F" and value "A1" at 0, the name is at 4, the value at 9, and end is 15, where the
  // next entry brings its own first separator.
  return TEntry{from, valueEnd + kSeparator.size(),
                Data.substr(nameBegin, nameEnd - nameBegin),
                Data.substr(valueBegin, valueEnd - valueBegin)};
}

std::optional<TEntry> FindEntry(std::string_view Data, std::string_view Name) {
  for (auto entry = EntryAt(Data, 0); entry; entry = EntryAt(Data, entry->end)) {
    if (entry->name == Name) return entry;
  }
  return std::nullopt;
}

std::string Escaped(std::string_view value) {
  std::string stored;
  stored.reserve(value.size());
  for (char c : value) {
    stored += c;
    if (c == kEscaped) stored += kEscaped;
  }
  return stored;
}

std::string Unescaped(std::string_view stored) {
  std::string value;
  value.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    value += stored[i];
    // Skips the second byte of a doubled FF, so stored FF FF gives one FF.
    if (stored[i] == kEscaped) ++i;
  }
  return value;
}

std::string Entry(std::string_view Name, std::string_view Value) {
  std::string entry(kSeparator);
  entry += Name;
  entry += kSeparator;
  entry += Escaped(Value);
  entry += kSeparator;
  return entry;
}

}  // namespace

std::string SetTaggedValue(std::string_view Data, std::string_view Name,
                           std::string_view Value) {
  // An empty replacement lets the code below remove an entry, or append nothing, without a
  // separate case.
  const std::string entry = Value.empty() ? std::string() : Entry(Name, Value);
  std::string result(Data);
  if (const auto found = FindEntry(Data, Name)) {
    // The offsets were found in Data and hold for result because it is still an unchanged copy.
    result.replace(found->begin, found->end - found->begin, entry);
  } else {
    result += entry;
  }
  return result;
}

std::string GetTaggedValue(std::string_view Data, std::string_view Name) {
  const auto found = FindEntry(Data, Name);
  return found ? Unescaped(found->storedValue) : std::string();
}

}  // namespace qm::xlswriter
