// The two forms of library data (see libdata_block.h).
#include "crashreport/capture/libdata_block.h"

#include <filesystem>
#include <fstream>

#include "crashreport/capture/cipher_tea.h"
#include "crashreport/capture/debuginfo_bytes.h"
#include "crashreport/capture/libdata_inflate.h"
#include "crashreport/capture/libdata_names.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {
namespace {

// Loads the library data of one module, from a byte block whose magic comes first or from bytes at
// the end of the module's file whose magic comes last. LoadModuleLibraryData picks the form and
// hands it to ReadResource or ReadTrailer, which fill one TCLLibraryData in the order of the
// stream: version, date, options, then the debug tables unless the request is light. From version
// 500 the resource form also runs a password check between options and tables. The functions that
// only test for data look at the magic and the version word, not at whether the rest can be read.
constexpr std::size_t kTrailerTail = 8;  // N, then the magic

// Reads `count` bytes from `offset` of a file; false when they are not all there.
bool ReadFileBytes(const std::string& path, uint64_t offset, std::size_t count, std::vector<uint8_t>& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file || !file.seekg(std::streamoff(offset))) return false;
  out.resize(count);
  return count == 0 || bool(file.read(reinterpret_cast<char*>(out.data()), std::streamsize(count)));
}

// A file whose size cannot be read counts as 0 bytes long, so the callers' minimum-size tests turn
// it away before they subtract from the size.
uint64_t FileSize(const std::string& path) {
  std::error_code error;
  const uint64_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// The trailer's block (from the version word to the end of the debug
// tables); empty when the file has no trailer or its length is impossible.
std::vector<uint8_t> ReadTrailerBlock(const std::string& moduleFileName) {
  const uint64_t size = FileSize(moduleFileName);
  std::vector<uint8_t> tail, block;
  if (size < kTrailerTail || !ReadFileBytes(moduleFileName, size - kTrailerTail, kTrailerTail, tail))
    return {};
  uint32_t length = 0, magic = 0;
  LoadLittleEndian(std::span<const uint8_t>(tail), 0, length);
  LoadLittleEndian(std::span<const uint8_t>(tail), 4, magic);
  // The length is held against the size before the block's start is worked out, because the
  // unsigned subtraction would wrap. In a 1000-byte file with N = 100 the tail lies at 992 and the
  // block at 892 to 991.
  if (!IsLibraryDataSignature(magic) || length > size - kTrailerTail ||
      !ReadFileBytes(moduleFileName, size - kTrailerTail - length, length, block))
    return {};
  return block;
}

// Int32 C and C bytes of debug tables; C of 0 or less is an empty table.
bool ReadDebugInformation(TByteCursor& stream, TCLLibraryData& data) {
  int32_t size = 0;
  std::span<const uint8_t> bytes;
  if (!stream.Read(size)) return false;
  if (size > 0 && !stream.ReadBytes(std::size_t(size), bytes)) return false;
  // An empty table still sets the optional, which keeps a full load without tables distinct from a
  // light one. The bytes are copied because the stream reads from a buffer that is local to the
  // caller.
  data.DebugInformation.emplace(bytes.begin(), bytes.end());
  return true;
}

// Int32 length and that many bytes.
bool ReadCounted(TByteCursor& stream, std::span<const uint8_t>& bytes) {
  int32_t size = 0;
  // A negative length fails here, whereas ReadDebugInformation takes it for an empty table.
  return stream.Read(size) && size >= 0 && stream.ReadBytes(std::size_t(size), bytes);
}

// Hands the options stream at the cursor to the reader and moves past it.
bool ReadOptionsAt(const TCLLibraryLoadRequest& request, uint16_t version, TByteCursor& stream,
                   TCLLibraryData& data) {
  const std::span<const uint8_t> rest = stream.Bytes().subspan(stream.Position());
  std::size_t consumed = 0;
  // No length is stored for the options in this layout, so the reader's count is what tells where
  // the debug tables begin. It is checked because it bounds both the copy and the skip below.
  if (!request.ReadOptions || !request.ReadOptions(rest, version, consumed) || consumed > rest.size())
    return false;
  data.Options.assign(rest.begin(), rest.begin() + long(consumed));
  return stream.Skip(consumed);
}

// The local request runs only when the module's answer fails. If neither opens the check block,
// the last password tried stays in the data with the flag false and the load still goes on, so a
// successful load does not mean that the password was right.
void CheckPassword(const TCLLibraryLoadRequest& request, std::span<const uint8_t> checkBlock,
                   TCLLibraryData& data) {
  data.EncryptPassword = request.ModulePasswordRequest ? request.ModulePasswordRequest() : std::string();
  data.IsValidEncryptPassword = IsLibraryPasswordValid(checkBlock, data.EncryptPassword);
  if (!data.IsValidEncryptPassword && request.LocalPasswordRequest) {
    data.EncryptPassword = request.LocalPasswordRequest();
    data.IsValidEncryptPassword = IsLibraryPasswordValid(checkBlock, data.EncryptPassword);
  }
}

bool ReadResource(std::span<const uint8_t> resource, const TCLLibraryLoadRequest& request,
                  TCLLibraryData& data) {
  uint16_t stored = 0;
  if (!LoadLittleEndian(resource, kResourceVersionOffset, stored)) return false;
  // Normalising must precede the layout choices: 601 becomes 6001 and its data start at byte 16,
  // while the raw 601 would give 14.
  const uint16_t version = NormalizeLibraryDataVersion(stored);
  if (version > kLibraryDataVersion) return false;
  data.CrashVersion = version;
  if (!LoadLittleEndian(resource, kResourceDateOffset, data.CompilationDate)) return false;

  TByteCursor stream(resource);
  if (!stream.Seek(ResourceDataStart(version))) return false;
  if (version >= kVersionEncrypted) {
    std::span<const uint8_t> symbols, compressedOptions, checkBlock;
    // The symbol table is read here only to get past it; FindLibrarySymbol does the searching.
    if (!ReadCounted(stream, symbols) || !ReadCounted(stream, compressedOptions)) return false;
    std::optional<std::vector<uint8_t>> options = InflateLibraryData(compressedOptions);
    if (!options || options->empty()) return false;
    std::size_t consumed = 0;
    // The count is not used, since these options carry their own length and the debug tables sit
    // in a separate compressed body. That is also why a missing reader is accepted here.
    if (request.ReadOptions && !request.ReadOptions(*options, version, consumed)) return false;
    data.Options = std::move(*options);
    // Leaving before the check block means that a light load runs no password request and inflates
    // no body.
    if (request.Light) return true;
    if (!stream.ReadBytes(kPasswordCheckSize, checkBlock)) return false;
    CheckPassword(request, checkBlock, data);
  }

  const std::span<const uint8_t> rest = resource.subspan(stream.Position());
  std::vector<uint8_t> body;
  // Below 450 the body is plain; from 450 it is one zlib stream. Up to 499 it holds the options
  // followed by the debug tables, from 500 the tables alone.
  if (version < kVersionCompressed) {
    body.assign(rest.begin(), rest.end());
  } else {
    std::optional<std::vector<uint8_t>> inflated = InflateLibraryData(rest);
    if (!inflated) return false;
    body = std::move(*inflated);
  }
  TByteCursor bodyStream(body);
  if (version < kVersionEncrypted && !ReadOptionsAt(request, version, bodyStream, data)) return false;
  return request.Light || ReadDebugInformation(bodyStream, data);
}

// The trailer is read uncompressed whatever its version, with the date directly after the two-byte
// version word. It has no symbol table and no check block, so the password fields keep their
// defaults.
bool ReadTrailer(const std::string& moduleFileName, const TCLLibraryLoadRequest& request,
                 TCLLibraryData& data) {
  const std::vector<uint8_t> block = ReadTrailerBlock(moduleFileName);
  TByteCursor stream(block);
  uint16_t version = 0;
  if (!stream.Read(version) || version > kLibraryDataVersion || !stream.Read(data.CompilationDate))
    return false;
  data.CrashVersion = version;
  if (!ReadOptionsAt(request, version, stream, data)) return false;
  return request.Light || ReadDebugInformation(stream, data);
}

}  // namespace

bool HasLibraryResource(std::span<const uint8_t> resource) {
  uint32_t magic = 0;
  return LoadLittleEndian(resource, 0, magic) && IsLibraryDataSignature(magic);
}

// Only the last four bytes are read. The length before them is not looked at, so a load may still
// fail after this has returned true.
bool HasLibraryTrailer(const std::string& moduleFileName) {
  const uint64_t size = FileSize(moduleFileName);
  std::vector<uint8_t> magic;
  uint32_t value = 0;
  return size >= 4 && ReadFileBytes(moduleFileName, size - 4, 4, magic) &&
         LoadLittleEndian(std::span<const uint8_t>(magic), 0, value) && IsLibraryDataSignature(value);
}

bool HasLibraryData(std::span<const uint8_t> resource, const std::string& moduleFileName) {
  return HasLibraryResource(resource) || HasLibraryTrailer(moduleFileName);
}

uint16_t LibraryDataVersion(std::span<const uint8_t> resource, const std::string& moduleFileName) {
  uint16_t version = 0;
  if (HasLibraryResource(resource)) {
    LoadLittleEndian(resource, kResourceVersionOffset, version);
    return version;
  }
  if (HasLibraryTrailer(moduleFileName)) {
    const std::vector<uint8_t> block = ReadTrailerBlock(moduleFileName);
    LoadLittleEndian(std::span<const uint8_t>(block), 0, version);
  }
  return version;
}

// The raw version word is enough here: 601 and its normalised form 6001 both fall short of 6103.
bool HasCurrentLibraryData(std::span<const uint8_t> resource, const std::string& moduleFileName) {
  return HasLibraryData(resource, moduleFileName) &&
         LibraryDataVersion(resource, moduleFileName) >= kLibraryDataVersion;
}

bool LoadModuleLibraryData(std::span<const uint8_t> resource, const std::string& moduleFileName,
                           const TCLLibraryLoadRequest& request, TCLLibraryData& data) {
  data = {};
  bool loaded = false;
  // The magic alone decides the form: a resource that has it but cannot be read fails the load,
  // without a second try at the trailer.
  if (HasLibraryResource(resource))
    loaded = ReadResource(resource, request, data);
  else if (HasLibraryTrailer(moduleFileName))
    loaded = ReadTrailer(moduleFileName, request, data);
  // The readers store the version, date and options as they go, so a late failure would otherwise
  // leave half-filled data behind.
  if (!loaded) data = {};
  return loaded;
}

bool IsLibraryPasswordValid(std::span<const uint8_t> checkBlock, const std::string& password) {
  if (checkBlock.size() != kPasswordCheckSize) return false;
  // The decrypt call takes no key argument, so the key for this password has to be in place before
  // it.
  EnsureCipherKeyFor(password);
  uint8_t plain[kPasswordCheckSize];
  TEADecryptCBC(checkBlock.data(), plain, kPasswordCheckSize);
  uint32_t magic = 0;
  LoadLittleEndian(std::span<const uint8_t>(plain), 0, magic);
  return IsLibraryDataSignature(magic);
}

std::optional<TCLLibrarySymbol> FindLibrarySymbol(std::span<const uint8_t> ownResource, uint8_t identifier) {
  uint16_t stored = 0;
  if (!HasLibraryResource(ownResource) || !LoadLittleEndian(ownResource, kResourceVersionOffset, stored))
    return std::nullopt;
  const uint16_t version = NormalizeLibraryDataVersion(stored);
  TByteCursor stream(ownResource);
  std::span<const uint8_t> table;
  if (version < kVersionEncrypted || !stream.Seek(ResourceDataStart(version)) || !ReadCounted(stream, table))
    return std::nullopt;
  // Entries are 9 bytes: identifier at 0, code offset at 1, size at 5. The first match wins, and a
  // cut last entry is ignored: a 20-byte table has entries at 0 and 9, and its last two bytes are
  // not read.
  for (std::size_t at = 0; at + kSymbolEntrySize <= table.size(); at += kSymbolEntrySize) {
    if (table[at] != identifier) continue;
    TCLLibrarySymbol symbol;
    LoadLittleEndian(table, at + 1, symbol.CodeOffset);
    LoadLittleEndian(table, at + 5, symbol.Size);
    return symbol;
  }
  return std::nullopt;
}

}  // namespace qm::crashreport
