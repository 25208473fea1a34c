// The table of help pages by context number.
#include "app/help_topics.h"

#include <cstdlib>

namespace qm::app {

namespace {

constexpr const char* kGettingStarted = "getting_started";
constexpr const char* kInstalledHelp = "file:///usr/share/doc/quillmark/help/";

struct THelpTopic {
  int32_t context;
  const char* page;
};

// The contexts the tool's windows, dialogs and messages name.
constexpr THelpTopic kTopics[] = {
    {1000, kGettingStarted},
    {1090, "getting_started_wizard"},
    {1300, "editing"},
    {1320, "columns_layout"},
    {1340, "print_preview"},
    {1360, "save_as"},
    {1420, "file_names_replace"},
    {1440, "search_and_replace"},
    {1490, "zapping_entries"},
    {2040, "row_heights"},
    {2120, "colour_categories"},
    {2190, "KeyWords_info"},
    {2230, "associates"},
    {2270, "key_word_database"},
    {2390, "plots"},
    {2430, "consistency"},
    {2730, "batch_processing"},
    {2940, "word_clouds"},
    {3240, "concordance_files"},
    {3340, "file_types"},
    {3390, "source_texts"},
    {3490, "word_list_files"},
    {3520, "key_word_files"},
    {4380, "Editvtypeinmode"},
    {4750, "column_totals"},
    {5320, "Delete_if"},
    {5460, "Summary_statistics"},
    {5480, "reference_corpus"},
    {5610, "clearing_colours"},
    {5650, "source_text_viewer"},
};

}  // namespace

std::string HelpTopicName(int32_t context) {
  for (const THelpTopic& topic : kTopics)
    if (topic.context == context) return topic.page;
  return kGettingStarted;
}

std::string QuillmarkHelpURL() {
  const char* configured = std::getenv("QM_HELP_URL");
  if (configured == nullptr || *configured == '\0') return kInstalledHelp;
  std::string address = configured;
  if (address.back() != '/') address += '/';
  return address;
}

std::string HelpPageURL(int32_t context) { return QuillmarkHelpURL() + HelpTopicName(context) + ".htm"; }

}  // namespace qm::app
