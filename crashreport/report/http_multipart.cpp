// Multipart form bodies and the file reads behind their file parts (see
// http_multipart.h).
#include "crashreport/report/http_multipart.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace qm::crashreport {

namespace {

// Builds the pieces of a multipart/form-data body as strings and reads the files that go into
// them. The same boundary has to go to the Content-Type header, to each part and to MultipartEnd,
// which closes the body. Parts end with their own line break, so they can be joined with nothing
// in between.
constexpr const char* kHttpLineEnd = "\r\n";

// A name inside the quotes of a part header: a quote or a line break would
// end the header early and let the rest pass for headers of its own.
std::string QuotedHeaderValue(const std::string& text) {
  std::string safe = text;
  for (char& c : safe)
    if (c == '"' || c == '\r' || c == '\n') c = '_';
  return "\"" + safe + "\"";
}

}  // namespace

std::string MultipartBoundary(uint16_t First, uint16_t Second, uint16_t Third) {
  char digits[16];
  // Twelve digits and the terminating zero fit the 16 bytes. The numbers 1, 255 and 4096 give
  // "000100FF1000".
  std::snprintf(digits, sizeof digits, "%04X%04X%04X", First, Second, Third);
  return std::string(27, '-') + digits;
}

std::string RandomMultipartBoundary() {
  std::random_device seed;
  std::mt19937 generator(seed());
  std::uniform_int_distribution<int> number(0, 65534);
  return MultipartBoundary(static_cast<uint16_t>(number(generator)), static_cast<uint16_t>(number(generator)),
                           static_cast<uint16_t>(number(generator)));
}

std::string MultipartContentTypeHeader(const std::string& Boundary) {
  return "Content-Type: multipart/form-data; boundary=" + Boundary;
}

std::string MultipartFieldPart(const std::string& Boundary, const std::string& Name, const std::string& Value) {
  // The empty line made by the two line ends parts the headers from the value.
  return "--" + Boundary + kHttpLineEnd + "Content-Disposition: form-data; name=" + QuotedHeaderValue(Name) + ";" +
         kHttpLineEnd + kHttpLineEnd + Value + kHttpLineEnd;
}

std::string MultipartFilePart(const std::string& Boundary, const std::string& Name,
                              const std::string& FileName, const std::string& Bytes) {
  return "--" + Boundary + kHttpLineEnd + "Content-Disposition: form-data; name=" + QuotedHeaderValue(Name) +
         "; filename=" + QuotedHeaderValue(FileName) + ";" + kHttpLineEnd +
         "Content-Type: application/octet-stream" + kHttpLineEnd + kHttpLineEnd + Bytes + kHttpLineEnd;
}

std::string MultipartEnd(const std::string& Boundary) { return "--" + Boundary + "--" + kHttpLineEnd; }

bool ReadFileBytes(const std::string& Path, std::string& Bytes) {
  Bytes.clear();
  // Folders and pipes are turned away before opening, as opening a pipe could wait for a writer.
  if (!FileExists(Path)) return false;
  std::ifstream file(Path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  // An empty file sets the fail state on content, not on file, so it still counts as read, with
  // Bytes empty.
  content << file.rdbuf();
  if (file.bad()) return false;
  Bytes = content.str();
  return true;
}

bool FileExists(const std::string& Path) {
  struct stat facts {};
  return !Path.empty() && ::stat(Path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

// "/tmp/a.log" gives "a.log"; a path that ends in a slash gives an empty name.
std::string FileNameOfPath(const std::string& Path) {
  size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

}  // namespace qm::crashreport
