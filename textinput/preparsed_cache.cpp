// Opening, validating and writing pre-parsed cache files.
#include "textinput/preparsed_cache.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace qm::textinput {

namespace {

namespace fs = std::filesystem;

// Ties a pre-parsed cache to its text by a stamp of size, time and fingerprint, which StampOf
// gathers, WriteHeader stores and HeaderMatches compares. Reading and writing share fFile:
// OpenForReading leaves it just past a matching header, while StartWriting creates a part file, to
// which the caller adds the chunk records before FinishWriting renames it to the target. Abandon,
// which the destructor also calls, deletes a part file that was not finished.
constexpr int32_t kCacheVersion = 2;
constexpr std::size_t kFingerprintOffset = 20;
constexpr std::size_t kSignatureOffset = 832;
constexpr std::array<char16_t, 4> kSignature = {0x0008, 0x0063, 0xFEFF, 0xAE99};

// What a cache must match: its text's size and time, and the processing.
struct TSourceStamp {
  // Stays -1 when the text's size or time cannot be read. Both callers of StampOf test for this
  // before they touch a cache, so two failed stamps are not taken for a match.
  int64_t size = -1;
  int64_t time = 0;
  TPreparsedCache::TFingerprint processing{};
  bool operator==(const TSourceStamp&) const = default;
};

TSourceStamp StampOf(const std::string& text_name, const TPreparsedCache::TFingerprint& processing) {
  std::error_code ec;
  TSourceStamp stamp;
  stamp.processing = processing;
  const auto size = fs::file_size(text_name, ec);
  if (ec) return {};
  const auto time = fs::last_write_time(text_name, ec);
  if (ec) return {};
  stamp.size = static_cast<int64_t>(size);
  stamp.time = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  return stamp;
}

bool WriteHeader(platform::TStream& s, const TSourceStamp& stamp) {
  std::array<uint8_t, TPreparsedCache::kHeaderSize> header{};
  // Lowest byte first, whatever the machine's own order: put(0, 2, 4) stores 02 00 00 00.
  const auto put = [&](std::size_t offset, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) header[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, kCacheVersion, 4);
  put(4, static_cast<uint64_t>(stamp.size), 8);
  put(12, static_cast<uint64_t>(stamp.time), 8);
  std::copy(stamp.processing.begin(), stamp.processing.end(), header.begin() + kFingerprintOffset);
  // The last unit goes to 832 + 2 * 3 = 838, so its two bytes end exactly at kHeaderSize, 840.
  for (std::size_t i = 0; i < kSignature.size(); ++i) put(kSignatureOffset + 2 * i, kSignature[i], 2);
  return s.Write(header.data(), header.size());
}

bool HeaderMatches(platform::TStream& s, const TSourceStamp& stamp) {
  std::array<uint8_t, TPreparsedCache::kHeaderSize> header{};
  if (!s.Read(header.data(), header.size())) return false;
  const auto get = [&](std::size_t offset, int width) {
    uint64_t v = 0;
    // Runs from the highest byte down, the reverse of put.
    for (int i = width; i-- > 0;) v = (v << 8) | header[offset + static_cast<std::size_t>(i)];
    return v;
  };
  for (std::size_t i = 0; i < kSignature.size(); ++i)
    if (get(kSignatureOffset + 2 * i, 2) != kSignature[i]) return false;
  if (get(0, 4) != kCacheVersion) return false;
  TSourceStamp stored{static_cast<int64_t>(get(4, 8)), static_cast<int64_t>(get(12, 8)), {}};
  std::copy_n(header.begin() + kFingerprintOffset, stored.processing.size(), stored.processing.begin());
  return stored == stamp;
}

}  // namespace

TPreparsedCache::~TPreparsedCache() { Abandon(); }

bool TPreparsedCache::FolderAllowsCache(const std::string& text_name) {
  const fs::path folder = fs::path(text_name).parent_path();
  // A bare file name has an empty parent path, hence the current folder.
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

bool TPreparsedCache::OpenForReading(const std::string& text_name, const TFingerprint& processing) {
  const TSourceStamp stamp = StampOf(text_name, processing);
  if (stamp.size < 0 || !fFile.Open(NameFor(text_name), platform::TFileStream::TMode::Read)) return false;
  if (!HeaderMatches(fFile, stamp)) {
    fFile.Close();
    return false;
  }
  fReading = true;
  return true;
}

bool TPreparsedCache::StartWriting(const std::string& text_name, const TFingerprint& processing) {
  // Taken before the chunks are written: if the text changes after this, the header keeps the
  // older size and time, and a later OpenForReading turns the cache down.
  const TSourceStamp stamp = StampOf(text_name, processing);
  if (stamp.size < 0) return false;
  fTarget = NameFor(text_name);
  // The process id keeps two processes caching the same text from writing into one part file.
  fPartName = fTarget + ".part" + std::to_string(::getpid());
  if (!fFile.Open(fPartName, platform::TFileStream::TMode::Create)) return false;
  // Set before the header is written, because Abandon deletes the part file only while this is
  // true.
  fWriting = true;
  if (!WriteHeader(fFile, stamp)) {
    Abandon();
    return false;
  }
  return true;
}

bool TPreparsedCache::FinishWriting() {
  if (!fWriting) return false;
  fFile.Close();
  fWriting = false;
  std::error_code ec;
  fs::rename(fPartName, fTarget, ec);
  if (ec) fs::remove(fPartName, ec);
  return !ec;
}

void TPreparsedCache::Abandon() {
  fFile.Close();
  // Abandon ends reading as well, but only a cache being written has a file to delete.
  fReading = false;
  if (!fWriting) return;
  fWriting = false;
  std::error_code ec;
  fs::remove(fPartName, ec);
}

}  // namespace qm::textinput
