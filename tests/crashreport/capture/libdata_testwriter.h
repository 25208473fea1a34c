// Test-side writer of library data: debug names (plain, old-keyed or
// enciphered), line-table entries, units, and the resource and trailer forms
// with zlib-compressed parts. Options streams here are a stand-in: "OPT",
// one length byte and that many bytes, read by ReadTestOptions.
#pragma once

#include <zlib.h>

#include <string>
#include <vector>

#include "crashreport/capture/cipher_tea.h"
#include "crashreport/capture/libdata_layout.h"
#include "crashreport/capture/libdata_names.h"
#include "debuginfo_testbytes.h"

namespace qm::crashreport::testing {

// Opens the resource form, closes the trailer form and is also the plain text of the password
// check block.
constexpr uint32_t kMagic = 0x100FAB10;

// Chains 8-byte blocks: each one is XORed with the cipher text of the block before it, the first
// with eight 0xFF bytes. The result is as long as the input, so 13 bytes become one chained block
// and a tail of 5.
inline std::vector<uint8_t> EncryptCBC(const std::string& password, std::vector<uint8_t> plain) {
  // The block calls take no key, so the key has to be set before the first of them.
  TEASetKeyFromPassword(password);
  uint8_t vector[8];
  std::memset(vector, 0xFF, 8);
  std::size_t done = 0;
  for (; done + 8 <= plain.size(); done += 8) {
    for (int i = 0; i < 8; ++i) plain[done + i] ^= vector[i];
    TEAEncryptBlock(&plain[done], &plain[done]);
    std::memcpy(vector, &plain[done], 8);
  }
  // A tail shorter than a block is XORed with the encrypted chaining vector, which avoids padding.
  // The 4-byte check block goes through this branch alone, with the vector still at its starting
  // value.
  if (done < plain.size()) {
    TEAEncryptBlock(vector, vector);
    for (std::size_t i = 0; done + i < plain.size(); ++i) plain[done + i] ^= vector[i];
  }
  return plain;
}

// The stored bytes of one name piece for a data version and password.
inline std::vector<uint8_t> StoredPiece(uint16_t version, const std::string& password,
                                        const std::string& piece) {
  std::vector<uint8_t> bytes(piece.begin(), piece.end());
  // Before version 500 one fixed key byte is XORed over the name, and the password has no effect.
  if (version < 500) {
    for (uint8_t& b : bytes) b ^= kOldDebugNameKey;
    return bytes;
  }
  return EncryptCBC(password, bytes);
}

// A debug name made of pieces; all but the last carry the continuation flag.
inline std::vector<uint8_t> DebugName(uint16_t version, const std::string& password,
                                      const std::vector<std::string>& pieces) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::vector<uint8_t> stored = StoredPiece(version, password, pieces[i]);
    // The low seven bits hold the length, so a piece may have at most 127 bytes. A 5-byte piece
    // gives 0x85 when another follows and 0x05 when it is the last.
    out.push_back(uint8_t(stored.size() | (i + 1 < pieces.size() ? 0x80 : 0)));
    out.insert(out.end(), stored.begin(), stored.end());
  }
  return out;
}

// Line-table entries by form; deltas are those the entry adds.
inline std::vector<uint8_t> ShortEntry(unsigned line, unsigned address) {
  return {uint8_t(((line - 1) << 6) | ((address - 1) << 1))};
}
inline std::vector<uint8_t> ShortProcedureEntry(unsigned line, unsigned address) {
  return {uint8_t(((line - 1) << 5) | ((address - 1) << 2) | 1)};
}
inline std::vector<uint8_t> WordEntry(unsigned line, unsigned address, bool procedure) {
  const uint16_t w = uint16_t(((line - 1) << 11) | ((address - 1) << 4) | (procedure ? 4 : 0) | 3);
  return {uint8_t(w), uint8_t(w >> 8)};
}
inline std::vector<uint8_t> DwordEntry(uint16_t lineField, uint16_t addressField, bool procedure) {
  // Bit 3 set tells this form from the word form. The shift by four pushes the top four bits of
  // the address field out, so it must not exceed 0x0FFF, while the line field keeps all 16 bits.
  // Both are stored as given, not less one.
  const uint32_t v = (uint32_t(addressField) << 16) | lineField;
  const uint32_t d = (v << 4) | 8 | (procedure ? 4 : 0) | 3;
  return {uint8_t(d), uint8_t(d >> 8), uint8_t(d >> 16), uint8_t(d >> 24)};
}
inline std::vector<uint8_t> EscapeEntry(uint16_t lineField, uint16_t addressField, bool procedure) {
  // This pair of field values announces that the full 16-bit fields follow, low byte first, which
  // makes eight bytes in all. A plain dword entry must not use the same pair, or it would look
  // like the start of an escape.
  std::vector<uint8_t> out = DwordEntry(0xFFFE, 0x0FFE, procedure);
  out.insert(out.end(), {uint8_t(lineField), uint8_t(lineField >> 8), uint8_t(addressField),
                         uint8_t(addressField >> 8)});
  return out;
}

struct TTestUnit {
  std::string name;
  int32_t firstLine, start, size;
  std::vector<uint8_t> table;  // entries, each new-procedure entry followed by its name
};

inline std::vector<uint8_t> DebugInformation(uint16_t version, const std::string& password,
                                             const std::vector<TTestUnit>& units) {
  TByteWriter w;
  // Versions from 405 up to but not including 500 have a counted block before the unit count: a
  // 32-bit 3 and three bytes.
  if (version >= 405 && version < 500) {
    w.U32(3);
    w.Text("KKK");
  }
  w.U32(uint32_t(units.size()));
  for (const TTestUnit& unit : units) {
    w.Raw(DebugName(version, password, {unit.name}));
    w.U32(uint32_t(unit.firstLine));
    w.U32(uint32_t(unit.start));
    w.U32(uint32_t(unit.size));
    // The length of the table in bytes, not its number of entries, since entries differ in size.
    w.U32(uint32_t(unit.table.size()));
    w.Raw(unit.table);
  }
  return w.Bytes();
}

inline std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(uLong(bytes.size()));
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, bytes.data(), uLong(bytes.size()));
  // compressBound gave the worst case. compress has since put the real length into size, and the
  // unused rest is cut off.
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> TestOptions(const std::string& content) {
  std::vector<uint8_t> out = {'O', 'P', 'T', uint8_t(content.size())};
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

inline bool ReadTestOptions(std::span<const uint8_t> stream, uint16_t, std::size_t& consumed) {
  // The length test comes first, because the subtraction after it would wrap around for a stream
  // shorter than four bytes. Bytes beyond the content are accepted, and consumed tells where they
  // start: "opts" gives 4 + 4 = 8.
  if (stream.size() < 4 || stream[0] != 'O' || stream[1] != 'P' || stream[2] != 'T' ||
      stream.size() - 4 < stream[3])
    return false;
  consumed = 4u + stream[3];
  return true;
}

inline std::vector<uint8_t> WithCount(const std::vector<uint8_t>& bytes) {
  TByteWriter w;
  w.U32(uint32_t(bytes.size()));
  w.Raw(bytes);
  return w.Bytes();
}

struct TResourceParts {
  uint16_t versionWord = 6103;
  double date = 45000.5;
  std::vector<uint8_t> symbols;  // 9-byte entries
  std::vector<uint8_t> options = TestOptions("opts");
  std::string password;          // enciphers the check block
  std::vector<uint8_t> debug;    // the C bytes
};

// The resource form in the layout of its version word.
inline std::vector<uint8_t> Resource(const TResourceParts& p) {
  // The normalized version chooses the layout, but the word itself is written as given.
  const uint16_t version = NormalizeLibraryDataVersion(p.versionWord);
  TByteWriter w;
  w.U32(kMagic);
  w.U16(p.versionWord);
  w.F64(p.date);
  if (version >= 6000) w.U16(0xBEEF);
  std::vector<uint8_t> body;
  // From version 500 on the parts are stored one by one. The options' count stands outside their
  // compressed stream and gives the compressed size, while the debug count lies inside its stream
  // and gives the plain size.
  if (version >= 500) {
    w.Raw(WithCount(p.symbols));
    w.Raw(WithCount(Compress(p.options)));
    uint8_t magic[4];
    std::memcpy(magic, &kMagic, 4);
    w.Raw(EncryptCBC(p.password, std::vector<uint8_t>(magic, magic + 4)));
    w.Raw(Compress(WithCount(p.debug)));
    return w.Bytes();
  }
  body = p.options;
  const std::vector<uint8_t> debug = WithCount(p.debug);
  body.insert(body.end(), debug.begin(), debug.end());
  // Older layouts hold options and debug bytes as one body, compressed as a whole from version 450
  // on. Symbols and password are not written.
  w.Raw(version >= 450 ? Compress(body) : body);
  return w.Bytes();
}

// A module file with the trailer form appended.
inline std::vector<uint8_t> ModuleWithTrailer(uint16_t version, const std::vector<uint8_t>& options,
                                              const std::vector<uint8_t>& debug) {
  TByteWriter w;
  w.Text("\x7F" "ELF module code");
  const std::size_t start = w.U16(version);
  w.F64(45000.5);
  w.Raw(options);
  w.Raw(WithCount(debug));
  // Counts from the version word to the end of the debug bytes, without this field. Options of 8
  // bytes and debug data of 2 give 2 + 8 + 8 + (4 + 2) = 24. Size and magic are the last eight
  // bytes, so the trailer can be found from the end of the file.
  w.U32(uint32_t(w.Size() - start));
  w.U32(kMagic);
  return w.Bytes();
}

}  // namespace qm::crashreport::testing
