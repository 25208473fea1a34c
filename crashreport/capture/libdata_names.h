// The names of a module's embedded debug tables ("debug names"): one length
// byte and the name's bytes, kept plain, XORed with a fixed key (old data),
// or enciphered with the module's password. A name read without the right
// password comes out as "?" and the base64 form of its stored bytes, so that
// the report still tells names apart.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/debuginfo_bytes.h"

namespace qm::crashreport {

// The key of names in data older than version 500.
inline constexpr uint8_t kOldDebugNameKey = 0xC7;

struct TCLDebugNameContext {
  uint16_t Version = 0;  // the module's data version
  std::string EncryptPassword;
  bool IsValidEncryptPassword = true;
};

// Reads one debug name (with its continuations, joined by "."). False when
// the data ends inside the name; the name is at most 255 characters.
bool ReadDebugName(const TCLDebugNameContext& context, TByteCursor& stream, std::string& name);

// A unit's name as the report shows it: "?p" + base64 when the password is
// wrong, the source-file extension appended to a plain name otherwise.
std::string AdjustUnitName(const TCLDebugNameContext& context, std::string name);

// Splits a new procedure's name into class and procedure: ".Proc" belongs to
// lastClass, "Class.Proc" names its class, "@Proc" becomes "_Proc". A
// non-empty class becomes the last class.
void SplitProcedureName(const std::string& name, std::string& lastClass, std::string& className,
                        std::string& procedureName);

// Sets the calling thread's cipher key from the password, unless it is
// already the key of that password.
void EnsureCipherKeyFor(const std::string& password);

}  // namespace qm::crashreport
