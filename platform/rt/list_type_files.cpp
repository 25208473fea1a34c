// Extensions, list types and tools.
#include "platform/rt/list_type_files.h"

#include <algorithm>
#include <cctype>

#include "platform/rt/tables.h"

namespace qm::platform {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::string CorrectedDefaultExt(const std::string& extension) {
  const auto kept = [](char c) { return c != ' ' && c != '\0' && c != '.'; };
  const auto first = std::find_if(extension.begin(), extension.end(), kept);
  const auto last = std::find_if(extension.rbegin(), extension.rend(), kept).base();
  if (first >= last) return {};
  return "." + Lower(std::string(first, last));
}

list_type ListTypeFromFileExt(const std::string& extension) {
  const std::string wanted = CorrectedDefaultExt(extension);
  if (wanted.empty()) return list_type::NoList;
  if (wanted == ".txt") return list_type::Texts;
  for (int i = 0; i < kListTypeSlots; ++i) {
    const auto t = static_cast<list_type>(i);
    if (!list_signature32(t).empty() && DefaultExtFromListType(t) == wanted) return t;
  }
  return list_type::NoList;
}

tool_type ToolTypeFromListType(list_type t) {
  switch (t) {
    case list_type::WordList:
    case list_type::ConsistencyRelations:
    case list_type::DetailedConsistency:
    case list_type::Statistics:
    case list_type::WordListIndex:
    case list_type::MutualInformation:
    case list_type::Chargrams: return tool_type::WordListTool;
    case list_type::Collocates:
    case list_type::Concordance:
    case list_type::ConcordancePlot:
    case list_type::ConcordanceClusters:
    case list_type::Patterns:
    case list_type::FileNames:
    case list_type::TimeLine: return tool_type::ConcordanceTool;
    case list_type::KeyWords:
    case list_type::KeyWordsDatabase:
    case list_type::KeyWordsPlot:
    case list_type::Associates:
    case list_type::Clumps:
    case list_type::KeyWordLinks:
    case list_type::KeyWordClusters: return tool_type::KeyWordsTool;
    case list_type::Aligner:
    case list_type::Texts: return kTextViewerTool;
    default: return kNoTool;
  }
}

}  // namespace qm::platform
