// The script's lines: every verb read into its action, and malformed lines
// reported with the script and line, never thrown.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/window/script_parser.h"

namespace qm::platform {
namespace {

// Gives ParseScript short scripts built around one line of interest and compares the actions and
// errors it returns. Two tables drive this: rows of well-formed lines go through GoodScriptLine,
// rows of malformed ones through BadScriptLine, and the row's name becomes the last part of the
// test's name. A good row lists the fields its action must hold, with empty strings and an empty
// list for those the verb leaves unset. A bad row lists the start of the expected reason, and its
// script has a valid line on either side to show that parsing goes on past an error.
struct TGoodLine {
  const char* name;
  const char* line;
  TScriptVerb verb;
  const char* form;
  const char* control;
  const char* text;
  // In the order the line gives them. 64 bits wide with a sign, so that both 0xFFFFFFFF and
  // INT64_MIN from the post rows fit unchanged.
  std::vector<int64_t> numbers;
  // Left at zero by the rows without modifiers, so the comparison also shows that no shift state
  // is set for them.
  TShiftState shift = 0;
};

class GoodScriptLine : public ::testing::TestWithParam<TGoodLine> {};

TEST_P(GoodScriptLine, IsReadIntoItsAction) {
  const TGoodLine& c = GetParam();
  const TScriptParse parse = ParseScript(std::string("# a comment\n\n") + c.line + "\n", "s.qms");
  ASSERT_TRUE(parse.errors.empty()) << ::testing::PrintToString(parse.errors);
  // Asserted rather than expected, because actions[0] is read next and must exist.
  ASSERT_EQ(parse.actions.size(), 1u);
  const TScriptAction& a = parse.actions[0];
  EXPECT_EQ(a.line, 3);
  EXPECT_EQ(a.verb, c.verb);
  EXPECT_EQ(a.form, c.form);
  EXPECT_EQ(a.control, c.control);
  EXPECT_EQ(a.text, c.text);
  EXPECT_EQ(a.numbers, c.numbers);
  EXPECT_EQ(a.shift, c.shift);
}

using enum TScriptVerb;

// Unquoted text runs to the end of the line with its inner spaces, while quotes keep outer spaces
// too and turn a backslash and quote into a plain quote. FORM.CONTROL is split at the dot, so
// "Open list" stays one control name. A key name gives the same fields as a number: Ctrl+F5
// becomes 0x74 with ssCtrl. A snapshot with one word names the picture; with two, the form comes
// first.
INSTANTIATE_TEST_SUITE_P(
    Verbs, GoodScriptLine,
    ::testing::Values(
        TGoodLine{"Command", "command 28", Command, "", "", "", {28}},
        TGoodLine{"PostInHex", "post 0x56F 0 1", Post, "", "", "", {0x56F, 0, 1}},
        TGoodLine{"SetRestOfLine", "set TFormStartWizardK.ElFileNameEditTexts /data/a b.lst;/data/c.lst", Set,
                  "TFormStartWizardK", "ElFileNameEditTexts", "/data/a b.lst;/data/c.lst", {}},
        TGoodLine{"SetQuoted", "set F.E \"  two \\\"words\\\" \"", Set, "F", "E", "  two \"words\" ", {}},
        TGoodLine{"SetEmpty", "set F.E \"\"", Set, "F", "E", "", {}},
        TGoodLine{"Check", "check F.Box 1", Check, "F", "Box", "", {1}},
        TGoodLine{"ClickByCaption", "click TFormBatchChoose.Open list", Click, "TFormBatchChoose", "Open list", "", {}},
        TGoodLine{"Panel", "panel REzuzOdeZadaz.GvOfficeStatusBar1 7", Panel, "REzuzOdeZadaz", "GvOfficeStatusBar1", "",
                  {7}},
        TGoodLine{"KeyByNumber", "key 46 shift ctrl", Key, "", "", "", {46}, ssShift | ssCtrl},
        TGoodLine{"KeyByName", "key Ctrl+F5", Key, "", "", "", {0x74}, ssCtrl},
        TGoodLine{"Select", "select F.List 2", Select, "F", "List", "", {2}},
        TGoodLine{"GridCell", "grid KWs select 1 2", Grid, "", "KWs", "", {1, 2}},
        TGoodLine{"GridRange", "grid \"KW Plot\" select 1 2 3 4", Grid, "", "KW Plot", "", {1, 2, 3, 4}},
        TGoodLine{"Page", "page KW database", Page, "", "KW database", "", {}},
        TGoodLine{"Choose", "choose 0", Choose, "", "", "", {0}},
        TGoodLine{"PostLeast64BitParameter", "post 0xFFFFFFFF 0 -9223372036854775808", Post, "", "", "",
                  {0xFFFFFFFF, 0, INT64_MIN}},
        TGoodLine{"Drop", "drop /data/x.kws", Drop, "", "", "/data/x.kws", {}},
        TGoodLine{"SnapshotOfActiveForm", "snapshot kws.png", Snapshot, "", "", "kws.png", {}},
        TGoodLine{"SnapshotOfNamedForm", "snapshot TFormStartWizardK wizard.png", Snapshot, "TFormStartWizardK", "",
                  "wizard.png", {}},
        TGoodLine{"WaitIdle", "wait-idle", WaitIdle, "", "", "", {}},
        TGoodLine{"Expect", "expect dialog _QMSaved.* -> yes", Expect, "", "", "dialog _QMSaved.* -> yes", {}},
        TGoodLine{"Quit", "  quit  ", Quit, "", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TBadLine {
  const char* name;
  // A std::string, unlike in the good rows, because one row builds its line from 30,000 brackets
  // at run time.
  std::string line;
  // Only the beginning of the reason, so a row may stop early where the rest is long or comes from
  // elsewhere.
  const char* why;
};

class BadScriptLine : public ::testing::TestWithParam<TBadLine> {};

TEST_P(BadScriptLine, IsNamedWithItsLineAndWhy) {
  const TScriptParse parse = ParseScript(std::string("quit\n") + GetParam().line + "\nwait-idle\n", "/s.qms");
  ASSERT_EQ(parse.errors.size(), 1u);
  // rfind with position 0 can match only at the very start, so a result of 0 means the message
  // begins with the script, the line number and the reason. The bad line is the second one, after
  // "quit".
  EXPECT_EQ(parse.errors[0].rfind(std::string("/s.qms line 2: ") + GetParam().why, 0), 0u) << parse.errors[0];
  // The message must also quote the offending line in full, however long it is.
  EXPECT_NE(parse.errors[0].find(GetParam().line), std::string::npos);
  // These are "quit" and "wait-idle": the bad line adds no action of its own and does not keep the
  // next line from being read.
  EXPECT_EQ(parse.actions.size(), 2u);
}

// Two wordings separate the number errors: text that cannot be read as a 64-bit number "is not a
// number", while one that can be read but does not suit the verb is answered with its range.
// 4294967362 is 2^32 + 66 and would turn into command 66 if cut to 32 bits. 0x100000000 is one
// more than the largest message number, and -9223372036854775809 one less than the least parameter
// the good rows accept. A grid takes two numbers or four, so three are refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptLine,
    ::testing::Values(TBadLine{"UnknownVerb", "press F.B", "\"press\" is not a verb of the script"},
                    TBadLine{"CommandWithoutNumber", "command", "expected \"command N\""},
                    TBadLine{"CommandNotANumber", "command save", "\"save\" is not a number"},
                    // Numbers outside their verb's range, never cut to it nor
                    // read with a sign too many.
                    TBadLine{"CommandPast32Bits", "command 4294967362", "\"4294967362\" is not a number from 0 to 2147483647"},
                    TBadLine{"CommandTwoSigns", "command --5", "\"--5\" is not a number"},
                    TBadLine{"CommandLeast64Bits", "command --9223372036854775808", "\"--9223372036854775808\" is not a number"},
                    TBadLine{"CommandPast64Bits", "command 99999999999999999999", "\"99999999999999999999\" is not a number"},
                    TBadLine{"PostMessagePast32Bits", "post 0x100000000 0 0", "\"0x100000000\" is not a number from 0 to 4294967295"},
                    TBadLine{"PostParameterPast64Bits", "post 1 0 -9223372036854775809", "\"-9223372036854775809\" is not a 64-bit number"},
                    TBadLine{"PostTooFewNumbers", "post 0x56F 0", "expected \"post MSG W L\""},
                    TBadLine{"SetWithoutText", "set F.E", "expected \"set FORM.CONTROL TEXT\""},
                    TBadLine{"SetWithoutDot", "set FE text", "\"FE\" is not FORM.CONTROL"},
                    TBadLine{"ClickWithEmptyControl", "click F.", "\"F.\" is not FORM.CONTROL"},
                    TBadLine{"PanelWithoutNumber", "panel F.Bar", "expected \"panel FORM.CONTROL N\""},
                    TBadLine{"CheckTwo", "check F.B 2", "a check box is checked with 1 or cleared with 0"},
                    TBadLine{"SelectNegative", "select F.L -1", "\"-1\" is not a number from 0 to 2147483647"},
                    TBadLine{"KeyUnknown", "key Hyper", "\"Hyper\" is not a key"},
                    TBadLine{"KeyTooLarge", "key 300", "a key code lies between 1 and 255"},
                    TBadLine{"KeyBadModifier", "key 13 meta", "\"meta\" is not shift, ctrl or alt"},
                    TBadLine{"GridWithoutSelect", "grid KWs 1 2", "expected \"grid PAGE select C R [C2 R2]\""},
                    TBadLine{"GridThreeNumbers", "grid KWs select 1 2 3", "expected \"grid PAGE select"},
                    TBadLine{"GridNegative", "grid KWs select -1 2", "\"-1\" is not a number from 0 to 2147483647"},
                    TBadLine{"SnapshotNotPng", "snapshot kws.jpg", "a snapshot is a .png file"},
                    TBadLine{"OpenQuote", "set F.E \"never closed", "a double quote is not closed"},
                    TBadLine{"BadRegex", "expect (unclosed", "\"(unclosed\" is not a regular expression"},
                    TBadLine{"RegexNestedTooDeeply", "expect " + std::string(30'000, '('), "\"((("},
                    TBadLine{"QuitWithArgument", "quit now", "expected \"quit\""},
                    TBadLine{"PageWithoutCaption", "page", "expected \"page CAPTION\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::platform
