// Search-word lists in text files and in the search-word section of saved
// concordances.
#include <exception>

#include "platform/rt/files.h"
#include "platform/rt/strings.h"
#include "platform/text/code_pages.h"
#include "platform/text/languages.h"
#include "textinput/search_word_items.h"
#include "textinput/text_input_error.h"
#include "textinput/user_entry_splitter.h"

namespace qm::textinput {
namespace {

// The text of a search-word file: UTF-16 after its byte-order mark, UTF-8
// after its signature, else 8-bit text in the list language's code page.
std::u16string SearchWordFileText(const std::vector<uint8_t>& bytes, uint32_t lcid) {
  std::string raw(bytes.begin(), bytes.end());
  if (raw.starts_with("\xEF\xBB\xBF")) return platform::ConvertedToWideString(platform::kUTF8CodePage, raw.substr(3));
  bool from_utf16_file = false;
  return UserFileText(raw, static_cast<int>(platform::LCIDToCodePage(lcid)), from_utf16_file);
}

}  // namespace

bool TBaseSearchItems::LoadFromFile(const std::string& name) {
  Clear();
  platform::TMemoryStream file;
  if (!file.LoadFromFile(name)) throw TTextInputError("cannot read the search-word file " + name);
  const std::u16string text = SearchWordFileText(file.Bytes(), fLCID);
  bool added = false;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", begin);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string line = text.substr(begin, end - begin);
    if (!line.empty() && AddASearchWord(line)) added = true;
    begin = end + 1;
  }
  fFrom_a_file = added;
  return added;
}

bool TBaseSearchItems::SaveToFile(const std::string& name) const {
  std::u16string text;
  for (const auto& holder : fSearchWordList) text += holder->data.typed_in_widestr + u"\n";
  return platform::WriteUTF16TextFile(name, text);
}

bool TBaseSearchItems::ReadFromStream(platform::TStream& Stream) {
  try {
    int32_t n = 0;
    // Every entry takes at least its 4-byte count.
    if (!platform::ReadInt32(Stream, n) || n < 0 || n > Stream.Remaining() / 4) return false;
    for (int32_t i = 0; i < n; ++i) {
      std::u16string typed;
      if (!platform::ReadAString(Stream, typed)) return false;
      AddASearchWord(typed);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TBaseSearchItems::SaveToStream(platform::TStream& Stream) const {
  try {
    if (!platform::WriteInt32(Stream, Count())) return false;
    for (const auto& holder : fSearchWordList)
      if (!platform::WriteAString(Stream, holder->data.typed_in_widestr)) return false;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace qm::textinput
