// Keyness by log-likelihood or Yates' chi-square, the extra measures of the
// keyness record, and the p value.
#include "platform/maths/keyness.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/maths/contingency.h"

namespace qm::platform {

namespace {

// Scores how far a word's frequency in a text departs from that in a reference corpus, and moves
// the result record to and from a fixed byte layout. CalcX2 takes the signed score from KeynessOf
// and derives the expected values and effect sizes from the same four numbers. KeynessOf repeats
// the table check because it can also be called directly. The two record converters share one set
// of offsets, so a change to either must be made in both.
constexpr double kZeroFrequencyStandIn = 0.5;

// The upper limits keep c - a and d - b, the second row of the table, from going below zero.
bool TableCanBeFormed(int64_t a, int64_t b, int64_t c, int64_t d) {
  return c > 0 && d > 0 && a >= 0 && b >= 0 && a <= c && b <= d;
}

double StandInForZero(int64_t frequency) {
  return frequency == 0 ? kZeroFrequencyStandIn : static_cast<double>(frequency);
}

template <typename T>
void PutLittleEndian(std::array<uint8_t, kKeynessRecBytes>& out, std::size_t offset, T value) {
  using TBits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  // Shifting bytes out of an integer of the same width makes the result independent of the
  // processor's byte order.
  const auto bits = std::bit_cast<TBits>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) out[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

template <typename T>
T GetLittleEndian(std::span<const uint8_t, kKeynessRecBytes> in, std::size_t offset) {
  using TBits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  TBits bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<TBits>(in[offset + i]) << (8 * i);
  return std::bit_cast<T>(bits);
}

}  // namespace

void SwapAround(TInt32Pair& pair) { std::swap(pair[0], pair[1]); }

double KeynessOf(int64_t a, int64_t b, int64_t c, int64_t d, uint8_t procedure) {
  if (!TableCanBeFormed(a, b, c, d)) return 0;
  const T2x2Table table{static_cast<double>(a), static_cast<double>(b),
                        static_cast<double>(c - a), static_cast<double>(d - b)};
  const double score = procedure == static_cast<uint8_t>(keyness_procedure_type::chi_square)
                           ? YatesChiSquare(table)
                           : LogLikelihoodG2(table);
  // Compare a/c with b/d without dividing: a*d < b*c.
  const bool less_frequent_in_text = static_cast<double>(a) * d < static_cast<double>(b) * c;
  // With a = 1, c = 100, b = 10, d = 500, the test is 500 < 1000, so the score turns negative.
  // Equal rates leave it unsigned.
  return less_frequent_in_text ? -score : score;
}

TKeynessRec CalcX2(const TInt32Pair& freqs, const TInt32Pair& totals, uint8_t procedure) {
  TKeynessRec rec;
  rec.freq_text = freqs[0];
  rec.freq_ref = freqs[1];
  const int64_t a = freqs[0], b = freqs[1], c = totals[0], d = totals[1];
  // Such a record still carries both frequencies.
  if (!TableCanBeFormed(a, b, c, d)) return rec;

  rec.keyness = static_cast<float>(KeynessOf(a, b, c, d, procedure));
  const double n = static_cast<double>(c) + static_cast<double>(d);
  const double both = static_cast<double>(a) + static_cast<double>(b);
  rec.expected_text = c * both / n;
  rec.expected_ref = d * both / n;
  const double rate_ref = StandInForZero(b) / d;
  rec.log_ratio = std::log2((StandInForZero(a) / c) / rate_ref);
  // The true a is used here, so a word absent from the text gives -100.
  rec.percent_diff = 100 * (static_cast<double>(a) / c - rate_ref) / rate_ref;
  return rec;
}

std::array<uint8_t, kKeynessRecBytes> KeynessRecToBytes(const TKeynessRec& rec) {
  std::array<uint8_t, kKeynessRecBytes> out{};
  PutLittleEndian(out, 0, rec.freq_text);
  PutLittleEndian(out, 4, rec.freq_ref);
  PutLittleEndian(out, 8, rec.keyness);
  PutLittleEndian(out, 12, rec.n_files);
  PutLittleEndian(out, 16, rec.expected_text);
  PutLittleEndian(out, 24, rec.expected_ref);
  PutLittleEndian(out, 32, rec.log_ratio);
  PutLittleEndian(out, 40, rec.percent_diff);
  return out;
}

TKeynessRec KeynessRecFromBytes(std::span<const uint8_t, kKeynessRecBytes> bytes) {
  TKeynessRec rec;
  rec.freq_text = GetLittleEndian<int32_t>(bytes, 0);
  rec.freq_ref = GetLittleEndian<int32_t>(bytes, 4);
  rec.keyness = GetLittleEndian<float>(bytes, 8);
  rec.n_files = GetLittleEndian<int32_t>(bytes, 12);
  rec.expected_text = GetLittleEndian<double>(bytes, 16);
  rec.expected_ref = GetLittleEndian<double>(bytes, 24);
  rec.log_ratio = GetLittleEndian<double>(bytes, 32);
  rec.percent_diff = GetLittleEndian<double>(bytes, 40);
  return rec;
}

double PValueOfKeyness(double keyness) {
  // A score that is not a number counts as no evidence at all.
  if (std::isnan(keyness)) return 1;
  return std::erfc(std::sqrt(std::abs(keyness) / 2));
}

std::u16string PValueStr(double p) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", p);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace qm::platform
