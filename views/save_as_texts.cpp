// The save-as dialog's derived texts.
#include "views/save_as_texts.h"

#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "views/number_list_text.h"

namespace qm::views {

namespace {

// "," + range, or nothing when the range holds no number.
std::u16string MoreNumbers(int32_t first, int32_t last) {
  // Testing the range first keeps a stray comma out of the list. With first 3 and last 2 nothing
  // is added.
  return last < first ? std::u16string{} : u"," + NumberRangeText(first, last);
}

// Builds "0" for the heading row and then each header line as a number of its own, so two extra
// headers give "0,1,2". With no extra headers it is just "0".
std::u16string HeaderRowsText(int32_t extra_headers) {
  std::u16string text = u"0";
  for (int32_t h = 1; h <= extra_headers; ++h) text += MoreNumbers(h, h);
  return text;
}

}  // namespace

// The range is either the selection's rows or everything below the header lines. With headings on,
// 2 extra headers and all_rows 10, the result is "0,1,2," followed by the range 3 to 9.
std::u16string RowsEditText(bool selection_only, bool with_headings, int32_t extra_headers, int32_t all_rows,
                            const platform::TGridRect& selection) {
  const std::u16string headers = with_headings ? HeaderRowsText(extra_headers) : std::u16string{};
  const int32_t first = selection_only ? selection.Top : extra_headers + 1;
  const int32_t last = selection_only ? selection.Bottom : all_rows - 1;
  // Without headings no number comes first, so the range must start the text without the comma
  // that MoreNumbers would add. An empty range gives an empty text.
  if (!with_headings) return last < first ? std::u16string{} : NumberRangeText(first, last);
  return headers + MoreNumbers(first, last);
}

// Grid columns count from 0 and the edit from 1, hence the + 1 on the selection: Left 2 and Right
// 4 become 3 to 5. Without a selection and with 6 columns the range is 2 to 6, or 1 to 6 when
// every column counts and numbers are off.
std::u16string ColumnsEditText(bool selection_only, bool with_numbers, int32_t all_columns,
                               const platform::TGridRect& selection, bool every_column_counts) {
  const int32_t first = selection_only ? selection.Left + 1 : (every_column_counts && !with_numbers ? 1 : 2);
  const int32_t last = selection_only ? selection.Right + 1 : all_columns;
  if (!with_numbers) return last < first ? std::u16string{} : NumberRangeText(first, last);
  // Column 1 is written here by itself, which is why the unselected range above starts at 2
  // whenever numbers are wanted.
  return u"1" + MoreNumbers(first, last);
}

// The order of the entries matters, because a file filter is chosen by its position: moving one
// changes what the positions after it mean. The list's own extension goes in without its dot,
// unlike the one DefaultExtFromSaveASFormat returns.
std::u16string SaveAsFilter(platform::list_type t) {
  const std::u16string own_ext = platform::Utf8ToUtf16(platform::DotlessDefaultExtFromListType(t));
  return platform::ResourceText("_QMTextFilesFilter") + u"|" + platform::ResourceText("_QMXMLFilter") + u"|" +
         platform::ResourceText("_QMExcelFilter") + u"|" + platform::ResourceText("_QMRTFFilter") + u"|" +
         platform::FormatResource("_QMFilterSpecificFiles",
                                  {platform::Utf8ToUtf16(platform::list_signature32(t)), own_ext, own_ext}) +
         u"|" + platform::ResourceText("_QMAllFilesFilter");
}

std::string DefaultExtFromSaveASFormat(save_as_format_type format, platform::list_type t) {
  switch (format) {
    case save_as_format_type::PlainText: return ".txt";
    case save_as_format_type::XML: return ".xml";
    case save_as_format_type::Excel: return ".xls";
    case save_as_format_type::RTF: return ".rtf";
    case save_as_format_type::OwnDataFile: return platform::DefaultExtFromListType(t);
    case save_as_format_type::AnyFile: break;
  }
  // Reached for AnyFile: an empty extension leaves the typed name as it is the user's to complete.
  return {};
}

std::u16string SaveAsCaption(save_as_format_type format, platform::list_type t, const std::u16string& current) {
  switch (format) {
    case save_as_format_type::PlainText: return platform::ResourceText("_QMSaveAsPlainText");
    case save_as_format_type::XML: return platform::ResourceText("_QMSaveAsXML");
    case save_as_format_type::Excel: return platform::ResourceText("_QMSaveAsExcel");
    case save_as_format_type::RTF: return platform::ResourceText("_QMSaveasRTF");
    case save_as_format_type::OwnDataFile:
      return platform::FormatResource("_QMSaveAsOther",
                                      {platform::Utf8ToUtf16(DefaultExtFromSaveASFormat(format, t))});
    case save_as_format_type::AnyFile: break;
  }
  // AnyFile has no caption of its own, so the caller gets back the one it passed in.
  return current;
}

}  // namespace qm::views
