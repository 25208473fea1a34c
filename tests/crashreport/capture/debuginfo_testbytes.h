// Test-side writers for the debug-data fixtures: a little-endian byte
// writer and a minimal module image in the PE layout.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qm::crashreport::testing {

class TByteWriter {
public:
  std::size_t Size() const { return fBytes.size(); }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

  std::size_t U8(uint8_t value) { return Put(&value, 1); }
  std::size_t U16(uint16_t value) { return Put(&value, 2); }
  std::size_t U32(uint32_t value) { return Put(&value, 4); }
  std::size_t F64(double value) { return Put(&value, 8); }
  std::size_t Text(const std::string& text) { return Put(text.data(), text.size()); }
  std::size_t Raw(const std::vector<uint8_t>& bytes) { return Put(bytes.data(), bytes.size()); }
  void PadTo(std::size_t size) { fBytes.resize(std::max(size, fBytes.size()), 0); }

  void Patch16(std::size_t at, uint16_t value) { std::memcpy(&fBytes[at], &value, 2); }
  void Patch32(std::size_t at, uint32_t value) { std::memcpy(&fBytes[at], &value, 4); }

private:
  // Returns where the value was put.
  std::size_t Put(const void* data, std::size_t size) {
    const std::size_t at = fBytes.size();
    fBytes.resize(at + size);
    if (size != 0) std::memcpy(&fBytes[at], data, size);
    return at;
  }

  std::vector<uint8_t> fBytes;
};

struct TFixtureSection {
  std::string name;
  uint32_t virtualAddress;
  std::vector<uint8_t> data;
};

// A 32-bit PE image as loaded: headers, then each section's data at its
// virtual address. `debugDirectory` is the relative address of the debug
// directory (0 for none); it gets an 8-byte entry of that size.
inline std::vector<uint8_t> MakePEImage(const std::vector<TFixtureSection>& sections,
                                        uint32_t debugDirectory = 0, uint32_t debugDirectorySize = 0) {
  TByteWriter image;
  image.Text("MZ");
  image.PadTo(0x3C);
  image.U32(0x40);
  const std::size_t nt = image.Size();
  image.Text(std::string("PE\0\0", 4));
  image.U16(0x14C);
  image.U16(uint16_t(sections.size()));
  image.PadTo(nt + 20);
  image.U16(224);  // optional header size
  image.U16(0);
  image.U16(0x10B);  // optional header magic of 32-bit images
  image.PadTo(nt + 24 + 96 + 6 * 8);
  image.U32(debugDirectory);
  image.U32(debugDirectorySize);
  image.PadTo(nt + 248);
  for (const TFixtureSection& section : sections) {
    std::string name = section.name;
    name.resize(8, '\0');
    const std::size_t header = image.Text(name);
    image.U32(uint32_t(section.data.size()));
    image.U32(section.virtualAddress);
    image.U32(uint32_t(section.data.size()));
    image.PadTo(header + 40);
  }
  std::vector<uint8_t> bytes = image.Bytes();
  for (const TFixtureSection& section : sections) {
    if (bytes.size() < section.virtualAddress + section.data.size())
      bytes.resize(section.virtualAddress + section.data.size());
    std::memcpy(&bytes[section.virtualAddress], section.data.data(), section.data.size());
  }
  return bytes;
}

}  // namespace qm::crashreport::testing
