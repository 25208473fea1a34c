// The print preview of a text the list window shows (its notes, the source
// text): the text on pages in the text settings' typeface (at least 8
// points) in the print preview window, from which it can be printed.
#pragma once

#include <functional>
#include <string>

#include "platform/window/rich_edit.h"
#include "views/print_preview_form.h"

namespace qm::app {

// Where printed pages go, and what is said once they went there (ok
// false: they could not be written).
struct TTextPrintTarget {
  std::function<std::string()> next_file;
  std::function<void(const std::string& file, bool ok)> printed;
};

// Shows text (rich text, RTF, when rich and not plain) in the preview
// window titled title; the window's Print prints every page to the
// target's next file. The window is the one of the last preview, kept for
// the next. Nothing is shown for an empty text.
void PrintPreviewText(const std::u16string& title, const std::u16string& text, bool plain, bool rich,
                      const TTextPrintTarget& target);
// The edit's rich text previewed.
void PrintPreviewRichEdit(const std::u16string& title, const platform::TRichEdit& edit,
                          const TTextPrintTarget& target);

// The preview window of the last text previewed, or nullptr.
views::TQMFormPrintPreview* TextPrintPreviewForm();

}  // namespace qm::app
