// NFC through ICU's normaliser.
#include "platform/text/normalisation.h"

#include <unicode/unorm2.h>

namespace qm::platform {
namespace {

const UNormalizer2* NFCNormaliser() {
  static const UNormalizer2* normaliser = [] {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* instance = unorm2_getNFCInstance(&error);
    return U_SUCCESS(error) ? instance : nullptr;
  }();
  return normaliser;
}

}  // namespace

std::u16string FoldStringW(std::u16string_view text) {
  const UNormalizer2* nfc = NFCNormaliser();
  if (nfc == nullptr || BeforeCombiningMarks(text)) return std::u16string(text);
  // Most text is in NFC already (all of ASCII is): the quick check finds
  // that without normalising.
  UErrorCode check = U_ZERO_ERROR;
  const int32_t normal_prefix =
      unorm2_spanQuickCheckYes(nfc, text.data(), static_cast<int32_t>(text.size()), &check);
  if (U_SUCCESS(check) && static_cast<std::size_t>(normal_prefix) == text.size()) return std::u16string(text);
  // NFC is rarely longer than its source; when it is, the length reported
  // by the first attempt sizes the second.
  std::u16string result(text.size(), u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = unorm2_normalize(
        nfc, text.data(), static_cast<int32_t>(text.size()), result.data(),
        static_cast<int32_t>(result.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      result.assign(static_cast<std::size_t>(length), u'\0');
      continue;
    }
    if (U_FAILURE(error)) return std::u16string(text);
    result.resize(static_cast<std::size_t>(length));
    return result;
  }
  return std::u16string(text);
}

bool IsNFC(std::u16string_view text) {
  const UNormalizer2* nfc = NFCNormaliser();
  if (nfc == nullptr || BeforeCombiningMarks(text)) return true;
  UErrorCode error = U_ZERO_ERROR;
  UBool normalised = unorm2_isNormalized(
      nfc, text.data(), static_cast<int32_t>(text.size()), &error);
  return U_SUCCESS(error) && normalised;
}

}  // namespace qm::platform
