// Reading back a WAV file the program wrote, field by field, for tests
// that check what was spoken: its format, its length and its loudness.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace qm::test_support {

struct TWavContents {
  uint16_t format = 0;
  uint16_t channels = 0;
  uint32_t sample_rate = 0;
  uint16_t bits = 0;
  std::vector<int16_t> samples;

  double Seconds() const { return sample_rate == 0 ? 0 : static_cast<double>(samples.size()) / sample_rate; }
  // Root mean square of the samples: 0 for silence.
  double Loudness() const {
    if (samples.empty()) return 0;
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
  }
};

// Nothing when the file is not a RIFF WAVE file with a format block and a
// data block of the size its header gives.
inline std::optional<TWavContents> ReadWavFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto u16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
  const auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16); };
  const auto tag = [&](size_t at, const char* t) { return std::string(b.begin() + at, b.begin() + at + 4) == t; };
  if (b.size() < 44 || !tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data")) return {};
  if (u32(4) != b.size() - 8 || u32(40) != b.size() - 44) return {};
  TWavContents wav{.format = u16(20), .channels = u16(22), .sample_rate = u32(24), .bits = u16(34), .samples = {}};
  for (size_t at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(u16(at)));
  return wav;
}

}  // namespace qm::test_support
