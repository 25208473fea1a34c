// The named fields of the records that say how texts are read and key words
// made: the text settings, the key-word settings, the text selections and
// the word-list index settings.
#include <climits>
#include <string>

#include "platform/text/code_pages.h"
#include "platform/text/languages.h"
#include "platform/toolhub/record_fields.h"

namespace qm::platform {

namespace {

// Builds the typeface fields with bare names. AddLanguageFields puts "typeface." in front of them,
// so "size" is reached as "typeface.size". The vector is made anew on each call and handed over by
// value, so no caller shares it with another.
std::vector<TRecordField<TTypefaceRec>> TypefaceFields() {
  using R = TTypefaceRec;
  // The order in this list is the order of the fields. Only the size has a range, 1 to 255, so a
  // size of 0 is outside it.
  return {
      Field<R>("charset", "Character set of the list typeface (0 the western one).", &R::Charset, &R::SetCharset),
      Within(Field<R>("size", "Point size of the list typeface.", &R::PointSize, &R::SetPointSize), 1, 255),
      Field<R>("name", "Name of the list typeface.", &R::FaceName, &R::SetFaceName),
  };
}

// The language block that begins both the text and the key-word settings.
template <class R>
void AddLanguageFields(std::vector<TRecordField<R>>& fields) {
  // The block is a template because both settings records offer accessors of the same names but
  // are separate types. A member added here must therefore exist, with its getter and setter, in
  // textsett_rec32 and in QM_keywords_settings_type32, or one of the two instantiations does not
  // compile.
  fields.push_back(Field<R>("language", "Name of the text language.", &R::LanguageName, &R::SetLanguageName));
  // Allowing pairs a wording of the rule with the test for it, so the two must be changed
  // together. The test on v > 0 has to come first: converting a negative double to uint32_t is
  // undefined in C++, and the && keeps such a value from reaching the cast. A positive number
  // passes only if FindLanguage returns an entry for it.
  fields.push_back(Allowing(Field<R>("lcid",
                                     "The text language as a language number (1033 English, 2057 British English).",
                                     &R::LCID, &R::SetLCID),
                            "a language number this program knows",
                            [](double v) { return v > 0 && FindLanguage(static_cast<uint32_t>(v)) != nullptr; }));
  fields.push_back(Allowing(Field<R>("code_page", "Code page of texts that are not Unicode (1252 western European).",
                                     &R::CodePage, &R::SetCodePage),
                            "437, 874, 932, 936, 949, 950, 1250 .. 1258, or -535 for UTF-8 (65001 in the "
                            "field's 16 bits)",
                            [](double v) {
                              // The detour through int64_t lets negative numbers be tested. UTF-8
                              // is 65001, which a signed 16-bit field shows as 65001 - 65536 =
                              // -535. Casting -535 to int64_t and then to uint16_t wraps it back
                              // to 65001, the number IsSupportedCodePage is asked about. A direct
                              // cast from a negative double to uint16_t would be undefined.
                              // Ordinary pages such as 1252 pass through unchanged, and 0 is
                              // refused before the lookup.
                              return v != 0 && IsSupportedCodePage(static_cast<uint16_t>(static_cast<int64_t>(v)));
                            }));
  fields.push_back(Field<R>("word_symbols",
                            "Up to ten characters that count as letters inside a word, such as the apostrophes ' "
                            "and \u2019 (an apostrophe left out here splits \"don't\" into two words).",
                            &R::WordSymbols, &R::SetWordSymbols));
  fields.push_back(Field<R>("symbols_at_start", "true: the word symbols may also start a word.",
                            &R::SymbolsAllowedAtStart, &R::SetSymbolsAllowedAtStart));
  fields.push_back(Field<R>("symbols_at_end", "true: the word symbols may also end a word.", &R::SymbolsAllowedAtEnd,
                            &R::SetSymbolsAllowedAtEnd));
  fields.push_back(Field<R>("hyphens_separate_words",
                            "true: a hyphen splits \"well-known\" into two words; false: the hyphen is part of the word.",
                            &R::HyphensSeparateWords, &R::SetHyphensSeparateWords));
  fields.push_back(Field<R>("language_saved", "true once these language settings were saved by the user.", &R::Saved,
                            &R::SetSaved));
  // The lower limit of 0 admits a language without a custom sort order. Only the count is offered
  // as a field here, not the entries.
  fields.push_back(Within(Field<R>("custom_sort_count", "Number of entries of the language's custom sort order.",
                                   &R::CustomSortCount, &R::SetCustomSortCount),
                         0, INT32_MAX));
  // The typeface is a record inside the settings, so its fields are joined on through the getter
  // and setter of the whole typeface. That way the "size" field need not know whether it belongs
  // to text or key-word settings.
  AddInnerFields(fields, "typeface.", TypefaceFields(), &R::Typeface, &R::SetTypeface);
}

// These fields serve twice: as the form of the text settings themselves and, with "text." in
// front, as part of the word-list index settings. Renaming "tags_ignored" here therefore also
// renames "text.tags_ignored" there.
std::vector<TRecordField<textsett_rec32>> TextSettingsFields() {
  using R = textsett_rec32;
  std::vector<TRecordField<R>> fields;
  AddLanguageFields(fields);
  fields.push_back(Field<R>("numbers_included",
                            "true: numbers such as 1984 are words as they stand; false: every number is counted "
                            "as the one word \"#\".",
                            &R::NumbersIncluded, &R::SetNumbersIncluded));
  fields.push_back(Field<R>("middle_chars_in_numbers", "true: characters such as . and , may stand inside numbers.",
                            &R::MiddleCharsInNumbers, &R::SetMiddleCharsInNumbers));
  fields.push_back(Field<R>("tags_ignored", "true: markup between the tag starts and ends below is not read as words.",
                            &R::TagsIgnored, &R::SetTagsIgnored));
  fields.push_back(Field<R>("ignore_tag_starts", "Up to six characters that open markup, paired with the tag ends.",
                            &R::IgnoreTagStarts, &R::SetIgnoreTagStarts));
  fields.push_back(Field<R>("ignore_tag_ends", "Up to six characters that close markup, paired with the tag starts.",
                            &R::IgnoreTagEnds, &R::SetIgnoreTagEnds));
  // Both limits of Within are allowed values, as the three treatments 0, 1 and 2 show. A further
  // treatment needs the upper limit raised as well as the description extended.
  fields.push_back(Within(Field<R>("tags_treatment",
                                   "0 tags dropped, 1 kept beside the word, 2 the tag stands for the word.",
                                   &R::TagsTreatment, &R::SetTagsTreatment),
                         0, 2));
  fields.push_back(Field<R>("must_use_unicode", "true: texts are always read as Unicode.", &R::MustUseUnicode,
                            &R::SetMustUseUnicode));
  fields.push_back(Field<R>("requires_precomposed", "true: letters with accents are composed before words are read.",
                            &R::RequiresPrecomposed, &R::SetRequiresPrecomposed));
  // The order of these names is tied to the marker numbers: the first belongs to kFirstMarker and
  // the others follow one by one. There are eight, so kLastMarker may be at most kFirstMarker + 7,
  // otherwise the loop reads past the end of the array.
  static constexpr const char* kMarkerNames[] = {"sentence start", "sentence end", "paragraph start", "paragraph end",
                                                 "heading start",  "heading end",  "section start",   "section end"};
  // Each marker gives two fields, its text and its automatic switch. The loop includes
  // kLastMarker, so the markers must be numbered without gaps.
  for (int marker = R::kFirstMarker; marker <= R::kLastMarker; ++marker) {
    // The field name carries the marker's own number, while the array of names is indexed from 0.
    // Were kFirstMarker 1, marker 3 would be called "marker.3" and take kMarkerNames[2],
    // "paragraph start".
    const std::string name = "marker." + std::to_string(marker);
    const std::string what = kMarkerNames[marker - R::kFirstMarker];
    // Lambdas stand in for member pointers because MarkerText and SetMarkerText also need the
    // marker number. They capture it by value since they are called long after the loop has ended;
    // a captured reference would then refer to a variable that is gone.
    fields.push_back(Field<R>(
        name + ".text", "Text that marks a " + what + " (at most 100 characters).",
        [marker](const R& r) { return r.MarkerText(marker); },
        [marker](R& r, const std::u16string& v) { r.SetMarkerText(marker, v); }));
    fields.push_back(Field<R>(
        name + ".automatic", "true: the " + what + " is found without a marker.",
        [marker](const R& r) { return r.MarkerAutomatic(marker); },
        [marker](R& r, bool v) { r.SetMarkerAutomatic(marker, v); }));
  }
  return fields;
}

// Holds three kinds of field side by side: choices that steer the next run, figures left by the
// last run, and the limits for links. The shared language block is added at the end.
std::vector<TRecordField<QM_keywords_settings_type32>> KeywordsSettingsFields() {
  using R = QM_keywords_settings_type32;
  std::vector<TRecordField<R>> fields;
  fields.push_back(Field<R>("reference_corpus",
                            "The reference corpus: a word-list file the texts' words are compared with. Empty: none "
                            "chosen yet (key words cannot be made from a text without one).",
                            &R::ReferenceCorpusName, &R::SetReferenceCorpusName));
  fields.push_back(Within(Field<R>("procedure",
                                   "How keyness is computed: 1 log-likelihood, 0 chi-square with Yates' correction.",
                                   &R::KeynessProcedure, &R::SetKeynessProcedure),
                         0, 1));
  // A p value is a probability, hence the range 0 to 1 and not a percentage. A limit of 0.05 is
  // entered as 0.05, not as 5.
  fields.push_back(Within(Field<R>("max_p",
                                   "Largest p value a word may have and still be key (smaller: fewer, stronger key "
                                   "words).",
                                   &R::MaxPValue, &R::SetMaxPValue),
                         0, 1));
  // The upper limit is 32767, lower than the INT32_MAX of the other counts in this list. Before
  // raising it, check what SetMinFrequency can take. The lower limit is 1 because a word that does
  // not occur cannot meet a minimum.
  fields.push_back(Within(Field<R>("min_frequency", "Fewest times a word must occur in the text to be key.",
                                   &R::MinFrequency, &R::SetMinFrequency),
                         1, INT16_MAX));
  fields.push_back(Within(Field<R>("number_wanted", "Most key words to keep (the strongest first).", &R::NumberWanted,
                                   &R::SetNumberWanted),
                         1, INT32_MAX));
  fields.push_back(Field<R>("negative_excluded",
                            "true: words unusually rare in the text (negative key words) are left out.",
                            &R::NegativeExcluded, &R::SetNegativeExcluded));
  // This one is a percentage from 0 to 100, unlike max_p. With 0 the condition drops no word,
  // since each word is in at least 0 percent of the texts.
  fields.push_back(Within(Field<R>("min_percent_of_texts",
                                   "For a word list of several texts: the smallest percentage of its texts a word "
                                   "must be in to be key.",
                                   &R::MinPercentOfTexts, &R::SetMinPercentOfTexts),
                         0, 100));
  fields.push_back(Field<R>("two_pass", "true: key words are made in two passes.", &R::TwoPass, &R::SetTwoPass));
  fields.push_back(Field<R>("full_lemma_processing", "true: lemmas are joined before keyness is computed.",
                            &R::FullLemmaProcessing, &R::SetFullLemmaProcessing));
  fields.push_back(Field<R>("several_texts", "true: the word list was made of several texts.", &R::SeveralTexts,
                            &R::SetSeveralTexts));
  fields.push_back(Field<R>("text_name", "The text word list of the last run.", &R::TextName, &R::SetTextName));
  // The figures of the last run have setters like the choices above, so they can be written as
  // well as read through the form. Zero is allowed for a text without running words.
  fields.push_back(Within(Field<R>("text_tokens", "Running words of the text in the last run.", &R::TextTokens,
                                   &R::SetTextTokens),
                         0, INT32_MAX));
  fields.push_back(Within(Field<R>("reference_tokens", "Running words of the reference corpus in the last run.",
                                   &R::ReferenceTokens, &R::SetReferenceTokens),
                         0, INT32_MAX));
  fields.push_back(Field<R>("plots_computed", "true: plots were computed in the last run.", &R::PlotsComputed,
                            &R::SetPlotsComputed));
  fields.push_back(Field<R>("links_computed", "true: links were computed in the last run.", &R::LinksComputed,
                            &R::SetLinksComputed));
  fields.push_back(Within(Field<R>("percent_found", "Percentage of texts found key in the last run.",
                                   &R::PercentFound, &R::SetPercentFound),
                         0, 100));
  fields.push_back(Within(Field<R>("min_cluster_phrase_frequency", "Links: fewest occurrences of a cluster phrase.",
                                   &R::MinClusterPhraseFrequency, &R::SetMinClusterPhraseFrequency),
                         0, INT32_MAX));
  fields.push_back(Within(Field<R>("min_link_partners", "Links: fewest partners a key word needs.",
                                   &R::MinLinkPartners, &R::SetMinLinkPartners),
                         0, INT32_MAX));
  fields.push_back(Within(Field<R>("link_hits_limit", "Links: most hits examined per key word.", &R::LinkHitsLimit,
                                   &R::SetLinkHitsLimit),
                         0, INT32_MAX));
  fields.push_back(Within(Field<R>("min_co_occurrences", "Links: fewest co-occurrences of two key words.",
                                   &R::MinCoOccurrences, &R::SetMinCoOccurrences),
                         0, INT32_MAX));
  // The names "min_link_span" and "max_link_span" are repeated as plain strings in the form built
  // by TextFormOf for this record. The compiler does not notice a mismatch, so rename them in both
  // places.
  fields.push_back(Within(Field<R>("min_link_span", "Links: nearest distance in words.", &R::MinLinkSpan,
                                   &R::SetMinLinkSpan),
                         0, INT32_MAX));
  fields.push_back(Within(Field<R>("max_link_span", "Links: farthest distance in words.", &R::MaxLinkSpan,
                                   &R::SetMaxLinkSpan),
                         0, INT32_MAX));
  fields.push_back(Field<R>("version", "Layout version of these settings.", &R::Version, &R::SetVersion));
  // The language block comes last here, whereas TextSettingsFields puts it first. Its names share
  // one list with those above, so a new key-word field must not be called, say, "language" or
  // "lcid".
  AddLanguageFields(fields);
  return fields;
}

// TList must offer kCount, Item and SetItem, with items numbered from 1 to kCount. The argument
// what supplies both the wording of the descriptions and the start of the field names.
template <class TList>
std::vector<TRecordField<TList>> SelectionFields(const std::string& what) {
  using R = TSelectTextFile_RecW;
  // One set of fields describes a single item and serves as the pattern for all of them. It stays
  // const so that the numbering below cannot alter it.
  const std::vector<TRecordField<R>> item_fields = {
      Field<R>("text", "The text to find (at most 80 characters).", &R::Text, &R::SetText),
      Field<R>("pattern", "The pattern of character codes to test.", &R::Pattern, &R::SetPattern),
      Field<R>("follow_up", "The text that follows it.", &R::FollowUp, &R::SetFollowUp),
      Field<R>("length", "Length of the text.", &R::Length, &R::SetLength),
      Field<R>("stored_flag", "Stored flag.", &R::StoredFlag, &R::SetStoredFlag),
      Field<R>("test_pattern", "true: the pattern is tested.", &R::TestPattern, &R::SetTestPattern),
  };
  std::vector<TRecordField<TList>> fields;
  for (int i = 1; i <= TList::kCount; ++i) {
    // A fresh copy is needed for each item because the next line puts text in front of the
    // description. Reusing one vector would pile the prefixes up, giving "criterion 2: criterion
    // 1: The text to find".
    std::vector<TRecordField<R>> numbered = item_fields;
    for (TRecordField<R>& field : numbered) field.meaning = what + " " + std::to_string(i) + ": " + field.meaning;
    // The field name starts with the first word of what, so spaces do not get into it. For
    // "criterion" there is no space: find returns npos, substr keeps the whole word, and item 2
    // gets names such as "criterion.2.text". The lambdas capture i by value because they outlive
    // the loop. A changed item goes back whole through SetItem.
    AddInnerFields(
        fields, what.substr(0, what.find(' ')) + "." + std::to_string(i) + ".", numbered,
        [i](const TList& list) { return list.Item(i); }, [i](TList& list, const R& item) { list.SetItem(i, item); });
  }
  return fields;
}

}  // namespace

// The form is a static local: it is built on the first call, once even if several threads arrive
// together, and lives until the program ends. Callers may therefore keep the reference.
template <>
const TRecordTextForm<textsett_rec32>& TextFormOf<textsett_rec32>() {
  static const TRecordTextForm<textsett_rec32> form{"Text settings: how texts are read into words.",
                                                    TextSettingsFields()};
  return form;
}

template <>
const TRecordTextForm<QM_keywords_settings_type32>& TextFormOf<QM_keywords_settings_type32>() {
  // The third part names two fields that belong together as lower and upper end, in that order.
  // Within can only limit each of them on its own, so their relation has to be given at the level
  // of the form.
  static const TRecordTextForm<QM_keywords_settings_type32> form{
      "Key-word settings: the reference corpus and what makes a word key.",
      KeywordsSettingsFields(),
      {{"min_link_span", "max_link_span"}}};
  return form;
}

template <>
const TRecordTextForm<TTextSelectAtAllList>& TextFormOf<TTextSelectAtAllList>() {
  // The word "criterion" becomes part of the field names, "criterion.1.text" and so on, and is not
  // just a label. Changing it changes the names by which the fields are addressed.
  static const TRecordTextForm<TTextSelectAtAllList> form{
      "Text selection: the criteria a text must meet to be read at all.",
      SelectionFields<TTextSelectAtAllList>("criterion")};
  return form;
}

template <>
const TRecordTextForm<TTextSelectWithinList>& TextFormOf<TTextSelectWithinList>() {
  static const TRecordTextForm<TTextSelectWithinList> form{
      "Text selection: the contexts between which a text is read.", SelectionFields<TTextSelectWithinList>("context")};
  return form;
}

// The longest cluster an index looks for, in words.
constexpr int kLongestIndexCluster = 102;

template <>
const TRecordTextForm<TWordlistIndexSettingsRec>& TextFormOf<TWordlistIndexSettingsRec>() {
  using R = TWordlistIndexSettingsRec;
  // The lambda is called on the spot, so the list can be built in several steps while the form
  // itself stays const and is made once.
  static const TRecordTextForm<R> form = [] {
    // The dots in names such as "cluster.min_length" are typed out here, because the cluster
    // values are members of this record itself and not of an inner one. Both cluster lengths share
    // the limits 1 to 102.
    std::vector<TRecordField<R>> fields = {
        Field<R>("layout_mark", "Layout mark of these settings.", &R::LayoutMark, &R::SetLayoutMark),
        Field<R>("conc_value", "Concordance value of the index.", &R::IndexConcValue, &R::SetIndexConcValue),
        Within(Field<R>("tokens_not_counted", "Running words the index does not count.", &R::TokensNotCounted,
                        &R::SetTokensNotCounted),
               0, INT32_MAX),
        Field<R>("process_all", "true: every text is indexed.", &R::IndexProcessAll, &R::SetIndexProcessAll),
        Field<R>("unicode", "true: the index is Unicode.", &R::IndexUnicode, &R::SetIndexUnicode),
        Field<R>("unicode_known", "true: whether the index is Unicode is known.", &R::IndexUnicodeKnown,
                 &R::SetIndexUnicodeKnown),
        Within(Field<R>("save_count", "Times the index was saved.", &R::IndexSaveCount, &R::SetIndexSaveCount), 0,
               INT32_MAX),
        Within(Field<R>("min_type_frequency",
                        "Fewest occurrences of a word to be read from the index (1 all; 0 the shared setting).",
                        &R::IndexMinTypeFrequency, &R::SetIndexMinTypeFrequency),
               0, INT32_MAX),
        Within(Field<R>("cluster.min_length", "Clusters: fewest words.", &R::ClusterMinLength,
                        &R::SetClusterMinLength),
               1, kLongestIndexCluster),
        Within(Field<R>("cluster.max_length", "Clusters: most words (and the window they are looked for in).",
                        &R::ClusterMaxLength, &R::SetClusterMaxLength),
               1, kLongestIndexCluster),
        Within(Field<R>("cluster.min_frequency", "Clusters: fewest occurrences of a word.", &R::ClusterMinFrequency,
                        &R::SetClusterMinFrequency),
               0, INT32_MAX),
        Within(Field<R>("cluster.max_percent",
                        "Clusters: words above this percentage of all running words are passed over.",
                        &R::ClusterMaxPercent, &R::SetClusterMaxPercent),
               0, 100),
        Within(Field<R>("cluster.stop_at",
                        "Clusters: the boundary they may not cross: 0 none, 1 punctuation, 2 sentence, 3 paragraph, "
                        "4 heading, 5 section, 6 end of text.",
                        &R::ClusterStopAt, &R::SetClusterStopAt),
               0, 6),
        Within(Field<R>("cluster.max_seconds", "Clusters: most seconds spent on a word (0 no limit).",
                        &R::ClusterMaxSeconds, &R::SetClusterMaxSeconds),
               0, INT32_MAX),
        Field<R>("cluster.no_phrase_frames", "true: no phrase frames.", &R::ClusterNoPhraseFrames,
                 &R::SetClusterNoPhraseFrames),
        Field<R>("cluster.per_text", "true: clusters are counted per text.", &R::ClustersPerText,
                 &R::SetClustersPerText),
    };
    // The text settings form is fetched by call, which builds it first if nobody has asked for it
    // yet. Its prefixes nest: "size" became "typeface.size" there and becomes "text.typeface.size"
    // here. The prefix also keeps the joined fields apart from the index's own.
    AddInnerFields(fields, "text.", TextFormOf<textsett_rec32>().fields, &R::TextSettings, &R::SetTextSettings);
    AddInnerFields(fields, "relationships.", TextFormOf<TMutual_info_settings32>().fields, &R::RelationshipSettings,
                   &R::SetRelationshipSettings);
    // The list is moved into the form, so fields must not be used after this point; further fields
    // have to be added above.
    return TRecordTextForm<R>{"Word-list index settings: the text and relationship settings an index is built with.",
                              std::move(fields),
                              {{"cluster.min_length", "cluster.max_length"}}};
  }();
  return form;
}

}  // namespace qm::platform
