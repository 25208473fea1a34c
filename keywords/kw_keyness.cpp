// Carries the maths package's keyness record into a key-word entry, byte
// for byte as the package lays it out.
#include "keywords/kw_keyness.h"

#include <algorithm>

#include "platform/maths/association.h"
#include "platform/maths/keyness.h"

namespace qm::keywords {

TKeyword_entry_rec KeynessEntryRec(int32_t freq_text, int32_t freq_ref, int32_t text_tokens, int32_t ref_tokens,
                                   uint8_t procedure) {
  const platform::TKeynessRec computed =
      platform::CalcX2({freq_text, freq_ref}, {text_tokens, ref_tokens}, procedure);
  const auto bytes = platform::KeynessRecToBytes(computed);
  TKeyword_entry_rec rec;
  // These come from the computed record, not from the arguments, so that they and the bytes copied
  // below have one source.
  rec.freq_text = computed.freq_text;
  rec.freq_ref = computed.freq_ref;
  rec.keyness = computed.keyness;
  // The extra bytes are the last kKeynessExtraBytes of the record's first kFixedBytes: were these
  // 12 and 40, bytes 28 to 39 would be copied. A change to the package's layout has to be matched
  // in both constants.
  std::copy_n(bytes.begin() + (TKeyword_entry_rec::kFixedBytes - TKeyword_entry_rec::kKeynessExtraBytes),
              TKeyword_entry_rec::kKeynessExtraBytes, rec.keyness_extra.begin());
  return rec;
}

double PValueOfKeyness(double keyness) { return platform::PValueOfKeyness(keyness); }

std::u16string PValueStr(double p) { return platform::PValueStr(p); }

double Dice_Coefficient(int32_t shared, int32_t n1, int32_t n2) { return platform::Dice_Coefficient(shared, n1, n2); }

}  // namespace qm::keywords
