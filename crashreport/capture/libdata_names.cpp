// Decoding debug names (see libdata_names.h).
#include "crashreport/capture/libdata_names.h"

#include "crashreport/capture/cipher_tea.h"
#include "crashreport/capture/debuginfo_names.h"
#include "crashreport/capture/libdata_layout.h"

namespace qm::crashreport {
namespace {

// Limits the joined name, not the single piece.
constexpr std::size_t kLongestLibraryDataName = 255;
// The flag leaves seven bits for the length, so a flagged piece has at most 127 bytes: 0x85 means
// five bytes with another piece to follow.
constexpr uint8_t kContinuationFlag = 0x80;

// The password and key the calling thread's cipher was last set for; the key
// is compared too, since other readers set the cipher's key as well.
thread_local std::string tKeyPassword;
thread_local TCipherKey tKeyOfPassword{};
// False until this thread sets its first key, so the initial values above never count as a match.
thread_local bool tKeySet = false;

std::string Base64Of(std::span<const uint8_t> bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (count > 1) group |= uint32_t(bytes[i + 1]) << 8;
    if (count > 2) group |= bytes[i + 2];
    // A group of n bytes gives n + 1 characters and is padded to four: the single byte 0x4D
    // becomes 0x4D0000, whose leading six-bit values 19 and 16 give "TQ==".
    for (std::size_t c = 0; c < 4; ++c)
      out += c <= count ? kAlphabet[(group >> (18 - 6 * c)) & 0x3F] : '=';
  }
  return out;
}

// One piece of a name, without its continuation.
std::string DecodePiece(const TCLDebugNameContext& context, std::span<const uint8_t> stored) {
  std::string piece(stored.begin(), stored.end());
  if (context.Version < kVersionEncrypted) {
    for (char& c : piece) c = char(uint8_t(c) ^ kOldDebugNameKey);
  } else if (context.IsValidEncryptPassword) {
    // Asked for every piece, which is cheap because an unchanged key returns at once.
    EnsureCipherKeyFor(context.EncryptPassword);
    TEADecryptCBC(stored.data(), reinterpret_cast<uint8_t*>(piece.data()), stored.size());
  } else if (!stored.empty()) {
    piece = "?" + Base64Of(stored);
  }
  return piece;
}

}  // namespace

void EnsureCipherKeyFor(const std::string& password) {
  if (tKeySet && tKeyPassword == password && CipherKey() == tKeyOfPassword) return;
  TEASetKeyFromPassword(password);
  tKeyPassword = password;
  // Read back from the cipher, so that the next call compares against what the cipher really held.
  tKeyOfPassword = CipherKey();
  tKeySet = true;
}

bool ReadDebugName(const TCLDebugNameContext& context, TByteCursor& stream, std::string& name) {
  name.clear();
  // Continuations are followed in a loop, so a long chain in damaged data
  // costs bytes, not stack.
  for (bool first = true;; first = false) {
    // When the data ends here or in the bytes below, name keeps the pieces already joined, so only
    // the result tells whether it is complete.
    uint8_t length = 0;
    if (!stream.Read(length)) return false;
    bool continues = false;
    // In older versions the top bit belongs to the length, which may then reach 255.
    if (context.Version >= kVersionContinuedNames && (length & kContinuationFlag) != 0) {
      continues = true;
      length &= uint8_t(~kContinuationFlag);
    }
    std::span<const uint8_t> stored;
    if (!stream.ReadBytes(length, stored)) return false;
    if (!first) name += '.';
    name += DecodePiece(context, stored);
    if (!continues) break;
  }
  // Cut only after the last piece is read, so the cursor stands behind the whole name even when it
  // is too long.
  if (name.size() > kLongestLibraryDataName) name.resize(kLongestLibraryDataName);
  return true;
}

std::string AdjustUnitName(const TCLDebugNameContext& context, std::string name) {
  if (context.Version >= kVersionEncrypted && !context.IsValidEncryptPassword) {
    // Turns "?TQ==" into "?pTQ==". The emptiness test is needed because insert at 1 throws on an
    // empty string.
    if (!name.empty()) name.insert(1, "p");
  } else if (name.find('.') == std::string::npos) {
    name += kUnitSourceExtension;
  }
  return name;
}

void SplitProcedureName(const std::string& name, std::string& lastClass, std::string& className,
                        std::string& procedureName) {
  const std::size_t dot = name.find('.');
  // Tested before the general dot case, which would give an empty class. After "TForm.Create", the
  // name ".Show" yields TForm and Show.
  if (!name.empty() && name[0] == '.') {
    className = lastClass;
    procedureName = name.substr(1);
  } else if (dot != std::string::npos) {
    // Only the first dot splits: "A.B.C" gives class A and procedure "B.C".
    className = name.substr(0, dot);
    procedureName = name.substr(dot + 1);
  } else {
    className.clear();
    procedureName = name;
  }
  if (!procedureName.empty() && procedureName[0] == '@') procedureName[0] = '_';
  // A procedure without a class leaves lastClass alone, so a later ".Proc" still joins the class
  // named before it.
  if (!className.empty()) lastClass = className;
}

}  // namespace qm::crashreport
