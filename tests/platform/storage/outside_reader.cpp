// olefile as the outside reader of the compound files we write.
#include "tests/platform/storage/outside_reader.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace qm::platform::testing {

namespace {

// Runs Python with the olefile module as a child process and turns what it prints into lines a
// test can compare. OlefileAvailable tries the import; OlefileListing passes the script and the
// file path through Quoted to the shell and reads the result through Run. The exit status alone
// decides between a listing and a refusal, and error output is merged into the text so that a
// Python traceback becomes the message.
constexpr const char* kPython = "/usr/bin/python3";

constexpr const char* kListingScript = R"PY(
import sys, zlib, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
lines = []
for entry in ole.listdir(streams=True, storages=True):
    name = '/'.join(entry)
    if ole.get_type(entry) == olefile.STGTY_STREAM:
        data = ole.openstream(entry).read()
        lines.append('%s %d %d' % (name, len(data), zlib.adler32(data)))
    else:
        lines.append(name)
for line in sorted(lines):
    print(line)
)PY";

// Runs command, returns its exit status and what it printed.
int Run(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A child ended by a signal has no exit status; it gives -1, as a failed popen does, and so
  // never counts as success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Nothing is special to the shell inside single quotes except the quote itself, so that one closes
// the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. The script needs this,
// as it contains single quotes.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

bool OlefileAvailable() {
  std::string output;
  return Run(std::string(kPython) + " -c 'import olefile' 2>&1", output) == 0;
}

std::optional<std::vector<std::string>> OlefileListing(const std::string& path, std::string& message) {
  std::string output;
  const int status = Run(std::string(kPython) + " -c " + Quoted(kListingScript) + " " + Quoted(path) + " 2>&1", output);
  if (status != 0) {
    message = output;
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Must agree with zlib.adler32 in the script. No bytes give 1; the single byte 1 gives a = 2 and b
// = 2, so 0x00020002.
uint32_t Adler32(const std::vector<uint8_t>& bytes) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

}  // namespace qm::platform::testing
