// Concordances of fixture texts: hits found through the reader and the
// search engine, their lines, word numbers and byte positions in 8-bit,
// UTF-8 and UTF-16 texts, the limits, and the file-name list's rows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "concordancing_fixture.h"
#include "textinput/kinds_marks.h"
#include "textinput/reading_settings.h"
#include "platform/rt/globals.h"

namespace qm::concordance {
namespace {

using testing::ConcordancingTest;

TEST_F(ConcordancingTest, HitsOfAnEightBitText) {
  WriteFile("a.txt", "The quick brown fox jumps over the lazy dog. A fox again.");
  MakeHolder({u"fox"});
  const testing::TRunResult r = Run("a.txt");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(Data(0).byte_position, 16u);
  EXPECT_EQ(Data(0).word_num, 4);
  EXPECT_EQ(Data(1).byte_position, 47u);
  EXPECT_EQ(Data(1).word_num, 11);
  EXPECT_EQ(Data(0).hit_characters, 3);
  EXPECT_EQ(Data(0).filename_num, 1);
  EXPECT_EQ(Data(0).sw_number, 0);
  const std::u16string line = Line(0);
  EXPECT_EQ(line.substr(static_cast<std::size_t>(Data(0).midpoint), 3), u"fox");
  EXPECT_EQ(SortInfoAtPosition(Data(0), 50).word_length, 3);
  EXPECT_EQ(r.words, 12);
  EXPECT_EQ(holder_->Filenames().Count(), 1);
  EXPECT_EQ(FilenameWordCount(holder_->Filenames(), 0), 12);
}

// The same words in each encoding: the hit's byte position is where "fox"
// starts in the file, whatever the bytes before it, and the line holds the
// accented words on both sides of the hit as the text has them.
struct EncodingCase {
  const char* name;
  std::string bytes;
  uint32_t byte_position;
};

class EncodingTest : public ConcordancingTest, public ::testing::WithParamInterface<EncodingCase> {};

const std::u16string kText = u"D\u00e9j\u00e0 vu, le fox est l\u00e0.";

TEST_P(EncodingTest, BytePositionLineAndWordNumber) {
  const EncodingCase& c = GetParam();
  WriteFile("t.txt", c.bytes);
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("t.txt").ok);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(Data(0).byte_position, c.byte_position);
  EXPECT_EQ(Data(0).word_num, 4);
  const std::u16string line = Line(0);
  const auto midpoint = static_cast<std::size_t>(Data(0).midpoint);
  EXPECT_EQ(line.substr(0, midpoint), u"D\u00e9j\u00e0 vu, le ");
  EXPECT_EQ(line.substr(midpoint, 3), u"fox");
  EXPECT_EQ(line.substr(midpoint + 3, kText.size() - midpoint - 3), u" est l\u00e0.");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodingTest,
    ::testing::Values(EncodingCase{"Cp1252", testing::Cp1252(kText), 12},
                      EncodingCase{"Utf8NoSignature", testing::Utf8(kText), 14},
                      EncodingCase{"Utf8Signature", "\xEF\xBB\xBF" + testing::Utf8(kText), 17},
                      EncodingCase{"Utf16", testing::Utf16le(kText), 26}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST_F(ConcordancingTest, TextWithoutHitsLeavesNoRowAndIsNamedUpToFive) {
  for (int i = 0; i < 7; ++i) WriteFile("n" + std::to_string(i) + ".txt", "nothing to see here");
  WriteFile("hit.txt", "a fox");
  MakeHolder({u"fox"});
  for (int i = 0; i < 7; ++i) {
    const testing::TRunResult r = Run("n" + std::to_string(i) + ".txt", i, 8);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.wanted, textinput::TFileWantedType::Used);
  }
  EXPECT_EQ(holder_->Filenames().Count(), 0);
  EXPECT_EQ(holder_->NotFoundFiles.size(), 5u);
  EXPECT_EQ(holder_->UnusedFiles.Count(), 7);
  EXPECT_EQ(holder_->NotFoundFilesEtcCount, 7);
  EXPECT_DOUBLE_EQ(holder_->UnusedFiles.Items()[0].textual_date, 40000);
  EXPECT_EQ(holder_->UnusedFiles.Items()[0].words, 4);

  ASSERT_TRUE(Run("hit.txt", 7, 8).ok);
  EXPECT_EQ(holder_->Filenames().Count(), 1);
  EXPECT_EQ(Data(0).filename_num, 1);

  datamodel::TQuillmarkStringlist lines;
  holder_->DescribeSettings(lines);
  int named = 0, etc = 0;
  for (const std::u16string& l : lines.Lines()) {
    named += l.find(u"n0.txt") != std::u16string::npos;
    etc += l == u"\tetc.";
  }
  EXPECT_EQ(named, 1);
  EXPECT_EQ(etc, 1);
}

// A text the settings would have converted on disk is searched once more,
// decoded in memory, and stays byte for byte as the user saved it.
TEST_F(ConcordancingTest, TextToConvertIsReadInMemoryAndLeftAsItWas) {
  platform::SetConvertTextFileOptions(textinput::kConvertUTF8Files | textinput::kConvertAlways);
  const std::string bytes = "\xEF\xBB\xBF" + testing::Utf8(u"Caf\u00e9 and fox");
  const std::string path = WriteFile("a.txt", bytes);
  MakeHolder({u"fox"});
  const testing::TRunResult r = Run("a.txt");
  platform::SetConvertTextFileOptions(0);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(Data(0).byte_position, 3u + 10u);
  EXPECT_EQ(Line(0).substr(0, 12), u"Caf\u00e9 and fox");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
  EXPECT_FALSE(std::filesystem::exists(path + ".original"));
}

TEST_F(ConcordancingTest, MissingTextOnlyLosesItsRow) {
  MakeHolder({u"fox"});
  platform::Global_run_without_error_messages = true;
  const testing::TRunResult r = Run("absent.txt");
  platform::Global_run_without_error_messages = false;
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(holder_->Filenames().Count(), 0);
  EXPECT_EQ(holder_->UnusedFiles.Count(), 0);
  EXPECT_TRUE(holder_->NotFoundFiles.empty());
}

TEST_F(ConcordancingTest, SecondTextsLinesPointToTheSecondRow) {
  WriteFile("one.txt", "fox one");
  WriteFile("two.txt", "two fox fox");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("one.txt", 0, 2).ok);
  ASSERT_TRUE(Run("two.txt", 1, 2).ok);
  ASSERT_EQ(Lines(), 3);
  EXPECT_EQ(Data(0).filename_num, 1);
  EXPECT_EQ(Data(1).filename_num, 2);
  EXPECT_EQ(Data(2).word_num, 3);
  EXPECT_EQ(holder_->TotalWordsSearched(), 5);
  EXPECT_EQ(holder_->ConcordanceList().GetAWordAsString(2, 13), u"two.txt");
}

class LimitTest : public ConcordancingTest {
protected:
  void ConfigureSettings(platform::TConcSettingsRec32& settings) override { settings.SetEntriesWantedPerSw(2); }
};

TEST_F(LimitTest, LinesPerSearchWordStopAtTheLimit) {
  WriteFile("a.txt", "fox dog fox dog fox dog fox");
  MakeHolder({u"fox", u"dog"});
  holder_->ConcordanceList().fsearch_words_to_seek = 2;
  ASSERT_TRUE(Run("a.txt").ok);
  EXPECT_EQ(Lines(), 4);
  EXPECT_EQ(holder_->ConcordanceList().LinesOfSearchWord(0), 2);
  EXPECT_EQ(holder_->ConcordanceList().LinesOfSearchWord(1), 2);
  // With more than one search word each line is put in the set column.
  EXPECT_EQ(Data(2).sw_number, 1);
}

// Once a search word has its lines, later texts give it none; a text
// holding only that word then leaves no row.
TEST_F(LimitTest, LimitHoldsAcrossTexts) {
  WriteFile("a.txt", "fox fox fox dog");
  WriteFile("b.txt", "fox and fox");
  WriteFile("c.txt", "dog fox dog");
  MakeHolder({u"fox", u"dog"});
  holder_->ConcordanceList().fsearch_words_to_seek = 2;
  ASSERT_TRUE(Run("a.txt", 0, 3).ok);
  ASSERT_TRUE(Run("b.txt", 1, 3).ok);
  ASSERT_TRUE(Run("c.txt", 2, 3).ok);
  EXPECT_EQ(holder_->ConcordanceList().LinesOfSearchWord(0), 2);
  EXPECT_EQ(holder_->ConcordanceList().LinesOfSearchWord(1), 2);
  ASSERT_EQ(Lines(), 4);
  EXPECT_EQ(holder_->Filenames().Count(), 2);  // a and c
  EXPECT_EQ(Data(3).filename_num, 2);
  EXPECT_EQ(Data(3).sw_number, 1);
  EXPECT_EQ(Data(3).word_num, 1);
  ASSERT_EQ(holder_->NotFoundFiles.size(), 1u);
  EXPECT_NE(holder_->NotFoundFiles[0].find(u"b.txt"), std::u16string::npos);
}

struct AvoidCase {
  int32_t gap;
  int32_t lines;
};

class AvoidTest : public ConcordancingTest, public ::testing::WithParamInterface<AvoidCase> {
protected:
  void ConfigureSettings(platform::TConcSettingsRec32& settings) override { settings.SetAvoidDistance(GetParam().gap); }
};

// "fox fox a b fox" and "quick": a fox hit right after another is dropped
// within the gap; a later search word's hit within the gap after an earlier
// word's line is removed.
TEST_P(AvoidTest, HitsTooCloseAreDropped) {
  WriteFile("a.txt", "fox fox a b fox quick z quick");
  MakeHolder({u"fox", u"quick"});
  ASSERT_TRUE(Run("a.txt").ok);
  EXPECT_EQ(Lines(), GetParam().lines) << "gap " << GetParam().gap;
}

INSTANTIATE_TEST_SUITE_P(Gaps, AvoidTest,
                         ::testing::Values(AvoidCase{-1, 5}, AvoidCase{0, 5}, AvoidCase{1, 3}, AvoidCase{3, 2}));

TEST_F(ConcordancingTest, SamplingWithRangeOneKeepsEveryHit) {
  platform::SetRandomising(true);
  platform::SetRandomRange(1);
  WriteFile("a.txt", "fox fox fox");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  platform::SetRandomising(false);
  EXPECT_EQ(Lines(), 3);
}

// Markup is not counted in word numbers and vanishes from lines, except a
// tag right before the hit, which stays with the hit and is kept as a tag
// position of the line.
TEST_F(ConcordancingTest, HtmlTextWithTags) {
  WriteFile("h.html", "<html><body><p>The <b>fox</b> ran.</p><p>A fox came.</p></body></html>");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("h.html").ok);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(Data(0).word_num, 2);
  EXPECT_EQ(Data(1).word_num, 5);
  EXPECT_EQ(Data(0).byte_position, 22u);
  EXPECT_EQ(Data(1).byte_position, 43u);
  EXPECT_EQ(Line(0).substr(0, 15), u"The <b>fox ran.");
  EXPECT_EQ(Line(0).substr(static_cast<std::size_t>(Data(0).midpoint), 6), u"<b>fox");
  ASSERT_EQ(Data(0).tag_positions_in_line.Count(), 1);
  EXPECT_EQ(TagPositionAt(Data(0).tag_positions_in_line, 0).tag_position, Data(0).midpoint);
  EXPECT_EQ(TagPositionAt(Data(0).tag_positions_in_line, 0).used_length, 3);
  // The tag kept with the hit is part of the hit's word; "ran" is the next.
  EXPECT_EQ(SortInfoAtPosition(Data(0), 50).start_position, 0);
  EXPECT_EQ(SortInfoAtPosition(Data(0), 50).word_length, 6);
  EXPECT_EQ(Line(0).substr(static_cast<std::size_t>(Data(0).midpoint + SortInfoAtPosition(Data(0), 51).start_position), 3),
            u"ran");
  EXPECT_EQ(Line(1).substr(static_cast<std::size_t>(Data(1).midpoint), 3), u"fox");
  EXPECT_EQ(Line(1).find(u"<"), std::u16string::npos);
  EXPECT_TRUE(holder_->ConcordanceList().fHasTagFileData);
}

// A text with tags the user keeps: a heading pair that starts sections and
// a lone page tag that is a media tag. A line's tag context is the opening
// tag before its hit, with the nearest lone tag after it; its distance is
// from the last section start, or from the lone tag when there is one.
class TaggedTextTest : public ConcordancingTest {
protected:
  void ConfigureSettings(platform::TConcSettingsRec32& settings) override { settings.SetCharactersKept(80); }
};

TEST_F(TaggedTextTest, TagContextOfLines) {
  const std::string tag_file =
      WriteFile("tags.txt", "<h1> /description \"section\"\n</h1> /description \"section\"\n<pb> /play media\n");
  ASSERT_TRUE(tags_.ReadFromUserSpecifiedFile(tag_file));
  tags_.PrepareKeepTags();
  tags_.ConvertToTag_on_in_sw_symbols();
  //                  0    5    10   15   20   25   30   35
  WriteFile("t.txt", "<h1>Part one</h1> the fox ran <pb> a fox");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("t.txt").ok);
  ASSERT_EQ(Lines(), 2);
  TConcordanceList& list = holder_->ConcordanceList();
  const std::u16string first = Line(0);
  ASSERT_EQ(first.substr(static_cast<std::size_t>(Data(0).midpoint), 3), u"fox");
  EXPECT_EQ(first.substr(0, 17), u"<h1>Part one</h1>");
  EXPECT_EQ(list.GetAWordAsString(0, 3), u"<h1>");
  EXPECT_EQ(Data(0).tag_context_sort_Ptrpos, 0);
  EXPECT_EQ(Data(0).tag_context_distance_from_SW, 22 - 12);  // bytes after "</h1>"

  const std::u16string second = Line(1);
  const auto page = static_cast<int32_t>(second.find(u"<pb>"));
  ASSERT_GE(page, 0);
  EXPECT_EQ(list.GetAWordAsString(1, 3), u"<h1><pb>");
  EXPECT_EQ(Data(1).tag_context_sort_Ptrpos, 4);
  EXPECT_EQ(Data(1).tag_context_distance_from_SW, Data(1).midpoint - page);
}

class ContextWordsTest : public ConcordancingTest {
protected:
  void ConfigureSettings(platform::TConcSettingsRec32& settings) override {
    settings.SetContextWordsInUse(true);
    settings.SetExclusionsInUse(true);
    settings.SetContextHorizonLeft(3);
    settings.SetContextHorizonRight(3);
    settings.SetCharactersKept(200);
  }
};

TEST_F(ContextWordsTest, LinesNeedAContextWordNearTheHitAndNoExclusion) {
  WriteFile("a.txt", "the fox and dog ran far away today. a fox alone here now then. one more fox and cat dog but");
  MakeHolder({u"fox"});
  textinput::TContextWordItems context;
  context.AddASearchWord(u"dog");
  textinput::TExclusionWordItems exclusions;
  exclusions.AddASearchWord(u"cat");
  ASSERT_TRUE(Run("a.txt", 0, 1, &context, &exclusions).ok);
  // The first fox has "dog" two words to its right; the second has no
  // context word within three words; the third has "dog" but also the
  // excluded "cat" in reach.
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(Data(0).word_num, 2);
  ASSERT_EQ(Data(0).other_context_words.Count(), 1);
  const TSortInfoRec dog = SortInfoOfItem(Data(0).other_context_words, 0);
  EXPECT_EQ(dog.word_length, 3);
  EXPECT_EQ(dog.start_position, SortInfoAtPosition(Data(0), 52).start_position);
  EXPECT_EQ(Line(0).substr(static_cast<std::size_t>(Data(0).midpoint + dog.start_position), 3), u"dog");
}

// A text longer than one chunk: word numbers and byte positions go on
// across the chunks.
TEST_F(ConcordancingTest, HitsAfterTheFirstChunkKeepTheirPlaceInTheText) {
  std::string text = "fox\n";
  const std::string filler = "alpha beta gamma delta\n";
  for (int i = 0; i < 100000; ++i) text += filler;
  text += "the fox\n";
  WriteFile("long.txt", text);
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("long.txt").ok);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(Data(0).word_num, 1);
  EXPECT_EQ(Data(0).byte_position, 0u);
  EXPECT_EQ(Data(1).word_num, 1 + 400000 + 2);
  EXPECT_EQ(Data(1).byte_position, static_cast<uint32_t>(text.size() - 4));
  EXPECT_EQ(FilenameWordCount(holder_->Filenames(), 0), 400003);
}

// With sentence ends marked, each line knows its sentence, its place in it
// and the sentence's length, and a sentence end is a boundary between words.
TEST_F(ConcordancingTest, SentencesOfTheHits) {
  WriteFile("a.txt", "The fox ran. A dog and a fox met. Then the fox slept here.");
  MakeHolder({u"fox"});
  textinput::TReadingSettings reading = textinput::CurrentReadingSettings();
  reading.text_settings.SetMarkerAutomatic(textinput::kSentenceMarker, true);
  tags_.LoadCurrentTextMarkers(reading);
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_EQ(Lines(), 3);
  struct Expected {
    int32_t sentence, position, length;
  };
  const Expected expected[] = {{0, 1, 3}, {1, 4, 6}, {2, 2, 5}};
  for (int32_t i = 0; i < 3; ++i) {
    textinput::TSearchStatsRec stats = Data(i).extras;
    EXPECT_EQ(stats.UnitNumber(textinput::kSentenceUnit), expected[i].sentence) << i;
    EXPECT_EQ(stats.UnitWordPosition(textinput::kSentenceUnit), expected[i].position) << i;
    EXPECT_EQ(stats.UnitLength(textinput::kSentenceUnit), expected[i].length) << i;
    EXPECT_EQ(stats.UnitLength(textinput::kParagraphUnit), 14) << i;
  }
  EXPECT_EQ(SortInfoAtPosition(Data(0), 51).barrier, 2);
  EXPECT_EQ(SortInfoAtPosition(Data(0), 50).barrier, 0);
}

TEST_F(ConcordancingTest, UserLineFilterDecidesWhichHitsBecomeLines) {
  platform::SetUseUserFilter(1, true);
  platform::SetUserDLLFileName(QM_TEST_LINE_FILTER);
  WriteFile("a.txt", "fox and fox");
  MakeHolder({u"fox"});
  const bool ok = Run("a.txt").ok;
  platform::SetUseUserFilter(1, false);
  ASSERT_TRUE(ok);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(Data(0).byte_position, 8u);
}

TEST_F(ConcordancingTest, MissingUserLibraryLetsEveryLinePass) {
  platform::SetUseUserFilter(1, true);
  platform::SetUserDLLFileName((folder_ / "absent.so").string());
  WriteFile("a.txt", "fox and fox");
  MakeHolder({u"fox"});
  const bool ok = Run("a.txt").ok;
  platform::SetUseUserFilter(1, false);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Lines(), 2);
}

TEST_F(ConcordancingTest, HitTextOfALineIsWhatTheSearchWordMatched) {
  MakeHolder({u"fox*", u"dog"});
  TConcordEntryRec line;
  line.conc_line = datamodel::TStoredWord(std::string("the <b>foxes</b> ran"));
  line.sw_starts = 4;
  line.sw_finishes = 16;
  EXPECT_EQ(holder_->HitTextOfLine(line, holder_->SWs().GetSearchWordRec(0)), u"foxes");
  // A search word typed as it is found gives its own text.
  EXPECT_EQ(holder_->HitTextOfLine(line, holder_->SWs().GetSearchWordRec(1)), u"dog");
  line.sw_starts = 0;
  EXPECT_EQ(holder_->HitTextOfLine(line, holder_->SWs().GetSearchWordRec(0)),
            holder_->SWs().GetSearchWordRec(0).search_text);
}

class RereadTest : public ConcordancingTest {
protected:
  void ConfigureSettings(platform::TConcSettingsRec32& settings) override { settings.SetCharactersKept(12); }
};

TEST_F(RereadTest, LineIsRebuiltWithAWiderWindowOnlyInTheResult) {
  const std::string text = "Far away in a quiet wood the old fox slept until the sun was high.";
  WriteFile("a.txt", "\xEF\xBB\xBF" + text);
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(Line(0).size(), 12u);

  const TConcordEntryRec wide = holder_->ConcordanceList().ConcordData(0, true);
  EXPECT_EQ(wide.conc_line_chars, 12 + 2000);
  EXPECT_EQ(Data(0).conc_line_chars, 12);
  EXPECT_EQ(Line(0), platform::Utf8ToUtf16(text) + u" ");
  EXPECT_EQ(Line(0).substr(static_cast<std::size_t>(Data(0).midpoint), 3), u"fox");
  EXPECT_TRUE(holder_->ConcordanceList().fAtFileEdge[0]);
  EXPECT_TRUE(holder_->ConcordanceList().fAtFileEdge[1]);
  EXPECT_EQ(holder_->Filenames().GetEntryStatus(0), 1);
}

TEST_F(RereadTest, MissingTextLeavesTheLineAndMarksItsRowMoved) {
  const std::string path = WriteFile("a.txt", "Far away in a quiet wood the old fox slept until the sun was high.");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  const std::u16string before = Line(0);
  std::filesystem::remove(path);
  EXPECT_EQ(holder_->ConcordanceList().ConcordData(0, true).conc_line_chars, 12);
  EXPECT_EQ(Line(0), before);
  EXPECT_EQ(holder_->Filenames().GetEntryStatus(0), 2);
}

TEST_F(RereadTest, LongLinesAreNeverReread) {
  WriteFile("a.txt", "Far away in a quiet wood the old fox slept until the sun was high.");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("a.txt").ok);
  holder_->ConcordanceList().Line(0)->fData.conc_line_chars = 5000;
  const std::u16string before = Line(0);
  EXPECT_EQ(holder_->ConcordanceList().ConcordData(0, true).conc_line_chars, 5000);
  EXPECT_EQ(Line(0), before);
}

// ---- The concordance file ------------------------------------------------------------

class ConcordanceFileTest : public ConcordancingTest {
protected:
  std::string SavedRun() {
    WriteFile("a.txt", "The fox saw another fox. Then a dog came.");
    WriteFile("b.txt", "no animals here");
    MakeHolder({u"fox", u"dog"});
    EXPECT_TRUE(Run("a.txt", 0, 2).ok);
    EXPECT_TRUE(Run("b.txt", 1, 2).ok);
    TVisibleTagRec tag;
    tag.tag.tag = u"<h1>";
    tag.tag.description = u"heading";
    tag.tag.isMediaTag = true;
    tag.sem_colorir = true;
    holder_->fArrayOfSavedTags.push_back(tag);
    holder_->MainNotes().Add(u"a note");
    const std::string path = (folder_ / "run.cnc").string();
    EXPECT_TRUE(holder_->SaveToFile(path, 10, 20));
    return path;
  }

  std::unique_ptr<T_WholeConcordHolder> NewHolder() {
    return std::make_unique<T_WholeConcordHolder>(nullptr, nullptr, nullptr, platform::list_type::Concordance, false,
                                                  false, tags_);
  }
};

TEST_F(ConcordanceFileTest, WrittenAndReadBackEqual) {
  const std::string path = SavedRun();
  auto back = NewHolder();
  ASSERT_TRUE(back->ReadWholeFromFile(path, platform::current_tool_var));
  ASSERT_EQ(back->ConcordanceList().Count(), Lines());
  for (int32_t i = 0; i < Lines(); ++i) {
    TConcordEntryRec expected = Data(i);
    expected.sentinel = 500;
    if (expected.tag_positions_in_line.Count() > 0) expected.tag_positions_in_line.extrainfo.version = 1;
    EXPECT_EQ(back->ConcordanceList().ConcordData(i), expected) << "line " << i;
  }
  EXPECT_EQ(back->Filenames().Count(), 1);
  EXPECT_EQ(FilenameEntryData(back->Filenames(), 0), FilenameEntryData(holder_->Filenames(), 0));
  ASSERT_EQ(back->SWs().Count(), 2);
  EXPECT_EQ(back->SWs().GetSearchWordRec(1).typed_in_widestr, u"dog");
  EXPECT_EQ(back->UnusedFiles.Items(), holder_->UnusedFiles.Items());
  ASSERT_EQ(back->fArrayOfSavedTags.size(), 1u);
  EXPECT_EQ(back->fArrayOfSavedTags[0].tag.description, u"heading");
  EXPECT_TRUE(back->fArrayOfSavedTags[0].sem_colorir);
  EXPECT_TRUE(back->HasMediaTags);
  EXPECT_EQ(back->Settings().FormatByte(), 3);
  EXPECT_EQ(back->Settings().bytes, holder_->Settings().bytes);
  EXPECT_FALSE(back->ConcordanceList().Modified());
  EXPECT_FALSE(platform::Global_Busy_Dont_Show_Data);
}

TEST_F(ConcordanceFileTest, CutFilesAreRefused) {
  const std::string path = SavedRun();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t keep : {std::size_t{100}, bytes.size() / 2, bytes.size() - 3}) {
    const std::string cut = WriteFile("cut.cnc", bytes.substr(0, keep));
    auto back = NewHolder();
    platform::Global_run_without_error_messages = true;
    EXPECT_FALSE(back->ReadWholeFromFile(cut, platform::current_tool_var)) << "kept " << keep;
    platform::Global_run_without_error_messages = false;
  }
}

// Each small number in the file (where the counts are) made huge: the
// reader refuses the file or reads something, but never reads past its end
// nor sizes a list by that number.
TEST_F(ConcordanceFileTest, HugeCountsAreSurvived) {
  const std::string path = SavedRun();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::Global_run_without_error_messages = true;
  for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    if (value < 1 || value > 64) continue;
    std::string damaged = bytes;
    damaged.replace(at, 4, "\xF0\xFF\xFF\x7F");
    auto back = NewHolder();
    back->ReadWholeFromFile(WriteFile("damaged.cnc", damaged), platform::current_tool_var);
  }
  platform::Global_run_without_error_messages = false;
}

TEST_F(ConcordanceFileTest, FileOfAnotherListTypeIsRefused) {
  MakeHolder({u"fox"});
  auto other = std::make_unique<T_WholeConcordHolder>(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false,
                                                      false, tags_);
  const std::string path = (folder_ / "other.kws").string();
  ASSERT_TRUE(other->SaveToFile(path, 1, 1));
  auto back = NewHolder();
  platform::Global_run_without_error_messages = true;
  EXPECT_FALSE(back->ReadWholeFromFile(path, platform::current_tool_var));
  platform::Global_run_without_error_messages = false;
}

}  // namespace
}  // namespace qm::concordance
