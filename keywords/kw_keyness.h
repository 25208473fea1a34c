// The statistics of a key-word run, in the terms of a key-word entry: the
// keyness record of a word, the p value of a keyness, the text of a p value
// and the Dice coefficient of a comparison. The formulas are those of the
// maths package; this file only carries their results into the entry.
#pragma once

#include <cstdint>
#include <string>

#include "keywords/keyword_entry.h"

namespace qm::keywords {

// The record of a word with frequency freq_text in a text of text_tokens
// tokens and freq_ref in a reference corpus of ref_tokens tokens, by
// keyness procedure (0 chi-square, otherwise log-likelihood). The number
// of texts and the words are left empty.
TKeyword_entry_rec KeynessEntryRec(int32_t freq_text, int32_t freq_ref, int32_t text_tokens, int32_t ref_tokens,
                                   uint8_t procedure);

double PValueOfKeyness(double keyness);
std::u16string PValueStr(double p);
double Dice_Coefficient(int32_t shared, int32_t n1, int32_t n2);

}  // namespace qm::keywords
