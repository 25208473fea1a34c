// Scores of a 2x2 contingency table, the common ground of keyness and of the
// association of two words in one corpus. Expected values come from the
// margins: E(i,j) = row total(i) x column total(j) / N.
#pragma once

namespace qm::platform {

struct T2x2Table {
  double o11 = 0, o12 = 0;
  double o21 = 0, o22 = 0;

  double Total() const { return o11 + o12 + o21 + o22; }
  // No cell below zero and something to divide by.
  bool IsValid() const;
};

// Log-likelihood G2 = 2 * sum O ln(O/E), taking 0 ln 0 as 0. Unsigned;
// 0 for a table that is not valid.
double LogLikelihoodG2(const T2x2Table& table);

// Pearson chi-square with Yates' correction: each observed cell moves
// toward its expected value by min(0.5, |O - E|). Unsigned; 0 for a table
// that is not valid.
double YatesChiSquare(const T2x2Table& table);

}  // namespace qm::platform
