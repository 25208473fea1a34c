// Saving the text page shown as plain text.
#include "app/text_page_save.h"

#include "app/list_window_files.h"
#include "app/tool_pages.h"
#include "platform/rt/files.h"
#include "platform/rt/utf.h"
#include "platform/window/memo.h"
#include "views/dialog_questions.h"

namespace qm::app {

namespace {

// A page of text is a notes page (a memo) or a rich-text page; only a
// memo's text is saved here.
bool IsTextPage(const TToolWindowHolder& entry) {
  return entry.ListType == kMemoListType || entry.ListType == kRichTextListType;
}

}  // namespace

bool SaveActiveMemoAsText(TToolWindowList& pages, int32_t entry, const std::u16string& text,
                          const TAskTextFileName& ask) {
  std::string name = platform::Utf16ToUtf8(pages.GetFilename(entry));
  if (name.empty() || !platform::DriveAndFileExist(name)) {
    const std::optional<std::string> chosen = ask ? ask() : std::nullopt;
    if (!chosen) return false;
    name = *chosen;
    pages.SetFilename(entry, platform::Utf8ToUtf16(name));
  }
  return SaveTextAsUtf16(name, text);
}

bool SaveTextPageShown(TToolWindowList& pages, int32_t active_page, const TAskTextFileName& ask) {
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TToolWindowHolder& entry = *pages.Items(i);
    if (entry.page_index != active_page + 1 || !IsTextPage(entry)) continue;
    const auto* memo = dynamic_cast<const platform::TMemo*>(entry.the_object);
    if (memo == nullptr || !SaveActiveMemoAsText(pages, i, memo->Text(), ask)) return false;
    views::SavedOK(pages.GetFilename(i));
    return true;
  }
  return false;
}

}  // namespace qm::app
