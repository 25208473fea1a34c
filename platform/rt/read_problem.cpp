// The thread's note of the first problem met while a file was read. Noting
// allocates nothing (the texts are literals, the numbers kept as numbers):
// a reader refusing a count of two billion must not ask for memory to say
// so.
#include "platform/rt/read_problem.h"

#include <array>
#include <optional>

#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// Parts nested deeper than this are not named.
constexpr std::size_t kMostParts = 4;

struct TCountProblem {
  int64_t count = 0;
  int64_t bytes_each = 0;
  int64_t left = 0;
};

struct TReadProblem {
  std::u16string_view what;
  std::optional<TCountProblem> count;
  std::optional<int64_t> version;
  int64_t at = 0;
  std::array<std::u16string_view, kMostParts> parts{};  // innermost first
  std::size_t part_count = 0;
};

std::optional<TReadProblem>& Noted() {
  thread_local std::optional<TReadProblem> noted;
  return noted;
}

std::u16string Decimal(int64_t n) { return Utf8ToUtf16(std::to_string(n)); }

void Note(int64_t at, std::u16string_view what, std::optional<TCountProblem> count = std::nullopt,
          std::optional<int64_t> version = std::nullopt) {
  if (!Noted()) Noted() = TReadProblem{what, count, version, at, {}, 0};
}

std::u16string Described(const TReadProblem& problem) {
  if (problem.version)
    return std::u16string(problem.what) + u" is of layout version " + Decimal(*problem.version) +
           u", which this program does not read";
  if (!problem.count) return std::u16string(problem.what);
  const TCountProblem& c = *problem.count;
  const std::u16string counted = u"a count of " + Decimal(c.count) + u" " + std::u16string(problem.what);
  if (c.count < 0) return counted + u" is negative";
  const int64_t needed = c.count > INT64_MAX / c.bytes_each ? INT64_MAX : c.count * c.bytes_each;
  return counted + u" needs at least " + Decimal(needed) + u" bytes; only " + Decimal(c.left) + u" are left";
}

}  // namespace

void ClearReadProblem() { Noted().reset(); }

void NoteReadProblem(const TStream& s, std::u16string_view what) { Note(s.Position(), what); }

void NoteUnknownVersion(const TStream& s, int64_t version, std::u16string_view what) {
  Note(s.Position(), what, std::nullopt, version);
}

bool CountFits(const TStream& s, int64_t count, int64_t bytes_each, std::u16string_view what) {
  const int64_t left = s.Remaining();
  if (count >= 0 && (bytes_each <= 0 || count <= left / bytes_each)) return true;
  Note(s.Position(), what, TCountProblem{count, bytes_each, left});
  return false;
}

bool ReadPart(const TStream& s, std::u16string_view part, const std::function<bool()>& read) {
  if (read()) return true;
  // A file that ends too soon ends at its size, wherever the reader was.
  if (s.ShortOfBytes())
    Note(s.Size(), u"the file ends too soon");
  else
    Note(s.Position(), u"the data cannot be read");
  TReadProblem& problem = *Noted();
  if (problem.part_count < kMostParts) problem.parts[problem.part_count++] = part;
  return false;
}

std::u16string TakeReadProblem() {
  if (!Noted()) return {};
  const TReadProblem problem = *Noted();
  Noted().reset();
  std::u16string where;
  for (std::size_t k = 0; k < problem.part_count; ++k)
    where += (where.empty() ? u"in " : u" (in ") + std::u16string(problem.parts[k]);
  for (std::size_t k = 1; k < problem.part_count; ++k) where += u")";
  if (!where.empty()) where += u", ";
  return where + u"at byte " + Decimal(problem.at) + u": " + Described(problem);
}

}  // namespace qm::platform
