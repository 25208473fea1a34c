// Reading one section of an ELF file (see libdata_elfsection.h). Only the
// file header, the section headers, the section-name table and the section
// itself are read, each checked against the file's size first.
#include "crashreport/capture/libdata_elfsection.h"

#include <filesystem>
#include <fstream>
#include <span>

#include "crashreport/capture/debuginfo_bytes.h"

namespace qm::crashreport {
namespace {

constexpr std::size_t kFileHeaderSize = 64;
constexpr std::size_t kElfSectionHeaderSize = 64;
constexpr uint8_t kClass64 = 2;
constexpr uint8_t kLittleEndian = 1;
constexpr uint32_t kNoBitsSection = 8;

struct TSectionHeader {
  uint32_t name = 0;
  uint32_t type = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
};

class TElfFile {
public:
  explicit TElfFile(const std::string& fileName) : fFile(fileName, std::ios::binary) {
    std::error_code error;
    fSize = std::filesystem::file_size(fileName, error);
    if (error) fSize = 0;
  }

  bool Holds(uint64_t offset, uint64_t count) const { return offset <= fSize && fSize - offset >= count; }

  // `count` bytes at `offset`, when all of them are in the file.
  bool Read(uint64_t offset, uint64_t count, std::vector<uint8_t>& bytes) {
    if (!fFile || !Holds(offset, count)) return false;
    bytes.resize(std::size_t(count));
    fFile.seekg(std::streamoff(offset));
    return count == 0 || bool(fFile.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count)));
  }

private:
  std::ifstream fFile;
  uint64_t fSize = 0;
};

// The section header at `offset` in the section table read whole.
TSectionHeader SectionHeaderAt(std::span<const uint8_t> table, std::size_t offset) {
  const std::span<const uint8_t> view = table.subspan(offset, kElfSectionHeaderSize);
  TSectionHeader header;
  LoadLittleEndian(view, 0, header.name);
  LoadLittleEndian(view, 4, header.type);
  LoadLittleEndian(view, 0x18, header.offset);
  LoadLittleEndian(view, 0x20, header.size);
  return header;
}

}  // namespace

std::vector<uint8_t> ReadElfSection(const std::string& fileName, std::string_view sectionName) {
  TElfFile file(fileName);
  std::vector<uint8_t> header;
  if (!file.Read(0, kFileHeaderSize, header) || header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' ||
      header[3] != 'F' || header[4] != kClass64 || header[5] != kLittleEndian)
    return {};
  uint64_t sectionTable = 0;
  uint16_t entrySize = 0, count = 0, namesIndex = 0;
  const std::span<const uint8_t> view(header);
  LoadLittleEndian(view, 0x28, sectionTable);
  LoadLittleEndian(view, 0x3A, entrySize);
  LoadLittleEndian(view, 0x3C, count);
  LoadLittleEndian(view, 0x3E, namesIndex);
  if (entrySize < kElfSectionHeaderSize || namesIndex >= count || !file.Holds(sectionTable, uint64_t(count) * entrySize))
    return {};

  // The table in one read: a seek and a read of the stream's buffer for
  // each header were some forty system calls at every start.
  std::vector<uint8_t> table;
  if (!file.Read(sectionTable, uint64_t(count) * entrySize, table)) return {};
  const TSectionHeader names = SectionHeaderAt(table, std::size_t(namesIndex) * entrySize);
  std::vector<uint8_t> nameTable;
  if (!file.Read(names.offset, names.size, nameTable)) return {};
  for (uint16_t i = 0; i < count; ++i) {
    const TSectionHeader section = SectionHeaderAt(table, std::size_t(i) * entrySize);
    if (section.name >= nameTable.size()) continue;
    const char* name = reinterpret_cast<const char*>(nameTable.data()) + section.name;
    const std::size_t room = nameTable.size() - section.name;
    if (std::string_view(name, strnlen(name, room)) != sectionName || section.type == kNoBitsSection) continue;
    std::vector<uint8_t> bytes;
    return file.Read(section.offset, section.size, bytes) ? bytes : std::vector<uint8_t>();
  }
  return {};
}

}  // namespace qm::crashreport
