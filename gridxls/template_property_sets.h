// The property-set streams of the template workbook, which every new
// workbook carries into the files saved from it: the summary information
// and the document summary information, one property set each, their
// strings in code page 1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qm::gridxls {

inline constexpr std::u16string_view SummaryInformationName = u"\u0005SummaryInformation";
inline constexpr std::u16string_view DocumentSummaryInformationName = u"\u0005DocumentSummaryInformation";

// The application that made the document, as the summary names it.
inline constexpr std::string_view TemplateApplicationName = "Quillmark Keywords";

// The streams' bytes, padded with zeros to Size bytes. The summary names
// the application and leaves author and last author empty; the document
// summary leaves the company empty and lists the one worksheet "Sheet1"
// under the heading "Worksheets".
std::vector<uint8_t> TemplateSummaryInformation(std::size_t Size);
std::vector<uint8_t> TemplateDocumentSummaryInformation(std::size_t Size);

}  // namespace qm::gridxls
