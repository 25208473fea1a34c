// Asking the concordance tool for a concordance of the rows the user chose
// in a key-word, database, associates, cluster, plot or link grid: the rows'
// words, how many instances of each to find and the texts to search go
// into the hand-over file, the shared settings get the text settings to
// read those texts with, and the controller is asked (code 50) to have the
// concordance tool read the file. The main window calls this with its
// grid's list, kind of display and selected rows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/tell_concord_list.h"
#include "datamodel/base_list.h"
#include "datamodel/stats_list.h"
#include "platform/toolhub/records.h"

namespace qm::app {

// The controller's request code for "have the concordance tool read the
// hand-over file".
inline constexpr int32_t kConcordanceHandOverRequest = 50;

struct TConcordanceSelection {
  datamodel::TQMBaseList* list = nullptr;  // the sending grid's list
  datamodel::grid_alternatives kind_of_display = 0;
  std::vector<int32_t> selected_rows;  // grid rows (row 0 the heading), in selection order
};

class TConcordanceHandOver {
public:
  // Hands over the selected rows whose words are not empty, with the key-word
  // list's statistics as the texts to search; database and associate rows
  // search the texts they name instead, all of those of every such row.
  // Nothing is written without a list or statistics, when the user stops
  // over missing texts, or when no row is left; nothing is posted when the
  // file cannot be written. True when the request went to the controller.
  bool CComputeConcordance(const TConcordanceSelection& selection, datamodel::TQMStatsList* keyword_stats,
                           const platform::textsett_rec32& text_settings);

  // The list last handed over; nullptr before the first request.
  const TTellConcordList* ForConcordList() const { return fForConcordList.get(); }

private:
  std::unique_ptr<TTellConcordList> fForConcordList;
};

}  // namespace qm::app
