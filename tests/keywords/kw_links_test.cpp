// Links and link clusters of hand-made plot rows: co-occurrences within the
// span, the phrases they make, the hits limit, the minimum partners and
// co-occurrences, partners named by their plot rows, and the rows' streams.
#include <gtest/gtest.h>

#include <vector>

#include "datamodel/heading_sets.h"
#include "keywords/kw_links.h"
#include "kw_test_support.h"
#include "platform/rt/stream.h"
#include "platform/rt/strings.h"
#include "platform/text/case_mapping.h"

namespace qm::keywords {
namespace {

// Plot rows written by hand stand in for a real text, and the links and link clusters computed
// from them are compared with pairs worked out from the word positions. In the fixture, Plot fills
// plots_ and marks the plots as computed, then Compute stores the limits in the shared settings
// and fills links_ and clusters_ from those rows. Plot therefore has to run before Compute. The
// results are read back through Clusters, LinkOf and PartnerWords, which keep list order, so the
// comparisons check order as well as content. The last tests use no fixture: they cover custom
// sorting, a malformed row and the phrase notation.
struct TPlotRow {
  std::u16string word;
  std::vector<int32_t> positions;
};

// The defaults let a single co-occurrence within five words make a link and a phrase, so a test
// sets just the limit it is about.
struct TLinkSettings {
  int32_t min_cluster_freq = 1;
  int32_t min_partners = 1;
  int32_t hits_limit = 500;
  int32_t min_co_occurrences = 1;
  int32_t min_span = 1;
  int32_t max_span = 5;
};

class KWLinksTest : public testing::KeywordsTest {
protected:
  // Rows are appended, never cleared, so a second call numbers its rows after those already there.
  void Plot(const std::vector<TPlotRow>& rows) {
    for (const TPlotRow& row : rows) {
      TKWPlot_entry_rec rec;
      rec.w = datamodel::TStoredWord(row.word);
      rec.hits = static_cast<int32_t>(row.positions.size());
      rec.words_in_file = 1000;
      auto positions = std::make_unique<datamodel::TGeneralPlotDataList>(1000, 4);
      for (int32_t p : row.positions) positions->Add({p, u""});
      plots_.Add(std::make_unique<TKWPlotEntry>(&plots_, rec, std::move(positions), true, false));
    }
    // While this flag is false ComputeAllLinks returns true but leaves the lists empty, as
    // NothingWithoutPlotsOrWhileBusy checks.
    settings_.SetPlotsComputed(true);
  }

  // The limits are not arguments of ComputeAllLinks; they reach it through the shared settings, so
  // they must be stored before the call.
  bool Compute(const TLinkSettings& s = {}) {
    platform::QM_keywords_settings_type32 shared;
    // Reading the current settings first keeps the values of the fields not set below.
    platform::GetKeywordsSettings(shared);
    shared.SetMinClusterPhraseFrequency(s.min_cluster_freq);
    shared.SetMinLinkPartners(s.min_partners);
    shared.SetLinkHitsLimit(s.hits_limit);
    shared.SetMinCoOccurrences(s.min_co_occurrences);
    shared.SetMinLinkSpan(s.min_span);
    shared.SetMaxLinkSpan(s.max_span);
    platform::SetKeywordsSettings(shared);
    return ComputeAllLinks(plots_, links_, clusters_, settings_);
  }

  std::vector<std::pair<std::u16string, int32_t>> Clusters() const {
    std::vector<std::pair<std::u16string, int32_t>> rows;
    for (int32_t i = 0; i < clusters_.Count(); ++i)
      rows.emplace_back(clusters_.ClusterData(i).cluster, clusters_.ClusterData(i).freq);
    return rows;
  }

  // The link row of word in list; nullptr when it has none.
  static const TKWLink_entry_rec* LinkOf(const TKWLinkList& list, const std::u16string& word) {
    // The pointer returned leads into the list's own row, so it must not be kept once the list is
    // computed again.
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Entry(i)->data.w.Wide() == word) return &list.Entry(i)->data;
    return nullptr;
  }
  const TKWLink_entry_rec* LinkOf(const std::u16string& word) { return LinkOf(links_, word); }

  // Gives the partners in their stored order. A word without a link row gives an empty vector, the
  // same as a row without partners would.
  static std::vector<std::u16string> PartnerWords(const TKWLinkList& list, const std::u16string& word) {
    std::vector<std::u16string> words;
    if (const TKWLink_entry_rec* link = LinkOf(list, word))
      for (int32_t partner : link->integer_links) words.push_back(list.PartnerWord(partner));
    return words;
  }
  std::vector<std::u16string> PartnerWords(const std::u16string& word) { return PartnerWords(links_, word); }

  platform::QM_keywords_settings_type32 settings_;
  // links_ is built on plots_, so plots_ must be declared before it: members are constructed in
  // this order and destroyed in the reverse one.
  TKWPlotList plots_{nullptr, 0, 1252, 1033};
  TKWLinkList links_{0, 1252, 1033, plots_};
  TKWClusterList clusters_{0, 1252, 1033};
};

// The word at the lower position opens the phrase, and each word standing between the two adds a
// dot: 10 and 15 leave four words between them, hence [....].
struct PhraseCase {
  int32_t alpha_at;
  int32_t beta_at;
  const char16_t* phrase;  // nullptr: no link
};

class KWLinkPhraseTest : public KWLinksTest, public ::testing::WithParamInterface<PhraseCase> {};

TEST_P(KWLinkPhraseTest, APairWithinTheSpanMakesOnePhrase) {
  const PhraseCase& c = GetParam();
  Plot({{u"alpha", {c.alpha_at}}, {u"beta", {c.beta_at}}});
  ASSERT_TRUE(Compute());
  // A pair too far apart is no failure: Compute has returned true, but neither word gets a link
  // row. The return also keeps the checks below from dereferencing a null link.
  if (c.phrase == nullptr) {
    EXPECT_TRUE(Clusters().empty());
    EXPECT_EQ(links_.Count(), 0);
    EXPECT_EQ(plots_.Entry(0)->data.links, 0);
    return;
  }
  EXPECT_EQ(Clusters(), (std::vector<std::pair<std::u16string, int32_t>>{{c.phrase, 1}}));
  // One co-occurrence makes one phrase but two link rows, since each word is the other's partner.
  EXPECT_EQ(PartnerWords(u"alpha"), std::vector<std::u16string>{u"beta"});
  EXPECT_EQ(PartnerWords(u"beta"), std::vector<std::u16string>{u"alpha"});
  EXPECT_EQ(LinkOf(u"alpha")->integer_strengths, std::vector<int32_t>{1});
  EXPECT_EQ(plots_.Entry(0)->data.links, 1);
  EXPECT_EQ(plots_.Entry(1)->data.links, 1);
  EXPECT_TRUE(settings_.LinksComputed());
}

// With the default maximum span of 5, a distance of 5 (10 and 15) still links. A distance of 6
// does not, whether beta follows at 16 or precedes at 4.
INSTANTIATE_TEST_SUITE_P(Spans, KWLinkPhraseTest,
                         ::testing::Values(PhraseCase{10, 12, u"alpha [.] beta"},  // beta two words after
                                           PhraseCase{10, 9, u"beta alpha"},       // beta just before
                                           PhraseCase{10, 15, u"alpha [....] beta"},
                                           PhraseCase{10, 16, nullptr},            // beyond the span
                                           PhraseCase{10, 4, nullptr}));

TEST_F(KWLinksTest, PartnersAreThePlotRowsTheirWordsAreShownFrom) {
  // 600 hits exceed the default limit of 500, which is what keeps gamma out and sets
  // links_limit_reached.
  std::vector<int32_t> many(600);
  for (int32_t i = 0; i < 600; ++i) many[static_cast<std::size_t>(i)] = 1000 + i;
  // gamma, with more hits than the limit, takes no part, yet its plot row
  // stays before the others.
  Plot({{u"gamma", many}, {u"alpha", {10, 50}}, {u"beta", {12, 52, 90}}, {u"delta", {48}}});
  ASSERT_TRUE(Compute());
  EXPECT_TRUE(links_.links_limit_reached);
  EXPECT_EQ(LinkOf(u"gamma"), nullptr);
  // alpha meets beta twice and delta once: strongest first.
  EXPECT_EQ(PartnerWords(u"alpha"), (std::vector<std::u16string>{u"beta", u"delta"}));
  // Partners are numbered by plot row, with gamma counted as row 0: beta is 2 and delta 3.
  // Numbering the linked words alone would give 1 and 2.
  EXPECT_EQ(LinkOf(u"alpha")->integer_links, (std::vector<int32_t>{2, 3}));
  // Strengths run parallel to integer_links: 10/12 and 50/52 make 2 for beta, 48/50 makes 1 for
  // delta.
  EXPECT_EQ(LinkOf(u"alpha")->integer_strengths, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(PartnerWords(u"beta"), (std::vector<std::u16string>{u"alpha", u"delta"}));
  // Both partners have strength 1 here (48/50 and 48/52), and the tie leaves them in plot-row
  // order.
  EXPECT_EQ(PartnerWords(u"delta"), (std::vector<std::u16string>{u"alpha", u"beta"}));
  // The list goes by number of partners, then by word.
  EXPECT_EQ(links_.Entry(0)->data.w.Wide(), u"alpha");
  // The partners' column shows the weakest first.
  links_.SetGridHeadings(datamodel::NewStandardGridHeaderList(platform::list_type::KeyWordLinks,
                                                              platform::TTimeLinePlotbase{}, false));
  // Grid row 1 shows entry 0, alpha, whose partners are beta with 2 and delta with 1.
  int32_t row = 1;
  EXPECT_EQ(links_.DrawgridDataRec(TKWLinkList::kPartnerWordsColumn, row, TKWLinkList::kLinkGridKind, true).text,
            u"delta,beta");
  // The hit of beta at 90 has no neighbour and adds nothing. The two phrases with frequency 1
  // stand as plain character comparison puts them, a full stop coming before a closing bracket.
  EXPECT_EQ(Clusters(), (std::vector<std::pair<std::u16string, int32_t>>{{u"alpha [.] beta", 2},
                                                                          {u"delta [...] beta", 1},
                                                                          {u"delta [.] alpha", 1}}));
  // Links counted on the plot rows: alpha 3, beta 3, delta 2, gamma 0.
  EXPECT_EQ(plots_.Entry(0)->data.links, 0);
  // The count adds up strengths, not partners: alpha has two partners but 2 + 1 = 3 links.
  EXPECT_EQ(plots_.Entry(1)->data.links, 3);
  EXPECT_EQ(plots_.Entry(2)->data.links, 3);
  EXPECT_EQ(plots_.Entry(3)->data.links, 2);

  // A second computation counts the same.
  ASSERT_TRUE(Compute());
  // The counts on the plot rows must start afresh in each run; adding to the old ones would give 6
  // here.
  EXPECT_EQ(plots_.Entry(1)->data.links, 3);
  EXPECT_EQ(links_.Count(), 3);
}

// The user may sort the plots after the links were found, and save them
// so: the partners still name the same key words, then and in the file.
TEST_F(KWLinksTest, PartnersKeepTheirWordsWhenThePlotRowsAreSorted) {
  Plot({{u"alpha", {10, 50}}, {u"beta", {12, 52, 90}}, {u"delta", {48}}});
  ASSERT_TRUE(Compute());
  const std::vector<std::u16string> words{u"alpha", u"beta", u"delta"};
  std::vector<std::vector<std::u16string>> partners;
  for (const std::u16string& w : words) partners.push_back(PartnerWords(w));
  ASSERT_EQ(partners[0], (std::vector<std::u16string>{u"beta", u"delta"}));

  // By falling hits the rows become beta (3), alpha (2), delta (1). Row 1, which was beta when the
  // links were made, is now alpha, so a partner number read against the new rows would name the
  // wrong word.
  plots_.SetSort(by_hits);
  plots_.SetASortAscends(0, false);
  plots_.DoASort(-1, 0, plots_.Count() - 1, false);
  // Makes sure the sort really moved the rows, without which the next check would show nothing.
  ASSERT_EQ(plots_.WordOfRow(0), u"beta");
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(PartnerWords(words[i]), partners[i]);

  platform::TMemoryStream stream;
  // The plots go into the stream before the links and are read in the same order, because the
  // links read back find their partners' words in the new plots list.
  ASSERT_TRUE(plots_.SaveToStream(stream));
  ASSERT_TRUE(links_.SaveToStream(stream));
  TKWPlotList plots(nullptr, 0, 1252, 1033);
  TKWLinkList links(0, 1252, 1033, plots);
  stream.Seek(0);
  ASSERT_TRUE(plots.ReadFromStream(stream));
  ASSERT_TRUE(links.ReadFromStream(stream));
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(PartnerWords(links, words[i]), partners[i]);
  // In the file a partner is the plot row it was saved at.
  EXPECT_EQ(LinkOf(links, u"alpha")->integer_links, (std::vector<int32_t>{0, 2}));
}

TEST_F(KWLinksTest, LimitsOnPartnersCoOccurrencesAndPhrases) {
  Plot({{u"alpha", {10, 50}}, {u"beta", {12, 52}}, {u"delta", {48}}});
  TLinkSettings limits;
  // This limit works on a pair: alpha and beta meet twice and stay, while delta meets each of them
  // once and loses both.
  limits.min_co_occurrences = 2;
  limits.min_cluster_freq = 2;
  ASSERT_TRUE(Compute(limits));
  EXPECT_EQ(PartnerWords(u"alpha"), std::vector<std::u16string>{u"beta"});
  EXPECT_EQ(PartnerWords(u"delta"), std::vector<std::u16string>{});
  EXPECT_EQ(Clusters(), (std::vector<std::pair<std::u16string, int32_t>>{{u"alpha [.] beta", 2}}));

  // gamma meets alpha and beta; delta, moved, meets only beta. With two
  // partners wanted, delta's row goes, yet beta keeps delta.
  Plot({{u"gamma", {14}}});
  // Entry 2 is delta. At 56 it is 4 words from beta at 52 but 6 from alpha at 50, so beta is its
  // one partner.
  plots_.Entry(2)->plot_positions->Clear();
  plots_.Entry(2)->plot_positions->Add({56, u""});
  // Back to the defaults, so that a single co-occurrence counts again and the minimum of partners
  // is the one limit being tried.
  limits = {};
  limits.min_partners = 2;
  ASSERT_TRUE(Compute(limits));
  EXPECT_EQ(LinkOf(u"delta"), nullptr);
  EXPECT_EQ(PartnerWords(u"gamma"), (std::vector<std::u16string>{u"alpha", u"beta"}));
  // alpha leads with strength 2; delta and gamma, with 1 each, follow in plot-row order. The
  // minimum drops delta's own row, not its place among beta's partners.
  EXPECT_EQ(PartnerWords(u"beta"), (std::vector<std::u16string>{u"alpha", u"delta", u"gamma"}));
}

// Links come out by their number of partners and clusters by their
// frequency, the most first, whatever the plot rows' order.
TEST_F(KWLinksTest, LinksComeByPartnersAndClustersByFrequencyMostFirst) {
  // hub meets alpha, bravo and charlie once each, so it has three partners though its row is last.
  // xray and yankee meet twice but have one partner each, so they lead the clusters and close the
  // links.
  Plot({{u"xray", {500, 600}}, {u"yankee", {503, 603}}, {u"alpha", {102}}, {u"bravo", {202}}, {u"charlie", {302}},
        {u"hub", {100, 200, 300}}});
  ASSERT_TRUE(Compute());
  std::vector<std::u16string> link_words;
  for (int32_t i = 0; i < links_.Count(); ++i) link_words.push_back(links_.Entry(i)->data.w.Wide());
  EXPECT_EQ(link_words,
            (std::vector<std::u16string>{u"hub", u"alpha", u"bravo", u"charlie", u"xray", u"yankee"}));
  const auto clusters = Clusters();
  ASSERT_EQ(clusters.size(), 4u);
  EXPECT_EQ(clusters.front().second, 2) << "the phrase of xray and yankee comes first";
  for (std::size_t i = 1; i < clusters.size(); ++i) EXPECT_EQ(clusters[i].second, 1);
}

// Nothing to link is no failure: the lists stay empty and the result is
// still true.
// A person types the start of a word on the plot, links or clusters page:
// the first row whose word begins so is found, whatever the letters' case.
TEST_F(KWLinksTest, TheStartOfAWordTypedFindsItsRowInThePlotsLinksAndClusters) {
  Plot({{u"alpha", {10, 50}}, {u"beta", {12, 52, 90}}, {u"delta", {48}}});
  ASSERT_TRUE(Compute());
  ASSERT_GT(clusters_.Count(), 0);
  // The lists are held by their base class, so one loop runs the same search on all three.
  const struct {
    const char* page;
    datamodel::TQMBaseDataClass& list;
    // The blank after delta makes the match run past the first word of a phrase.
    std::u16string typed;
  } cases[] = {{"plot", plots_, u"DEL"}, {"links", links_, u"Be"}, {"clusters", clusters_, u"delta "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const int32_t found = c.list.Find_PosWordStr(c.typed, false, true, false, false, 0);
    ASSERT_GE(found, 0);
    // Both sides are lowered before comparing, because the typed text mixes its cases on purpose.
    EXPECT_EQ(platform::LowerCased(c.list.MainWordAsString(found), 1033).substr(0, c.typed.size()),
              platform::LowerCased(c.typed, 1033));
    EXPECT_EQ(c.list.Find_PosWordStr(u"gamma", false, true, false, false, 0), -1);
  }
}

// Plots not yet computed and a busy list both make the computation do nothing and still return
// true. The last run, with neither in the way, must leave both lists not busy.
TEST_F(KWLinksTest, NothingWithoutPlotsOrWhileBusy) {
  Plot({{u"alpha", {10}}, {u"beta", {12}}});
  settings_.SetPlotsComputed(false);
  EXPECT_TRUE(Compute());
  EXPECT_EQ(links_.Count(), 0);
  EXPECT_EQ(clusters_.Count(), 0);
  settings_.SetPlotsComputed(true);
  links_.SetListBusy(true);
  EXPECT_TRUE(Compute());
  EXPECT_EQ(links_.Count(), 0);
  links_.SetListBusy(false);
  EXPECT_TRUE(Compute());
  EXPECT_FALSE(links_.ListBusy());
  EXPECT_FALSE(clusters_.ListBusy());
}

TEST_F(KWLinksTest, RowsReadBackWithTheirHitsPositive) {
  Plot({{u"alpha", {10, 50}}, {u"beta", {12, 52}}});
  ASSERT_TRUE(Compute());
  platform::TMemoryStream stream;
  ASSERT_TRUE(links_.SaveToStream(stream));
  ASSERT_TRUE(clusters_.SaveToStream(stream));
  // Checked after saving, so it also shows that writing leaves the hits of the row in memory as
  // they were.
  EXPECT_EQ(LinkOf(u"alpha")->hits, 2);

  // This list is built on the fixture's plots_, since the stream holds just links and clusters,
  // read in the order they were written.
  TKWLinkList links(0, 1252, 1033, plots_);
  TKWClusterList clusters(0, 1252, 1033);
  stream.Seek(0);
  ASSERT_TRUE(links.ReadFromStream(stream));
  ASSERT_TRUE(clusters.ReadFromStream(stream));
  ASSERT_EQ(links.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(links.Entry(i)->data.hits, 2);
    EXPECT_EQ(links.Entry(i)->data.w, links_.Entry(i)->data.w);
    EXPECT_EQ(links.Entry(i)->data.integer_links, links_.Entry(i)->data.integer_links);
    EXPECT_EQ(links.Entry(i)->data.integer_strengths, links_.Entry(i)->data.integer_strengths);
  }
  ASSERT_EQ(clusters.Count(), 1);
  EXPECT_EQ(clusters.ClusterData(0).cluster, u"alpha [.] beta");
  EXPECT_EQ(clusters.ClusterData(0).freq, 2);
}

TEST(KWClusterSortTest, CustomOrderReplacesThePhraseLevels) {
  TKWClusterList clusters(0, 1252, 1033);
  for (const char16_t* phrase : {u"cab", u"bat", u"abc"})
    clusters.Add(std::make_unique<TKWLinkClusterEntry>(&clusters, TKWLinkClusterRec{phrase, 1}, true));
  // The custom order ranks c before b before a, so ascending gives cab, bat, abc, where the
  // alphabet would give abc, bat, cab.
  clusters.SetCustomSorting(u"c b a");
  clusters.SetSort(kwcluster_cluster);
  clusters.SetASortAscends(0, true);
  clusters.DoASort(-1, 0, clusters.Count() - 1, false);
  // The sort level asked for was the phrase; the custom one now stands in its place.
  EXPECT_EQ(clusters.fcurrentsort[0], kwcluster_customsort);
  std::vector<std::u16string> phrases;
  for (int32_t i = 0; i < clusters.Count(); ++i) phrases.push_back(clusters.ClusterData(i).cluster);
  EXPECT_EQ(phrases, (std::vector<std::u16string>{u"cab", u"bat", u"abc"}));
}

TEST(KWLinkRowTest, ACountBeyondTheStreamIsRefused) {
  platform::TMemoryStream s;
  platform::WriteInt32(s, -3);
  platform::WriteUnknownLengthPointer(s, std::u16string(u"alpha"));
  // The row claims 1000 partners, but just two numbers follow. Reading must return false and leave
  // integer_links empty rather than trust the count.
  platform::WriteInt32(s, 1000);
  platform::WriteInt32(s, 1);
  platform::WriteInt32(s, 2);
  s.Seek(0);
  TKWLinkEntry row(nullptr, true);
  EXPECT_FALSE(row.ReadFromStream(s, true));
  EXPECT_TRUE(row.data.integer_links.empty());
}

struct FormatCase {
  const char16_t* first;
  const char16_t* second;
  int32_t distance;
  const char16_t* phrase;
  const char16_t* as_search_word;
};

// A distance of n puts n - 1 dots in the brackets, and neighbours get no brackets at all. The
// search-word form turns each dot into an asterisk of its own: distance 3 gives [..] and then * *.
TEST(ClusterFormatTest, PhrasesAndTheirSearchWordForm) {
  for (const FormatCase& c : {FormatCase{u"alpha", u"beta", 1, u"alpha beta", u"alpha beta"},
                              FormatCase{u"alpha", u"beta", 2, u"alpha [.] beta", u"alpha * beta"},
                              FormatCase{u"alpha", u"beta", 3, u"alpha [..] beta", u"alpha * * beta"}}) {
    // The phrase just made is the input of the second function, so both must agree on the bracket
    // notation.
    const std::u16string phrase = ClusterFormattedByDistance(c.first, c.second, c.distance);
    EXPECT_EQ(phrase, c.phrase);
    EXPECT_EQ(ClusterAsConcordanceSW(phrase), c.as_search_word);
  }
}

}  // namespace
}  // namespace qm::keywords
