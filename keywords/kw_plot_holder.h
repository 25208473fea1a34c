// The plots and links of a key-words holder: ComputePlots and
// ComputeAllLinks over the holder's own lists, and the installation of
// ComputePlots as the computer a key-word run makes its plots with.
#pragma once

namespace qm::keywords {

class T_WholeKeywordsHolder;

// The plots of the holder's key words over their source text; the
// key-word settings record whether they were made.
bool ComputePlots(T_WholeKeywordsHolder& holder);
// The links and link clusters of the holder's plots, with the link
// settings of the shared key-word settings, which the holder then keeps.
// With no plots to link both lists stay empty and the result is true;
// false only when the holder has no key words at all.
bool ComputeAllLinks(T_WholeKeywordsHolder& holder);
// Key-word runs make their plots with ComputePlots from now on.
void InstallKeyWordPlotComputer();

}  // namespace qm::keywords
