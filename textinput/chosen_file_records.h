// The fixed records of a set of chosen texts: one text's record, the same
// record with its folder name, the set's running totals, and the keys the
// set sorts on. The first 64 bytes of a text's record and the 40 bytes of
// the totals are stored in the chosen-texts file, so their offsets are part
// of that format; they are read and written field by field.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/rt/datetime.h"
#include "platform/rt/longint_list.h"
#include "platform/rt/stream.h"

namespace qm::textinput {

// Byte 32: whether the last run could use the text.
enum class TFileWantedType : uint8_t { NotYetKnown = 0, Used = 1, NotFound = 2 };

// Byte 33: what the text holds, one bit per kind.
enum class TFileContentsSet : uint8_t {
  None = 0,
  Ansi = 0x01,          // 8-bit text
  UTF8 = 0x02,
  UTF16 = 0x04,
  Document = 0x08,      // a word-processor document
  RichText = 0x10,
  Zip = 0x20,
  UTF16BigEndian = 0x40,
};

constexpr TFileContentsSet operator|(TFileContentsSet a, TFileContentsSet b) {
  return static_cast<TFileContentsSet>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Has(TFileContentsSet set, TFileContentsSet kind) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(kind)) != 0;
}

// One chosen text. Offsets are those of the stored form.
struct TChosenFile_BaseRec {
  static constexpr std::size_t kStoredSize = 64;

  int32_t folder_index = 0;       // @0: line of the folder list; -1 = not yet known
  int32_t zip_member = 0;         // @4: 1-based member of the archive the folder names; 0 = a plain file
  platform::TDateTime time_stamp = 0;  // @8: last write
  int64_t size = 0;               // @16: bytes
  int32_t words = 0;              // @24: counted by the last run; -1 = not counted
  bool enciphered = false;        // @28
  TFileWantedType wanted = TFileWantedType::NotYetKnown;  // @32
  TFileContentsSet contents = TFileContentsSet::None;     // @33
  int32_t record_version = 0;     // @36
  double textual_date = 0;        // @40: Julian form
  int32_t hits = 0;               // @48: concordance lines the text gave
  // @60: byte positions a concordance is to look at. The holder of the text
  // owns the list; copies of the record share it, so a reader that is handed
  // the record moves through the holder's own positions.
  std::shared_ptr<platform::TQMLongintList> jump_list;
  std::string short_name;         // @64: file name without folder (UTF-8)
};

// The record together with its folder (no trailing delimiter).
struct TChosenFileDetailsFullRec : TChosenFile_BaseRec {
  std::string folder;
};

// The set's running totals (40 bytes stored whole).
struct TFileInfoExtraStatsRec {
  static constexpr std::size_t kStoredSize = 40;

  int64_t total_bytes = 0;  // @0: bytes of every file added
  int32_t zips_added = 0;   // @8
  int32_t version = 0;      // @12
};

// The result of looking up a folder.
struct TChosenDirRec {
  int32_t index = 0;
  bool brand_new = false;  // the look-up added the folder
};

enum class TChosenFileSort_type : uint8_t {
  chosen_caminho = 0,          // folder
  chosen_nome_arquivo = 1,     // file name
  chosen_tamanho = 2,          // size
  chosen_palavras = 3,         // words
  chosen_tipo_de_arquivo = 4,  // contents kind
  chosen_randomico = 5,        // random order
  chosen_data_textual = 6,     // textual date
  chosen_whether_unwanted = 7, // wanted state
};

// The key of each of the three sort levels.
using TChosenFileStage = std::array<TChosenFileSort_type, 3>;

// The 64 stored bytes of rec, with stored_folder_index at offset 0 and
// bytes 60-63 zero. Moves exactly 64 bytes or gives false.
bool WriteChosenFileRecord(platform::TStream& s, const TChosenFile_BaseRec& rec,
                           int32_t stored_folder_index);
// Reads the 64 stored bytes into rec's fields (short name and jump list
// untouched). False, with rec unchanged, on a short read or an unknown
// wanted state.
bool ReadChosenFileRecord(platform::TStream& s, TChosenFile_BaseRec& rec, int32_t& stored_folder_index);

bool WriteExtraStatsRecord(platform::TStream& s, const TFileInfoExtraStatsRec& rec);
bool ReadExtraStatsRecord(platform::TStream& s, TFileInfoExtraStatsRec& rec);

}  // namespace qm::textinput
