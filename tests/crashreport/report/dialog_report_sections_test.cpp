// Sections added after the header sections of a built report.
#include "crashreport/report/dialog_report_sections.h"

#include <gtest/gtest.h>

#include <string>

#include "crashreport/capture/events_notify.h"
#include "dialog_test_support.h"

namespace qm::crashreport {
namespace {

// The tests insert sections into a minimal report held in shared state and check that ReportText,
// its copy and the record's LogText stay in step. GeneralText has to remain an exact prefix of the
// report, as its length marks where the next section goes.
class ReportSections : public testing::TDialogFixture {
protected:
  void SetUp() override {
    TDialogFixture::SetUp();
    TReportTexts& texts = CurrentReportTexts();
    texts.GeneralText = "General:\r\n--------\r\n  1.1 x: y\r\n";
    texts.ReportText = texts.GeneralText + "\r\nCall Stack:\r\n";
    CurrentExceptionRecord().LogText = texts.ReportText;
  }
};

TEST_F(ReportSections, TwoSectionsFollowTheHeaderSectionsInInsertionOrder) {
  InsertReportTextSection(7, "Custom Information:", "first");
  InsertReportTextSection(7, "Request:", "second");
  const TReportTexts& texts = CurrentReportTexts();
  const std::string& report = texts.ReportText;
  const size_t first = report.find("8.1");
  // Section index 7 is printed as 8, and both sections number their first item 8.1. Searching from
  // one past the first hit is what finds the second.
  const size_t second = report.find("8.1", first + 1);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(report.find("first"), report.find("second"));
  EXPECT_LT(report.find("second"), report.find("Call Stack:"));
  EXPECT_EQ(report.rfind("General:", 0), 0u);
  EXPECT_EQ(texts.ReportTextCopy, report);
  EXPECT_EQ(CurrentExceptionRecord().LogText, report);
  // The header sections now end with the second section.
  EXPECT_EQ(report.substr(0, texts.GeneralText.size()), texts.GeneralText);
  EXPECT_NE(texts.GeneralText.find("second"), std::string::npos);
  // What followed the header sections must be unchanged, including the blank line before the call
  // stack.
  EXPECT_EQ(report.substr(texts.GeneralText.size()), "\r\nCall Stack:\r\n");
}

TEST_F(ReportSections, EmptyValuesAndListsAddNothing) {
  // Copied by value, because a reference would follow any change and compare equal to itself.
  const std::string before = CurrentReportTexts().ReportText;
  InsertReportTextSection(7, "Request:", "");
  InsertReportListSection(7, "Custom Information:", {});
  EXPECT_EQ(CurrentReportTexts().ReportText, before);
}

TEST_F(ReportSections, ListEntriesBecomeNamedItems) {
  // The first entry is split at the equals sign and trimmed on both sides; the second has no
  // equals sign and must still appear.
  InsertReportListSection(7, "Custom Information:", {" User = alice ", "note without name"});
  const std::string& report = CurrentReportTexts().ReportText;
  EXPECT_NE(report.find("8.1 User"), std::string::npos) << report;
  EXPECT_NE(report.find(": alice\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("note without name"), std::string::npos) << report;
}

TEST_F(ReportSections, ATextShorterThanTheHeaderSectionsGetsTheSectionAtItsEnd) {
  // Five characters are fewer than GeneralText has, so the usual insertion offset would lie beyond
  // the end of this text.
  CurrentExceptionRecord().LogText = "short";
  InsertReportTextSection(7, "Request:", "steps");
  EXPECT_EQ(CurrentExceptionRecord().LogText.rfind("short", 0), 0u);
  EXPECT_NE(CurrentExceptionRecord().LogText.find("steps"), std::string::npos);
}

}  // namespace
}  // namespace qm::crashreport
