// A development environment as the crash-report tests play it: a listener
// for the call-stack rows a program sends, and the fields of what it
// receives, read back from the record's bytes.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "crashreport/report/dialog_ide_mailslot.h"

namespace qm::crashreport::testing {

// A development environment listening for the call-stack rows a program
// sends it: by default where this process looks for one that did not
// start it.
class TIDEListener {
public:
  explicit TIDEListener(const std::string& path = IDEMailslotPath(kIDEMailslotName, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) throw std::runtime_error("cannot listen at " + path);
    std::memcpy(address.sun_path, path.data(), path.size());
    fSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fSocket < 0 || bind(fSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      if (fSocket >= 0) close(fSocket);
      throw std::runtime_error("cannot listen at " + path);
    }
  }
  ~TIDEListener() { close(fSocket); }
  TIDEListener(const TIDEListener&) = delete;
  TIDEListener& operator=(const TIDEListener&) = delete;

  // The next record received; empty when none came before a ceiling that
  // only a hang reaches.
  std::vector<uint8_t> Next() const {
    pollfd ready{fSocket, POLLIN, 0};
    if (poll(&ready, 1, kHangCeilingMs) != 1) return {};
    std::vector<uint8_t> record(2 * kIDERecordSize);
    const ssize_t size = recv(fSocket, record.data(), record.size(), 0);
    record.resize(size > 0 ? std::size_t(size) : 0);
    return record;
  }
  // Whether a record waits to be read now.
  bool Waiting() const {
    pollfd ready{fSocket, POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
  }

private:
  static constexpr int kHangCeilingMs = 5 * 60 * 1000;
  int fSocket = -1;
};

// The fields of a call-stack row's record, read back.
struct TIDERecordFields {
  std::string leading, unit, className, procedure;
  int32_t line = 0, offset = 0;
  double compilationDate = 0;
  bool operator==(const TIDERecordFields&) const = default;
};

inline void PrintTo(const TIDERecordFields& f, std::ostream* out) {
  *out << "{\"" << f.leading << "\", " << f.unit << ", " << f.className << ", " << f.procedure << ", line " << f.line
       << ", offset " << f.offset << ", date " << f.compilationDate << "}";
}

inline std::string TextField(const std::vector<uint8_t>& record, std::size_t at) {
  const auto begin = record.begin() + std::ptrdiff_t(at);
  const auto end = std::find(begin, begin + std::ptrdiff_t(kIDERecordTextSize), uint8_t(0));
  EXPECT_NE(end, begin + std::ptrdiff_t(kIDERecordTextSize)) << "no terminating zero at " << at;
  return std::string(begin, end);
}

inline uint64_t LittleEndianField(const std::vector<uint8_t>& record, std::size_t at, std::size_t bytes) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= uint64_t(record[at + i]) << (8 * i);
  return value;
}

inline TIDERecordFields ReadIDERecord(const std::vector<uint8_t>& record) {
  TIDERecordFields fields;
  EXPECT_EQ(record.size(), kIDERecordSize);
  if (record.size() != kIDERecordSize) return fields;
  fields.leading = TextField(record, 0);
  fields.unit = TextField(record, 90);
  fields.className = TextField(record, 180);
  fields.procedure = TextField(record, 270);
  fields.line = int32_t(uint32_t(LittleEndianField(record, 360, 4)));
  fields.offset = int32_t(uint32_t(LittleEndianField(record, 364, 4)));
  fields.compilationDate = std::bit_cast<double>(LittleEndianField(record, 368, 8));
  return fields;
}

}  // namespace qm::crashreport::testing
