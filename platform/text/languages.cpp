// The language table and the routines that read it.
#include "platform/text/languages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace qm::platform {
namespace {

// Answers questions about languages from one constant table. FindLanguage resolves a numeric
// identifier, by exact row first and then by primary language, and LanguageOrDefault puts the
// default row behind it, so the property getters also answer for unknown identifiers. Locale names
// go the other way: they are split into parts and scored against the rows by LocaleNameToLCID, on
// which the two defaults read from the environment rely. Both searches let the first suitable row
// win, so the order of the table is part of the behaviour.
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;
// Stands in the code page column for languages given no 8-bit page; it equals kUTF8CodePage, so
// their 8-bit text is handled as UTF-8.
constexpr uint32_t kUnicodeOnly = 65001;

// Identifier, ICU locale, English name, code page, right to left, combining.
constexpr std::array kLanguages = {
    TLanguageInfo{1025, "ar_SA", "Arabic", 1256, true, true},
    TLanguageInfo{1026, "bg_BG", "Bulgarian", 1251, false, false},
    TLanguageInfo{1027, "ca_ES", "Catalan", 1252, false, false},
    TLanguageInfo{1028, "zh_TW", "Chinese", 950, false, false},
    TLanguageInfo{1029, "cs_CZ", "Czech", 1250, false, false},
    TLanguageInfo{1030, "da_DK", "Danish", 1252, false, false},
    TLanguageInfo{1031, "de_DE", "German", 1252, false, false},
    TLanguageInfo{1032, "el_GR", "Greek", 1253, false, false},
    TLanguageInfo{1033, "en_US", "English", 1252, false, false},
    TLanguageInfo{1034, "es_ES@collation=traditional", "Spanish", 1252, false,
                  false},
    TLanguageInfo{1035, "fi_FI", "Finnish", 1252, false, false},
    TLanguageInfo{1036, "fr_FR", "French", 1252, false, false},
    TLanguageInfo{1037, "he_IL", "Hebrew", 1255, true, true},
    TLanguageInfo{1038, "hu_HU", "Hungarian", 1250, false, false},
    TLanguageInfo{1039, "is_IS", "Icelandic", 1252, false, false},
    TLanguageInfo{1040, "it_IT", "Italian", 1252, false, false},
    TLanguageInfo{1041, "ja_JP", "Japanese", 932, false, false},
    TLanguageInfo{1042, "ko_KR", "Korean", 949, false, false},
    TLanguageInfo{1043, "nl_NL", "Dutch", 1252, false, false},
    TLanguageInfo{1044, "nb_NO", "Norwegian", 1252, false, false},
    TLanguageInfo{1045, "pl_PL", "Polish", 1250, false, false},
    TLanguageInfo{1046, "pt_BR", "Portuguese", 1252, false, false},
    TLanguageInfo{1047, "rm_CH", "Romansh", 1252, false, false},
    TLanguageInfo{1048, "ro_RO", "Romanian", 1250, false, false},
    TLanguageInfo{1049, "ru_RU", "Russian", 1251, false, false},
    TLanguageInfo{1050, "hr_HR", "Croatian", 1250, false, false},
    TLanguageInfo{1051, "sk_SK", "Slovak", 1250, false, false},
    TLanguageInfo{1052, "sq_AL", "Albanian", 1250, false, false},
    TLanguageInfo{1053, "sv_SE", "Swedish", 1252, false, false},
    TLanguageInfo{1054, "th_TH", "Thai", 874, false, true},
    TLanguageInfo{1055, "tr_TR", "Turkish", 1254, false, false},
    TLanguageInfo{1056, "ur_PK", "Urdu", 1256, true, true},
    TLanguageInfo{1057, "id_ID", "Indonesian", 1252, false, false},
    TLanguageInfo{1058, "uk_UA", "Ukrainian", 1251, false, false},
    TLanguageInfo{1059, "be_BY", "Belarusian", 1251, false, false},
    TLanguageInfo{1060, "sl_SI", "Slovenian", 1250, false, false},
    TLanguageInfo{1061, "et_EE", "Estonian", 1257, false, false},
    TLanguageInfo{1062, "lv_LV", "Latvian", 1257, false, false},
    TLanguageInfo{1063, "lt_LT", "Lithuanian", 1257, false, false},
    TLanguageInfo{1064, "tg_TJ", "Tajik", 1251, false, false},
    TLanguageInfo{1065, "fa_IR", "Persian", 1256, true, true},
    TLanguageInfo{1066, "vi_VN", "Vietnamese", 1258, false, true},
    TLanguageInfo{1067, "hy_AM", "Armenian", kUnicodeOnly, false, false},
    TLanguageInfo{1068, "az_AZ", "Azerbaijani", 1254, false, false},
    TLanguageInfo{1069, "eu_ES", "Basque", 1252, false, false},
    TLanguageInfo{1071, "mk_MK", "Macedonian", 1251, false, false},
    TLanguageInfo{1076, "xh_ZA", "Xhosa", 1252, false, false},
    TLanguageInfo{1077, "zu_ZA", "Zulu", 1252, false, false},
    TLanguageInfo{1078, "af_ZA", "Afrikaans", 1252, false, false},
    TLanguageInfo{1079, "ka_GE", "Georgian", kUnicodeOnly, false, false},
    TLanguageInfo{1080, "fo_FO", "Faroese", 1252, false, false},
    TLanguageInfo{1081, "hi_IN", "Hindi", kUnicodeOnly, false, true},
    TLanguageInfo{1082, "mt_MT", "Maltese", kUnicodeOnly, false, false},
    TLanguageInfo{1086, "ms_MY", "Malay", 1252, false, false},
    TLanguageInfo{1087, "kk_KZ", "Kazakh", 1251, false, false},
    TLanguageInfo{1088, "ky_KG", "Kyrgyz", 1251, false, false},
    TLanguageInfo{1089, "sw_KE", "Swahili", 1252, false, false},
    TLanguageInfo{1090, "tk_TM", "Turkmen", 1250, false, false},
    TLanguageInfo{1091, "uz_UZ", "Uzbek", 1254, false, false},
    TLanguageInfo{1092, "tt_RU", "Tatar", 1251, false, false},
    TLanguageInfo{1093, "bn_IN", "Bengali", kUnicodeOnly, false, true},
    TLanguageInfo{1094, "pa_IN", "Punjabi", kUnicodeOnly, false, true},
    TLanguageInfo{1095, "gu_IN", "Gujarati", kUnicodeOnly, false, true},
    TLanguageInfo{1096, "or_IN", "Odia", kUnicodeOnly, false, true},
    TLanguageInfo{1097, "ta_IN", "Tamil", kUnicodeOnly, false, true},
    TLanguageInfo{1098, "te_IN", "Telugu", kUnicodeOnly, false, true},
    TLanguageInfo{1099, "kn_IN", "Kannada", kUnicodeOnly, false, true},
    TLanguageInfo{1100, "ml_IN", "Malayalam", kUnicodeOnly, false, true},
    TLanguageInfo{1102, "mr_IN", "Marathi", kUnicodeOnly, false, true},
    TLanguageInfo{1104, "mn_MN", "Mongolian", 1251, false, false},
    TLanguageInfo{1105, "bo_CN", "Tibetan", kUnicodeOnly, false, true},
    TLanguageInfo{1106, "cy_GB", "Welsh", 1252, false, false},
    TLanguageInfo{1107, "km_KH", "Khmer", kUnicodeOnly, false, true},
    TLanguageInfo{1108, "lo_LA", "Lao", kUnicodeOnly, false, true},
    TLanguageInfo{1109, "my_MM", "Burmese", kUnicodeOnly, false, true},
    TLanguageInfo{1110, "gl_ES", "Galician", 1252, false, false},
    TLanguageInfo{1115, "si_LK", "Sinhala", kUnicodeOnly, false, true},
    TLanguageInfo{1118, "am_ET", "Amharic", kUnicodeOnly, false, false},
    TLanguageInfo{1121, "ne_NP", "Nepali", kUnicodeOnly, false, true},
    TLanguageInfo{1122, "fy_NL", "Frisian", 1252, false, false},
    TLanguageInfo{1123, "ps_AF", "Pashto", kUnicodeOnly, true, true},
    TLanguageInfo{1124, "fil_PH", "Filipino", 1252, false, false},
    TLanguageInfo{1128, "ha_NG", "Hausa", 1252, false, false},
    TLanguageInfo{1130, "yo_NG", "Yoruba", 1252, false, true},
    TLanguageInfo{1134, "lb_LU", "Luxembourgish", 1252, false, false},
    TLanguageInfo{1136, "ig_NG", "Igbo", 1252, false, false},
    TLanguageInfo{1141, "haw_US", "Hawaiian", 1252, false, false},
    TLanguageInfo{1152, "ug_CN", "Uyghur", 1256, true, true},
    TLanguageInfo{1153, "mi_NZ", "Maori", kUnicodeOnly, false, false},
    TLanguageInfo{1157, "sah_RU", "Yakut", 1251, false, false},
    TLanguageInfo{1169, "gd_GB", "Scottish Gaelic", 1252, false, false},
    TLanguageInfo{2049, "ar_IQ", "Arabic", 1256, true, true},
    TLanguageInfo{2052, "zh_CN", "Chinese", 936, false, false},
    TLanguageInfo{2055, "de_CH", "German", 1252, false, false},
    TLanguageInfo{2057, "en_GB", "English", 1252, false, false},
    TLanguageInfo{2058, "es_MX", "Spanish", 1252, false, false},
    TLanguageInfo{2060, "fr_BE", "French", 1252, false, false},
    TLanguageInfo{2064, "it_CH", "Italian", 1252, false, false},
    TLanguageInfo{2067, "nl_BE", "Dutch", 1252, false, false},
    TLanguageInfo{2068, "nn_NO", "Norwegian Nynorsk", 1252, false, false},
    TLanguageInfo{2070, "pt_PT", "Portuguese", 1252, false, false},
    TLanguageInfo{2074, "sr_Latn_RS", "Serbian", 1250, false, false},
    TLanguageInfo{2077, "sv_FI", "Swedish", 1252, false, false},
    TLanguageInfo{2108, "ga_IE", "Irish", 1252, false, false},
    TLanguageInfo{2137, "sd_PK", "Sindhi", 1256, true, true},
    TLanguageInfo{3073, "ar_EG", "Arabic", 1256, true, true},
    TLanguageInfo{3076, "zh_HK", "Chinese", 950, false, false},
    TLanguageInfo{3079, "de_AT", "German", 1252, false, false},
    TLanguageInfo{3081, "en_AU", "English", 1252, false, false},
    TLanguageInfo{3082, "es_ES", "Spanish", 1252, false, false},
    TLanguageInfo{3084, "fr_CA", "French", 1252, false, false},
    TLanguageInfo{3098, "sr_Cyrl_RS", "Serbian", 1251, false, false},
    TLanguageInfo{4100, "zh_SG", "Chinese", 936, false, false},
    TLanguageInfo{4105, "en_CA", "English", 1252, false, false},
    TLanguageInfo{5124, "zh_MO", "Chinese", 950, false, false},
    TLanguageInfo{5129, "en_NZ", "English", 1252, false, false},
    TLanguageInfo{6153, "en_IE", "English", 1252, false, false},
    TLanguageInfo{7177, "en_ZA", "English", 1252, false, false},
    TLanguageInfo{16393, "en_IN", "English", 1252, false, false},
};

// Matches the whole identifier, sublanguage included. The pointer leads into the constant table,
// so it stays valid for the whole run and must not be freed.
const TLanguageInfo* FindExact(uint32_t lcid) {
  auto found = std::find_if(kLanguages.begin(), kLanguages.end(),
                            [lcid](const auto& l) { return l.lcid == lcid; });
  return found == kLanguages.end() ? nullptr : &*found;
}

// The parts of a locale name that tell languages apart.
struct TLocaleParts {
  std::string language;  // lower case: "de"
  std::string script;    // title case: "Latn", or empty
  std::string region;    // upper case: "AT", or empty
  bool traditional = false;  // "@collation=traditional"
};

// Gives name parts one spelling so that they can be compared with ==: "LATN" with upperFirst alone
// becomes "Latn".
std::string Cased(std::string text, bool upperFirst, bool upperRest) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // std::toupper and std::tolower are undefined for negative values, which a plain char above
    // 127 can be.
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool upper = i == 0 ? upperFirst : upperRest;
    text[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
  }
  return text;
}

// "de-AT.UTF-8", "sr_Latn_RS", "es_ES@collation=traditional" and the like.
// POSIX code sets and modifiers ("@euro") are dropped.
TLocaleParts ParsedLocaleName(std::string_view name) {
  TLocaleParts parts;
  // Has to be read before the next statement cuts off everything from the first "." or "@", the
  // collation keyword with it.
  parts.traditional =
      name.find("collation=traditional") != std::string_view::npos;
  name = name.substr(0, name.find_first_of(".@"));
  std::size_t start = 0;
  // The <= lets an empty name through once, which leaves the language empty. After the last field
  // start becomes size + 1, and that ends the loop.
  for (int field = 0; start <= name.size(); ++field) {
    std::size_t end = name.find_first_of("-_", start);
    if (end == std::string_view::npos) end = name.size();
    std::string part(name.substr(start, end - start));
    // The first field is the language whatever its length; later ones are told apart by length
    // alone. "sr_Latn_RS" gives sr, Latn (four letters) and RS (two). A later field of any other
    // length is dropped, and a second one of the same kind replaces the first.
    if (field == 0)
      parts.language = Cased(part, false, false);
    else if (part.size() == 4)
      parts.script = Cased(part, true, false);
    else if (part.size() == 2 || part.size() == 3)
      parts.region = Cased(part, true, true);
    start = end + 1;
  }
  return parts;
}

// Widens byte by byte without decoding, which is right only for ASCII, as the English names in the
// table are.
std::u16string Widened(const char* ascii) {
  return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

}  // namespace

std::span<const TLanguageInfo> AllLanguages() { return kLanguages; }

// Tries the exact row first, because 3079 (de_AT) shares its primary language with 1031 (de_DE)
// and would otherwise be answered with that earlier row. The result is nullptr when neither search
// finds a row.
const TLanguageInfo* FindLanguage(uint32_t lcid) {
  if (const TLanguageInfo* exact = FindExact(lcid)) return exact;
  // The first listed language with the same primary language: the table
  // lists the main country of each language first.
  auto found = std::find_if(kLanguages.begin(), kLanguages.end(),
                            [lcid](const auto& l) {
                              // Compares the low ten bits: 4103 is not listed, but 4103 & 0x3FF is
                              // 7, as is 1031 & 0x3FF, so it resolves to de_DE.
                              return SamePrimaryLanguage(l.lcid, lcid);
                            });
  return found == kLanguages.end() ? nullptr : &*found;
}

const TLanguageInfo& LanguageOrDefault(uint32_t lcid) {
  const TLanguageInfo* language = FindLanguage(lcid);
  // The row of kDefaultLCID must be in the table, since the result of FindExact is dereferenced
  // without a test.
  return language ? *language : *FindExact(kDefaultLCID);
}

// Stricter than FindLanguage: 4103 is not valid here, although the getters answer for it with the
// row of 1031.
bool IsValidLocale(uint32_t lcid) { return FindExact(lcid) != nullptr; }

// The 8-bit comparisons and collation keys decode their words with this page, so changing a row's
// page changes how words of that language are read and sorted.
uint32_t LCIDToCodePage(uint32_t lcid) {
  return LanguageOrDefault(lcid).codePage;
}

// Keeps any keyword in the table's name: 1034 yields "es_ES@collation=traditional", and that is
// how the collator opened from it learns of the traditional order.
std::string LCIDToLocaleName(uint32_t lcid) {
  return LanguageOrDefault(lcid).icuLocale;
}

// Returns 0 when no row has the language, as for "C" or "POSIX"; the callers below turn that into
// the default.
uint32_t LocaleNameToLCID(std::string_view localeName) {
  const TLocaleParts wanted = ParsedLocaleName(localeName);
  if (wanted.language.empty()) return 0;
  // The listed locale of the same language that agrees best: region first,
  // then script, then collation; the first listed wins a tie.
  uint32_t best = 0;
  // Lies below the lowest possible score, 0, so a row of the right language is taken even if
  // nothing else agrees.
  int bestScore = -1;
  for (const TLanguageInfo& info : kLanguages) {
    // Table names go through the same parser as the wanted name, so separators and letter case
    // cannot make them differ.
    const TLocaleParts listed = ParsedLocaleName(info.icuLocale);
    if (listed.language != wanted.language) continue;
    // The weights 4, 2 and 1 make each criterion outweigh the later ones together. For
    // "es_ES.UTF-8", row 1034 scores 4 + 2 + 0 = 6, 2058 scores 0 + 2 + 1 = 3 and 3082 scores 4 +
    // 2 + 1 = 7, so 3082 wins. Two empty scripts count as agreeing.
    int score = (listed.region == wanted.region ? 4 : 0) +
                (listed.script == wanted.script ? 2 : 0) +
                (listed.traditional == wanted.traditional ? 1 : 0);
    // Strictly greater, so that the earlier row keeps a tie: "de_LU" scores 3 on each German row
    // and yields 1031.
    if (score > bestScore) {
      best = info.lcid;
      bestScore = score;
    }
  }
  return best;
}

// Follows the POSIX precedence of the locale variables. The environment is read anew on every
// call.
uint32_t UserDefaultLCID() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, and the next one is asked.
    if (value == nullptr || *value == '\0') continue;
    uint32_t lcid = LocaleNameToLCID(value);
    // The first variable with a value decides, even if its language is unknown: with LC_ALL=C the
    // default is returned and LANG is not consulted.
    return lcid != 0 ? lcid : kDefaultLCID;
  }
  return kDefaultLCID;
}

// Looks at LANG alone, so LC_ALL and LC_MESSAGES can change the user's language but not this one.
// An empty LANG needs no test here, because an empty name already gives 0.
uint32_t SystemDefaultLCID() {
  const char* value = std::getenv("LANG");
  const uint32_t lcid = value == nullptr ? 0 : LocaleNameToLCID(value);
  return lcid != 0 ? lcid : kDefaultLCID;
}

// Only the low ten bits count; the bits above them tell countries and scripts apart. The numbers
// decide, not the names: Croatian 1050 and Serbian 2074 both give 26 and so count as the same.
bool SamePrimaryLanguage(uint32_t lcid1, uint32_t lcid2) {
  return (lcid1 & kPrimaryLanguageMask) == (lcid2 & kPrimaryLanguageMask);
}

bool LanguageHasCombiningCharacters(uint32_t lcid) {
  return LanguageOrDefault(lcid).hasCombiningCharacters;
}

// Gives the direction flag as a number, 1 for right to left and 0 otherwise; an unknown language
// takes the direction of the default row.
int BiDiModeFromLCID(uint32_t lcid) {
  return LanguageOrDefault(lcid).rightToLeft ? 1 : 0;
}

// Rows of one language may share a name: 1031, 2055 and 3079 are each "German", so the name cannot
// be turned back into an identifier.
std::u16string LanguageNameOfLCID(uint32_t lcid) {
  return Widened(LanguageOrDefault(lcid).englishName);
}

// "Chinese (Taiwan)" becomes "Chinese": the cut falls at the first bracket, and the space left
// before it is then stripped.
std::u16string ShortenedSysLanguageName(std::u16string_view name) {
  std::size_t bracket = name.find(u'(');
  // Without a bracket the position is npos, and substr then takes the whole name.
  std::u16string_view shortened = name.substr(0, bracket);
  // The test for empty comes first because back() on an empty view is undefined; a name that
  // starts with a bracket gets here empty.
  while (!shortened.empty() && shortened.back() == u' ')
    shortened.remove_suffix(1);
  return std::u16string(shortened);
}

}  // namespace qm::platform
