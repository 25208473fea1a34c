// The fields of the 1,040-byte language record that the favourite languages
// keep beyond those the settings records name: how much the user prefers
// the language, whether it is one of the user's own, and its DOS code page.
#pragma once

#include <cstdint>

#include "platform/toolhub/records.h"

namespace qm::app {

using platform::fixed_lang_details_rec32;
static_assert(sizeof(fixed_lang_details_rec32::bytes) == 1040);

enum TLanguagePreference : uint8_t {
  lp_not_installed = 0,
  lp_available = 1,
  lp_alternative = 2,
  lp_main = 3,
};

inline constexpr std::size_t kPreferenceOffset = 43;
inline constexpr std::size_t kCustomLanguageOffset = 44;
inline constexpr std::size_t kDosCodePageOffset = 48;

inline uint8_t LanguagePreference(const fixed_lang_details_rec32& rec) { return rec.GetByte(kPreferenceOffset); }
inline void SetLanguagePreference(fixed_lang_details_rec32& rec, uint8_t v) { rec.SetByte(kPreferenceOffset, v); }
inline bool IsCustomLanguage(const fixed_lang_details_rec32& rec) { return rec.GetBool(kCustomLanguageOffset); }
inline void SetCustomLanguage(fixed_lang_details_rec32& rec, bool v) { rec.SetBool(kCustomLanguageOffset, v); }
inline uint16_t DosCodePage(const fixed_lang_details_rec32& rec) { return rec.GetUInt16(kDosCodePageOffset); }
inline void SetDosCodePage(fixed_lang_details_rec32& rec, uint16_t v) { rec.SetUInt16(kDosCodePageOffset, v); }

}  // namespace qm::app
