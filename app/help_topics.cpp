// The table of help pages by context number.
#include "app/help_topics.h"

#include <cstdlib>
#include <filesystem>

#include "platform/rt/tool_programs.h"

namespace qm::app {

namespace {

// Turns a help context number into a page address: the table gives the page name, QM_HELP_URL or
// the program's folder gives the base, and HelpPageURL joins them.
constexpr const char* kGettingStarted = "getting_started";
constexpr const char* kHelpBesideProgram = "../share/quillmark-keywords/help/";

// Contexts may share a page, as 1270 and 1320 do. The first match wins, so a number repeated lower
// down would never be reached.
constexpr THelpTopic kTopics[] = {
    {1000, kGettingStarted},
    {1090, "getting_started_wizard"},
    {1270, "columns_layout"},
    {1300, "editing"},
    {1320, "columns_layout"},
    {1340, "print_preview"},
    {1360, "save_as"},
    {1420, "file_names_replace"},
    {1440, "search_and_replace"},
    {1490, "zapping_entries"},
    {1570, "copying"},
    {1950, "editing"},
    {2040, "row_heights"},
    {2120, "colour_categories"},
    {2150, "associates"},
    {2190, "KeyWords_info"},
    {2200, "keyness"},
    {2230, "associates"},
    {2270, "key_word_database"},
    {2390, "plots"},
    {2400, "links_and_clusters"},
    {2430, "consistency"},
    {2730, "batch_processing"},
    {2760, "KeyWords_info"},
    {2940, "word_clouds"},
    {3240, "concordance_files"},
    {3340, "file_types"},
    {3390, "source_texts"},
    {3490, "word_list_files"},
    {3520, "key_word_files"},
    {4380, "Editvtypeinmode"},
    {4750, "column_totals"},
    {5100, "settings"},
    {5110, "scripts"},
    {5120, "crash_reports"},
    {5320, "Delete_if"},
    {5390, "settings"},
    {5460, "Summary_statistics"},
    {5480, "reference_corpus"},
    {5610, "colour_categories"},
    {5650, "source_text_viewer"},
};

}  // namespace

std::span<const THelpTopic> HelpTopics() { return kTopics; }

std::string HelpTopicName(int32_t context) {
  for (const THelpTopic& topic : kTopics)
    if (topic.context == context) return topic.page;
  return kGettingStarted;
}

std::string QuillmarkHelpURL() {
  const char* configured = std::getenv("QM_HELP_URL");
  // A variable set to nothing counts as unset. Normalising folds the ".." without touching the
  // disk and keeps the final slash: /opt/x/bin/ gives /opt/x/share/quillmark-keywords/help/.
  if (configured == nullptr || *configured == '\0')
    return std::filesystem::path(platform::ProgramFolder() + kHelpBesideProgram).lexically_normal().string();
  std::string address = configured;
  // back() needs a non-empty string, which the test above ensures. The slash matters because
  // HelpPageURL appends the page name directly.
  if (address.back() != '/') address += '/';
  return address;
}

std::string HelpPageURL(int32_t context) { return QuillmarkHelpURL() + HelpTopicName(context) + ".htm"; }

}  // namespace qm::app
