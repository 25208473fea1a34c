// The named fields of the other stored records: concordance, relationship,
// key-word database, colour, printer, plot and list-tool settings.
#include <climits>
#include <functional>
#include <string>

#include "platform/toolhub/record_fields.h"

namespace qm::platform {

namespace {

// count fields named prefix.0 .. prefix.(count-1), read with get(rec, i).
template <class R, class TGet, class TSet>
void AddNumberedFields(std::vector<TRecordField<R>>& fields, const std::string& prefix, int count,
                       const std::string& meaning, TGet get, TSet set, const char* const* names = nullptr) {
  // The lambdas outlive this loop, so they hold their own copies of i and of the accessor.
  // std::invoke lets get and set be pointers to member functions: with the prefix sort_type and a
  // count of 3, the field sort_type.2 calls r.SortType(2) and r.SetSortType(2, v).
  for (int i = 0; i < count; ++i) {
    // names replaces the number in the field's name and meaning but not the index handed to the
    // accessors: page.top still reads PageRect(1). The array must hold at least count entries, in
    // the order of the accessor's indexes.
    const std::string which = names != nullptr ? names[i] : std::to_string(i);
    fields.push_back(Field<R>(
        prefix + "." + which, meaning + " (" + which + ").", [get, i](const R& r) { return std::invoke(get, r, i); },
        [set, i](R& r, auto v) { std::invoke(set, r, i, v); }));
  }
}

// The same, each field a colour.
template <class R, class TGet, class TSet>
void AddNumberedColours(std::vector<TRecordField<R>>& fields, const std::string& prefix, int count,
                        const std::string& meaning, TGet get, TSet set, const char* const* names = nullptr) {
  // The vector may already hold fields that are not colours, so the position before the additions
  // is remembered and the loop below touches just the new ones.
  const std::size_t first = fields.size();
  AddNumberedFields(fields, prefix, count, meaning, get, set, names);
  for (std::size_t k = first; k < fields.size(); ++k) fields[k] = AColour(std::move(fields[k]));
}

// Boundary levels at which a span or cluster stops: 0 no limit,
// 1 punctuation, 2 sentence, 3 paragraph, 4 heading, 5 section, 6 end of
// text.
constexpr int kLastBoundaryLevel = 6;
// Words either side of the search word a concordance line keeps sort
// positions for (position 50 is the search word).
constexpr int kWordsEitherSide = 50;
// Words a concordance line holds at most (sort positions 0 .. 100), the
// longest a cluster can be.
constexpr int kWordsOfALine = 101;
// A plot is drawn in a grid column no wider than a screen.
constexpr int kMostPlotDivisions = 1000;

// Builds the single fields first, with their ranges, and then appends the groups that exist once
// per sort level. The accessors are the record's own, so this function knows nothing of where a
// value lies in the record. A field not wrapped in Within gets no narrower range here.
std::vector<TRecordField<TConcSettingsRec32>> ConcordanceFields() {
  using R = TConcSettingsRec32;
  // Ranges follow from what a line can hold. Horizons end at 50, the words kept on one side;
  // cluster lengths end at 101, which is 50 + 1 + 50. hide_options ends at 31 because five bits
  // give 1 + 2 + 4 + 8 + 16; a value of 5 hides kinds 0 and 2. Despite their names,
  // cluster_size_smallest and cluster_size_largest are reaches to the left and to the right, so
  // the first may exceed the second. avoid_distance has no lower limit because a negative value
  // switches the check off.
  std::vector<TRecordField<R>> fields = {
      Field<R>("search_word", "The search word or phrase.", &R::SearchWord, &R::SetSearchWord),
      Field<R>("exclusion_words", "Words whose lines are left out.", &R::ExclusionWords, &R::SetExclusionWords),
      Field<R>("exclusions_in_use", "true: the exclusion words apply.", &R::ExclusionsInUse, &R::SetExclusionsInUse),
      Field<R>("context_words", "Words that must be near the search word.", &R::ContextWords, &R::SetContextWords),
      Field<R>("context_words_in_use", "true: the context words apply.", &R::ContextWordsInUse,
               &R::SetContextWordsInUse),
      Within(Field<R>("entries_wanted_per_search_word", "Most lines per search word.", &R::EntriesWantedPerSw,
                      &R::SetEntriesWantedPerSw),
             1, INT32_MAX),
      Within(Field<R>("lines_after_merge", "Lines after a merge.", &R::LinesAfterMerge, &R::SetLinesAfterMerge), 0,
             INT32_MAX),
      Within(Field<R>("merge_total_1", "First total of a merge.", &R::MergeTotal1, &R::SetMergeTotal1), 0,
             INT32_MAX),
      Within(Field<R>("merge_total_2", "Second total of a merge.", &R::MergeTotal2, &R::SetMergeTotal2), 0,
             INT32_MAX),
      Within(Field<R>("collocate_horizon_left", "Words to the left of the search word in which collocates are counted.",
                      &R::CollocateHorizonLeft, &R::SetCollocateHorizonLeft),
             0, kWordsEitherSide),
      Within(Field<R>("collocate_horizon_right",
                      "Words to the right of the search word in which collocates are counted.",
                      &R::CollocateHorizonRight, &R::SetCollocateHorizonRight),
             0, kWordsEitherSide),
      Within(Field<R>("context_horizon_left", "Words to the left searched for context words.",
                      &R::ContextHorizonLeft, &R::SetContextHorizonLeft),
             0, kWordsEitherSide),
      Within(Field<R>("context_horizon_right", "Words to the right searched for context words.",
                      &R::ContextHorizonRight, &R::SetContextHorizonRight),
             0, kWordsEitherSide),
      Within(Field<R>("cluster_size_smallest", "Clusters: words to the left of the search word they may start at.",
                      &R::ClusterSizeSmallest, &R::SetClusterSizeSmallest),
             0, kWordsEitherSide),
      Within(Field<R>("cluster_size_largest", "Clusters: words to the right of the search word they may start at.",
                      &R::ClusterSizeLargest, &R::SetClusterSizeLargest),
             0, kWordsEitherSide),
      Within(Field<R>("min_cluster_frequency", "Clusters: fewest occurrences.", &R::MinClusterFrequency,
                      &R::SetMinClusterFrequency),
             1, INT16_MAX),
      Within(Field<R>("min_cluster_length", "Clusters: fewest words.", &R::MinClusterLength,
                      &R::SetMinClusterLength),
             1, kWordsOfALine),
      Within(Field<R>("max_cluster_length", "Clusters: most words.", &R::MaxClusterLength, &R::SetMaxClusterLength),
             1, kWordsOfALine),
      Field<R>("keep_cluster_case", "true: clusters keep their case.", &R::KeepClusterCase, &R::SetKeepClusterCase),
      Field<R>("keep_collocate_case", "true: collocates keep their case.", &R::KeepCollocateCase,
               &R::SetKeepCollocateCase),
      Within(Field<R>("collocates_stop_at",
                      "Where collocates and clusters stop: 0 no limit, 1 punctuation, 2 sentence, 3 paragraph, "
                      "4 heading, 5 section, 6 end of text.",
                      &R::CollocatesStopAt, &R::SetCollocatesStopAt),
             0, kLastBoundaryLevel),
      Field<R>("min_collocate_length", "Shortest collocate.", &R::MinCollocateLength, &R::SetMinCollocateLength),
      Field<R>("min_collocate_frequency", "Fewest occurrences of a collocate.", &R::MinCollocateFrequency,
               &R::SetMinCollocateFrequency),
      Field<R>("min_collocate_texts", "Fewest texts a collocate is in.", &R::MinCollocateTexts,
               &R::SetMinCollocateTexts),
      Field<R>("drop_collocate_stop_words", "true: stop words are not collocates.", &R::DropCollocateStopWords,
               &R::SetDropCollocateStopWords),
      Within(Field<R>("association_measure",
                      "Association measure of collocates: 0 Dice, 1 mutual information, 2 MI3, 3 Z score, "
                      "4 log-likelihood, 5 T score.",
                      &R::AssociationMeasure, &R::SetAssociationMeasure),
             0, 5),
      Field<R>("characters_kept", "Characters of context kept per line.", &R::CharactersKept,
               &R::SetCharactersKept),
      Within(Field<R>("characters_for_text_only", "Characters of context for a text-only copy.",
                      &R::CharactersForTextOnly, &R::SetCharactersForTextOnly),
             0, INT32_MAX),
      Field<R>("display_options", "Display option bits.", &R::DisplayOptions, &R::SetDisplayOptions),
      Within(Field<R>("hide_options", "Hide option bits: tags of kinds 0 to 4 hidden (bits 0 to 4).",
                      &R::HideOptions, &R::SetHideOptions),
             0, 31),
      Field<R>("plot_options", "Plot option bits.", &R::PlotOptions, &R::SetPlotOptions),
      Within(Field<R>("format_byte",
                      "Layout of the search words in a concordance file: 0 not stored apart, 3 this version's.",
                      &R::FormatByte, &R::SetFormatByte),
             0, 3),
      Within(Field<R>("barrier_level",
                      "Boundary at which context-word and exclusion searches stop (0 none; 1 .. 6 as "
                      "collocates_stop_at).",
                      &R::BarrierLevel, &R::SetBarrierLevel),
             0, kLastBoundaryLevel),
      Field<R>("show_full_file_names", "true: file names are shown with their folders.", &R::ShowFullFileNames,
               &R::SetShowFullFileNames),
      Field<R>("skip_punctuation", "true: punctuation is skipped when sorting.", &R::SkipPunctuation,
               &R::SetSkipPunctuation),
      Field<R>("merge_search_words", "true: lines of several search words are merged.", &R::MergeSearchWords,
               &R::SetMergeSearchWords),
      Field<R>("positions_as_counts", "true: positions are shown as counts.", &R::PositionsAsCounts,
               &R::SetPositionsAsCounts),
      Field<R>("lemma_totals", "true: lemma totals are shown.", &R::LemmaTotals, &R::SetLemmaTotals),
      Field<R>("stop_list_applies", "true: the stop list applies to concordances.",
               &R::StopListAppliesToConcordances, &R::SetStopListAppliesToConcordances),
      Field<R>("search_words_tag_marked", "true: search words are marked by tags.", &R::SearchWordsTagMarked,
               &R::SetSearchWordsTagMarked),
      Field<R>("avoid_distance", "Distance at which a repeated search word is avoided; negative: not checked.",
               &R::AvoidDistance, &R::SetAvoidDistance),
      Field<R>("plot_computed", "true: the plot was computed.", &R::PlotComputed, &R::SetPlotComputed),
      Field<R>("clusters_computed", "true: clusters were computed.", &R::ClustersComputed, &R::SetClustersComputed),
      Field<R>("patterns_computed", "true: patterns were computed.", &R::PatternsComputed, &R::SetPatternsComputed),
      Field<R>("collocates_computed", "true: collocates were computed.", &R::CollocatesComputed,
               &R::SetCollocatesComputed),
      Field<R>("association_computed", "true: associations were computed.", &R::AssociationComputed,
               &R::SetAssociationComputed),
      Field<R>("timeline_computed", "true: the timeline was computed.", &R::TimelineComputed,
               &R::SetTimelineComputed),
  };
  // The index after the dot links the three groups: sort_type.1, sort_case_sensitive.1 and
  // sort_level_in_use.1 together describe one sort level, numbered from 0. The counts of the three
  // calls therefore have to stay equal.
  AddNumberedFields(fields, "sort_type", 3, "Sort by, at this sort level", &R::SortType, &R::SetSortType);
  AddNumberedFields(fields, "sort_case_sensitive", 3, "true: case-sensitive at this sort level",
                    &R::SortCaseSensitive, &R::SetSortCaseSensitive);
  AddNumberedFields(fields, "sort_level_in_use", 3, "true: this sort level is used", &R::SortLevelInUse,
                    &R::SetSortLevelInUse);
  return fields;
}

// The settings that decide which word pairs are counted come first, followed by one score
// threshold for each measure. The stop_at levels are the same 0 to 6 as in the concordance
// settings and share their upper limit.
std::vector<TRecordField<TMutual_info_settings32>> RelationshipFields() {
  using R = TMutual_info_settings32;
  // The position of a name is the index given to Threshold, so threshold.mi3 reads Threshold(2).
  // The order matches the numbers of association_measure in the concordance settings, 0 Dice to 5
  // T score. R::kMeasures is the record's count, not this array, and must not exceed the six names
  // listed.
  static constexpr const char* kMeasures[] = {"dice", "mi", "mi3", "z", "log_likelihood", "t"};
  // span starts at 1 because a span of 0 words would leave no neighbour to pair with. The minimum
  // counts may be 0, which excludes nothing, and max_percent runs to 100, at which no word is too
  // common.
  std::vector<TRecordField<R>> fields = {
      Field<R>("layout_version", "Layout version of these settings.", &R::LayoutVersion, &R::SetLayoutVersion),
      Within(Field<R>("span", "Words either side in which pairs are counted.", &R::Span, &R::SetSpan), 1,
             INT32_MAX),
      Within(Field<R>("min_frequency", "Fewest occurrences of a pair.", &R::MinFrequency, &R::SetMinFrequency), 0,
             INT32_MAX),
      Within(Field<R>("max_percent", "Highest percentage of all running words a word may make up.", &R::MaxPercent,
                      &R::SetMaxPercent),
             0, 100),
      Within(Field<R>("min_texts", "Fewest texts a pair must be in.", &R::MinTexts, &R::SetMinTexts), 0, INT32_MAX),
      Within(Field<R>("stop_at",
                      "Where a span stops: 0 no limit, 1 punctuation, 2 sentence, 3 paragraph, 4 heading, "
                      "5 section, 6 end of text.",
                      &R::StopAt, &R::SetStopAt),
             0, kLastBoundaryLevel),
      Field<R>("omit_self_pairs", "true: a word is not paired with itself.", &R::OmitSelfPairs,
               &R::SetOmitSelfPairs),
      Field<R>("omit_numbers", "true: numbers are not paired.", &R::OmitNumbers, &R::SetOmitNumbers),
      Field<R>("pairs_both_ways", "true: pairs count in both orders.", &R::PairsBothWays, &R::SetPairsBothWays),
      Field<R>("recompute_tokens", "true: running words are counted again.", &R::RecomputeTokens,
               &R::SetRecomputeTokens),
      Field<R>("look_left_too", "true: the span reaches left too.", &R::LookLeftToo, &R::SetLookLeftToo),
      Within(Field<R>("stop_list_use", "How the stop list applies: 0 not, 1 the first word, 2 the second, 3 either.",
                      &R::StopListUse, &R::SetStopListUse),
             0, 3),
      Field<R>("any_score_mode", "true: a pair meeting any threshold is kept.", &R::AnyScoreMode,
               &R::SetAnyScoreMode),
  };
  // No range is added to the thresholds, since scores such as mutual information and T score can
  // be negative: a pair that occurs less often than chance predicts scores below 0.
  AddNumberedFields(fields, "threshold", R::kMeasures, "Lowest score a pair must reach by this measure",
                    &R::Threshold, &R::SetThreshold, kMeasures);
  return fields;
}

// The list is complete as written, with no numbered groups to append, so it is returned directly.
// Counts start at 0, including the minimums, where 0 sets no lower limit in practice.
std::vector<TRecordField<TKWDBSettingsRec>> DatabaseFields() {
  using R = TKWDBSettingsRec;
  // The numbers of association_statistic are not quite those of association_measure in the
  // concordance settings. 1, 2, 4 and 5 mean the same in both, but 0 and 3 stand for none here,
  // while there they are Dice and Z score. A value cannot simply be copied from one to the other.
  // min_association_strength has no range, as some of these scores can be negative.
  return {
      Within(Field<R>("texts_in_database", "Key-word lists in the database.", &R::texts_in_database,
                      &R::Set_texts_in_database),
             0, INT32_MAX),
      Within(Field<R>("min_texts_for_entry", "Fewest lists a word must be key in to be an entry.",
                      &R::min_texts_for_entry, &R::Set_min_texts_for_entry),
             0, INT32_MAX),
      Within(Field<R>("min_associate_texts", "Fewest lists two key words must share to be associates.",
                      &R::min_associate_texts, &R::Set_min_associate_texts),
             0, INT32_MAX),
      Within(Field<R>("min_keywords_in_list", "Fewest key words a list must have.", &R::min_keywords_in_list,
                      &R::Set_min_keywords_in_list),
             0, INT32_MAX),
      Within(Field<R>("association_statistic",
                      "Association statistic: 0 or 3 none, 1 mutual information, 2 MI3, 4 log-likelihood, "
                      "5 T score.",
                      &R::association_statistic, &R::Set_association_statistic),
             0, 5),
      Field<R>("min_association_strength", "Weakest association kept.", &R::min_association_strength,
               &R::Set_min_association_strength),
      Field<R>("related_clusters_found", "true: related clusters were found.", &R::related_clusters_found,
               &R::Set_related_clusters_found),
      Within(Field<R>("related_cluster_count", "Related clusters found.", &R::related_cluster_count,
                      &R::Set_related_cluster_count),
             0, INT32_MAX),
  };
}

// Puts the colours of lists and word clouds together with the extra fonts' values, which share one
// indexed accessor although they are of two kinds. That accessor is why extra_font is added in two
// steps below.
std::vector<TRecordField<TColoursAndTypefacesRec>> ColourFields() {
  using R = TColoursAndTypefacesRec;
  // Names for the indexes of CloudColour, so cloud_colour.words is CloudColour(2). Reordering them
  // would make an existing file set the wrong colours, and R::kCloudColours must not exceed the
  // four names.
  static constexpr const char* kCloud[] = {"pen", "background", "words", "highlight"};
  std::vector<TRecordField<R>> fields = {
      AColour(Field<R>("text_colour", "Colour of list text, as 0x00BBGGRR.", &R::TextColour, &R::SetTextColour)),
      Field<R>("extra_font_byte", "Style byte of the lists' extra fonts.", &R::ExtraFontByte,
               &R::SetExtraFontByte),
  };
  // Values 0 and 1 are the colours of the lists' two extra fonts, 2 and 3
  // their point sizes.
  AddNumberedColours(fields, "extra_font", 2, "Colour of a list's extra font, as 0x00BBGGRR", &R::ExtraFontValue,
                     &R::SetExtraFontValue);
  // AddNumberedFields counts from 0, so the point sizes are added by hand, continuing the names as
  // extra_font.2 and extra_font.3. They must not go through AddNumberedColours, since a size such
  // as 12 is a plain number from 0 to 255. Both lambdas copy i, which is gone once the loop ends.
  for (int i = 2; i < 4; ++i)
    fields.push_back(Within(Field<R>("extra_font." + std::to_string(i),
                                     "Point size of a list's extra font (" + std::to_string(i) + "); 0 the list's own.",
                                     [i](const R& r) { return r.ExtraFontValue(i); },
                                     [i](R& r, int32_t v) { r.SetExtraFontValue(i, v); }),
                            0, 255));
  // Added last, after both parts of extra_font, with names instead of numbers after the dot.
  AddNumberedColours(fields, "cloud_colour", R::kCloudColours, "Word-cloud colour as 0x00BBGGRR", &R::CloudColour,
                     &R::SetCloudColour, kCloud);
  return fields;
}

// Two settings that work together: the flag says whether hits keep their surrounding text, and the
// number says how much of it.
std::vector<TRecordField<TPlotSettingsRec>> PlotFields() {
  using R = TPlotSettingsRec;
  // A hit's context is cut from a copy of the text around it, at most
  // 32,767 characters, half of them before the hit.
  constexpr int32_t kMostContextCharacters = 16383;
  // The upper limit is half of 32,767 rounded down, 16,383. It has to change together with the
  // size of the copied text described above, or a hit could ask for more than the copy holds.
  return {
      Field<R>("hit_contexts", "true: each hit of a plot keeps the text around it (shown as the pointer is over it).",
               &R::KeepsHitContexts, &R::SetKeepsHitContexts),
      Within(Field<R>("hit_context_characters", "Characters of text a hit keeps, centred on the hit.",
                      &R::HitContextCharacters, &R::SetHitContextCharacters),
             0, kMostContextCharacters),
  };
}

// One ranged count followed by four plain colours; they need different treatment, so the colours
// are appended by the helper and not listed with the count.
std::vector<TRecordField<TRulerAndPlotColoursRec>> RulerFields() {
  using R = TRulerAndPlotColoursRec;
  // The least value is 2, so a plot is split into at least two parts; the upper limit comes from
  // the width of a column, with one pixel for each of 1000 divisions.
  std::vector<TRecordField<R>> fields = {
      Within(Field<R>("plot_divisions", "Divisions of a plot (each at least a pixel wide in a plot's column).",
                      &R::PlotDivisions, &R::SetPlotDivisions),
             2, kMostPlotDivisions),
  };
  // No names are passed, so the keys are colour.0 to colour.3 and the number is the index given to
  // Colour.
  AddNumberedColours(fields, "colour", 4, "Ruler and plot colour as 0x00BBGGRR", &R::Colour, &R::SetColour);
  return fields;
}

// The page sides are measured in printer units, so they have a meaning in inches only together
// with units_per_inch: at 600 units per inch, a right side of 4800 lies 8 inches from the origin.
std::vector<TRecordField<TPrinterInfoRec>> PrinterFields() {
  using R = TPrinterInfoRec;
  // The order is that of the indexes PageRect takes: 0 left, 1 top, 2 right, 3 bottom. Changing it
  // would swap sides in files already written.
  static constexpr const char* kSides[] = {"left", "top", "right", "bottom"};
  std::vector<TRecordField<R>> fields = {
      Within(Field<R>("units_per_inch", "Printer units per inch.", &R::UnitsPerInch, &R::SetUnitsPerInch), 1,
             INT32_MAX),
  };
  // Marks where the sides begin, which is 1 as long as units_per_inch is the single field before
  // them.
  const std::size_t first_side = fields.size();
  AddNumberedFields(fields, "page", 4, "Side of the printed page, in printer units", &R::PageRect, &R::SetPageRect,
                    kSides);
  // AddNumberedFields takes no range, so the sides get theirs afterwards. Starting at first_side
  // leaves units_per_inch with its lower limit of 1; starting at 0 would give it 0 as well, a
  // value that cannot be used to convert units to inches.
  for (std::size_t k = first_side; k < fields.size(); ++k) fields[k] = Within(std::move(fields[k]), 0, INT32_MAX);
  return fields;
}

// The ten fields are five ranges, each with a highest and a lowest value. Their order as pairs is
// not expressed here but in the form that is built from this list.
std::vector<TRecordField<TCollocateScriptSettingsRec>> CollocateScriptFields() {
  using R = TCollocateScriptSettingsRec;
  std::vector<TRecordField<R>> fields = {
      Field<R>("max_word_length", "Longest word.", &R::MaxWordLength, &R::SetMaxWordLength),
      Field<R>("min_word_length", "Shortest word.", &R::MinWordLength, &R::SetMinWordLength),
      Field<R>("max_word_frequency", "Highest word frequency.", &R::MaxWordFrequency, &R::SetMaxWordFrequency),
      Field<R>("min_word_frequency", "Lowest word frequency.", &R::MinWordFrequency, &R::SetMinWordFrequency),
      Field<R>("max_texts", "Most texts.", &R::MaxTexts, &R::SetMaxTexts),
      Field<R>("min_texts", "Fewest texts.", &R::MinTexts, &R::SetMinTexts),
      Field<R>("max_collocate_frequency", "Highest collocate frequency.", &R::MaxCollocateFrequency,
               &R::SetMaxCollocateFrequency),
      Field<R>("min_collocate_frequency", "Lowest collocate frequency.", &R::MinCollocateFrequency,
               &R::SetMinCollocateFrequency),
      Field<R>("max_collocates", "Most collocates.", &R::MaxCollocates, &R::SetMaxCollocates),
      Field<R>("min_collocates", "Fewest collocates.", &R::MinCollocates, &R::SetMinCollocates),
  };
  // The loop gives every field in the list the same range, from 0 up. A field that needs another
  // range, or may be negative, has to be added after it.
  for (TRecordField<R>& field : fields) field = Within(std::move(field), 0, INT32_MAX);
  return fields;
}

}  // namespace

// The form is built by the first call and kept for the rest of the run, so callers may hold on to
// the reference. Initialising a local static is also safe when two threads make the first call at
// once.
template <>
const TRecordTextForm<TConcSettingsRec32>& TextFormOf<TConcSettingsRec32>() {
  // The last member pairs the two cluster lengths, smaller one first. Each has the range 1 to 101,
  // which by itself would accept a minimum of 5 with a maximum of 3. The names must match those in
  // ConcordanceFields exactly, so renaming a field means changing it here too.
  static const TRecordTextForm<TConcSettingsRec32> form{
      "Concordance settings.", ConcordanceFields(), {{"min_cluster_length", "max_cluster_length"}}};
  return form;
}

template <>
const TRecordTextForm<TMutual_info_settings32>& TextFormOf<TMutual_info_settings32>() {
  // No pairs are given: the minimums and the maximum percentage limit different quantities, so
  // none of them has to lie below another.
  static const TRecordTextForm<TMutual_info_settings32> form{"Relationship settings: how word pairs are scored.",
                                                             RelationshipFields()};
  return form;
}

template <>
const TRecordTextForm<TKWDBSettingsRec>& TextFormOf<TKWDBSettingsRec>() {
  // DatabaseFields runs once, when the static is first initialised; later calls return the same
  // form.
  static const TRecordTextForm<TKWDBSettingsRec> form{"Key-word database settings.", DatabaseFields()};
  return form;
}

template <>
const TRecordTextForm<TColoursAndTypefacesRec>& TextFormOf<TColoursAndTypefacesRec>() {
  // The title covers both halves of the record, the list fonts and the cloud colours.
  static const TRecordTextForm<TColoursAndTypefacesRec> form{"Colours and typefaces of lists and word clouds.",
                                                             ColourFields()};
  return form;
}

template <>
const TRecordTextForm<TPlotSettingsRec>& TextFormOf<TPlotSettingsRec>() {
  // The two plot settings have their own record, apart from the plot colours and divisions, which
  // belong to the ruler form.
  static const TRecordTextForm<TPlotSettingsRec> form{"Plot settings.", PlotFields()};
  return form;
}

template <>
const TRecordTextForm<TPrinterInfoRec>& TextFormOf<TPrinterInfoRec>() {
  // No order between opposite sides is stated here: left and right, or top and bottom, are checked
  // by their own ranges alone.
  static const TRecordTextForm<TPrinterInfoRec> form{"Printer measurements used to size columns and clouds.",
                                                     PrinterFields()};
  return form;
}

template <>
const TRecordTextForm<TRulerAndPlotColoursRec>& TextFormOf<TRulerAndPlotColoursRec>() {
  // The number of plot divisions is part of this form too, although the title speaks of colours.
  static const TRecordTextForm<TRulerAndPlotColoursRec> form{"Ruler and plot colours.", RulerFields()};
  return form;
}

template <>
const TRecordTextForm<TClipboardSettingsRec>& TextFormOf<TClipboardSettingsRec>() {
  // The empty braces are an empty field list, so no value of this record can be addressed by name.
  // A setting that is to be editable in the text file needs a Field entry here.
  static const TRecordTextForm<TClipboardSettingsRec> form{
      "Clipboard settings (kept whole; no setting has a name here).", {}};
  return form;
}

template <>
const TRecordTextForm<TWordCloudSettingsRec>& TextFormOf<TWordCloudSettingsRec>() {
  using R = TWordCloudSettingsRec;
  // With two fields the list is written in place instead of in a function of its own.
  // background_shape runs from 0 to 4, so a new shape needs both a higher limit and an addition to
  // the meaning text.
  static const TRecordTextForm<R> form{
      "Word-cloud settings.",
      {Within(Field<R>("background_shape",
                       "Shape behind each word: 0 none, 1 a filled rectangle, 2 a rounded rectangle, 3 a circle, "
                       "4 an ellipse.",
                       &R::BackgroundShape, &R::SetBackgroundShape),
              0, 4),
       Field<R>("alternate_vertical", "true: every other word stands upright.", &R::AlternateVertical,
                &R::SetAlternateVertical)}};
  return form;
}

template <>
const TRecordTextForm<TMovingWindowSettingsRec>& TextFormOf<TMovingWindowSettingsRec>() {
  using R = TMovingWindowSettingsRec;
  // Both counts accept 0 and have no upper limit beyond that of a 32-bit number. They are
  // independent of each other, so no pair is given.
  static const TRecordTextForm<R> form{
      "Moving-window settings.",
      {Within(Field<R>("commonest_words", "Commonest words followed.", &R::CommonestWords, &R::SetCommonestWords),
              0, INT32_MAX),
       Within(Field<R>("min_frequency_in_window", "Fewest occurrences in a window.", &R::MinFrequencyInWindow,
                       &R::SetMinFrequencyInWindow),
              0, INT32_MAX)}};
  return form;
}

template <>
const TRecordTextForm<DetConsistSettings>& TextFormOf<DetConsistSettings>() {
  using R = DetConsistSettings;
  // min_lists is not tied to number_of_lists by this form: a minimum of 5 with 3 lists compared
  // passes both ranges, since each is checked for itself.
  static const TRecordTextForm<R> form{
      "Detailed consistency settings.",
      {Within(Field<R>("number_of_lists", "Lists compared.", &R::NumberOfLists, &R::SetNumberOfLists), 0,
              INT32_MAX),
       Field<R>("show_as_percentages", "true: shown as percentages.", &R::ShowAsPercentages,
                &R::SetShowAsPercentages),
       Within(Field<R>("min_total_frequency", "Lowest total frequency.", &R::MinTotalFrequency,
                       &R::SetMinTotalFrequency),
              0, INT32_MAX),
       Within(Field<R>("min_lists", "Fewest lists a word must be in.", &R::MinLists, &R::SetMinLists), 0,
              INT32_MAX)}};
  return form;
}

template <>
const TRecordTextForm<TCollocateScriptSettingsRec>& TextFormOf<TCollocateScriptSettingsRec>() {
  // Five pairs cover the ten fields. Each names the lower end first, although
  // CollocateScriptFields lists the upper end first, so the order here must not be copied from
  // there. A range added to the record needs its two fields in that function and a pair in this
  // list, spelled the same.
  static const TRecordTextForm<TCollocateScriptSettingsRec> form{
      "Collocate-script ranges.",
      CollocateScriptFields(),
      {{"min_word_length", "max_word_length"},
       {"min_word_frequency", "max_word_frequency"},
       {"min_texts", "max_texts"},
       {"min_collocate_frequency", "max_collocate_frequency"},
       {"min_collocates", "max_collocates"}}};
  return form;
}

}  // namespace qm::platform
