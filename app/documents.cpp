// Documents through the desktop's opener.
#include "app/documents.h"

#include <cctype>
#include <string_view>

#include "platform/rt/files.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/services/transcript.h"

namespace qm::app {

namespace {

// "x.htm" becomes "x.html", "X.HTM" "X.HTML"; empty for other names.
std::string LongHtmlName(const std::string& file_name) {
  if (file_name.size() < 4) return {};
  const std::string extension = file_name.substr(file_name.size() - 4);
  std::string lowered;
  for (const char c : extension) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lowered != ".htm") return {};
  return file_name + (std::isupper(static_cast<unsigned char>(extension.back())) ? "L" : "l");
}

constexpr std::string_view kFileScheme = "file://";

void TellHelpPageMissing(const std::string& file_name) {
  platform::ShowErrorMessage(u"The help page " + platform::Utf8ToUtf16(file_name) +
                             u" cannot be opened: there is no such file. The help pages are installed with "
                             u"the program; QM_HELP_URL may name the folder or web address that holds them.");
}

}  // namespace

void OpenDocument(const std::string& target) {
  // A run without a screen has nobody to show the document to: its
  // transcript names it instead, as it names a saved file.
  if (!platform::ScreenAvailable()) {
    platform::WriteTranscriptLine("document: with a screen, " + target + " would be opened on the desktop");
    return;
  }
  // The same words whether the opener does not start or cannot open it,
  // naming what was to be opened (a help page the person may open by hand).
  const std::u16string failure = platform::FormatResource("_QMCouldNotStartX", {std::u16string(u"browser")}) +
                                 u" to open " + platform::FileNameToUtf16(target);
  if (!platform::OpenWithDesktop(target, failure)) platform::ShowErrorMessage(failure);
}

void OpenHelpPage(const std::string& file_name) {
  if (!file_name.empty() && platform::DriveAndFileExist(file_name)) {
    OpenDocument(file_name);
    return;
  }
  const std::string long_name = LongHtmlName(file_name);
  if (!long_name.empty() && platform::DriveAndFileExist(long_name)) {
    OpenDocument(long_name);
    return;
  }
  TellHelpPageMissing(file_name);
}

void OpenHelpAddress(const std::string& address) {
  if (address.starts_with(kFileScheme)) return OpenHelpPage(address.substr(kFileScheme.size()));
  if (address.find("://") != std::string::npos) return OpenDocument(address);
  OpenHelpPage(address);
}

}  // namespace qm::app
