// The pre-parsed cache file: a text's chunks as pre-processing left them,
// kept beside the text as its full name + ".QMpreparsed" so that a later run
// need not decode and pre-process the text again.
//
// Header (TBufferSignature, 840 bytes): int32 version @0 (2); the text's size
// in bytes (int64 @4) and its modification time (int64 nanoseconds @12) when
// the cache was made; the 16-byte fingerprint of the processing that made it
// @20 (the reader's switches and the markup settings, see the buffer
// processor); zeros to @832; then the four UTF-16 units U+0008 U+0063 U+FEFF
// U+AE99. A cache whose signature, version, size, time or fingerprint do not
// match is stale and is not used: the text has changed, or another reader or
// other settings would process it differently. Chunk records follow the header (see the buffer
// processor). A cache is written under a temporary name beside the text and
// renamed only once its last chunk is in, so a cut-short run leaves no cache.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/rt/stream.h"

namespace qm::textinput {

inline constexpr const char* kPreparsedExtension = ".QMpreparsed";

class TPreparsedCache {
public:
  static constexpr std::size_t kHeaderSize = 840;
  using TFingerprint = std::array<uint8_t, 16>;

  TPreparsedCache() = default;
  ~TPreparsedCache();
  TPreparsedCache(const TPreparsedCache&) = delete;
  TPreparsedCache& operator=(const TPreparsedCache&) = delete;

  static std::string NameFor(const std::string& text_name) { return text_name + kPreparsedExtension; }
  // A cache lives only beside a plain text in a folder this user may write.
  static bool FolderAllowsCache(const std::string& text_name);

  // Opens the text's cache for reading, positioned after the header; false
  // when there is none or it is stale.
  bool OpenForReading(const std::string& text_name, const TFingerprint& processing);
  // Starts a new cache for the text; its header is written.
  bool StartWriting(const std::string& text_name, const TFingerprint& processing);
  // Puts the completed cache in place of any old one.
  bool FinishWriting();
  // Drops a cache being written.
  void Abandon();

  bool Reading() const { return fReading; }
  bool Writing() const { return fWriting; }
  platform::TStream& Stream() { return fFile; }

private:
  platform::TFileStream fFile;
  std::string fTarget;
  std::string fPartName;
  bool fReading = false;
  bool fWriting = false;
};

}  // namespace qm::textinput
