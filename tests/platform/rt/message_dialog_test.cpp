// The message family's dialog: the caption its type gives, the default
// answer of each set of buttons, and what reaches the responder.
#include "platform/rt/message_dialog.h"

#include <gtest/gtest.h>

#include "tests/platform/services/recording_responder.h"

namespace qm::platform {
namespace {

// Checks how a message dialog turns its options into a request and an answer. The kind gives the
// caption unless the caller passes a text ahead of the resource identifier, and the set of buttons
// gives the default answer unless the options name one. The last test sends both call forms
// through a scripted responder, which records each request for comparison.
TEST(MessageDialog, CaptionByKind) {
  EXPECT_EQ(MessageKindCaption(TMessageKind::Information), u"Information");
  EXPECT_EQ(MessageKindCaption(TMessageKind::Warning), u"Warning");
  EXPECT_EQ(MessageKindCaption(TMessageKind::Error), u"Error");
  EXPECT_EQ(MessageKindCaption(TMessageKind::Confirmation), u"Confirm");
}

TEST(MessageDialog, DefaultIsTheFirstButtonUnlessNamed) {
  struct TCase {
    TMessageButtons buttons;
    std::optional<TModalResult> named;
    TModalResult expected;
  };
  // YesNo appears twice: with nothing named it gives mrYes, and with mrNo named it gives mrNo, so
  // the named answer wins over the first button.
  const TCase cases[] = {
      {TMessageButtons::Ok, std::nullopt, mrOk},         {TMessageButtons::OkCancel, std::nullopt, mrOk},
      {TMessageButtons::YesNo, std::nullopt, mrYes},     {TMessageButtons::YesNoCancel, std::nullopt, mrYes},
      {TMessageButtons::Cancel, std::nullopt, mrCancel}, {TMessageButtons::YesNo, mrNo, mrNo},
  };
  for (const TCase& c : cases) {
    TMessageDlgOptions dialog_options;
    dialog_options.buttons = c.buttons;
    dialog_options.default_answer = c.named;
    EXPECT_EQ(DefaultAnswerOf(dialog_options), c.expected) << static_cast<int>(c.buttons);
  }
}

TEST(MessageDialog, FirstTextTakesThePlaceOfTheCaption) {
  // The scripted mrNo differs from the default for YesNo, mrYes, so a result of mrNo can only have
  // come from the responder.
  const testing::TScriptedAnswers answers(mrNo);
  TMessageDlgOptions dialog_options;
  dialog_options.kind = TMessageKind::Warning;
  dialog_options.buttons = TMessageButtons::YesNo;
  dialog_options.help_button = true;
  dialog_options.help_context = 1234;
  EXPECT_EQ(FormCentredMessageDlg("_QMContinue", u"Go on?", dialog_options), mrNo);
  EXPECT_EQ(FormCentredMessageDlg(u"key words", "_QMContinue", u"Go on?", dialog_options), mrNo);
  ASSERT_EQ(answers.Requests().size(), 2u);
  EXPECT_EQ(answers.Requests()[0].caption, u"Warning");
  EXPECT_EQ(answers.Requests()[1].caption, u"key words");
  for (const TMessageRequest& request : answers.Requests()) {
    EXPECT_EQ(request.text, u"Go on?");
    EXPECT_EQ(request.resource_id, "_QMContinue");
    EXPECT_TRUE(request.help_button);
    EXPECT_EQ(request.help_context, 1234);
    EXPECT_EQ(request.default_answer, mrYes);
  }
}

}  // namespace
}  // namespace qm::platform
