// Shared ground of the key-words database tests: the database settings
// the tests build with, and databases built from key-word lists given as
// rows, one list per text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datamodel/stats_entry.h"
#include "keywords/kw_database.h"
#include "tests/keywords/kw_test_support.h"

namespace qm::keywords::testing {

// A key word of a text: its frequency there and its keyness.
inline TKeyWordRow KW(std::u16string word, int32_t freq, float keyness) {
  TKeyWordRow row;
  row.word = std::move(word);
  row.freq = freq;
  row.ref_freq = 1;
  row.keyness = keyness;
  return row;
}

struct TTextKeyWords {
  std::u16string file_name;
  std::vector<TKeyWordRow> rows;
};

class KWDatabaseTest : public KeywordsTest {
protected:
  void SetUp() override {
    KeywordsTest::SetUp();
    UseDatabaseSettings(1, platform::kwdb_association_statistic::none, -1.0f);
  }

  // Every word key in at least min_texts texts becomes an entry; every
  // associate sharing a text is shown when its strength is above
  // min_strength.
  static void UseDatabaseSettings(int32_t min_texts, platform::kwdb_association_statistic statistic,
                                  float min_strength) {
    platform::TKWDBSettingsRec rec;
    rec.Set_min_texts_for_entry(min_texts);
    rec.Set_min_associate_texts(1);
    rec.Set_min_keywords_in_list(1);
    rec.Set_association_statistic(statistic);
    rec.Set_min_association_strength(min_strength);
    platform::SetKeywordsDatabaseSettings(rec);
    platform::SetMinimumAssociateTexts(1);
  }

  static std::unique_ptr<TKeyWordList> ListOf(const TTextKeyWords& text, bool unicode = true) {
    auto list = NewList(unicode);
    Fill(*list, text.rows);
    datamodel::one_text_stats_rec r;
    r.filename = text.file_name;
    r.tokens = 1000;
    list->Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, list->Stats(), false));
    return list;
  }

  // A database (with its statistics list) built from one list per text.
  struct TBuiltDatabase {
    std::unique_ptr<datamodel::TQMStatsList> stats = std::make_unique<datamodel::TQMStatsList>();
    std::unique_ptr<TKWDBList> db = std::make_unique<TKWDBList>(nullptr, stats.get());
  };

  static TBuiltDatabase Build(const std::vector<TTextKeyWords>& texts) {
    TBuiltDatabase built;
    EXPECT_TRUE(built.db->BeganTheDatabase());
    for (const TTextKeyWords& text : texts) EXPECT_TRUE(built.db->AddToDatabase(*ListOf(text)));
    built.db->FinishedTheDatabase(built.db->Settings().texts_in_database());
    return built;
  }

  static int32_t RowOf(const TKWDBList& db, const std::u16string& word) {
    for (int32_t row = 0; row < db.Count(); ++row)
      if (db.WordOfRow(row) == word) return row;
    return -1;
  }

  // The words of an entry's associates in their order.
  static std::vector<std::u16string> AssociateWords(const TKWDBList& db, const std::u16string& word) {
    std::vector<std::u16string> words;
    const TKWDBAssociateList& own = db.Entry(RowOf(db, word))->associates();
    for (int32_t i = 0; i < own.Count(); ++i) words.push_back(own.Entry(i)->ThisListsMainWord().Wide());
    return words;
  }

  static std::vector<uint8_t> StreamBytes(TKWDBList& db) {
    platform::TMemoryStream s;
    EXPECT_TRUE(db.SaveToStream(s));
    return s.Bytes();
  }
};

// Three texts: the words, keyness and frequencies the database tests check
// by hand.
inline const std::vector<TTextKeyWords> kThreeTexts = {
    {u"/texts/one.txt",
     {KW(u"fish", 10, 20.0f), KW(u"shop", 4, 8.0f), KW(u"big", 3, 5.0f), KW(u"rain", 1, -3.0f)}},
    {u"/texts/two.txt",
     {KW(u"fish", 6, 12.0f), KW(u"rain", 5, 9.0f), KW(u"fish shop", 2, 4.0f), KW(u"sea", 2, 0.0f)}},
    {u"/texts/three.txt",
     {KW(u"shop", 7, 15.0f), KW(u"rain", 2, 3.0f), KW(u"big fish", 3, 6.0f), KW(u"big fishing", 2, 4.0f),
      KW(u"sea", 1, -0.0001f)}},
};

}  // namespace qm::keywords::testing
