// The settings records as text files: what a person sees, how values are
// written and read, and what a damaged line does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolhub/defaults.h"
#include "platform/toolhub/record_fields.h"

namespace qm::platform {
namespace {

using TKeywords = QM_keywords_settings_type32;

// Settings records are written out with FormatRecordText and read back with ParseRecordText, using
// FillDefaults as the baseline. Reading starts from the defaults, takes over each line it can use,
// and adds a message with file name and line number for one it cannot. A bad line therefore never
// stops the lines around it from counting. Records without named fields travel as hex bytes
// instead.
bool HasMessage(const std::vector<std::string>& messages, const std::string& part) {
  for (const std::string& m : messages)
    if (m.find(part) != std::string::npos) return true;
  return false;
}

TEST(RecordText, KeyWordSettingsReadAsNamedCommentedLines) {
  TKeywords rec;
  FillDefaults(rec);
  rec.SetReferenceCorpusName(u"/corpora/ref \"big\".lst");
  const std::string text = FormatRecordText(rec);
  // The line feed at the end of each sought line fixes the whole value; without it "min_frequency
  // = 3" would also be found in "min_frequency = 30".
  for (const char* line : {"reference_corpus = \"/corpora/ref \\\"big\\\".lst\"\n", "procedure = 1\n",
                           "max_p = 1e-06\n", "min_frequency = 3\n", "number_wanted = 500\n",
                           "negative_excluded = false\n", "min_percent_of_texts = 5\n", "word_symbols = \"'\xE2\x80\x99\"\n",
                           "hyphens_separate_words = false\n", "Default: \"\"\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Nothing of the record is left without a name.
  EXPECT_EQ(text.find("bytes."), std::string::npos) << text;
}

// The values are chosen to be hard to write: a float that needs many digits, the largest frequency
// allowed, control characters, a backslash and a surrogate pair. The lone surrogate must be
// escaped, since well-formed UTF-8 cannot hold one.
TEST(RecordText, EveryValueOfATypedFieldReadsBack) {
  TKeywords rec;
  FillDefaults(rec);
  rec.SetMaxPValue(0.0123456789f);
  rec.SetMinFrequency(32767);
  rec.SetTextName(u"tab\there, line\nbreak, \\ and a lone \xD800 half");
  rec.SetReferenceCorpusName(u"\U0001F600 \u00E9");
  std::vector<std::string> messages;
  const TKeywords read = ParseRecordText<TKeywords>(FormatRecordText(rec), "k.txt", messages);
  EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  EXPECT_EQ(read, rec);
}

// name becomes part of the test's name, so it may hold only letters and digits. message is the
// start of what must follow the file name and line number.
struct TDamagedLine {
  const char* name;
  const char* line;
  const char* message;
};

class DamagedLine : public ::testing::TestWithParam<TDamagedLine> {};

TEST_P(DamagedLine, KeepsTheDefaultAndNamesFileAndLine) {
  // The damaged line is the fourth: the comment and the blank line count too. The good third line
  // shows that what was read before the damage is kept.
  const std::string text = std::string("# a comment\n\nmin_frequency = 9\n") + GetParam().line + "\n";
  std::vector<std::string> messages;
  const TKeywords read = ParseRecordText<TKeywords>(text, "/home/k.txt", messages);
  // ASSERT is needed because messages[0] is read next.
  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
  EXPECT_NE(messages[0].find(std::string("/home/k.txt line 4: ") + GetParam().message), std::string::npos)
      << messages[0];
  TKeywords defaults;
  FillDefaults(defaults);
  // The whole record is compared, so a damaged line may not touch any other field either. For the
  // cases that damage min_frequency itself, the 9 from the third line has to survive.
  defaults.SetMinFrequency(9);
  EXPECT_EQ(read, defaults);
}

// Hex numbers are understood, so 0x10 is refused for its value, 16, and not for its form. The
// record has 2664 bytes, numbered from 0, so "bytes.2663 = 0102" puts its first byte in the last
// place and its second one beyond the end. "inf" is refused as no decimal number at all, before
// any range is looked at.
INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedLine,
    ::testing::Values(TDamagedLine{"NotANumber", "number_wanted = many", "\"many\" is not a whole number; number_wanted keeps its default"},
                    TDamagedLine{"OutOfRange", "min_frequency = 40000", "\"40000\" is outside what min_frequency allows (1 .. 32767)"},
                    // Values their storage holds but their meaning does not.
                    TDamagedLine{"NoSuchProcedure", "procedure = 7", "\"7\" is outside what procedure allows (0 .. 1); procedure keeps its default"},
                    TDamagedLine{"PAboveOne", "max_p = 5", "\"5\" is outside what max_p allows (0 .. 1)"},
                    TDamagedLine{"NegativeP", "max_p = -1", "\"-1\" is outside what max_p allows (0 .. 1)"},
                    TDamagedLine{"NegativeNumberWanted", "number_wanted = -1", "\"-1\" is outside what number_wanted allows (1 .. 2147483647)"},
                    TDamagedLine{"NegativeMinFrequency", "min_frequency = -32768", "\"-32768\" is outside what min_frequency allows (1 .. 32767)"},
                    TDamagedLine{"PercentAboveAHundred", "min_percent_of_texts = 101", "\"101\" is outside what min_percent_of_texts allows (0 .. 100)"},
                    TDamagedLine{"HexOutOfRange", "procedure = 0x10", "\"0x10\" is outside what procedure allows (0 .. 1)"},
                    TDamagedLine{"NotABoolean", "negative_excluded = perhaps", "\"perhaps\" is not true or false"},
                    TDamagedLine{"NotADecimal", "max_p = 0.05x", "\"0.05x\" is not a decimal number"},
                    TDamagedLine{"InfiniteDecimal", "max_p = inf", "\"inf\" is not a decimal number"},
                    TDamagedLine{"UnquotedText", "reference_corpus = /a.lst", "a text must stand between double quotes"},
                    TDamagedLine{"BadEscape", "reference_corpus = \"a\\qb\"", "\\q is not one of"},
                    TDamagedLine{"ShortUnicodeEscape", "reference_corpus = \"\\u12\"", "\\u must be followed by four"},
                    TDamagedLine{"BadUtf8", "reference_corpus = \"\xFF\"", "the text is not well-formed UTF-8"},
                    TDamagedLine{"UnknownName", "max_pee = 0.1", "\"max_pee\" is not a setting of this file"},
                    TDamagedLine{"NoEquals", "just words", "not a line of the form \"name = value\""},
                    TDamagedLine{"BytesBeyondTheRecord", "bytes.2663 = 0102", "\"bytes.2663 = 0102\" does not fit the 2664 bytes"},
                    TDamagedLine{"BytesNotHex", "bytes.0 = 0g", "\"bytes.0 = 0g\" does not fit the 2664 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordText, TagsAreTreatedInOneOfThreeWays) {
  std::vector<std::string> messages;
  const textsett_rec32 read =
      ParseRecordText<textsett_rec32>("tags_treatment = 2\ntags_treatment = 200\n", "t.txt", messages);
  // The refused 200 on the second line leaves the 2 from the first line in place.
  EXPECT_EQ(read.TagsTreatment(), 2);
  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
  EXPECT_EQ(messages[0], "t.txt line 2: \"200\" is outside what tags_treatment allows (0 .. 2); tags_treatment keeps its default");
  // The allowed range is written into the file as well, for the person who edits it.
  EXPECT_NE(FormatRecordText(read).find("Allowed: 0 .. 2."), std::string::npos);
}

// Unlike a value out of range, a long text is not refused: the first 10 of the 12 letters are
// kept, and the message tells the user about the loss.
TEST(RecordText, ATextLongerThanItsSlotIsCutAndSaidSo) {
  std::vector<std::string> messages;
  const TKeywords read =
      ParseRecordText<TKeywords>("word_symbols = \"abcdefghijkl\"\n", "k.txt", messages);
  EXPECT_EQ(read.WordSymbols(), u"abcdefghij");
  EXPECT_TRUE(HasMessage(messages, "k.txt line 1: word_symbols: the text is longer than the 10 characters"))
      << ::testing::PrintToString(messages);
}

TEST(RecordText, AnEmptyFileGivesTheDefaults) {
  std::vector<std::string> messages;
  TKeywords defaults;
  FillDefaults(defaults);
  EXPECT_EQ(ParseRecordText<TKeywords>("", "k.txt", messages), defaults);
  EXPECT_TRUE(messages.empty());
}

TEST(RecordText, RecordsWithoutNamedFieldsKeepTheirBytes) {
  TClipboardSettingsRec clipboard;
  // Every seventh byte is set to the low eight bits of its offset plus one, so byte 0 holds 01 and
  // byte 7 holds 08. Set bytes and untouched stretches then alternate, and a byte that came back
  // at the wrong offset would show.
  for (std::size_t i = 0; i < clipboard.bytes.size(); i += 7) clipboard.bytes[i] = static_cast<uint8_t>(i + 1);
  const std::string text = FormatRecordText(clipboard);
  EXPECT_NE(text.find("bytes.0 = 01"), std::string::npos) << text;
  std::vector<std::string> messages;
  EXPECT_EQ(ParseRecordText<TClipboardSettingsRec>(text, "c.txt", messages), clipboard);
}

// A plot's hits keep their contexts when the plot settings say so, in
// characters within what a hit's copy of the text holds.
TEST(RecordText, PlotSettingsNameTheHitContexts) {
  std::vector<std::string> messages;
  const TPlotSettingsRec plot =
      ParseRecordText<TPlotSettingsRec>("hit_contexts = true\nhit_context_characters = 40\n", "p.txt", messages);
  EXPECT_TRUE(plot.KeepsHitContexts());
  EXPECT_EQ(plot.HitContextCharacters(), 40);
  EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  // 20000 is over the limit, so the field stays at its default, 0, and a message is added.
  const TPlotSettingsRec too_many = ParseRecordText<TPlotSettingsRec>("hit_context_characters = 20000\n", "p.txt", messages);
  EXPECT_EQ(too_many.HitContextCharacters(), 0);
  EXPECT_FALSE(messages.empty());
}

// A line in the file finds its field by name, so two fields with the same name in one record could
// not be told apart when read.
TEST(RecordText, EveryFieldNameOfARecordIsUnique) {
  auto expectUnique = [](const auto& form) {
    std::vector<std::string> names;
    for (const auto& field : form.fields) names.push_back(field.name);
    // Sorting brings equal names next to each other, which adjacent_find needs in order to see
    // them.
    std::ranges::sort(names);
    EXPECT_EQ(std::ranges::adjacent_find(names), names.end()) << form.title;
  };
  expectUnique(TextFormOf<textsett_rec32>());
  expectUnique(TextFormOf<TKeywords>());
  expectUnique(TextFormOf<TConcSettingsRec32>());
  expectUnique(TextFormOf<TWordlistIndexSettingsRec>());
  expectUnique(TextFormOf<TColoursAndTypefacesRec>());
  expectUnique(TextFormOf<TTextSelectAtAllList>());
}

}  // namespace
}  // namespace qm::platform
