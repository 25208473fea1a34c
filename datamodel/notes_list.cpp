// The notes list and its stream form.
#include "datamodel/notes_list.h"

#include <limits>

#include "platform/rt/globals.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/strings.h"
#include "platform/text/code_pages.h"

namespace qm::datamodel {

using namespace qm::platform;

// Every line, the last included, gets a line end: lines "a" and "b" give "a\nb\n". SetText turns
// that back into the same two lines, because a final line end starts no further line.
std::u16string TQuillmarkStringlist::Text() const {
  std::u16string text;
  for (const std::u16string& line : fLines) {
    text += line;
    text += u'\n';
  }
  return text;
}

// The text must not be a view into this list's own strings, since they are destroyed before it is
// read.
void TQuillmarkStringlist::SetText(std::u16string_view text) {
  fLines.clear();
  while (!text.empty()) {
    const std::size_t end = text.find_first_of(u"\r\n");
    fLines.emplace_back(text.substr(0, end));
    if (end == std::u16string_view::npos) break;
    // A CR LF pair counts as one line end, a lone CR or LF as one each, so "a\r\n\nb" gives "a",
    // "" and "b".
    const std::size_t next = (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
}

bool TQuillmarkStringlist::SaveToStream(TStream& Stream) const {
  if (fLines.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return false;
  // The minus sign marks the new form. An empty list writes 0, which reads back as an old form
  // with no lines.
  if (!WriteInt32(Stream, -Count())) return false;
  for (const std::u16string& line : fLines) {
    MyYieldProcess();
    if (!WriteAString(Stream, line)) return false;
  }
  return true;
}

bool TQuillmarkStringlist::ReadFromStream(TStream& Stream) {
  fLines.clear();
  int32_t n = 0;
  if (!ReadInt32(Stream, n)) return false;
  // Each line takes at least four bytes (new form) or one (old form), so a
  // count beyond what is left is a damaged stream, refused before looping.
  const bool new_form = n < 0;
  // Widened before negating, because the lowest int32 has no positive counterpart in 32 bits.
  const int64_t lines = new_form ? -static_cast<int64_t>(n) : n;
  if (!platform::CountFits(Stream, lines, new_form ? 4 : 1, u"lines of notes")) return false;
  for (int64_t i = 0; i < lines; ++i) {
    MyYieldProcess();
    if (new_form) {
      std::u16string line;
      if (!ReadAString(Stream, line)) return false;
      fLines.push_back(std::move(line));
    } else {
      std::string line1252;
      if (!ReadShortString(Stream, line1252)) return false;
      // Old lines are decoded with the system default code page, whatever the variable's name
      // suggests.
      fLines.push_back(ConvertedToWideString(kSystemDefaultCodePage, line1252));
    }
  }
  return true;
}

}  // namespace qm::datamodel
