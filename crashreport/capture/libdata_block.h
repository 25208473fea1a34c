// Reading a module's library data ("CLDATA"): the module's options stream,
// its embedded debug tables and the password check of its enciphered names.
// The data comes either as a resource-like byte block (magic first) or as a
// trailer appended to the module's file (magic last); on this system the
// caller finds the block, for instance in a section of the module's file.
//
// Every length in the data (the trailer's, the symbol table's, the options',
// the debug tables') is checked against the bytes that are there; data newer
// than this library is not read, whichever form carries it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "crashreport/capture/libdata_layout.h"

namespace qm::crashreport {

// Reads an options stream from the start of `stream`, in the layout of the
// data's `version`, and says how many bytes it took; false when it cannot.
using TOptionsStreamReader =
    std::function<bool(std::span<const uint8_t> stream, uint16_t version, std::size_t& consumed)>;

struct TCLLibraryLoadRequest {
  // A light registration (a module-list refresh) reads the options only.
  bool Light = false;
  // Needed for the trailer and for data older than version 500, where the
  // debug tables follow the options stream directly. With version 500 and
  // later the options bytes are kept in TCLLibraryData::Options either way.
  TOptionsStreamReader ReadOptions;
  // The passwords tried on enciphered names, in order, until one opens the
  // check block: the module's own answer, then the program's handlers. The
  // caller runs them where they must run (the raising thread); for the
  // library's own module both stay empty and the password is empty.
  std::function<std::string()> ModulePasswordRequest;
  std::function<std::string()> LocalPasswordRequest;
};

struct TCLLibraryData {
  uint16_t CrashVersion = kLibraryDataVersion;
  double CompilationDate = 0;  // days since 30 December 1899
  std::vector<uint8_t> Options;  // the options stream, inflated
  // The debug tables; absent after a light registration.
  std::optional<std::vector<uint8_t>> DebugInformation;
  std::string EncryptPassword;
  bool IsValidEncryptPassword = true;
};

bool HasLibraryResource(std::span<const uint8_t> resource);
bool HasLibraryTrailer(const std::string& moduleFileName);
bool HasLibraryData(std::span<const uint8_t> resource, const std::string& moduleFileName);
// The resource's version word, else the trailer's, else 0; not normalised.
uint16_t LibraryDataVersion(std::span<const uint8_t> resource, const std::string& moduleFileName);
bool HasCurrentLibraryData(std::span<const uint8_t> resource, const std::string& moduleFileName);

// Reads the resource when there is one, else the trailer. False when neither
// is there or the data cannot be read; `data` is then left with the values of
// a module without library data.
bool LoadModuleLibraryData(std::span<const uint8_t> resource, const std::string& moduleFileName,
                           const TCLLibraryLoadRequest& request, TCLLibraryData& data);

// Whether the password opens the 4-byte check block (it decrypts to magic).
bool IsLibraryPasswordValid(std::span<const uint8_t> checkBlock, const std::string& password);

struct TCLLibrarySymbol {
  int32_t CodeOffset = 0;
  int32_t Size = 0;
};

// The entry of the library's own resource's symbol table under `identifier`.
std::optional<TCLLibrarySymbol> FindLibrarySymbol(std::span<const uint8_t> ownResource, uint8_t identifier);

}  // namespace qm::crashreport
