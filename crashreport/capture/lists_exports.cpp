// Exported functions from the dynamic symbol table (.dynsym) of a module's
// file. The file is read with bounded reads only: every offset, size and
// count of its headers is checked against the file's length before use, so
// a damaged or replaced file yields fewer functions, never a fault.
#include "crashreport/capture/lists_exports.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace qm::crashreport {
namespace {

// Counts the terminating zero, so the longest name accepted has 255 characters.
constexpr std::size_t kMaxSymbolName = 256;

// Owns the descriptor, hence no copies, which would close it twice. The size is taken once at
// opening; if that fails it stays 0 and every non-empty range is refused.
class TReadOnlyFile {
public:
  explicit TReadOnlyFile(const std::string& path) : fFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat facts {};
    if (fFd >= 0 && fstat(fFd, &facts) == 0) fSize = static_cast<uint64_t>(facts.st_size);
  }
  ~TReadOnlyFile() {
    if (fFd >= 0) close(fFd);
  }
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

  bool Contains(uint64_t offset, uint64_t length) const {
    // Written as a subtraction because offset + length could wrap: with size 100, offset 90 and
    // length 2^64 - 50 the sum would be 40 and pass, while here the length is compared with 10.
    return offset <= fSize && length <= fSize - offset;
  }
  bool Read(uint64_t offset, void* destination, std::size_t length) const {
    if (fFd < 0 || !Contains(offset, length)) return false;
    std::size_t done = 0;
    // pread may deliver less than asked, so the rest is requested again. A result of 0 means the
    // file has become shorter since its size was taken, and ends the loop as a failure.
    while (done < length) {
      const ssize_t n = pread(fFd, static_cast<char*>(destination) + done, length - done,
                              static_cast<off_t>(offset + done));
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  bool ReadBlock(uint64_t offset, uint64_t length, std::vector<char>& block) const {
    // Checked before the resize, so a damaged size cannot request more memory than the file is
    // long.
    if (!Contains(offset, length)) return false;
    block.resize(static_cast<std::size_t>(length));
    return Read(offset, block.data(), block.size());
  }

private:
  int fFd;
  uint64_t fSize = 0;
};

bool ReadSectionHeaders(const TReadOnlyFile& file, const ElfW(Ehdr)& header,
                        std::vector<ElfW(Shdr)>& sections) {
  // The headers are read as one array, which works only if the file's entry size equals the
  // structure's.
  if (header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shnum == 0) return false;
  const uint64_t length = uint64_t{header.e_shnum} * sizeof(ElfW(Shdr));
  if (!file.Contains(header.e_shoff, length)) return false;
  sections.resize(header.e_shnum);
  return file.Read(header.e_shoff, sections.data(), length);
}

// The lowest loaded address the file asks for; the module's handle is that
// address rounded down to a page, moved by the load bias.
bool LowestLoadAddress(const TReadOnlyFile& file, const ElfW(Ehdr)& header, uintptr_t& lowest) {
  if (header.e_phentsize != sizeof(ElfW(Phdr))) return false;
  // Stands for "no loadable segment seen"; if it is still there after the loop, the file is
  // refused.
  lowest = UINTPTR_MAX;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    if (!file.Read(header.e_phoff + uint64_t{i} * sizeof segment, &segment, sizeof segment))
      return false;
    if (segment.p_type == PT_LOAD && segment.p_vaddr < lowest) lowest = segment.p_vaddr;
  }
  if (lowest == UINTPTR_MAX) return false;
  // With 4096-byte pages 0x400123 becomes 0x400000, comparable with the page-aligned handle.
  lowest &= ~static_cast<uintptr_t>(sysconf(_SC_PAGESIZE) - 1);
  return true;
}

// Undefined symbols are imports from other modules. Thread-local variables fall out through the
// type list, since their value is an offset in thread storage and not an address.
bool IsExportedDefinition(const ElfW(Sym)& symbol) {
  const unsigned type = ELF64_ST_TYPE(symbol.st_info);
  const unsigned binding = ELF64_ST_BIND(symbol.st_info);
  return symbol.st_shndx != SHN_UNDEF && symbol.st_name != 0 &&
         (type == STT_FUNC || type == STT_OBJECT || type == STT_GNU_IFUNC) &&
         (binding == STB_GLOBAL || binding == STB_WEAK);
}

// The zero-terminated name at offset in the string table; false when it
// runs past the table or past the longest name accepted.
bool NameAt(const std::vector<char>& strings, uint64_t offset, std::string& name) {
  if (offset >= strings.size()) return false;
  const char* start = strings.data() + offset;
  // The search for the terminator stops at the table's end or the name limit, whichever comes
  // first.
  const std::size_t room = std::min<std::size_t>(strings.size() - offset, kMaxSymbolName);
  const void* end = std::memchr(start, '\0', room);
  if (!end) return false;
  name.assign(start, static_cast<const char*>(end));
  return true;
}

}  // namespace

bool LoadExportedFunctions(TModuleHandle module, TCrashFunctionsList* list) {
  if (!list || module == 0) return false;
  const std::string fileName = GetModuleFileNameLong(module);
  if (fileName.empty()) return false;
  const TReadOnlyFile file(fileName);
  ElfW(Ehdr) header;
  // The ElfW structures are fixed at compile time for this process's word size, so a file of the
  // other class would be misread.
  if (!file.Read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
    return false;
  std::vector<ElfW(Shdr)> sections;
  uintptr_t lowest = 0;
  if (!ReadSectionHeaders(file, header, sections) || !LowestLoadAddress(file, header, lowest))
    return false;
  // A shared library linked at 0 gets its handle as bias; an executable linked and loaded at
  // 0x400000 gets 0.
  const uintptr_t loadBias = module - lowest;

  bool added = false;
  for (const ElfW(Shdr)& table : sections) {
    // sh_link is used as an index just below, so it must lie within the sections. An unsuitable
    // table is skipped and the others are still tried.
    if (table.sh_type != SHT_DYNSYM || table.sh_entsize != sizeof(ElfW(Sym)) ||
        table.sh_link >= sections.size())
      continue;
    const ElfW(Shdr)& stringTable = sections[table.sh_link];
    std::vector<char> strings;
    std::vector<char> symbols;
    if (!file.ReadBlock(stringTable.sh_offset, stringTable.sh_size, strings) ||
        !file.ReadBlock(table.sh_offset, table.sh_size, symbols))
      continue;
    // The division drops an incomplete symbol at the end.
    const std::size_t count = symbols.size() / sizeof(ElfW(Sym));
    for (std::size_t i = 0; i < count; ++i) {
      ElfW(Sym) symbol;
      // Copied out because the byte buffer is not an array of symbol objects.
      std::memcpy(&symbol, symbols.data() + i * sizeof symbol, sizeof symbol);
      std::string name;
      if (!IsExportedDefinition(symbol) || !NameAt(strings, symbol.st_name, name)) continue;
      auto function = std::make_unique<TCrashFunctionInfo>();
      function->Name = std::move(name);
      // A bias of 0x7f0000000000 and a value of 0x1120 give 0x7f0000001120.
      function->Addr = loadBias + symbol.st_value;
      function->Size = symbol.st_size;
      list->Add(std::move(function));
      added = true;
    }
  }
  // Symbols were added in table order, but IndexOfAddress searches by halving and needs ascending
  // addresses. Records the list held before the call stay and are sorted in with the new ones.
  list->SortByAddress();
  return added;
}

}  // namespace qm::crashreport
