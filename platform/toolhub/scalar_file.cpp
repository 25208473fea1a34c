// Reading and writing the scalar settings file (see scalar_file.h).
#include "platform/toolhub/scalar_file.h"

#include <cctype>

#include "platform/rt/text_lines.h"
#include "platform/toolhub/defaults.h"

namespace qm::platform {

namespace {

// Converts between the text of a settings file and a map of names to values. Parsing cuts the text
// into lines, checks each name, undoes the escapes in the value and reports a line it has to skip.
// Formatting walks the defaults table first and then the remaining map entries, escaping each
// value so that a line break inside it cannot split its line. Escape and Unescape must stay exact
// inverses, or a value would change when it is written and read back.
std::string Escape(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// On false, value may hold the part decoded so far, so callers must not use it.
bool Unescape(std::string_view text, std::string& value) {
  value.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      value.push_back(text[i]);
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the text has none and
    // fails.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': value.push_back('\\'); break;
      case 'n': value.push_back('\n'); break;
      case 'r': value.push_back('\r'); break;
      case 't': value.push_back('\t'); break;
      default: return false;
    }
  }
  return true;
}

std::string_view TrimLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

bool IsValidScalarName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // The cast matters: a UTF-8 byte may be a negative char, which isalnum does not accept.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  }
  return true;
}

TScalarMap ParseScalarFile(std::string_view text, std::string_view fileLabel,
                           std::vector<std::string>& messages) {
  TScalarMap values;
  auto complain = [&](int lineNumber, std::string_view why) {
    messages.push_back(std::string(fileLabel) + " line " + std::to_string(lineNumber) +
                       ": " + std::string(why) + "; the line is ignored");
  };
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    std::size_t end = text.find('\n');
    std::string_view line = TrimLineEnd(text.substr(0, end));
    // The rest is cut off before any continue below, so a skipped line still moves the loop on.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (Trimmed(line).empty() || Trimmed(line).front() == '#') continue;
    // The first "=" splits the line, so "a=b=c" sets a to "b=c".
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      complain(lineNumber, "no \"=\" between a name and a value");
      continue;
    }
    const std::string_view written_name = line.substr(0, equals);
    const std::string_view name = Trimmed(written_name);
    if (!IsValidScalarName(name)) {
      complain(lineNumber, "\"" + std::string(name) + "\" is not a setting name");
      continue;
    }
    // A person writes "name = value" as the other settings files are
    // written; "name=value", as the program writes it, keeps every blank
    // of its value.
    const bool spaced = written_name.back() == ' ' || written_name.back() == '\t';
    std::string_view escaped = line.substr(equals + 1);
    // Trimming comes before unescaping, so a tab written as \t at the edge of a value survives. "a
    // = x" gives "x", while "a= x" gives " x".
    if (spaced) escaped = Trimmed(escaped);
    std::string value;
    if (!Unescape(escaped, value)) {
      complain(lineNumber, "a \"\\\" in the value is not followed by \\, n, r or t");
      continue;
    }
    values.insert_or_assign(std::string(name), std::move(value));
  }
  return values;
}

std::string ScalarLine(std::string_view name, std::string_view value) {
  return std::string(name) + "=" + Escape(value);
}

std::string FormatScalarFile(const TScalarMap& values) {
  std::string text =
      "# Quillmark settings: one name=value a line (\\, \\n, \\r and \\t stand for\n"
      "# a backslash, a line break, a return and a tab). A line \"# name=value\"\n"
      "# shows a setting that is not set, with its default: remove the \"# \" and\n"
      "# change the value to set it. A per-tool value is name.toolN=value.\n";
  for (const TScalarDefault& setting : ScalarDefaults()) {
    if (!setting.persistent) continue;
    const std::string name(setting.name);
    const auto it = values.find(name);
    text += it != values.end() ? ScalarLine(name, it->second) + "\n"
                               : "# " + name + "=" + Escape(setting.value) + "\n";
    // Its qualified values ("name.tool2") follow it.
    for (auto q = values.lower_bound(name + "."); q != values.end() && q->first.starts_with(name + "."); ++q)
      text += ScalarLine(q->first, q->second) + "\n";
  }
  for (const auto& [name, value] : values) {
    const std::string_view base = std::string_view(name).substr(0, name.find('.'));
    const TScalarDefault* known = FindScalarDefault(base);
    // Writes what the first loop passed over: names whose part before the first "." is not in the
    // defaults or is not persistent there. Without this, their values would be lost on rewriting.
    if (known == nullptr || !known->persistent) text += ScalarLine(name, value) + "\n";
  }
  return text;
}

}  // namespace qm::platform
