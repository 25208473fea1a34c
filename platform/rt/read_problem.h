// Why the reading of a data file failed, and where: the reader notes the
// first problem it meets (a count larger than the bytes left, a file that
// ends too soon) with the byte it was at, and each part of the file being
// read adds its name on the way out, so that "Failed to read" can say
// what is wrong and where. One note per thread: files are read on worker
// threads too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rt/stream.h"

namespace qm::platform {

// Forgets any earlier problem: a new file is about to be read.
void ClearReadProblem();

// The texts given here (what, part) are literals: they are kept as they
// are, so that noting allocates nothing.

// Notes what is wrong at the stream's position; a problem noted before
// stands (it is the cause, what follows its consequence).
void NoteReadProblem(const TStream& s, std::u16string_view what);

// Notes that what (a part of the file) is of a layout version this
// program does not read.
void NoteUnknownVersion(const TStream& s, int64_t version, std::u16string_view what);

// Whether count items of at least bytes_each bytes each fit in what is
// left of the stream; when not (or the count is negative), notes "a count
// of COUNT WHAT needs at least N bytes; only M are left" at the stream's
// position.
bool CountFits(const TStream& s, int64_t count, int64_t bytes_each, std::u16string_view what);

// Reads one part of a file with read; when it fails, the part's name goes
// with the problem (when nothing was noted: "the file ends too soon", at
// the file's end, when the stream ran short of bytes, else "the data cannot
// be read" where the reader stands).
bool ReadPart(const TStream& s, std::u16string_view part, const std::function<bool()>& read);

// The problem noted, as "in PART (in OUTER PART), at byte N: WHAT", and
// forgotten; empty when none was noted.
std::u16string TakeReadProblem();

}  // namespace qm::platform
