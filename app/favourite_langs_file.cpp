// The favourite languages' settings file: one section per language. See
// favourite_langs.h for its keys.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "app/favourite_langs.h"
#include "crashreport/capture/utils_ini.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/utf.h"
#include "platform/text/collation.h"
#include "platform/text/languages.h"

namespace qm::app {

namespace {

using crashreport::TIniFile;
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

// Turns the list into settings sections and back, one record at a time. Reading collects candidate
// section names, the numbered custom ones first and the known languages after them, lets
// ReadSection fill a record from each that exists, then sorts the list and picks the current
// language. Saving walks the list and lets WriteSection put each record under a numbered or named
// section. Custom sort strings travel apart from the records, which hold only a 1-based number
// into the shared string list.
constexpr const char* kCustomSectionPrefix = "Custom Language ";
// Counts symbols after decoding, so an escape of five characters uses up one of the ten.
constexpr std::size_t kWordSymbols = 10;

// The position of a text is its TLanguagePreference value, so the order must follow the enum. The
// texts are also what the file stores: after a rewording, existing files would read as
// lp_available.
constexpr std::array<const char*, 4> kPreferenceTexts = {
    "language not installed in system", "available language", "alternative language", "main language"};

namespace key {
constexpr const char* kName = "language name";
constexpr const char* kLCID = "sort as in";
constexpr const char* kPreference = "preference";
constexpr const char* kHyphenBreaks = "hyphen breaks word";
constexpr const char* kWindowsCodePage = "Windows codepage";
constexpr const char* kDosCodePage = "Dos codepage";
constexpr const char* kFontName = "font name";
constexpr const char* kCharset = "font character set";
constexpr const char* kFontSize = "font size";
constexpr const char* kSymbols = "extra ANSI symbols within a word";
constexpr const char* kSymbolsAtStart = "allow extra symbols at start of word";
constexpr const char* kSymbolsAtEnd = "allow extra symbols at end of word";
constexpr const char* kCustomSort = "custom sort string";
}  // namespace key

// Values never hold a line break, so this default tells a key that is absent.
constexpr const char* kAbsent = "\n";

// The word symbols in a form that survives the settings file, which trims
// values: a blank, a control character or a backslash is written as
// "\" and four hex digits; every other character stands as itself.
std::string ReadableSymbols(const std::u16string& symbols) {
  // A blank becomes \0020 and a backslash \005C. Escaping the backslash itself keeps a symbol
  // sequence that looks like an escape from being decoded as one on reading.
  std::u16string readable;
  for (char16_t c : symbols) {
    if (c <= u' ' || c == u'\\' || c == 0x7F) {
      // Six bytes hold the backslash, four digits and the closing zero.
      char escape[6];
      std::snprintf(escape, sizeof escape, "\\%04X", static_cast<unsigned>(c));
      readable += Utf8ToUtf16(escape);
    } else {
      readable += c;
    }
  }
  return Utf16ToUtf8(readable);
}

std::u16string SymbolsFromReadable(const std::string& text) {
  const std::u16string readable = Utf8ToUtf16(text);
  std::u16string symbols;
  for (std::size_t i = 0; i < readable.size() && symbols.size() < kWordSymbols; ++i) {
    const std::u16string_view rest = std::u16string_view(readable).substr(i);
    // A backslash without four hex digits after it is taken as an ordinary symbol. The test for c
    // < 0x80 comes first because isxdigit is defined only for unsigned char values and EOF.
    if (rest.size() >= 5 && rest[0] == u'\\' &&
        std::all_of(rest.begin() + 1, rest.begin() + 5, [](char16_t c) { return c < 0x80 && std::isxdigit(c); })) {
      symbols += static_cast<char16_t>(std::stoi(Utf16ToUtf8(rest.substr(1, 4)), nullptr, 16));
      // Skips the four digits; the loop's own step skips the backslash. In "a\0020b" the escape
      // starts at index 1, and reading goes on at index 6 with "b".
      i += 4;
    } else {
      symbols += readable[i];
    }
  }
  return symbols;
}

// The whole text must be a decimal number: "12x" stops after two of three characters and gives the
// fallback. An absent key reads as an empty text, on which stol throws, as it does for a number
// too large for long; both end in the fallback too.
int32_t ReadInteger(const TIniFile& ini, const std::string& section, const char* name, int32_t fallback) {
  const std::string text = ini.ReadString(section, name, "");
  try {
    std::size_t used = 0;
    const long value = std::stol(text, &used, 10);
    return used == text.size() ? static_cast<int32_t>(value) : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

// Absent or unreadable values count as false, and a number other than 0 counts as true.
bool ReadBoolean(const TIniFile& ini, const std::string& section, const char* name) {
  return ReadInteger(ini, section, name, 0) != 0;
}

// The match is exact, case included; an unknown text makes the language available, neither main
// nor alternative.
uint8_t PreferenceFromText(const std::string& text) {
  for (std::size_t p = 0; p < kPreferenceTexts.size(); ++p)
    if (text == kPreferenceTexts[p]) return static_cast<uint8_t>(p);
  return lp_available;
}

// The record of an existing section; the custom sort string comes apart.
// A section is taken to exist when it names its language, as every section
// this file writes does.
bool ReadSection(const TIniFile& ini, const std::string& section, fixed_lang_details_rec32& rec,
                 std::u16string& custom_sort) {
  // The file's values come trimmed.
  const std::string name = ini.ReadString(section, key::kName, kAbsent);
  if (name == kAbsent) return false;
  // Starts from zero so that nothing the caller had in the record survives. The custom sort number
  // therefore stays 0 until the caller assigns one.
  rec = fixed_lang_details_rec32{};
  rec.SetLanguageName(Utf8ToUtf16(name));  // the first 50 characters
  rec.SetLCID(ReadInteger(ini, section, key::kLCID, 0));
  SetLanguagePreference(rec, PreferenceFromText(ini.ReadString(section, key::kPreference, kPreferenceTexts[1])));
  rec.SetHyphensSeparateWords(ReadBoolean(ini, section, key::kHyphenBreaks));
  // The record keeps the code page in a signed 16-bit field: 65001 is stored as -535, and
  // WriteSection casts it back to unsigned to write 65001 again.
  rec.SetCodePage(static_cast<int16_t>(ReadInteger(ini, section, key::kWindowsCodePage, 1252)));
  SetDosCodePage(rec, static_cast<uint16_t>(ReadInteger(ini, section, key::kDosCodePage, 850)));
  platform::TTypefaceRec typeface;
  typeface.SetFaceName(Utf8ToUtf16(ini.ReadString(section, key::kFontName, "Tahoma")));
  typeface.SetCharset(static_cast<uint8_t>(ReadInteger(ini, section, key::kCharset, 0)));
  typeface.SetPointSize(static_cast<uint8_t>(ReadInteger(ini, section, key::kFontSize, 10)));
  rec.SetTypeface(typeface);
  rec.SetWordSymbols(SymbolsFromReadable(ini.ReadString(section, key::kSymbols, "")));
  rec.SetSymbolsAllowedAtStart(ReadBoolean(ini, section, key::kSymbolsAtStart));
  rec.SetSymbolsAllowedAtEnd(ReadBoolean(ini, section, key::kSymbolsAtEnd));
  // Derived, not stored under a key: a section "Custom Language 1" naming another language is the
  // user's own, while a section titled with the very name it holds is not.
  SetCustomLanguage(rec, section != name);
  custom_sort = Utf8ToUtf16(ini.ReadString(section, key::kCustomSort, ""));
  return true;
}

void WriteSection(TIniFile& ini, const std::string& section, const fixed_lang_details_rec32& rec,
                  const std::vector<std::u16string>& custom_sorts) {
  const auto write = [&](const char* name, const std::string& value) { ini.WriteString(section, name, value); };
  const auto write_number = [&](const char* name, int64_t value) { write(name, std::to_string(value)); };
  write(key::kName, Utf16ToUtf8(rec.LanguageName()));
  write_number(key::kLCID, rec.LCID());
  // The preference is a raw byte of the record, so it is capped at lp_main (3), the last text; a
  // byte of 7 would otherwise index past the four texts.
  write(key::kPreference, kPreferenceTexts[std::min<std::size_t>(LanguagePreference(rec), lp_main)]);
  write_number(key::kHyphenBreaks, rec.HyphensSeparateWords());
  write_number(key::kWindowsCodePage, static_cast<uint16_t>(rec.CodePage()));
  write_number(key::kDosCodePage, DosCodePage(rec));
  const platform::TTypefaceRec typeface = rec.Typeface();
  write(key::kFontName, Utf16ToUtf8(typeface.FaceName()));
  write_number(key::kCharset, typeface.Charset());
  write_number(key::kFontSize, typeface.PointSize());
  write(key::kSymbols, ReadableSymbols(rec.WordSymbols()));
  write_number(key::kSymbolsAtStart, rec.SymbolsAllowedAtStart());
  write_number(key::kSymbolsAtEnd, rec.SymbolsAllowedAtEnd());
  // The number is 1-based, so 1 picks element 0. With 0, or a number past the end, the key is left
  // out, and reading gives an empty string, meaning no custom sort.
  const int32_t sort_number = rec.CustomSortCount();
  if (sort_number >= 1 && sort_number <= static_cast<int32_t>(custom_sorts.size()))
    write(key::kCustomSort, Utf16ToUtf8(custom_sorts[static_cast<std::size_t>(sort_number - 1)]));
}

}  // namespace

bool TFavouriteLangs::ReadAllFavouritesFromFile(const std::string& filename,
                                                const std::vector<std::u16string>& ListOfAllNames) {
  if (platform::keeping_log) platform::AddToLogFile("attempting to read languages file " + filename);
  TIniFile ini;
  // The file is loaded completely before Clear runs, which is what leaves the old list untouched
  // on failure.
  if (!platform::DriveAndFileExist(filename) || !ini.Load(filename)) return false;
  Clear();

  std::vector<std::string> sections;
  for (int32_t k = 1; k <= kMaxCustomLanguages; ++k) sections.push_back(kCustomSectionPrefix + std::to_string(k));
  // Marks where the numbered sections end, 21 entries in; the loop yields only from there on,
  // among the installed names.
  const std::size_t first_named = sections.size();
  for (const std::u16string& name : ListOfAllNames) sections.push_back(Utf16ToUtf8(name));

  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (i >= first_named) platform::MyYieldProcess();
    fixed_lang_details_rec32 rec;
    std::u16string custom_sort;
    if (!ReadSection(ini, sections[i], rec, custom_sort)) continue;
    if (platform::keeping_log) platform::AddToLogFile("loading language " + Utf16ToUtf8(rec.LanguageName()));
    // The first section with a name wins, so a custom language hides an installed one of the same
    // name. The check comes before the sort string is stored, so a skipped section leaves no
    // unused string behind.
    if (IndexOf(rec.LanguageName()) >= 0) continue;
    if (!custom_sort.empty()) {
      CustomSortStrings().push_back(custom_sort);
      // The size after the push is the new string's 1-based number: the first string gets 1.
      rec.SetCustomSortCount(static_cast<int32_t>(CustomSortStrings().size()));
    }
    Add(rec);
  }

  const uint32_t lcid = platform::UserDefaultLCID();
  const auto by_name = [lcid](const fixed_lang_details_rec32& a, const fixed_lang_details_rec32& b) {
    return platform::Compare2Strings(a.LanguageName(), b.LanguageName(), platform::kCompareIgnoreCase, lcid) < 0;
  };
  // Sorting moves only the records; each carries its sort number along, so the string list can
  // keep its reading order.
  std::stable_sort(fLangs.begin(), fLangs.end(), by_name);
  // Must follow the sort, since the current language is an index and sorting changes positions.
  SetCurrentNumToPreferred();
  return true;
}

bool TFavouriteLangs::SaveAllFavouritesToFile(const std::string& filename) const {
  // Starts empty and is not loaded from the old file, so sections of removed languages disappear
  // with the save.
  TIniFile ini;
  int32_t custom_count = 0;
  for (const fixed_lang_details_rec32& rec : fLangs) {
    // Custom languages are numbered afresh by their place in the list: with custom entries at
    // positions 0 and 4, the sections are "Custom Language 1" and "Custom Language 2". The number
    // is thus no lasting identity; the name key inside the section is.
    const std::string section = IsCustomLanguage(rec) ? kCustomSectionPrefix + std::to_string(++custom_count)
                                                      : Utf16ToUtf8(rec.LanguageName());
    WriteSection(ini, section, rec, CustomSortStrings());
  }
  return ini.Save(filename);
}

}  // namespace qm::app
