// The strings of the options stream, the stream version, and which
// customized texts each version holds.
#include <atomic>

#include "crashreport/capture/options_stream.h"

namespace qm::crashreport {
namespace {

// Encodes the strings of the options stream and tells which texts a stream version holds. A string
// is a 32-bit byte count followed by its bytes, each XORed with one key, so the same XOR restores
// them on reading. The version in force is a process-wide atomic; StreamHasText does not consult
// it but takes a version from its caller.
std::atomic<uint16_t> gOptionsStreamVersion{kLibraryVersion};

// Both ends are inclusive, and version is the first one that holds the texts. The table covers 0
// to 157 without a gap.
struct TTextRange {
  int first, last;
  uint16_t version;
};

// Texts 17 and 18 are in every layout but those of 500 to 5999.
constexpr TTextRange kTextRanges[] = {
    {0, 1, 0},       {2, 2, 6000},     {3, 8, 0},         {9, 10, 450},     {11, 14, 6000},
    {15, 16, 450},   {17, 18, 0},      {19, 19, 421},     {20, 20, 420},    {21, 21, 6000},
    {22, 24, 450},   {25, 25, 500},    {26, 36, 6000},    {37, 40, 0},      {41, 41, 6000},
    {42, 42, 500},   {43, 43, 6000},   {44, 46, 0},       {47, 48, 450},    {49, 50, 0},
    {51, 60, 6000},  {61, 67, 0},      {68, 68, 450},     {69, 71, 0},      {72, 77, 500},
    {78, 80, 0},     {81, 81, 450},    {82, 82, 0},       {83, 83, 6000},   {84, 91, 500},
    {92, 97, 0},     {98, 104, 500},   {105, 109, 6000},  {110, 112, 450},  {113, 113, 6000},
    {114, 116, 450}, {117, 122, 6000}, {123, 130, 450},   {131, 131, 500},  {132, 132, 450},
    {133, 140, 6000}, {141, 143, 450}, {144, 145, 500},   {146, 157, 6000},
};

}  // namespace

uint16_t OptionsStreamVersion() { return gOptionsStreamVersion.load(); }

void SetOptionsStreamVersion(uint16_t version) { gOptionsStreamVersion.store(version); }

bool WriteOptionsString(platform::TStream& stream, const std::string& text) {
  std::string bytes = text;
  // A closing line break is dropped when it is the first one in the text: "a\r\n" becomes "a", but
  // "a\r\nb\r\n" stays whole. For a single byte, size() - 2 would wrap to npos and match a failed
  // find, hence the size test.
  if (bytes.size() > 1 && bytes.find("\r\n") == bytes.size() - 2) bytes.resize(bytes.size() - 2);
  for (char& c : bytes) c = static_cast<char>(c ^ kOptionsStringKey);
  return platform::WriteInt32(stream, static_cast<int32_t>(bytes.size())) &&
         stream.Write(bytes.data(), bytes.size());
}

bool ReadOptionsString(platform::TStream& stream, std::string& text) {
  int32_t length = 0;
  if (!platform::ReadInt32(stream, length)) return false;
  if (length <= 0) {
    text.clear();
    return true;
  }
  // Tested before the buffer is allocated, so a damaged length cannot request more memory than the
  // stream has bytes.
  if (length > stream.Remaining()) return false;
  std::string bytes(static_cast<size_t>(length), '\0');
  if (!stream.Read(bytes.data(), bytes.size())) return false;
  for (char& c : bytes) c = static_cast<char>(c ^ kOptionsStringKey);
  text = std::move(bytes);
  return true;
}

uint16_t FirstVersionWithText(int ordinal) {
  for (const TTextRange& range : kTextRanges)
    if (ordinal >= range.first && ordinal <= range.last) return range.version;
  return UINT16_MAX;
}

bool StreamHasText(int ordinal, uint16_t version) {
  // The table's 0 alone would admit these two everywhere: version 450 and 6000 have them, 500 does
  // not.
  if ((ordinal == 17 || ordinal == 18) && version >= 500 && version < 6000) return false;
  return version >= FirstVersionWithText(ordinal);
}

}  // namespace qm::crashreport
