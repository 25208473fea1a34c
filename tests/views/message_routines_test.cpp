// The message routines: the dialog each one asks for, the answer it turns
// into a result, and what a silent run gives without asking.
#include "views/message_routines.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/platform/services/recording_responder.h"
#include "tests/platform/services/silent_run.h"

namespace qm::views {
namespace {

using platform::mrCancel;
using platform::mrNo;
using platform::mrOk;
using platform::mrYes;
using platform::TMessageButtons;
using platform::TMessageKind;
using platform::TModalResult;
using platform::testing::TScriptedAnswers;

// Drives the message routines from one table, in which each row holds a call, the request it
// should make, a scripted answer and the results expected. RoutineCases() builds the table once,
// and two tests walk it: one compares the request and the answer's result, the other repeats the
// calls in a silent run. Routines whose result depends on their arguments or on earlier calls have
// tests of their own below. A TScriptedAnswers object must exist before a routine is called, since
// it supplies the answer and records the request.
struct TRoutineCase {
  const char* name;
  std::function<std::optional<bool>()> call;  // nullopt: the routine gives no result
  // The request it makes.
  std::u16string caption;
  // Holds the finished text, after names and numbers are filled in; the silent test expects the
  // same text in Global_FailureMessage.
  std::u16string text;
  TMessageKind kind;
  TMessageButtons buttons;
  bool help_button;
  int32_t help_context;
  TModalResult default_answer;
  std::string resource_id;
  // The answer given and the result it becomes.
  TModalResult answer;
  // Not always a plain reading of the answer: "none of n" gives false on mrOk, and "database
  // settings" gives true on mrCancel.
  std::optional<bool> result;
  // The result of a silent run.
  std::optional<bool> silent_result;
};

// Fits a routine without a result into the table's common signature, so that one loop can call
// every case. Whatever the routine returns is dropped, and nullopt stands for "no result".
template <class Routine>
std::function<std::optional<bool>()> NoResult(Routine routine) {
  // The routine is captured by value, because the temporary lambdas passed in are gone by the time
  // the table is used.
  return [routine] {
    routine();
    return std::nullopt;
  };
}

const std::vector<TRoutineCase>& RoutineCases() {
  using K = TMessageKind;
  using B = TMessageButtons;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for both tests. The numbers are chosen to show the formatting: 12.5 becomes "12.50%", and
  // 12345 becomes "12,345".
  static const std::vector<TRoutineCase> cases = {
      {"cannot write", NoResult([] { ShowCannotWriteTo(u"/out/a.txt"); }), u"Error", u"Cannot write to /out/a.txt",
       K::Error, B::Cancel, false, 0, mrCancel, "_QMCannotWriteToX", mrCancel, std::nullopt, std::nullopt},
      {"data from column", [] { return AskDataFromColumn(u"Freq."); }, u"Confirm",
       u"Take the data from the column \"Freq.\"?", K::Confirmation, B::OkCancel, true, 2940, mrOk,
       "_QMDataFromColumnCQ", mrCancel, false, true},
      {"check settings", NoResult(ShowPleaseCheckSettings), u"Error", u"Please check the settings", K::Error, B::Ok,
       false, 0, mrOk, "_QMPleaseCheckSettings", mrOk, std::nullopt, std::nullopt},
      {"make a choice", NoResult([] { AskMakeAChoiceFor(u"the colour"); }), u"Error",
       u"Please make a choice for the colour", K::Error, B::Ok, true, 2120, mrOk, "_QMPleaseMakeAChoiceForX", mrOk,
       std::nullopt, std::nullopt},
      {"ignored for consistency", [] { return ShowWordsCanBeIgnoredForConsistency(12.5); }, u"key words",
       u"Key words found in more than 12.50% of the texts can be ignored for consistency", K::Information, B::Ok,
       true, 2430, mrOk, "_QMWordsCanBeIgnoredforConsistency", mrOk, true, true},
      {"few key words found", [] { return WarnKeyWordsFoundLessThanNPercent(40); }, u"Warning",
       u"Fewer than 40% of the words were found in the reference corpus", K::Warning, B::Ok, true, 5480, mrOk,
       "_QMKeyWordsFoundLessThanNPercentMatches", mrOk, true, true},
      {"ok to do", [] { return AskOKToDoX(u"clear the colours", 5610); }, u"Confirm", u"OK to clear the colours?",
       K::Confirmation, B::YesNo, true, 5610, mrYes, "_QMOKToDoXQ", mrNo, false, true},
      {"zap n", [] { return AskOKToZapNEntries(12345); }, u"Confirm", u"OK to zap 12,345 entries?", K::Confirmation,
       B::YesNo, false, 1490, mrYes, "_QMOKToZapNmanyEntriesQuery", mrYes, true, true},
      {"zap remaining", [] { return AskOKToZapRemainingEntries(); }, u"Confirm", u"OK to zap the remaining entries?",
       K::Confirmation, B::YesNo, false, 1490, mrYes, "_QMOKToZapRemainingEntriesQuery", mrNo, false, true},
      {"column totals", [] { return AskComputeColumnTotals(); }, u"Confirm", u"Compute the column totals?",
       K::Confirmation, B::YesNo, true, 4750, mrYes, "_QMComputeColumnTotalsQ", mrYes, true, true},
      {"escape", [] { return AskEscapePressed(); }, u"Confirm", u"Escape was pressed. Stop now?", K::Confirmation,
       B::YesNo, false, 0, mrYes, "_QMEscapePressed", mrYes, true, true},
      {"finish first", [] { return AskFinishThisProcessFirst(); }, u"Confirm",
       u"Another process is running. Finish it first?", K::Confirmation, B::YesNo, false, 0, mrYes,
       "_QMFinishThisProcessFirst", mrNo, false, true},
      {"search failed", [] { return ShowSearchFailedToFind(u"cat"); }, u"Confirm", u"\"cat\" was not found",
       K::Confirmation, B::Ok, true, 1440, mrOk, "_QMSearchFailedToFindS", mrOk, true, true},
      {"no more", [] { return ShowNoMoreFound(u"cat"); }, u"Confirm", u"No more \"cat\" found", K::Confirmation,
       B::Ok, true, 1440, mrOk, "_QMNoMoreSFound", mrCancel, false, true},
      {"copy to spreadsheet", [] { return AskCopyResultsToExcelToo(); }, u"Confirm",
       u"Copy the results to a spreadsheet too?", K::Confirmation, B::YesNo, true, 2730, mrYes,
       "_QMCopyResultsToExcelToo", mrYes, true, true},
      {"folder for all", [] { return AskUseFolderForAllResults(u"/out"); }, u"Confirm", u"Use /out for all the results?",
       K::Confirmation, B::OkCancel, true, 2730, mrOk, "_QMUseDirForAllResults", mrOk, true, true},
      {"temp folder", [] { return AskUseTempFolder(u"/tmp/q"); }, u"Confirm",
       u"Use /tmp/q for temporary files?\ror Cancel to choose another one", K::Confirmation, B::OkCancel, true, 2730,
       mrOk, "_QMUseTempDir", mrCancel, false, true},
      {"database settings", [] { return ShowKWDBSettingsWrong(); }, u"Information",
       u"The key-word database settings do not allow a database to be made from these files", K::Information, B::Ok,
       true, 2270, mrOk, "_QMKWDBSettingsWrongForKWDB", mrCancel, true, true},
      {"invalid file", [] { return ShowInvalidFileForTool(u"a.lst", platform::tool_type::WordListTool); }, u"Error",
       u"a.lst is not a file that Word lists can use", K::Error, B::Ok, true, 3490, mrOk, "_QMInvalidFileForTool",
       mrCancel, true, true},
      {"none of n", [] { return WarnNoneOfNSourceTextsFound(1500); }, u"Warning",
       u"None of the 1,500 source texts was found", K::Warning, B::Ok, true, 3390, mrOk, "_QMNoneOfNSourceTextsFound",
       mrOk, false, false},
      {"only n of n", [] { return WarnOnlyNOfNSourceTextsFound(1500, 3); }, u"Warning",
       u"Only 3 of the 1,500 source texts were found. Go on?", K::Warning, B::YesNo, true, 3390, mrYes,
       "_QMOnlyNmanyOfNSourceTextsFound", mrYes, true, true},
  };
  return cases;
}

TEST(MessageRoutines, EachAsksForItsDialogAndReadsTheAnswer) {
  for (const TRoutineCase& c : RoutineCases()) {
    SCOPED_TRACE(c.name);
    // A new object for each case starts with no requests, so the count below belongs to this call
    // alone.
    const TScriptedAnswers answers(c.answer);
    // Two empty optionals compare equal, so routines without a result pass through the same check
    // as those giving true or false.
    EXPECT_EQ(c.call(), c.result);
    // Fatal, because the next line reads element 0. It also ends the loop, so the cases after a
    // failing one are not tried.
    ASSERT_EQ(answers.Requests().size(), 1u);
    const platform::TMessageRequest& request = answers.Requests()[0];
    EXPECT_EQ(request.caption, c.caption);
    EXPECT_EQ(request.text, c.text);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.buttons, c.buttons);
    EXPECT_EQ(request.help_button, c.help_button);
    EXPECT_EQ(request.help_context, c.help_context);
    EXPECT_EQ(request.default_answer, c.default_answer);
    EXPECT_EQ(request.resource_id, c.resource_id);
  }
}

TEST(MessageRoutines, SilentRunTakesTheDefaultWithoutAsking) {
  for (const TRoutineCase& c : RoutineCases()) {
    SCOPED_TRACE(c.name);
    // The script would answer mrCancel, which differs from the silent result in cases such as
    // "data from column": false when cancelled, true when silent. A routine that asked after all
    // would also leave a request behind.
    const TScriptedAnswers answers(mrCancel);
    const platform::testing::TSilentRun silent;
    const std::optional<bool> result = c.call();
    EXPECT_TRUE(answers.Requests().empty());
    // The message is not lost in a silent run: its text is left in this global for the caller to
    // read.
    EXPECT_EQ(platform::Global_FailureMessage, c.text);
    // The silent result matches the default button in most rows, as with "zap remaining", where
    // mrYes gives true. "None of n" stays false although its default is mrOk.
    EXPECT_EQ(result, c.silent_result);
  }
}

TEST(MessageRoutines, FailedSearchSuggestsAWildcardOnlyWhenTheSearchHasNone) {
  struct TCase {
    std::u16string search;
    std::u16string text;
  };
  // The tip follows a carriage return and is added only if the search holds no asterisk. A lone
  // "*" counts as having one.
  const TCase cases[] = {
      {u"cat", u"\"cat\" was not found\rTry an asterisk (*) as a wildcard."},
      {u"cat*", u"\"cat*\" was not found"},
      {u"*", u"\"*\" was not found"},
  };
  for (const TCase& c : cases) {
    const TScriptedAnswers answers(mrOk);
    EXPECT_TRUE(ShowSearchFailedWithTip(c.search));
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].text, c.text);
    EXPECT_EQ(answers.Requests()[0].help_context, 1440);
  }
}

TEST(MessageRoutines, NoSourceTextFoundWarnsThatNoneWasFoundAndStops) {
  const TScriptedAnswers answers(mrOk);
  // With none found the routine gives the other warning, so there is nothing to go on with and
  // even mrOk yields false. With 3 found of 1,500, as in the table, it asks a yes-or-no question
  // instead.
  EXPECT_FALSE(WarnOnlyNOfNSourceTextsFound(7, 0));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].resource_id, "_QMNoneOfNSourceTextsFound");
  EXPECT_EQ(answers.Requests()[0].text, u"None of the 7 source texts was found");
}

// The plot message is shown once per run; the test is a run of its own,
// whatever ran before it in this process (a round of --gtest_repeat).
TEST(MessageRoutines, MultipleSourceTextsPlotIsShownOncePerRun) {
  // Clears the "already shown" state, without which a repeated test would find the message used up
  // and the first call would give true.
  StartMultipleSourceTextsPlotRun();
  const TScriptedAnswers answers(mrCancel);
  // Only this first call asks, and the scripted mrCancel makes it false. The next two return true
  // without a request, which is why one request is counted after three calls.
  EXPECT_FALSE(ShowMultipleSourceTextsPlot());
  EXPECT_TRUE(ShowMultipleSourceTextsPlot());
  EXPECT_TRUE(ShowMultipleSourceTextsPlot());
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].resource_id, "_QMMultipleSourceTextsPlot");
  EXPECT_EQ(answers.Requests()[0].help_context, 2390);
}

}  // namespace
}  // namespace qm::views
