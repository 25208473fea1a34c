// The index handler: an index of three texts built, saved, reopened and
// looked up; adding texts to an index; a new index over an old one.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/wordlists/index_test_support.h"

namespace qm::wordlists {
namespace {

using testing::FileBytes;
using testing::IndexTest;
using testing::kThreeTexts;

using IndexHandler = IndexTest;

// The expected frequencies add up to the 18 tokens, so no token is lost or counted twice. The
// n_texts field counts texts, not occurrences: "the" occurs 4 times in 3 texts.
TEST_F(IndexHandler, ThreeTextsAreCountedByType) {
  auto reader = BuiltAndReopened(kThreeTexts);
  EXPECT_EQ(reader->CurrentTokenIndexSize(), 18);
  EXPECT_EQ(reader->TotalTokensInIndex, 18);
  EXPECT_EQ(reader->NumberOfTypes(), 8);
  const struct {
    const char16_t* word;
    int32_t freq, n_texts;
  } expected[] = {{u"the", 4, 3}, {u"cat", 2, 2}, {u"sat", 3, 3}, {u"a", 2, 2},
                  {u"dog", 2, 2}, {u"ran", 1, 1}, {u"on", 2, 2},  {u"mat", 2, 2}};
  for (const auto& e : expected) {
    const TIndexTypeRec* rec = reader->PointerFromWordType(reader->WordNumberFromWord(e.word));
    ASSERT_NE(rec, nullptr) << platform::Utf16ToUtf8(e.word);
    EXPECT_EQ(rec->freq, e.freq) << platform::Utf16ToUtf8(e.word);
    EXPECT_EQ(rec->n_texts, e.n_texts) << platform::Utf16ToUtf8(e.word);
    // Looks the word up again from its type number, so the two directions must agree.
    EXPECT_EQ(*reader->WordFromWordType(rec->word_type_num), e.word);
  }
  // An unknown word gives a reserved number rather than 0, which is a valid type number.
  EXPECT_EQ(reader->WordNumberFromWord(u"zebra"), kNoSuchWord);
}

TEST_F(IndexHandler, AWordInTextsOneAndThreeIsChainedThroughBoth) {
  auto reader = BuiltAndReopened(kThreeTexts);
  const std::vector<TTokenAndPlaceRec> contexts = reader->ListOfAllContextsToAWord(u"cat");
  ASSERT_EQ(contexts.size(), 2u);
  EXPECT_EQ(contexts[0].index_place, 1);
  // The link crosses the text boundary: a chain runs through the whole index, and places count on
  // from one text to the next. Each text has 6 tokens, so token 13 is the second word of the
  // third.
  EXPECT_EQ(contexts[0].token.next_known_token, 13);
  EXPECT_EQ(contexts[1].index_place, 13);
  EXPECT_EQ(contexts[1].token.file_number, 3);
  EXPECT_TRUE(reader->ListOfAllContextsToAWord(u"zebra").empty());
  platform::TConcordJumpToList jumps;
  reader->AddListOfAllContextsTo(u"cat", jumps);
  ASSERT_EQ(jumps.size(), 2u);
  // Jump lists count texts from 0 while token records count from 1, so the third text is 2 here
  // and 3 above.
  EXPECT_EQ(jumps[1].file_number, 2);
  EXPECT_EQ(jumps[1].byte_position, 2);
}

// A phrase matches only where its words are consecutive tokens. Expected hits give the text,
// counted from 0, and the byte where the first word starts; {2, 6} is "sat" in the third text,
// after "a cat ".
TEST_F(IndexHandler, PhrasesAreFoundWordForWord) {
  auto reader = BuiltAndReopened(kThreeTexts);
  const struct {
    std::u16string phrase;
    platform::TConcordJumpToList expected;
  } cases[] = {
      {u"sat on", {{1, 8}, {2, 6}}},
      {u"the  mat", {{1, 15}, {2, 13}}},
      {u"sat dog", {}},
      {u"sat zebra", {}},  // second word not in the index
      {u"", {}},
  };
  for (const auto& c : cases) {
    const platform::TConcordJumpToList found = reader->AllContextsOf(c.phrase);
    ASSERT_EQ(found.size(), c.expected.size()) << platform::Utf16ToUtf8(c.phrase);
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].file_number, c.expected[i].file_number);
      EXPECT_EQ(found[i].byte_position, c.expected[i].byte_position);
    }
  }
  // A phrase longer than one read of tokens is never matched.
  std::u16string tooLong;
  // Builds exactly one word more than the limit, from a word that is known to the index, so an
  // unknown word cannot be the reason for the empty result.
  for (int i = 0; i < kMaxTokensReadAtOnce + 1; ++i) tooLong += u"the ";
  EXPECT_TRUE(reader->AllContextsOf(tooLong).empty());
}

TEST_F(IndexHandler, LemmaWordsAreFoundByTypeAndByPlace) {
  auto reader = BuiltAndReopened(kThreeTexts);
  // A head word is answered with its type number, a variant with its place in the alphabetical
  // list below. The two are different numberings and must not be exchanged.
  EXPECT_EQ(reader->AddHeadWordToExtras(u"sat"), static_cast<int32_t>(reader->WordNumberFromWord(u"sat")));
  EXPECT_EQ(reader->AddHeadWordToExtras(u"sit"), -1);
  // a cat dog mat on ran sat the
  EXPECT_EQ(reader->AddVariantToExtras(u"dog"), 2);
  EXPECT_EQ(reader->AddVariantToExtras(u"dogs"), -1);
}

// The gap number stands for no word and is written as an asterisk. Any other number must belong to
// a type: 999 is beyond the 8 types here, so the b field of the result turns false.
TEST_F(IndexHandler, SequencesReadAsTextWithGaps) {
  auto reader = BuiltAndReopened(kThreeTexts);
  const TStringAndBooleanRec text =
      reader->TypeRecArrayToString({reader->WordNumberFromWord(u"cat"), kGapTypeNumber, reader->WordNumberFromWord(u"on")});
  EXPECT_TRUE(text.b);
  EXPECT_EQ(text.s, u"cat * on");
  EXPECT_FALSE(reader->TypeRecArrayToString({reader->WordNumberFromWord(u"cat"), 999}).b);
}

TEST_F(IndexHandler, TextsAreAddedToAnIndex) {
  BuiltAndReopened(kThreeTexts);
  {
    // The block ends the adder's life before the reader opens the same files.
    auto adder = Handler(TIndexHandler::kAddToIndex);
    ASSERT_TRUE(adder->LoadedTheFiles());
    // The new text is number 4, and its words become tokens 18 to 21, following on from the old
    // ones.
    Feed(*adder, {"the cat ran home."}, 4);
    ASSERT_TRUE(adder->ProcessAfterWordHandling(1, TWordlistSettingsBlock{}, {u"added"}));
  }
  auto reader = Handler(TIndexHandler::kReadIndex);
  ASSERT_TRUE(reader->LoadedTheFiles());
  EXPECT_EQ(reader->CurrentTokenIndexSize(), 22);
  // Only "home" is new; the other three words must be joined to their existing types.
  EXPECT_EQ(reader->NumberOfTypes(), 9);
  const TIndexTypeRec* ran = reader->PointerFromWordType(reader->WordNumberFromWord(u"ran"));
  ASSERT_NE(ran, nullptr);
  EXPECT_EQ(ran->n_texts, 2);
  EXPECT_EQ(ran->freq, 2);
  // The chain of "cat" now runs 1, 13, 19, so the old last token had to be linked to the new one.
  EXPECT_EQ(reader->ListOfAllContextsToAWord(u"cat").back().index_place, 19);
  EXPECT_EQ(reader->AllContextsOf(u"cat ran").size(), 1u);
  const auto& notes = reader->fTypeFileStream.fNotes.Lines();
  ASSERT_GE(notes.size(), 2u);
  // The handler writes its own note first, and the caller's note follows it.
  EXPECT_EQ(notes[notes.size() - 2], u"Adding to the index");
  EXPECT_EQ(notes.back(), u"added");
}

TEST_F(IndexHandler, NewIndexOverAnOldOneIsRefusedUnlessReplaced) {
  BuiltAndReopened(kThreeTexts);
  const std::string tokens = Handler(TIndexHandler::kReadIndex)->TokenOrderFilename;
  const std::vector<uint8_t> before = FileBytes(tokens);

  // The answer is set beforehand because loading asks the question and needs a reply at once.
  Answer(platform::mrNo);
  EXPECT_FALSE(Handler(TIndexHandler::kMakeNewIndex)->LoadedTheFiles());
  // Compares every byte, so a refused build may not even rewrite the header.
  EXPECT_EQ(FileBytes(tokens), before);

  Answer(platform::mrYes);
  {
    auto builder = Handler(TIndexHandler::kMakeNewIndex);
    ASSERT_TRUE(builder->LoadedTheFiles());
    Feed(*builder, {"one new text"});
    ASSERT_TRUE(builder->ProcessAfterWordHandling(1, TWordlistSettingsBlock{}, {}));
  }
  auto reader = Handler(TIndexHandler::kReadIndex);
  ASSERT_TRUE(reader->LoadedTheFiles());
  EXPECT_EQ(reader->CurrentTokenIndexSize(), 3);
  EXPECT_EQ(reader->NumberOfTypes(), 3);
  // A word of the old index must be gone, which shows that the files were replaced and not added
  // to.
  EXPECT_EQ(reader->WordNumberFromWord(u"cat"), kNoSuchWord);
}

TEST_F(IndexHandler, ExportsTextAndSentenceLengthsAndAWordsPlaces) {
  auto reader = BuiltAndReopened(kThreeTexts);
  const std::string out = (folder / "export.txt").string();
  // An unknown word adds no section and is not a failure: the export still succeeds.
  ASSERT_TRUE(reader->ExportData(out, 0, u"zebra"));
  EXPECT_EQ(testing::ReadUTF16File(out), u"3 texts\r\nWord lengths:\r\n6,6,6\r\n");

  // The end of a text ends its last sentence too.
  ASSERT_TRUE(reader->ExportData(out, 1, u"Cat"));
  EXPECT_EQ(testing::ReadUTF16File(out),
            u"3 texts\r\nWord lengths:\r\n6,6,6\r\n"
            u"CAT: 2 entries found\r\n\r\nbyte positions4\r\n\r\nbyte positions2\r\n"
            u"4 sentences\r\nWord lengths:\r\n3,3,6,6\r\n");
}

TEST_F(IndexHandler, StatisticsSectionsAndNotesAreKeptWithTheIndex) {
  datamodel::TQMStatsList stats;
  {
    // Built directly because this test needs its own statistics list, which is written to a file
    // next to the index.
    TIndexHandler builder(&stats, Base(), TIndexHandler::kMakeNewIndex, TWordlistSettingsBlock{}, 1033, 1252);
    ASSERT_TRUE(builder.LoadedTheFiles());
    Feed(builder, kThreeTexts);
    textinput::TSectionStartsList sections;
    sections.Add({12});
    ASSERT_TRUE(builder.UpdatedMarkupSections(sections));
    // The handler takes the sections over and leaves the caller's list empty, so the same list can
    // collect those of the next text.
    EXPECT_EQ(sections.Count(), 0);
    ASSERT_TRUE(builder.ProcessAfterWordHandling(3, TWordlistSettingsBlock{}, {u"built"}));
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "fixture.stats"));
  {
    // A new, empty list is used for reading, so nothing can be carried over in memory from the
    // builder.
    datamodel::TQMStatsList read;
    TIndexHandler reader(&read, Base(), TIndexHandler::kReadIndex, TWordlistSettingsBlock{}, 1033, 1252);
    ASSERT_TRUE(reader.LoadedTheFiles());
    ASSERT_EQ(reader.fMarkupSectionStarts.Count(), 1);
    EXPECT_EQ(reader.fMarkupSectionStarts.Item(0).byte_position, 12);
    reader.fTypeFileStream.fNotes.Add(u"read");
    // Saving an index opened for reading must keep the note added here after the one from the
    // build. The type count checked below shows that the records survive the rewrite.
    ASSERT_TRUE(reader.Save());
  }
  auto reader = Handler(TIndexHandler::kReadIndex);
  ASSERT_TRUE(reader->LoadedTheFiles());
  EXPECT_EQ(reader->fTypeFileStream.fNotes.Lines(), (std::vector<std::u16string>{u"built", u"read"}));
  EXPECT_EQ(reader->NumberOfTypes(), 8);

  // Refusing a new index over this one leaves its statistics alone.
  const std::vector<uint8_t> statsBefore = FileBytes((folder / "fixture.stats").string());
  // The statistics are a third file beside tokens and types, so the refusal has to come before
  // that file is touched as well.
  Answer(platform::mrNo);
  TIndexHandler refused(&stats, Base(), TIndexHandler::kMakeNewIndex, TWordlistSettingsBlock{}, 1033, 1252);
  EXPECT_FALSE(refused.LoadedTheFiles());
  EXPECT_EQ(FileBytes((folder / "fixture.stats").string()), statsBefore);
}

// The input is UTF-8 in both cases. The accented letter U+00E9 fits in one 8-bit character, while
// the two characters U+65E5 and U+672C need the 16-bit form.
TEST_F(IndexHandler, WordsKeepTheirCharactersInEitherWidth) {
  const struct {
    bool unicode;
    std::string text;
    std::u16string word;
  } cases[] = {{false, "caf\xc3\xa9 au lait", u"caf\u00e9"}, {true, "\xe6\x97\xa5\xe6\x9c\xac go", u"\u65e5\u672c"}};
  for (const auto& c : cases) {
    {
      // The second case builds over the index left by the first, so replacing it has to be agreed
      // to.
      Answer(platform::mrYes);
      auto builder = Handler(TIndexHandler::kMakeNewIndex);
      ASSERT_TRUE(builder->LoadedTheFiles());
      // The width is chosen before any word is fed, so all words of an index are stored alike.
      builder->SetUnicode(c.unicode);
      Feed(*builder, {c.text});
      ASSERT_TRUE(builder->ProcessAfterWordHandling(1, TWordlistSettingsBlock{}, {}));
    }
    auto reader = Handler(TIndexHandler::kReadIndex);
    ASSERT_TRUE(reader->LoadedTheFiles());
    // The width comes back from the saved settings, as the reader is not told it.
    EXPECT_EQ(reader->IndexSettings.IndexUnicode(), c.unicode);
    EXPECT_NE(reader->WordNumberFromWord(c.word), kNoSuchWord) << c.unicode;
  }
}

TEST_F(IndexHandler, ReadingAMissingIndexGivesFalse) {
  EXPECT_FALSE(Handler(TIndexHandler::kReadIndex)->LoadedTheFiles());
  // Trying to read must not create the files, or a later attempt would find an empty index in
  // place of none.
  EXPECT_FALSE(std::filesystem::exists(Handler(TIndexHandler::kReadIndex)->TokenOrderFilename));
}

// The base name is empty and LoadedTheFiles is not called, so there are no files behind this
// handler. A word must be refused by the result, without a crash, and the caller's count of types
// must stay at 0.
TEST_F(IndexHandler, AnUnusableIndexTakesNoWords) {
  TIndexHandler handler(nullptr, "", TIndexHandler::kMakeNewIndex, TWordlistSettingsBlock{}, 1033, 1252);
  int32_t types = 0;
  EXPECT_FALSE(handler.HandleAWord(types, u"word", u"", 4, 0, 1, 0, 1, 1, 0));
  EXPECT_EQ(types, 0);
}

}  // namespace
}  // namespace qm::wordlists
