// A call-stack row handed to a development environment: what a listener
// receives, field by field, for the line and offset texts the call-stack
// page shows, with long texts cut to their fields; and nothing, without an
// error or a wait, when nothing listens or the listener has stopped reading.
#include "crashreport/report/dialog_ide_mailslot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialog_test_support.h"
#include "ide_listener.h"

namespace qm::crashreport {
namespace {

class IDEMailslot : public testing::TDialogFixture {};

TEST_F(IDEMailslot, TheListenerReceivesTheRowFieldByField) {
  const testing::TIDEListener listener;
  const std::string longUnit(120, 'u');
  // 88 ASCII letters, then a two-byte letter that would end past the 89th byte.
  const std::string longProcedure = std::string(88, 'p') + "\xC3\xA9" + "tape";
  struct Case {
    const char *line, *offset;
    std::string unit, className, procedure;
    double date;
    testing::TIDERecordFields received;
  };
  const Case cases[] = {
      {"120", "3", "main_window.cpp", "TMainWindow", "Run", 45000.25,
       {"", "main_window.cpp", "TMainWindow", "Run", 120, 3, 45000.25}},
      {" 7 ", "-1", "lists.cpp", "", "Sort", 0, {"", "lists.cpp", "", "Sort", 7, -1, 0}},
      {"42", "", longUnit, "T", longProcedure, 1.5, {"", std::string(89, 'u'), "T", std::string(88, 'p'), 42, -1, 1.5}},
  };
  for (const Case& c : cases) {
    SendCallStackRowToIDE(c.line, c.unit, c.className, c.date, c.offset, c.procedure);
    EXPECT_EQ(testing::ReadIDERecord(listener.Next()), c.received) << c.line;
  }
  // A line that is no number sends nothing: the next record is the next row's.
  SendCallStackRowToIDE("12a", "skipped.cpp", "", 0, "1", "Skipped");
  SendCallStackRowToIDE("", "skipped.cpp", "", 0, "1", "Skipped");
  SendCallStackRowToIDE("99999999999", "skipped.cpp", "", 0, "1", "Skipped");
  SendCallStackRowToIDE("5", "next.cpp", "", 0, "1", "Next");
  EXPECT_EQ(testing::ReadIDERecord(listener.Next()).unit, "next.cpp");
  EXPECT_FALSE(listener.Waiting());
}

TEST_F(IDEMailslot, NothingHappensWhenNothingListens) {
  const std::string path = IDEMailslotPath(kIDEMailslotName, 0);
  ASSERT_EQ(path, RuntimeFolder() + "/CrashLog0");
  const TIDERecord record = CallStackRowRecord(120, "main.cpp", "", 0, 3, "Run");
  // No listener ever; one that has gone, leaving its socket's file.
  EXPECT_FALSE(SendToIDEMailslot(kIDEMailslotName, record));
  EXPECT_FALSE(std::filesystem::exists(path));
  { const testing::TIDEListener gone; }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(SendToIDEMailslot(kIDEMailslotName, record));
  std::filesystem::remove(path);
  // A listener that has stopped reading: the rows it has no room for are
  // lost, and sending goes on without waiting for it.
  const testing::TIDEListener asleep;
  while (SendToIDEMailslot(kIDEMailslotName, record)) {
  }
  EXPECT_TRUE(asleep.Waiting());
  // No runtime folder: nowhere to look.
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(IDEMailslotPath(kIDEMailslotName, 0), "");
  EXPECT_FALSE(SendToIDEMailslot(kIDEMailslotName, record));
}

}  // namespace
}  // namespace qm::crashreport
