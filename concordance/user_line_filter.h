// The user's concordance line filter: a native library named in the shared
// settings whose function "HandleConcordanceLine" decides, line by line,
// whether a hit becomes a concordance line. It is used only when the
// settings switch it on and the library loads; a crash inside the user's
// code cannot be caught and ends the program.
#pragma once

#include <cstdint>
#include <string>

namespace qm::concordance {

// What the filter is told about one line.
struct TUserLineFacts {
  const void* line = nullptr;  // the line text, 8-bit or UTF-16
  int32_t midpoint = 0;
  int32_t hit_characters = 0;
  uint32_t byte_position = 0;
  int32_t code_page = 0;
  bool unicode = false;
  std::u16string filename;
};

class TUserLineFilter {
public:
  TUserLineFilter() = default;
  ~TUserLineFilter();
  TUserLineFilter(const TUserLineFilter&) = delete;
  TUserLineFilter& operator=(const TUserLineFilter&) = delete;

  // Loads library_path and finds the function; false (and nothing loaded)
  // when either fails.
  bool Load(const std::string& library_path);
  bool Loaded() const { return fFunction != nullptr; }
  // True when the line is kept (the function answered non-zero).
  bool Keeps(const TUserLineFacts& facts) const;

private:
  using THandleConcordanceLine = int32_t (*)(const void* line, int32_t midpoint, int32_t hit_characters,
                                             uint32_t byte_position, int32_t code_page, int16_t unicode,
                                             const char16_t* filename);
  void* fLibrary = nullptr;
  THandleConcordanceLine fFunction = nullptr;
};

}  // namespace qm::concordance
