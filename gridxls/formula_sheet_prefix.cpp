// Book-path decoding and sheet prefixes of 3-D references.
#include "gridxls/formula_sheet_prefix.h"

namespace qm::gridxls {

namespace {

constexpr char16_t kEncodedPath = 1, kSelfReference = 0, kSameBookPath = 2;
// These codes count only after the leading character; at the start of the stored text 1 and 2 mean
// something else.
constexpr char16_t kVolume = 1, kSameVolume = 2, kDirectory = 3, kParentDirectory = 4;

std::u16string DecodedPath(std::u16string_view encoded) {
  std::u16string path;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char16_t c = encoded[i];
    if (c == kVolume) {
      // A volume mark with nothing after it adds nothing to the path.
      if (++i == encoded.size()) break;
      path += encoded[i] == u'@' ? std::u16string(u"\\\\") : std::u16string{encoded[i], u':', u'\\'};
    } else if (c == kSameVolume || c == kDirectory) {
      path += u'\\';
    } else if (c == kParentDirectory) {
      path += u"..\\";
    } else {
      path += c;
    }
  }
  return path;
}

std::u16string QuotesDoubled(std::u16string_view text) {
  std::u16string doubled;
  for (char16_t c : text) {
    doubled += c;
    if (c == u'\'') doubled += c;
  }
  return doubled;
}

}  // namespace

std::u16string DecodeBookPath(std::u16string_view Stored) {
  if (Stored.empty() || Stored[0] == kSelfReference || Stored[0] == kSameBookPath) return {};
  // The characters 1, 1, C, dir, 3, Book.xls become C:\dir\Book.xls.
  if (Stored[0] == kEncodedPath) return DecodedPath(Stored.substr(1));
  return std::u16string(Stored);
}

std::u16string SheetReferencePrefix(std::u16string_view BookName, std::u16string_view FirstSheet,
                                    std::u16string_view LastSheet) {
  std::u16string sheets(FirstSheet);
  if (!LastSheet.empty()) sheets += u":" + std::u16string(LastSheet);
  std::u16string book(BookName);
  if (!book.empty() && !sheets.empty()) {
    // The bracket opens after the last separator, so C:\dir\Book.xls with Sheet1 gives
    // C:\dir\[Book.xls]Sheet1; a bare file name gets it at the front.
    const std::size_t lastSeparator = book.find_last_of(u"\\:");
    book.insert(lastSeparator == std::u16string::npos ? 0 : lastSeparator + 1, u"[");
    book += u']';
  }
  const std::u16string prefix = book + sheets;
  if (prefix.empty()) return {};
  // Doubling runs over the joined text, so quotes in the path and in sheet names are both covered:
  // Bob's gives 'Bob''s'!.
  return u"'" + QuotesDoubled(prefix) + u"'!";
}

}  // namespace qm::gridxls
