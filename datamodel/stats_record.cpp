// The statistics record: its stored bytes and the values derived from it.
#include "datamodel/stats_record.h"

#include <cmath>

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// Moves a statistics record to and from its stored bytes and works out the figures shown from it.
// The writer and the reader walk the fields in one shared order, so a field added or moved in one
// must be changed in the other, and in kStoredSize. DataFromSort then turns one key into one
// value, taking most straight from the record and computing ratios and word-length figures on
// request. CompleteStandardDeviations has to run before the sd fields of freshly accumulated
// counts are read, because until then they hold sums.
bool WriteTriple(TStream& s, const TCountMeanSD& t) {
  return WriteInt32(s, t.count) && WriteFloat(s, t.mean) && WriteFloat(s, t.sd);
}

bool ReadTriple(TStream& s, TCountMeanSD& t) {
  return ReadInt32(s, t.count) && ReadFloat(s, t.mean) && ReadFloat(s, t.sd);
}

bool SameTriple(const TCountMeanSD& a, const TCountMeanSD& b) {
  return a.count == b.count && a.mean == b.mean && a.sd == b.sd;
}

// A zero whole gives 0 instead of a division by zero; 50 of 200 gives 25.
float Percent(float part, float whole) { return whole != 0 ? part * 100 / whole : 0; }

}  // namespace

// Floats and the date are compared exactly, so a record holding a NaN is unequal even to its own
// copy.
bool operator==(const one_text_stats_rec& a, const one_text_stats_rec& b) {
  return SameTriple(a.tokens_used, b.tokens_used) && SameTriple(a.sentences, b.sentences) &&
         SameTriple(a.paragraphs, b.paragraphs) && SameTriple(a.headings, b.headings) &&
         SameTriple(a.sections, b.sections) && a.tokens == b.tokens &&
         a.stoplist_tokens_removed == b.stoplist_tokens_removed &&
         a.stoplist_types_removed == b.stoplist_types_removed && a.numbers_removed == b.numbers_removed &&
         a.types == b.types && a.sttr_basis == b.sttr_basis && a.sum_of_running_words_used == b.sum_of_running_words_used &&
         a.date == b.date && a.exists == b.exists && a.text_size == b.text_size && SameTriple(a.sttr, b.sttr) &&
         a.word_lengths == b.word_lengths && a.folder_index == b.folder_index && a.filename == b.filename;
}

// Once a write fails the rest are skipped, but bytes already written stay in the stream.
bool WriteStatsRecord(TStream& s, const one_text_stats_rec& r) {
  bool ok = WriteTriple(s, r.tokens_used) && WriteTriple(s, r.sentences) && WriteTriple(s, r.paragraphs) &&
            WriteTriple(s, r.headings) && WriteTriple(s, r.sections);
  for (int32_t v : {r.tokens, r.stoplist_tokens_removed, r.stoplist_types_removed, r.numbers_removed, r.types,
                    r.sttr_basis, r.sum_of_running_words_used})
    ok = ok && WriteInt32(s, v);
  ok = ok && WriteDouble(s, r.date) && WriteBool(s, r.exists);
  // The bool ends at offset 97; three zero bytes bring text_size to offset 100.
  for (int i = 0; i < 3; ++i) ok = ok && WriteByte(s, 0);
  ok = ok && WriteInt32(s, r.text_size) && WriteTriple(s, r.sttr);
  for (int32_t v : r.word_lengths) ok = ok && WriteInt32(s, v);
  // The zero fills offsets 320 to 323, so that folder_index ends the record at byte 328.
  return ok && WriteInt32(s, 0) && WriteInt32(s, r.folder_index);
}

bool ReadStatsRecord(TStream& s, one_text_stats_rec& rec) {
  // A stream that is too short is refused before any byte is consumed; a failure further on leaves
  // the position partway through the record.
  if (s.Remaining() < one_text_stats_rec::kStoredSize) return false;
  one_text_stats_rec r;
  // The name is not among the stored bytes, so it is carried over here; otherwise the assignment
  // at the end would blank it.
  r.filename = rec.filename;
  bool ok = ReadTriple(s, r.tokens_used) && ReadTriple(s, r.sentences) && ReadTriple(s, r.paragraphs) &&
            ReadTriple(s, r.headings) && ReadTriple(s, r.sections);
  for (int32_t* v : {&r.tokens, &r.stoplist_tokens_removed, &r.stoplist_types_removed, &r.numbers_removed, &r.types,
                     &r.sttr_basis, &r.sum_of_running_words_used})
    ok = ok && ReadInt32(s, *v);
  uint8_t padding = 0;
  ok = ok && ReadDouble(s, r.date) && ReadBool(s, r.exists);
  // The padding is read only to move past it, and its value is not checked.
  for (int i = 0; i < 3; ++i) ok = ok && ReadByte(s, padding);
  ok = ok && ReadInt32(s, r.text_size) && ReadTriple(s, r.sttr);
  for (int32_t& v : r.word_lengths) ok = ok && ReadInt32(s, v);
  int32_t unused = 0;
  ok = ok && ReadInt32(s, unused) && ReadInt32(s, r.folder_index);
  if (ok) rec = r;
  return ok;
}

TStatsDataRec DataFromSort(const one_text_stats_rec& r, stats_sort_system key) {
  TStatsDataRec d;
  // A float holds whole numbers exactly only up to 16777216, so a larger count may come back
  // rounded.
  const auto f = [](double v) { return static_cast<float>(v); };
  switch (key) {
    // The one key that fills s and sets data_type to 1; n stays 0.
    case stats_filename: d.data_type = 1; d.s = r.filename; return d;
    case stats_textsize: d.n = f(r.text_size); break;
    case stats_tokens: d.n = f(r.tokens); break;
    case stats_tokens_used: d.n = f(r.tokens_used.count); break;
    case stats_sum_of_running_words_used_in_list: d.n = f(r.sum_of_running_words_used); break;
    case stats_types: d.n = f(r.types); break;
    case stats_type_token_ratio: d.n = Percent(f(r.types), f(r.tokens_used.count)); break;
    // The stored mean is scaled by the basis: a mean of 420 with a basis of 1000 gives 42. A basis
    // of zero or less gives 0.
    case stats_standardised_ttr: d.n = r.sttr_basis > 0 ? Percent(r.sttr.mean, f(r.sttr_basis)) : 0; break;
    case stats_standardised_ttr_sd: d.n = r.sttr_basis > 0 ? Percent(r.sttr.sd, f(r.sttr_basis)) : 0; break;
    case stats_standardised_ttr_basis: d.n = f(r.sttr_basis); break;
    case stats_word_length_mean:
    case stats_word_length_sd: {
      float m = 0, sd = 0;
      MeanAndSDWordLength(r, m, sd);
      d.n = key == stats_word_length_mean ? m : sd;
      break;
    }
    case stats_sentences: d.n = f(r.sentences.count); break;
    case stats_sentence_mean: d.n = r.sentences.mean; break;
    case stats_sentence_sd: d.n = r.sentences.sd; break;
    case stats_paragraphs: d.n = f(r.paragraphs.count); break;
    case stats_paragraph_mean: d.n = r.paragraphs.mean; break;
    case stats_paragraph_sd: d.n = r.paragraphs.sd; break;
    case stats_headings: d.n = f(r.headings.count); break;
    case stats_heading_mean: d.n = r.headings.mean; break;
    case stats_heading_sd: d.n = r.headings.sd; break;
    case stats_sections: d.n = f(r.sections.count); break;
    case stats_section_mean: d.n = r.sections.mean; break;
    case stats_section_sd: d.n = r.sections.sd; break;
    case stats_numbers_removed: d.n = f(r.numbers_removed); break;
    case stats_stoplist_tokens_removed: d.n = f(r.stoplist_tokens_removed); break;
    case stats_stoplist_types_removed: d.n = f(r.stoplist_types_removed); break;
    default:
      // The first letter key maps to slot 1 and the last to slot 50, so slot 0 is not reached. A
      // key outside the range leaves the value at 0.
      if (key >= stats_01_letter && key <= stats_50_letter) d.n = f(r.word_lengths[key - stats_01_letter + 1]);
      break;
  }
  return d;
}

// One word of length 2 and one of length 4 give a total of 2, a sum of 6 and a mean of 3; the
// squares add up to 2, so sd is the root of 2 / 1, about 1.41.
void MeanAndSDWordLength(const one_text_stats_rec& rec, float& m, float& sd) {
  double total = 0, sum = 0;
  for (int i = 1; i < one_text_stats_rec::kWordLengths; ++i) {
    total += rec.word_lengths[i];
    sum += static_cast<double>(i) * rec.word_lengths[i];
  }
  m = total > 0 ? static_cast<float>(sum / total) : 0;
  double squares = 0;
  for (int i = 1; i < one_text_stats_rec::kWordLengths; ++i) {
    const double deviation = static_cast<double>(m) - i;
    squares += deviation * deviation * rec.word_lengths[i];
  }
  // Dividing by total - 1 needs at least two words; with fewer, sd is 0.
  sd = total > 1 && squares > 0 ? static_cast<float>(std::sqrt(squares / (total - 1))) : 0;
}

void CompleteStandardDeviations(one_text_stats_rec& rec) {
  // Works in place, so it must run once per accumulation: a sum of 8 over 3 items becomes 2, and a
  // second call would treat that 2 as a sum. tokens_used is left alone.
  for (TCountMeanSD* t : {&rec.sentences, &rec.paragraphs, &rec.headings, &rec.sections, &rec.sttr})
    t->sd = t->count > 1 ? static_cast<float>(std::sqrt(static_cast<double>(t->sd) / (t->count - 1))) : 0;
}

}  // namespace qm::datamodel
