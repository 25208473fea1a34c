// What an options editor shows for the options the library reads: a
// two-level caption for each report item ("Exception|Module Name"), the
// customized texts grouped under 14 headings, and the variables that texts
// may hold with their descriptions. The library itself never shows them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/capture/options_enums.h"
#include "crashreport/capture/options_texts.h"

namespace qm::crashreport {

// Section name, "|", item label: the report's heading and item texts (the
// built-in English ones), except "Application|Name" and "Custom Data|All".
std::string ShowOptionCaption(TShowOption option);

// One row of the grouping: a heading, or one customized text under the
// last heading with its short label (its name without "mt" and area).
struct TTextGroupRow {
  std::string Caption;
  std::optional<TMessageType> Text;  // none for a heading
};
inline constexpr int kTextGroupCount = 14;
// 172 rows: each heading followed by the texts of its group.
std::vector<TTextGroupRow> CustomizedTextGroups();

struct TVariableDescription {
  std::string_view Name;
  std::string_view Description;
};
// The variables the library publishes before each report (the "_" names)
// and the three it computes; any other environment variable expands too.
std::span<const TVariableDescription> DescribedVariables();

}  // namespace qm::crashreport
