// Reads the worked statistics cases under tests/testdata: a header line of
// column names, then one case per line of comma-separated fields.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qm::platform::testing {

using TWorkedCase = std::map<std::string, std::string>;

// Turns a small comma-separated file into one map per case, keyed by column name, and helps tests
// use those maps. A line is cut at its commas, and the header's fields become the keys for the
// fields of the later lines. Tests then take values out as numbers, compare results by relative
// error and build test names from chosen columns. Bad input, such as a file that does not open or
// a line with the wrong field count, ends in an exception.
inline std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const auto comma = line.find(',', start);
    // At the last field comma is npos, and the huge count that results makes substr run to the end
    // of the line. "a,,b" gives "a", "" and "b"; there is no quoting.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

inline std::vector<TWorkedCase> ReadWorkedCases(const std::string& file_name) {
  std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/" + file_name);
  if (!in) throw std::runtime_error("cannot open " + file_name);
  std::string line;
  std::getline(in, line);
  // getline leaves the carriage return of a CRLF file in place, and it would otherwise become part
  // of the last column's name.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::vector<std::string> names = SplitFields(line);
  std::vector<TWorkedCase> cases;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitFields(line);
    // Equal counts are what make fields[i] valid in the loop below.
    if (fields.size() != names.size()) throw std::runtime_error("bad line in " + file_name + ": " + line);
    TWorkedCase row;
    for (std::size_t i = 0; i < names.size(); ++i) row[names[i]] = fields[i];
    cases.push_back(row);
  }
  return cases;
}

// A missing column throws from at(), and text that does not start with a number throws from stod.
inline double Number(const TWorkedCase& row, const std::string& name) { return std::stod(row.at(name)); }

// Relative error within tolerance; an expected 0 wants a result that is 0
// to the last representable digit.
inline ::testing::AssertionResult NearRelative(double actual, double expected, double tolerance) {
  // Relative error has no meaning against 0, hence the separate absolute bound. A NaN result fails
  // either comparison.
  const bool ok = expected == 0 ? std::abs(actual) < 1e-300
                                : std::abs(actual - expected) <= tolerance * std::abs(expected);
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

// Googletest wants only letters, digits and underscores in a test name, so "1.5" and "-2" become
// "1_5__2". Different values can end up with the same name.
inline std::string CaseName(const TWorkedCase& row, const std::vector<std::string>& columns) {
  std::string name;
  for (const std::string& column : columns) name += (name.empty() ? "" : "_") + row.at(column);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace qm::platform::testing
