// Fixtures shared by the engine's tests.
#include "gx_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "gridxls/biff_fields.h"
#include "gridxls/structure_records.h"
#include "gridxls/workbook_globals.h"
#include "gridxls/xls_messages.h"
#include "platform/storage/cfb_writer.h"
#include "platform/storage/storage_tree.h"

namespace qm::gridxls::test {

namespace {

// Both the root and the nested storage are filled here, one new stream for each pair in list
// order. An empty byte list still creates its stream, which SavedFile relies on for its blank
// Workbook.
void AddStreams(platform::TStorage& storage, const std::vector<TNamedStream>& streams) {
  for (const auto& [name, bytes] : streams) {
    platform::TStorageStream& stream = storage.CreateStream(name);
    stream.Write(bytes.data(), bytes.size());
  }
}

// Single quotes keep the shell from touching the double quotes, spaces and line breaks of a
// script. A quote inside the text has to close the string, add an escaped quote and open it again:
// it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

TBytes CompoundFileBytes(const std::vector<TNamedStream>& streams, const std::u16string& storageName,
                         const std::vector<TNamedStream>& storageStreams) {
  platform::TStorage root(u"Root Entry", true);
  AddStreams(root, streams);
  // With an empty storageName the storageStreams are ignored.
  if (!storageName.empty()) AddStreams(root.CreateStorage(storageName), storageStreams);
  return platform::SerializeCompoundFile(root);
}

TBytes PatternBytes(std::size_t n, uint8_t seed) {
  TBytes bytes(n);
  // The term i / 251 keeps the pattern from repeating every 256 bytes, which i * 7 alone would do.
  // With seed 1 the bytes start 13, 20, 27; from position 250 to 251 the step is 8 instead of 7
  // (227, then 235).
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + seed * 13 + i / 251) & 0xFF);
  return bytes;
}

int32_t DefineName(TWorkbookGlobals& Globals, std::u16string Name, std::u16string Formula, int32_t Scope,
                   TFormulaContext& Context) {
  TXlsNamedRange range{std::move(Name), std::move(Formula), 0, Scope};
  Globals.AddName(range, Context);
  // Read after AddName, so that flags the call sets in range are the ones returned; they start at
  // 0.
  return range.OptionFlags;
}

TBytes Words(std::initializer_list<uint16_t> words) {
  TBytes bytes;
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  return bytes;
}

std::unique_ptr<TBaseRecord> BofRecord(uint16_t type) {
  TBytes data(16, 0);
  // Only the version and the substream type are filled in; the other 12 bytes stay zero.
  SetWord(data, 0, 0x0600);
  SetWord(data, 2, type);
  return std::make_unique<TBOFRecord>(xlr::BOF, data);
}

// The header is the id and the data size, low byte first: id 0x00FD with 10 bytes of data starts
// FD 00 0A 00. Data must stay within 65535 bytes to fit the size field, and nothing is split into
// CONTINUE records.
void AppendRecord(TBytes& out, uint16_t id, const TBytes& data) {
  out.push_back(static_cast<uint8_t>(id));
  out.push_back(static_cast<uint8_t>(id >> 8));
  out.push_back(static_cast<uint8_t>(data.size()));
  out.push_back(static_cast<uint8_t>(data.size() >> 8));
  out.insert(out.end(), data.begin(), data.end());
}

TSheetInfo SheetInfoFor(int32_t insSheet, int32_t formulaSheet) {
  TSheetInfo info;
  info.InsSheet = insSheet;
  info.FormulaSheet = formulaSheet;
  return info;
}

std::u16string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"<no exception>";
}

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gridxls-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X characters, so pattern must be a changeable string
  // and holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  fPath = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  // The error code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(fPath, ignored);
}

void WriteFile(const std::string& path, const TBytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened is caught here too, since the stream is then already in a
  // failed state.
  if (!out) throw std::runtime_error("cannot write " + path);
}

TPythonRun RunPython(const std::string& module, const std::string& script, const std::string& argument) {
  constexpr const char* kPython = "/usr/bin/python3";
  TPythonRun run;
  // The probe imports the module in a process of its own, so a missing module gives available =
  // false rather than a failed script.
  const std::string probe = std::string(kPython) + " -c " + Quoted("import " + module) + " >/dev/null 2>&1";
  if (std::system(probe.c_str()) != 0) return run;
  run.available = true;
  // Error output is joined to the normal output, so a Python traceback ends up in run.output.
  const std::string command = std::string(kPython) + " -c " + Quoted(script) + " " + Quoted(argument) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  // The pipe has been read to its end by now, so closing it does not cut the script's output
  // short. A script ended by a signal has no exit code and gives -1.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace qm::gridxls::test
