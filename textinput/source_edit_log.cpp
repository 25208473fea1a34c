// The edit log: one line per edit written into a source text, in a UTF-16
// file in the user's read-write folder. The line count numbers the markers,
// so the lines already there are kept exactly and each new one is a single
// line whatever its fields hold.
#include "platform/rt/format.h"
#include "textinput/source_edits.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "textinput/raw_text.h"

namespace qm::textinput {

namespace {

constexpr char16_t kFieldEnd = u'\t';
constexpr std::u16string_view kLineBreak = u"\r\n";

// The log's text: UTF-16 in either order by its mark, else UTF-8.
std::u16string DecodedLog(const std::vector<uint8_t>& raw) {
  const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
  switch (ByteOrderMarkOf(bytes)) {
    case TByteOrderMark::LittleEndian: return UnitsOf(bytes.substr(2), false);
    case TByteOrderMark::BigEndian: return UnitsOf(bytes.substr(2), true);
    case TByteOrderMark::None: break;
  }
  const std::u16string text = platform::Utf8ToUtf16(bytes);
  return text.starts_with(u'\xFEFF') ? text.substr(1) : text;
}

// Lines as a text editor counts them: CR, LF and CR LF end a line, and a last
// line without a break still counts.
int64_t LineCount(std::u16string_view text) {
  int64_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) ++lines;
  }
  const bool unfinished = !text.empty() && text.back() != u'\n' && text.back() != u'\r';
  return lines + (unfinished ? 1 : 0);
}

std::u16string CurrentUserName() {
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr)
    return platform::Utf8ToUtf16(entry->pw_name);
  const char* name = std::getenv("USER");
  return name != nullptr ? platform::Utf8ToUtf16(name) : u"";
}

// text with its TABs and line breaks made spaces.
std::u16string OnOneLine(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  return text;
}

std::u16string Field(const std::u16string& text) { return OnOneLine(text) + kFieldEnd; }

}  // namespace

std::string SourceTextEditLogPath() {
  if (platform::Global_user_ReadWrite_folder.empty()) return {};
  return platform::Global_user_ReadWrite_folder + "/source text edits.txt";
}

bool AddSourceTextEditLogLine(const std::string& logPath, const std::u16string& elementText,
                              const std::string& fileName, const std::u16string& initials,
                              std::u16string& marker, TModifySourceTexts kind, int64_t bytePosition,
                              const std::u16string& searchWord, const std::u16string& timeStamp) {
  std::u16string log;
  bool logReadable = true;
  if (!logPath.empty() && platform::DriveAndFileExist(logPath)) {
    platform::TMemoryStream content;
    logReadable = content.LoadFromFile(logPath);
    if (logReadable) log = DecodedLog(content.Bytes());
  }
  marker = MakeEditMarkerTag((initials.empty() ? u"_" : initials) + platform::DecimalText(LineCount(log) + 1));
  if (logPath.empty() || !logReadable) return false;

  std::u16string line = Field(initials.empty() ? CurrentUserName() : initials);
  line += Field(timeStamp) + Field(platform::Utf8ToUtf16(fileName)) + Field(marker) + Field(EditKindWord(kind)) +
          Field(platform::DecimalText(bytePosition));
  if (kind == TModifySourceTexts::mst_set) {
    line += Field(u"") + Field(u"") + OnOneLine(MakeEditMarkerTag(elementText));
  } else if (kind == TModifySourceTexts::mst_search_word) {
    line += Field(elementText) + Field(searchWord);
  }
  line += kFieldEnd;

  if (!log.empty() && log.back() != u'\n' && log.back() != u'\r') log += kLineBreak;
  log += line;
  log += kLineBreak;
  return platform::WriteUTF16TextFile(logPath, log);
}

}  // namespace qm::textinput
