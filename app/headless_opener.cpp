// Reading a key-word file with no window to show it in.
#include "app/headless_opener.h"

#include "keywords/keywords_holder.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"

namespace qm::app {

// Reads a key-word list or database whole into a holder that lives only for this call, then writes
// one line with its count to the stream. A failed read writes nothing there and returns false.
bool THeadlessOpener::OpenFileAndShow(const std::string& file, platform::list_type type) {
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, type, false, false, nullptr);
  if (!holder.ReadWholeFromFile(file, platform::tool_type::KeyWordsTool)) return false;
  if (type == platform::list_type::KeyWordsDatabase) {
    fOut << file << ": key-word database of " << holder.KWDBList().Count() << " entries\n";
  } else {
    // A null key-word list counts as 0, so the summary line is still written and the call
    // succeeds.
    const int32_t count = holder.KWs() != nullptr ? holder.KWs()->Count() : 0;
    fOut << file << ": " << count << " key words\n";
  }
  return true;
}

bool THeadlessOpener::MakeKeyWordsFromTextFile(const std::string& file) {
  platform::ShowErrorMessage(u"Key words from the text file " + platform::Utf8ToUtf16(file) +
                             u" can only be made from the main window, which this program does not have yet.");
  return false;
}

}  // namespace qm::app
