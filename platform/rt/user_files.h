// Reading a small file a person keeps for the program (its settings, lists
// of entities, tags or words): only a regular file of a sane size is read.
// A name may lead anywhere: to a named pipe, whose opening waits for a
// writer that never comes, to a device such as /dev/zero, which never
// ends, or to a file of gigabytes. Those are not read, and the reason says
// why in words a person can act on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform {

// The most a settings or list file is read up to: a list of a million
// words is some ten megabytes.
inline constexpr int64_t kLargestUserFile = 64 << 20;

enum class TUserFileRead : uint8_t { Read, Missing, Refused };

// Reads the file at path whole into bytes when it is a regular file of at
// most largest bytes. Missing: no file of that name (or a link to none).
// Refused: why says why, naming the file ("… is a named pipe, not a
// file"), and bytes is left empty. Never waits for a writer.
TUserFileRead ReadUserFile(const std::string& path, std::string& bytes, std::string& why,
                           int64_t largest = kLargestUserFile);

// The bytes of a user file the program can go without: nullopt when there
// is none, and when it is refused, which is noted (as NoteUserFileNotRead)
// with what follows for the person, "; " + without_it, where one is given.
std::optional<std::string> ReadOptionalUserFile(const std::string& path, const std::string& without_it = {});

// Notes why a user file was not read (once for each reason), and logs it:
// the program says what was noted as it starts (with the settings'
// problems, on the screen or on standard error), where a reader has no way
// of its own to say it. Any thread.
void NoteUserFileNotRead(const std::string& why);
// What was noted, in order.
std::vector<std::string> UserFilesNotRead();

}  // namespace qm::platform
