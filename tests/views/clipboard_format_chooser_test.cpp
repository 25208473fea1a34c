// The clipboard-format chooser: which check box stands for which byte of
// the shared clipboard record, OK without changes writing back the very
// bytes that were read, the character count following "editable text",
// and its help topic.
#include <gtest/gtest.h>

#include <vector>

#include "platform/services/message_numbers.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "views/clipboard_format_chooser.h"
#include "views/help_request.h"

namespace qm::views {
namespace {

using Chooser = TFormChooseClipboardFormat;

// Opens the chooser on a stored clipboard record, clicks its controls and reads the record back.
// Each test first stores a record and a character count, which the chooser reads when it is built.
// Clicks change the controls alone, and OK writes the result to the settings. The settings are
// kept in memory, so the order is store, construct, click, then compare.
class ClipboardFormatChooser : public ::testing::Test {
protected:
  void SetUp() override { platform::UseSettingsInMemory(); }

  // Stores a record whose every byte differs, including true bytes that
  // are not 1, and a character count.
  static platform::TClipboardSettingsRec StoreOddRecord(std::array<uint8_t, 4> head) {
    platform::TClipboardSettingsRec rec;
    // Neighbouring bytes differ, so a byte moved or overwritten shows in the comparison. The first
    // four, which belong to the check boxes, are then replaced by the head.
    for (std::size_t i = 0; i < rec.bytes.size(); ++i) rec.bytes[i] = static_cast<uint8_t>(0x40 + i);
    for (std::size_t i = 0; i < head.size(); ++i) rec.bytes[i] = head[i];
    platform::SetClipboardSettings(rec);
    platform::SetConcSaveRecCharactersForTextOnly(250);
    return rec;
  }

  static platform::TClipboardSettingsRec Stored() {
    platform::TClipboardSettingsRec rec;
    platform::GetClipboardSettings(rec);
    return rec;
  }
};

TEST_F(ClipboardFormatChooser, OkWithoutChangesWritesBackTheSameBytes) {
  // Values such as 0xFF, 2 and 0x80 show as ticked boxes but must come back unchanged, not turned
  // into 1.
  for (const std::array<uint8_t, 4> head : {std::array<uint8_t, 4>{0xFF, 0, 2, 0}, {0, 1, 0, 0x80}, {1, 1, 1, 1}}) {
    const platform::TClipboardSettingsRec before = StoreOddRecord(head);
    Chooser chooser;
    EXPECT_EQ(chooser.ElSpinEdit1.Value(), 250);
    chooser.GvGlowButtonOK.Click();
    EXPECT_EQ(Stored().bytes, before.bytes);
    EXPECT_EQ(platform::GetConcSaveRecCharactersForTextOnly(), 250);
  }
}

TEST_F(ClipboardFormatChooser, EachBoxShowsAndSetsItsOwnByte) {
  struct Case {
    Chooser::IncludeBox box;
    std::size_t byte;
  };
  const Case cases[] = {{Chooser::kText, 0}, {Chooser::kPicture, 1}, {Chooser::kHeadingRow, 2}, {Chooser::kNumberColumn, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    std::array<uint8_t, 4> head{};
    head[c.byte] = 1;
    const platform::TClipboardSettingsRec before = StoreOddRecord(head);
    Chooser chooser;
    // Just the box under test may be ticked, which catches two boxes tied to the same byte.
    for (int32_t box = 0; box < 4; ++box) EXPECT_EQ(chooser.Includes[box]->Checked(), box == c.box) << box;
    chooser.Includes[c.box]->Click();  // off again
    chooser.GvGlowButtonOK.Click();
    // Unticking writes 0 to that one byte. The rest of the record, beyond the four boxes too, must
    // stay as stored.
    platform::TClipboardSettingsRec expected = before;
    expected.bytes[c.byte] = 0;
    EXPECT_EQ(Stored().bytes, expected.bytes);
  }
}

TEST_F(ClipboardFormatChooser, CharacterCountFollowsEditableTextAndIsStoredOnOk) {
  StoreOddRecord({1, 0, 0, 0});
  Chooser chooser;
  EXPECT_EQ(chooser.Caption, u"Choose Clipboard Format");
  EXPECT_TRUE(chooser.ElSpinEdit1.Enabled);
  chooser.Includes[Chooser::kText]->Click();
  EXPECT_FALSE(chooser.ElSpinEdit1.Enabled);
  chooser.Includes[Chooser::kText]->Click();
  EXPECT_TRUE(chooser.ElSpinEdit1.Enabled);
  // The box raises the 5 to its minimum, so 20 is what OK stores.
  chooser.ElSpinEdit1.SetValue(5);  // below the least allowed
  chooser.GvGlowButtonOK.Click();
  EXPECT_EQ(platform::GetConcSaveRecCharactersForTextOnly(), 20);
}

TEST_F(ClipboardFormatChooser, NothingIsWrittenWithoutOkAndHelpAsksForItsTopic) {
  const platform::TClipboardSettingsRec before = StoreOddRecord({1, 1, 1, 1});
  platform::TApplication application;
  platform::TForm& main_form = application.CreateForm<platform::TForm>();
  std::vector<uintptr_t> topics;
  main_form.SetMessageHandler(platform::QM_HELP_CONTEXT, [&topics](platform::TMessage& m) { topics.push_back(m.WParam); });
  {
    Chooser chooser;
    // Changes all four boxes, so a write without OK would show in the stored bytes.
    for (platform::TCheckBox* box : chooser.Includes) box->Click();
    chooser.GvGlowButtonHelp.Click();
  }
  // The help request waits in the message queue until this call, by which time the chooser is
  // already gone. One click must give exactly one request.
  application.ProcessMessages();
  EXPECT_EQ(Stored().bytes, before.bytes);
  EXPECT_EQ(topics, std::vector<uintptr_t>{1570});
}

}  // namespace
}  // namespace qm::views
