// File helpers of the text and binary formats.
#include "numeric/text_file.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::numeric {

namespace {

// Line ends count the same as blanks, so TNumberReader gives no meaning to how numbers are spread
// over lines.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// std::from_chars accepts no leading plus sign, so one is dropped first. The whole token must be
// used up: "12x" fails, and so does "3.5" when value is an integer.
bool FromChars(std::string_view token, auto& value) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  const char* end = token.data() + token.size();
  const auto result = std::from_chars(token.data(), end, value);
  return !token.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool ReadWholeFile(const std::string& FileName, std::string& Bytes) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which must be caught before the cast to an unsigned size.
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  Bytes.resize(static_cast<std::size_t>(size));
  return static_cast<bool>(in.read(Bytes.data(), size));
}

bool WriteFileAtomically(const std::string& FileName, std::string_view Bytes) {
  // The temporary name shares the target's directory, so the rename stays within one file system
  // and replaces the target in one step.
  std::string temporary = FileName + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; give it the mode a new file would get.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  // write may take fewer bytes than asked, so the loop resumes at done.
  for (std::size_t done = 0; ok && done < Bytes.size();) {
    const ssize_t n = write(fd, Bytes.data() + done, Bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename exposes it. fsync and close stand left of && so that
  // both run even after a failed write.
  ok = (fsync(fd) == 0) && ok;
  ok = (close(fd) == 0) && ok;
  ok = ok && std::rename(temporary.c_str(), FileName.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

std::string_view TNumberReader::NextToken() {
  while (fPos < fText.size() && IsSeparator(fText[fPos])) ++fPos;
  const std::size_t start = fPos;
  while (fPos < fText.size() && !IsSeparator(fText[fPos])) ++fPos;
  return fText.substr(start, fPos - start);
}

bool TNumberReader::NextInteger(int32_t& Value) { return FromChars(NextToken(), Value); }

bool TNumberReader::NextReal(double& Value) { return FromChars(NextToken(), Value); }

}  // namespace qm::numeric
