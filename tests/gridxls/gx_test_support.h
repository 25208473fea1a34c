// Shared fixtures of the grid spreadsheet engine's tests: compound files
// built in memory, BIFF8 record bytes, the message a call raises, a
// private temporary folder and the outside reader in Debian's Python.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gridxls/sheet_info.h"

namespace qm::gridxls {
class TBaseRecord;
class TFormulaContext;
class TWorkbookGlobals;
}  // namespace qm::gridxls

namespace qm::gridxls::test {

using TBytes = std::vector<uint8_t>;
using TNamedStream = std::pair<std::u16string, TBytes>;

// The bytes of a compound file whose root holds the given streams and, when
// storageName is not empty, a storage of that name holding storageStreams.
TBytes CompoundFileBytes(const std::vector<TNamedStream>& streams, const std::u16string& storageName = u"",
                         const std::vector<TNamedStream>& storageStreams = {});

// n bytes that differ from position to position and from seed to seed.
TBytes PatternBytes(std::size_t n, uint8_t seed);

// Defines a name through the workbook's AddName (Scope -1: the whole
// workbook); the result is the option flags it took.
int32_t DefineName(TWorkbookGlobals& Globals, std::u16string Name, std::u16string Formula, int32_t Scope,
                   TFormulaContext& Context);

// 16-bit words as little-endian bytes.
TBytes Words(std::initializer_list<uint16_t> words);

// A BIFF8 BOF record of the given substream type.
std::unique_ptr<TBaseRecord> BofRecord(uint16_t type);

// Appends one BIFF8 record, header and data.
void AppendRecord(TBytes& out, uint16_t id, const TBytes& data);

// The context of a change to sheet insSheet while fixing formulaSheet's records.
TSheetInfo SheetInfoFor(int32_t insSheet, int32_t formulaSheet);

// The text of the engine exception that call raises, or "<no exception>".
std::u16string MessageOf(const std::function<void()>& call);

// A folder of its own for one test, removed with everything in it.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  std::string File(const std::string& name) const { return fPath + "/" + name; }

 private:
  std::string fPath;
};

void WriteFile(const std::string& path, const TBytes& bytes);

// Runs a script with Debian's own Python, which sees the Debian modules the
// checks need. available is false when the module cannot be imported; the
// test then skips.
struct TPythonRun {
  bool available = false;
  int status = -1;
  std::string output;
};
TPythonRun RunPython(const std::string& module, const std::string& script, const std::string& argument);

}  // namespace qm::gridxls::test
