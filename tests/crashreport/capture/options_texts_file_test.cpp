// The customized-texts file: escaping, round trips and what reading keeps.
#include <gtest/gtest.h>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/options_texts_file.h"
#include "crashreport/capture/utils_ini.h"
#include "tests/crashreport/capture/utils_test_folder.h"

namespace qm::crashreport {
namespace {

using OptionsTextsFile = testing::TTestFolder;

// Each row is checked in both directions, so it must survive the round trip: escaping text gives
// escaped, and unescaping that gives text back.
struct TEscapeCase {
  const char* text;
  const char* escaped;
};

TEST(OptionsTextsEscaping, EscapedLines) {
  // Spaces stay as they are and a percent sign is doubled, while other special characters become
  // %U plus four hex digits of a UTF-16 unit. The emoji U+1F600 needs two units: 0x1F600 - 0x10000
  // = 0xF600, whose upper ten bits give D83D and whose lower ten give DE00.
  const TEscapeCase cases[] = {
      {"50% & more", "50%% %U0026 more"},
      {"a-b <c>", "a%U002Db %U003Cc%U003E"},
      {"tab\there", "tab%U0009here"},
      {"caf\xC3\xA9", "caf%U00E9"},
      {"\xF0\x9F\x98\x80", "%UD83D%UDE00"},
      {"plain", "plain"},
  };
  for (const TEscapeCase& c : cases) {
    EXPECT_EQ(EscapeCustomizedTextLine(c.text), c.escaped) << c.text;
    std::string back;
    ASSERT_TRUE(UnescapeCustomizedText(c.escaped, back)) << c.escaped;
    EXPECT_EQ(back, c.text);
  }
}

// For a refused row text is just a placeholder; the test then expects the output string to be
// unchanged.
struct TUnescapeCase {
  const char* escaped;
  bool accepted;
  const char* text;
};

TEST(OptionsTextsEscaping, UnescapingChecksEveryPercentSign) {
  // A percent sign at the very end counts as a literal one, but %zz and the too short %U00 are
  // refused, and so is a raw "<". A lone high surrogate is accepted and turns into U+FFFD, the
  // bytes EF BF BD.
  const TUnescapeCase cases[] = {
      {"%41%42", true, "AB"},       {"100%", true, "100%"},     {"5%%", true, "5%"},
      {"a%zz", false, ""},          {"<b>", false, ""},         {"%U00", false, ""},
      {"%UD83D", true, "\xEF\xBF\xBD"},
  };
  for (const TUnescapeCase& c : cases) {
    // Preset so that a refused input which still wrote to its output would be noticed.
    std::string text = "untouched";
    EXPECT_EQ(UnescapeCustomizedText(c.escaped, text), c.accepted) << c.escaped;
    EXPECT_EQ(text, c.accepted ? c.text : "untouched") << c.escaped;
  }
}

TEST_F(OptionsTextsFile, RoundTripThroughTheFile) {
  TCrashModuleOptions source("");
  source.SetCustomizedTexts(TMessageType::mtDialog_Caption, "50% & more");
  // Two lines joined by CR LF, which the file stores under separate numbered keys with a count of
  // 2.
  source.SetCustomizedTexts(TMessageType::mtDialog_OKButtonCaption, "line one\r\nline \"two\"");
  source.SetCustomizedTexts(TMessageType::mtErrorMsgCaption, "");
  ASSERT_TRUE(source.SaveCustomizedTextsToFile(Path("Deutsch.ini")));
  EXPECT_EQ(source.TextsCollection(), "Deutsch");

  TIniFile file;
  ASSERT_TRUE(file.Load(Path("Deutsch.ini")));
  // Read back as raw INI text: the key is the type's name plus a line index from 0, and the value
  // keeps its quotes and escapes.
  EXPECT_EQ(file.ReadString(kCustomizedTextsSection, "mtDialog_Caption0", ""),
            "\"50%% %U0026 more\"");
  EXPECT_EQ(file.ReadString(kCustomizedTextsSection, "Count mtDialog_OKButtonCaption", ""), "2");
  EXPECT_EQ(file.ReadString(kCustomizedTextsSection, "Count mtErrorMsgCaption", ""), "0");

  TCrashModuleOptions target("");
  ASSERT_TRUE(target.LoadCustomizedTextsFromFile(Path("Deutsch.ini")));
  EXPECT_EQ(target.TextsCollection(), "Deutsch");
  for (int i = 0; i < kMessageTypeCount; ++i) {
    const auto type = static_cast<TMessageType>(i);
    // Here the two objects differ by design: source holds the empty text, while target still has
    // its default.
    if (type == TMessageType::mtErrorMsgCaption) continue;
    EXPECT_EQ(target.GetCustomizedTexts(type), source.GetCustomizedTexts(type)) << i;
  }
  // an empty text is written with count 0, and count 0 keeps the current text
  EXPECT_EQ(target.GetCustomizedTexts(TMessageType::mtErrorMsgCaption), "Error.");
}

TEST_F(OptionsTextsFile, WhatReadingKeeps) {
  // Each caption stands for one kind of entry: a missing second line, a count that is no number, a
  // line that fails to unescape, a huge count, a count with trailing characters, and a value
  // without quotes.
  WriteFile(Path("t.ini"),
            "[Exception Log]\n"
            "Count mtDialog_Caption=2\n"
            "mtDialog_Caption0=\"first\"\n"
            "Count mtDialog_GeneralCaption=abc\n"
            "mtDialog_GeneralCaption0=\"ignored\"\n"
            "Count mtDialog_CPUCaption=1\n"
            "mtDialog_CPUCaption0=\"<b>%41\"\n"
            "Count mtDialog_AsmCaption=2000000000\n"
            "Count mtDialog_ModulesCaption=1x\n"
            "mtDialog_ModulesCaption0=\"ignored\"\n"
            "Count mtLog_AppHeader=1\n"
            "mtLog_AppHeader0=unquoted %41\n");
  TCrashModuleOptions options("");
  // Loading succeeds as a whole although several entries are unusable; these fall back one by one.
  ASSERT_TRUE(options.LoadCustomizedTextsFromFile(Path("t.ini")));
  // a missing line key reads as the whole current text
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtDialog_Caption), "first\r\nError occurred");
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtDialog_GeneralCaption), "General");
  // The raw "<" makes unescaping fail, so the line is taken as written and even its valid %41
  // stays undecoded.
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtDialog_CPUCaption), "<b>%41");
  // Honouring this count would mean two thousand million line reads, so the entry is ignored and
  // the default stays.
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtDialog_AsmCaption), "Assembler");
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtDialog_ModulesCaption), "Modules");
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtLog_AppHeader), "unquoted A");
  EXPECT_EQ(options.TextsCollection(), "t");
}

TEST_F(OptionsTextsFile, ABareNameLivesInTheSettingsFolder) {
  TCrashModuleOptions options("");
  ASSERT_TRUE(options.SaveCustomizedTextsToFile("English.ini"));
  EXPECT_FALSE(ReadFile(UserFolder() + "/English.ini").empty());
  EXPECT_TRUE(options.LoadCustomizedTextsFromFile("English.ini"));
}

}  // namespace
}  // namespace qm::crashreport
