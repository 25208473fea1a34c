// The list types of each tool. Filters of the open dialogs are built from
// this table, so a type is listed under the one tool that saves it.
#include "platform/rt/tool_files.h"

#include "platform/rt/tables.h"

namespace qm::platform {

namespace {

// Tool 11 has no enumerator; the cast is valid because tool_type has uint8_t as its fixed
// underlying type.
constexpr auto kViewerAndAligner = static_cast<tool_type>(11);

struct TListOwner {
  list_type type;
  tool_type tool;
};

// NoList, Notes and RichText are left out on purpose of the lookup: a type without a row here has
// no owning tool.
constexpr TListOwner kOwners[] = {
    {list_type::WordList, tool_type::WordListTool},
    {list_type::KeyWords, tool_type::KeyWordsTool},
    {list_type::KeyWordsDatabase, tool_type::KeyWordsTool},
    {list_type::ConsistencyRelations, tool_type::WordListTool},
    {list_type::DetailedConsistency, tool_type::WordListTool},
    {list_type::Collocates, tool_type::ConcordanceTool},
    {list_type::Concordance, tool_type::ConcordanceTool},
    {list_type::KeyWordsPlot, tool_type::KeyWordsTool},
    {list_type::ConcordancePlot, tool_type::ConcordanceTool},
    {list_type::ConcordanceClusters, tool_type::ConcordanceTool},
    {list_type::Patterns, tool_type::ConcordanceTool},
    {list_type::Associates, tool_type::KeyWordsTool},
    {list_type::Clumps, tool_type::KeyWordsTool},
    {list_type::FileNames, tool_type::ConcordanceTool},
    {list_type::KeyWordLinks, tool_type::KeyWordsTool},
    {list_type::Statistics, tool_type::WordListTool},
    {list_type::TimeLine, tool_type::ConcordanceTool},
    {list_type::Aligner, kViewerAndAligner},
    {list_type::Texts, kViewerAndAligner},
    {list_type::WordListIndex, tool_type::WordListTool},
    {list_type::KeyWordClusters, tool_type::KeyWordsTool},
    {list_type::MutualInformation, tool_type::WordListTool},
    {list_type::Chargrams, tool_type::WordListTool},
};

}  // namespace

// Takes the first row of the type, so a second row for the same type would never be reached.
std::optional<tool_type> ToolTypeFromListType(list_type t) {
  for (const TListOwner& owner : kOwners)
    if (owner.type == t) return owner.tool;
  return std::nullopt;
}

// The three list tools take their extension from the list table, so it is kept in one place. Tool
// 11 answers ".txt", although its own list types have ".qal" and ".qtx".
std::string DefaultExtFromToolType(tool_type tool) {
  if (tool == tool_type::WordListTool) return DefaultExtFromListType(list_type::WordList);
  if (tool == tool_type::ConcordanceTool) return DefaultExtFromListType(list_type::Concordance);
  if (tool == tool_type::KeyWordsTool) return DefaultExtFromListType(list_type::KeyWords);
  if (tool == kViewerAndAligner) return ".txt";
  return ".dat";
}

// The order of the steps matters: the NUL is cut first so that padding does not hide trailing
// blanks, and blanks go before the dot so that the dot is in front. " .qkw \0\0" becomes ".qkw "
// less its blanks, then "qkw".
std::string CorrectedDefaultExt(std::string_view extension) {
  extension = extension.substr(0, extension.find('\0'));
  const auto first = extension.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  extension = extension.substr(first, extension.find_last_not_of(' ') - first + 1);
  // Takes off one dot only, so "..txt" gives ".txt", and a lone "." gives an empty string.
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  return std::string(extension);
}

}  // namespace qm::platform
