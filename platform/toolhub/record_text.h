// A settings record as the commented text file a person reads and edits:
// one "name = value" line per named field, each after a comment that says
// what the field means and what its default is. Bytes of the record that
// no field names are written, where they differ from what the named fields
// give, as "bytes.OFFSET = hex" lines, so that every record reads back
// byte for byte.
//
// Reading starts from the defaults: a line whose name is not a field of
// the record, or whose value cannot be read, is reported with the file and
// its line number and leaves the field at its default.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/toolhub/defaults.h"
#include "platform/toolhub/field_values.h"

namespace qm::platform {

template <class TRecord>
struct TRecordField {
  std::string name;
  std::string meaning;
  std::function<std::string(const TRecord&)> format;
  // False, with why set and rec unchanged, when text is not a value of the
  // field. A value kept only in part (a text longer than its slot) is set
  // and true is returned with why saying so.
  std::function<bool(TRecord& rec, std::string_view text, std::string& why)> parse;
  // The numbers the field's meaning allows, and what they are in words;
  // empty: whatever its storage holds.
  std::function<bool(double)> accepts;
  std::string allowed;
};

// Two number fields of which the first may not be above the second (a
// shortest and a longest): a file that sets them the wrong way round is
// told so, and both keep their defaults.
struct TOrderedFields {
  std::string least;
  std::string most;
};

// What a record's text file holds: a title for its head, its fields, and
// the pairs of them that must stand in order.
template <class TRecord>
struct TRecordTextForm {
  std::string title;
  std::vector<TRecordField<TRecord>> fields;
  std::vector<TOrderedFields> ordered = {};
};

// The form of each stored record (record_fields.cpp).
template <class TRecord>
const TRecordTextForm<TRecord>& TextFormOf();

// A field read with get (a member function or a callable on the record)
// and written with set.
template <class TRecord, class TGet, class TSet>
TRecordField<TRecord> Field(std::string name, std::string meaning, TGet get, TSet set) {
  using TValue = std::remove_cvref_t<std::invoke_result_t<TGet, const TRecord&>>;
  TRecordField<TRecord> field{std::move(name), std::move(meaning), {}, {}, {}, {}};
  field.format = [get](const TRecord& rec) { return FormatFieldValue(std::invoke(get, rec)); };
  field.parse = [get, set](TRecord& rec, std::string_view text, std::string& why) {
    TValue value{};
    if (!ParseFieldValue(text, value, why)) return false;
    std::invoke(set, rec, value);
    if constexpr (std::is_same_v<TValue, std::u16string>) {
      const std::u16string kept = std::invoke(get, rec);
      if (kept != value)
        why = "the text is longer than the " + std::to_string(kept.size()) + " characters the field keeps; the rest is dropped";
    }
    return true;
  };
  return field;
}

// A field that takes only the values its meaning allows (accepts says
// which, allowed says them in words): a number outside is refused, naming
// what is allowed, and the field keeps its default. The meaning shown in
// the file says what is allowed.
template <class TRecord, class TAccepts>
TRecordField<TRecord> Allowing(TRecordField<TRecord> field, const std::string& allowed, TAccepts accepts) {
  field.meaning += " Allowed: " + allowed + ".";
  field.accepts = accepts;
  field.allowed = allowed;
  return field;
}

// A number field that takes only least .. most (a p value 0 .. 1, a
// percentage 0 .. 100, a choice among 0, 1 and 2).
template <class TRecord>
TRecordField<TRecord> Within(TRecordField<TRecord> field, double least, double most) {
  return Allowing(std::move(field), FormatFieldValue(least) + " .. " + FormatFieldValue(most),
                  [least, most](double v) { return v >= least && v <= most; });
}

// A colour field: a colour of its own, 0x00BBGGRR, or one of the desktop
// scheme's colours, 0xFF0000nn (what the drawing code turns into a colour).
template <class TRecord>
TRecordField<TRecord> AColour(TRecordField<TRecord> field) {
  return Allowing(std::move(field), "0x00000000 .. 0x00FFFFFF, or a desktop colour 0xFF000000 .. 0xFF0000FF",
                  [](double v) {
                    const bool own = v >= 0 && v <= 0xFFFFFF;
                    const bool desktop = v >= 0xFF000000u && v <= 0xFF0000FFu;
                    return own || desktop;
                  });
}

// The fields of an inner record (typefaces, the text settings inside the
// index settings) as fields of the outer one, their names after prefix.
template <class TOuter, class TInner, class TGetInner, class TSetInner>
void AddInnerFields(std::vector<TRecordField<TOuter>>& fields, const std::string& prefix,
                    const std::vector<TRecordField<TInner>>& inner_fields, TGetInner get_inner,
                    TSetInner set_inner) {
  for (const TRecordField<TInner>& inner : inner_fields) {
    TRecordField<TOuter> field{prefix + inner.name, inner.meaning, {}, {}, inner.accepts, inner.allowed};
    field.format = [get_inner, format = inner.format](const TOuter& rec) {
      return format(std::invoke(get_inner, rec));
    };
    field.parse = [get_inner, set_inner, parse = inner.parse](TOuter& rec, std::string_view text, std::string& why) {
      auto part = std::invoke(get_inner, rec);
      if (!parse(part, text, why)) return false;
      std::invoke(set_inner, rec, part);
      return true;
    };
    fields.push_back(std::move(field));
  }
}

// ---- The parts that do not depend on the record ------------------------------

struct TSettingsLine {
  int number = 0;
  std::string name;
  std::string value;
};

// The "name = value" lines of a file; comment and empty lines are skipped,
// and a line of neither form is reported by its number.
std::vector<TSettingsLine> SplitSettingsLines(std::string_view text, const std::string& file_label,
                                              std::vector<std::string>& messages);
std::string SettingsFileHead(const std::string& title);
std::string SettingsFieldText(const std::string& name, const std::string& meaning, const std::string& default_value,
                              const std::string& value);
// "bytes.OFFSET = hex" lines for the bytes of actual that differ from named.
std::string UnnamedBytesText(std::span<const uint8_t> named, std::span<const uint8_t> actual);
bool IsUnnamedBytesLine(const TSettingsLine& line);
// Puts the bytes of an "bytes.OFFSET" line into bytes; a line that does not
// fit the record or is not hexadecimal is reported.
void ApplyUnnamedBytes(const TSettingsLine& line, std::span<uint8_t> bytes, const std::string& file_label,
                       std::vector<std::string>& messages);
std::string LineMessage(const std::string& file_label, int line, const std::string& what);

// ---- Writing and reading a record --------------------------------------------

// Sets the field from text when it is a value of the field that its
// meaning allows; else false with why set and rec unchanged.
template <class TRecord>
bool ParseAllowedValue(const TRecordField<TRecord>& field, TRecord& rec, std::string_view text, std::string& why) {
  if (field.accepts) {
    int64_t whole = 0;
    double value = 0;
    std::string ignored;
    const bool number = ParseFieldValue(text, INT64_MIN, INT64_MAX, whole, ignored)
                            ? (value = static_cast<double>(whole), true)
                            : ParseFieldValue(text, value, ignored);
    if (number && !field.accepts(value)) {
      why = "\"" + std::string(text) + "\" is outside what " + field.name + " allows (" + field.allowed + ")";
      return false;
    }
  }
  return field.parse(rec, text, why);
}

// The number a field holds, for comparing it with another.
template <class TRecord>
double FieldNumber(const TRecordField<TRecord>& field, const TRecord& rec) {
  double value = 0;
  std::string ignored;
  ParseFieldValue(field.format(rec), value, ignored);
  return value;
}

// Puts each pair of ordered fields that stands the wrong way round back to
// its defaults, telling so at the later of the lines that set them.
template <class TRecord>
void KeepOrderedFieldsInOrder(const TRecordTextForm<TRecord>& form, TRecord& rec, const TRecord& defaults,
                              const std::map<std::string, int>& lines_read, const std::string& file_label,
                              std::vector<std::string>& messages) {
  const auto field_named = [&](const std::string& name) {
    return std::ranges::find(form.fields, name, &TRecordField<TRecord>::name);
  };
  for (const TOrderedFields& pair : form.ordered) {
    const auto least = field_named(pair.least);
    const auto most = field_named(pair.most);
    if (least == form.fields.end() || most == form.fields.end()) continue;
    if (FieldNumber(*least, rec) <= FieldNumber(*most, rec)) continue;
    int line = 0;
    for (const std::string& name : {pair.least, pair.most})
      if (const auto read = lines_read.find(name); read != lines_read.end()) line = std::max(line, read->second);
    messages.push_back(LineMessage(file_label, line,
                                   pair.least + " " + least->format(rec) + " is above " + pair.most + " " +
                                       most->format(rec) + "; both keep their defaults"));
    std::string ignored;
    least->parse(rec, least->format(defaults), ignored);
    most->parse(rec, most->format(defaults), ignored);
  }
}

template <class TRecord>
std::string FormatRecordText(const TRecord& rec) {
  const TRecordTextForm<TRecord>& form = TextFormOf<TRecord>();
  TRecord defaults{};
  FillDefaults(defaults);
  TRecord named = defaults;
  std::string text = SettingsFileHead(form.title);
  for (const TRecordField<TRecord>& field : form.fields) {
    std::string value = field.format(rec);
    std::string why;
    // A slot filled to its end without a terminator reads one character
    // longer than its field keeps: the line shows what the field keeps,
    // and the last character goes with the unnamed bytes.
    if (field.parse(named, value, why) && !why.empty()) value = field.format(named);
    text += SettingsFieldText(field.name, field.meaning, field.format(defaults), value);
  }
  return text + UnnamedBytesText(named.bytes, rec.bytes);
}

template <class TRecord>
TRecord ParseRecordText(std::string_view text, const std::string& file_label, std::vector<std::string>& messages) {
  const TRecordTextForm<TRecord>& form = TextFormOf<TRecord>();
  TRecord rec{};
  FillDefaults(rec);
  const TRecord defaults = rec;
  std::map<std::string, int> lines_read;
  std::vector<TSettingsLine> unnamed;
  // A field whose last line was refused, with the value it kept.
  std::map<const TRecordField<TRecord>*, std::string> refused;
  for (const TSettingsLine& line : SplitSettingsLines(text, file_label, messages)) {
    if (IsUnnamedBytesLine(line)) {
      unnamed.push_back(line);
      continue;
    }
    const auto field = std::ranges::find(form.fields, line.name, &TRecordField<TRecord>::name);
    if (field == form.fields.end()) {
      messages.push_back(LineMessage(file_label, line.number, "\"" + line.name + "\" is not a setting of this file; the line is ignored"));
      continue;
    }
    std::string why;
    if (!ParseAllowedValue(*field, rec, line.value, why)) {
      messages.push_back(LineMessage(file_label, line.number, why + "; " + line.name + " keeps its default"));
      refused[&*field] = field->format(rec);
      continue;
    }
    refused.erase(&*field);
    lines_read[line.name] = line.number;
    if (!why.empty()) messages.push_back(LineMessage(file_label, line.number, line.name + ": " + why));
  }
  for (const TSettingsLine& line : unnamed) ApplyUnnamedBytes(line, rec.bytes, file_label, messages);
  // A refused value may come back as unnamed bytes (a record saved with a
  // value its meaning does not allow writes them so); what the field kept
  // stands.
  for (const auto& [field, kept] : refused) {
    std::string ignored;
    field->parse(rec, kept, ignored);
  }
  KeepOrderedFieldsInOrder(form, rec, defaults, lines_read, file_label, messages);
  return rec;
}

}  // namespace qm::platform
