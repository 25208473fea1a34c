// The suite's fixed tables. Signatures and extensions are stored in every
// saved file: never change an entry, only add new ones.
#include "platform/rt/tables.h"

#include <array>
#include <string>

#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// Four characters read as a little-endian int32, so the signature shows
// as text at the start of a file.
constexpr int32_t FourChars(const char (&c)[5]) {
  // Each character passes through uint8_t before it is widened, so one above 127 cannot smear sign
  // bits over its neighbours, and the shifts stay unsigned. "QMW0" gives 0x30574D51, whose
  // little-endian bytes are 51 4D 57 30, the text in reading order. The parameter takes exactly
  // four characters and the closing NUL; a literal of another length does not compile.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(c[0])) |
                              static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 8 |
                              static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(c[3])) << 24);
}

// A row does not hold its tool number: its place in kTools is the number, so moving or inserting a
// row would give other tools the wrong signature.
struct TToolRow {
  int32_t signature;
  const char16_t* name;
};

// Indexed by tool number.
constexpr std::array<TToolRow, kToolSlots> kTools{{
    {FourChars("QMW0"), u"Word lists"},
    {FourChars("QMC1"), u"Concordance"},
    {FourChars("QMK2"), u"Key words"},
    {FourChars("QMT3"), u"Tool 3"},
    {FourChars("QMS4"), u"Controller"},
    {FourChars("QMT5"), u"Tool 5"},
    {FourChars("QMT6"), u"Tool 6"},
    {FourChars("QMT7"), u"Tool 7"},
    {FourChars("QMT8"), u"Tool 8"},
    {FourChars("QMT9"), u"Tool 9"},
    {FourChars("QMTA"), u"Tool 10"},
    {FourChars("QMTB"), u"Tool 11"},
}};

// One row answers every question about a list type. Rows carry their own type and are searched for
// it, so unlike the tool rows their order is free.
struct TListRow {
  list_type type;
  const char* signature;  // empty: the type is never saved on its own
  const char* extension;
  const char16_t* name;
  // A data column number, or -1 when the type has no predefined Set column.
  int32_t set_column;
  // Also raises the length at which progress is shown, from 5000 to 20000 entries.
  bool like_word_list;
};

// Values without a row, such as 6 to 9 and 29 to 32, get the fallbacks of the lookups below.
// Signatures that are not empty must stay distinct, since DiskFileType returns the first match.
constexpr TListRow kLists[] = {
    {list_type::WordList, "Quillmark word list", ".qwl", u"word list", 7, true},
    {list_type::KeyWords, "Quillmark key-word list", ".qkw", u"key words", 10, false},
    {list_type::KeyWordsDatabase, "Quillmark key-word database", ".kdb", u"key-word database", 7, false},
    {list_type::ConsistencyRelations, "Quillmark consistency relations", ".qcr", u"consistency relations", -1, false},
    {list_type::DetailedConsistency, "Quillmark detailed consistency", ".qdc", u"detailed consistency", -1, false},
    {list_type::Collocates, "Quillmark collocates", ".qcl", u"collocates", -1, false},
    {list_type::Concordance, "Quillmark concordance", ".qcn", u"concordance", 15, false},
    {list_type::KeyWordsPlot, "Quillmark key-word plot", ".qkp", u"key-word plot", -1, false},
    {list_type::ConcordancePlot, "Quillmark concordance plot", ".qcp", u"concordance plot", -1, false},
    {list_type::ConcordanceClusters, "Quillmark concordance clusters", ".qcc", u"concordance clusters", -1, false},
    {list_type::Patterns, "Quillmark patterns", ".qpt", u"patterns", -1, false},
    {list_type::Associates, "Quillmark associates", ".qas", u"associates", 5, false},
    {list_type::Clumps, "Quillmark clumps", ".qcu", u"clumps", -1, false},
    {list_type::FileNames, "Quillmark file names", ".qfn", u"file names", -1, false},
    {list_type::KeyWordLinks, "Quillmark key-word links", ".qkl", u"key-word links", -1, false},
    {list_type::Statistics, "Quillmark statistics", ".qst", u"statistics", -1, false},
    {list_type::TimeLine, "Quillmark time line", ".qtl", u"time line", -1, false},
    {list_type::Aligner, "Quillmark aligner", ".qal", u"aligner", -1, false},
    {list_type::Texts, "Quillmark texts", ".qtx", u"texts", -1, false},
    {list_type::WordListIndex, "Quillmark word-list index", ".qix", u"index", -1, true},
    {list_type::KeyWordClusters, "Quillmark key-word clusters", ".qkc", u"key-word clusters", -1, false},
    {list_type::NoList, "", ".dat", u"no list", -1, false},
    {list_type::Notes, "", ".txt", u"notes", -1, false},
    {list_type::RichText, "", ".rtf", u"rich text", -1, false},
    {list_type::MutualInformation, "Quillmark mutual information", ".qmi", u"mutual information", -1, false},
    {list_type::Chargrams, "Quillmark chargrams", ".qcg", u"chargrams", -1, false},
};

// The pointer leads into the constant table, so it stays valid for the whole run. It is null for a
// type without a row, which callers must test before using it.
const TListRow* RowOf(list_type t) {
  for (const TListRow& row : kLists)
    if (row.type == t) return &row;
  return nullptr;
}

// Sorting or changing lists this long takes long enough to be shown.
constexpr int32_t kProgressThreshold = 5000;
constexpr int32_t kWordListProgressThreshold = 20000;

}  // namespace

// Numbers 3 and 5 to 11 have no enumerator but do have a row, so a cast number works here. From 12
// on the result is 0, which is no tool's signature.
int32_t CurrentSignature(tool_type tool) {
  const auto index = static_cast<std::size_t>(tool);
  return index < kTools.size() ? kTools[index].signature : 0;
}

std::u16string Tool_Name(tool_type tool) {
  const auto index = static_cast<std::size_t>(tool);
  return index < kTools.size() ? kTools[index].name : u"";
}

// Empty has two causes: the type has no row, or its row (no list, notes, rich text) has no
// signature.
std::string list_signature32(list_type t) {
  const TListRow* row = RowOf(t);
  return row != nullptr ? row->signature : "";
}

// The reverse of list_signature32. The whole text must match, so NUL padding from a fixed-size
// field has to be cut off before the call.
std::optional<list_type> DiskFileType(std::string_view signature) {
  // Three rows have an empty signature; without this test an empty text would match the first of
  // them and come back as NoList.
  if (signature.empty()) return std::nullopt;
  for (const TListRow& row : kLists)
    if (signature == row.signature) return row.type;
  return std::nullopt;
}

std::string DefaultExtFromListType(list_type t) {
  const TListRow* row = RowOf(t);
  return row != nullptr ? row->extension : ".dat";
}

// Relies on each extension, the ".dat" fallback included, starting with a dot: ".qkw" gives "qkw".
// An empty one would make substr throw.
std::string DotlessDefaultExtFromListType(list_type t) { return DefaultExtFromListType(t).substr(1); }

// A type without a row is still given a distinct name from its number: value 7 becomes "list type
// 7".
std::u16string list_type_as_string(list_type t) {
  const TListRow* row = RowOf(t);
  return row != nullptr ? std::u16string(row->name) : u"list type " + Utf8ToUtf16(std::to_string(ListTypeIndex(t)));
}

bool IsLikeWordList(list_type t) {
  const TListRow* row = RowOf(t);
  return row != nullptr && row->like_word_list;
}

int32_t PredefinedSetColumnNumber(list_type t) {
  const TListRow* row = RowOf(t);
  return row != nullptr ? row->set_column : -1;
}

// A word list or word-list index gets 20000; other types, those without a row included, get 5000.
int32_t ProgressThresholdForListType(list_type t) {
  return IsLikeWordList(t) ? kWordListProgressThreshold : kProgressThreshold;
}

}  // namespace qm::platform
