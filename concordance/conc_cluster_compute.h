// Clusters of a concordance: runs of consecutive words, of a chosen range of
// lengths, that start near the hit, counted over all lines; clusters that
// contain one another are listed as related.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "concordance/conc_holder.h"

namespace qm::concordance {

// Rebuilds the holder's cluster list, most frequent first. Unless
// After_Options_Chosen the lengths and the keep-case flag are taken afresh
// from the shared settings. True when there are clusters.
bool ComputeClusters(T_WholeConcordHolder& holder, bool After_Options_Chosen);

// Fills each cluster's related list: a shorter cluster is related to a
// longer one that holds it as whole words ("in the" is inside "in the end"
// but not inside "in them all"); clusters of equal length never relate.
void FindRelatedClusters(std::vector<TClusterEntryRec>& clusters);

// Column 0 the row number, 2 the frequency, 4 the length in words.
float ClusterValue(const TConcordanceClusterList& list, int32_t column, int32_t row);
// Lists of version 10 or less kept no lengths: each becomes 1 + the spaces
// of the trimmed cluster text.
void SetClusterLengths(TConcordanceClusterList& list);

}  // namespace qm::concordance
