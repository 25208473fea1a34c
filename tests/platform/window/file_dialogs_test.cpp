// Open and save dialogs: what they ask the file chooser, how they take its
// answer, and the question before a save replaces a file.
#include "platform/window/file_dialogs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/rt/utf.h"
#include "platform/window/file_name_edits.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/services/silent_run.h"
#include "tests/platform/window/scripted_file_chooser.h"

namespace qm::platform {
namespace {

using testing::TScriptedAnswers;
using testing::TScriptedFileChooser;

// Builds the answer of a user who confirmed the dialog. A default-made TFileDialogAnswer{} plays
// the cancelled one, which is why Execute() returns false in the first test.
TFileDialogAnswer Chose(std::vector<std::string> files, int32_t filter_index = 1) {
  return {true, std::move(files), filter_index};
}

// A folder of its own for one test, removed with everything in it.
class TChosenFilesFolder {
public:
  TChosenFilesFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-dialogs-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's in place, so it needs the writable
    // buffer that data() gives. The pointer it returns points into pattern, and fPath copies the
    // text before pattern goes out of scope.
    fPath = mkdtemp(pattern.data());
  }
  ~TChosenFilesFolder() { std::filesystem::remove_all(fPath); }
  // Returns the full path either way; exists only decides whether a file is put there, so a test
  // can name a target that is not on disk.
  std::string File(const std::string& name, bool exists) const {
    const std::string path = (fPath / name).string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the caller sees its path.
    if (exists) std::ofstream(path) << "kept";
    return path;
  }

private:
  std::filesystem::path fPath;
};

TEST(FileDialogs, RequestCarriesTheDialogsSettings) {
  // The chooser is never handed to the dialog: it is enough that it exists when Execute() runs, so
  // it has to be made first and stay in scope.
  const TScriptedFileChooser chooser(TFileDialogAnswer{});
  TSaveDialog dialog;
  dialog.Title = u"Save as";
  dialog.InitialDir = "/data";
  dialog.Filter = u"Key words files (*.qkw)|*.qkw";
  dialog.FilterIndex = 2;
  dialog.DefaultExt = "qkw";
  dialog.FileName = "old.qkw";
  dialog.Options = TOpenOptions::OverwritePrompt;
  dialog.FolderView = 3;
  EXPECT_FALSE(dialog.Execute());
  ASSERT_EQ(chooser.Requests().size(), 1u);
  const TFileDialogRequest& request = chooser.Requests()[0];
  EXPECT_EQ(request.kind, TFileDialogKind::Save);
  EXPECT_EQ(request.title, u"Save as");
  EXPECT_EQ(request.initial_folder, "/data");
  EXPECT_EQ(request.filter, u"Key words files (*.qkw)|*.qkw");
  EXPECT_EQ(request.filter_index, 2);
  EXPECT_EQ(request.default_extension, "qkw");
  EXPECT_EQ(request.file_name, "old.qkw");
  EXPECT_EQ(request.options, TOpenOptions::OverwritePrompt);
  EXPECT_EQ(request.folder_view, 3);
  // A cancelled dialog leaves the name it was given untouched.
  EXPECT_EQ(dialog.FileName, "old.qkw");
}

TEST(FileDialogs, ChoiceTakesTheDefaultExtensionAndTheFilterEntry) {
  struct TCase {
    std::vector<std::string> chosen;
    TOpenOptions options;
    std::vector<std::string> files;
  };
  // The default extension is added only to a name without one. The dot in "/d.x/a" belongs to the
  // folder, so that file still becomes "/d.x/a.qkw". Without AllowMultiSelect only the first of
  // several chosen files is kept.
  const TCase cases[] = {
      {{"/d/a"}, TOpenOptions::None, {"/d/a.qkw"}},
      {{"/d/a.txt"}, TOpenOptions::None, {"/d/a.txt"}},
      {{"/d.x/a"}, TOpenOptions::None, {"/d.x/a.qkw"}},
      {{"/d/a", "/d/b.kdb"}, TOpenOptions::None, {"/d/a.qkw"}},
      {{"/d/a", "/d/b.kdb"}, TOpenOptions::AllowMultiSelect, {"/d/a.qkw", "/d/b.kdb"}},
  };
  for (const TCase& c : cases) {
    // The filter index 3 differs from the helper's default of 1, so the check below shows that the
    // dialog took it from the answer.
    const TScriptedFileChooser chooser(Chose(c.chosen, 3));
    TOpenDialog dialog;
    dialog.DefaultExt = "qkw";
    dialog.Options = c.options;
    ASSERT_TRUE(dialog.Execute()) << c.chosen[0];
    EXPECT_EQ(dialog.Files(), c.files);
    EXPECT_EQ(dialog.FileName, c.files[0]);
    EXPECT_EQ(dialog.FilterIndex, 3);
  }
}

TEST(FileDialogs, HeadlessChooserAndSilentRunCancel) {
  TOpenDialog dialog;
  dialog.FileName = "kept.qkw";
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "kept.qkw");

  // This chooser would confirm, so a false result below can only come from the silent run.
  const TScriptedFileChooser chooser(Chose({"/d/a.qkw"}));
  {
    const testing::TSilentRun silent;
    EXPECT_FALSE(dialog.Execute());
  }
  // The silent run cancels before the chooser is reached, not after it has answered.
  EXPECT_TRUE(chooser.Requests().empty());
}

TEST(FileDialogs, SaveOverAnExistingFileOnlyWhenTheUserSaysYes) {
  struct TCase {
    bool exists;
    TOpenOptions options;
    TModalResult answer;
    bool asked;
    bool saved;
  };
  // The question needs both the OverwritePrompt option and a file on disk. In the last two rows
  // one of these is absent, so the scripted mrNo is never used and the save goes through.
  const TCase cases[] = {
      {true, TOpenOptions::OverwritePrompt, mrYes, true, true},
      {true, TOpenOptions::OverwritePrompt, mrNo, true, false},
      {false, TOpenOptions::OverwritePrompt, mrNo, false, true},
      {true, TOpenOptions::None, mrNo, false, true},
  };
  for (const TCase& c : cases) {
    const TChosenFilesFolder folder;
    const std::string target = folder.File("list.qkw", c.exists);
    const TScriptedFileChooser chooser(Chose({target}));
    const TScriptedAnswers answers(c.answer);
    TSaveDialog dialog;
    dialog.Options = c.options;
    EXPECT_EQ(dialog.Execute(), c.saved);
    // The dialog starts with an empty FileName, so after a refusal it must still be empty and not
    // hold the target the user turned down.
    EXPECT_EQ(dialog.FileName, c.saved ? target : "");
    ASSERT_EQ(answers.Requests().size(), c.asked ? 1u : 0u);
    if (!c.asked) continue;
    const TMessageRequest& question = answers.Requests()[0];
    EXPECT_EQ(question.resource_id, "_QMFileExistsReplaceQ");
    EXPECT_EQ(question.text, Utf8ToUtf16(target) + u" already exists.\rReplace it?");
    EXPECT_EQ(question.buttons, TMessageButtons::YesNo);
    // No is the default, so a hasty Enter does not replace the file.
    EXPECT_EQ(question.default_answer, mrNo);
  }
}

TEST(FileNameEdit, ButtonPutsTheChosenFilesInTheText) {
  const TScriptedFileChooser chooser(Chose({"/d/a.qwl", "/d/b.qwl"}));
  TFileNameEdit edit;
  edit.SetInitialDir("/d");
  edit.Dialog().Options = TOpenOptions::AllowMultiSelect;
  ASSERT_TRUE(edit.RunDialog());
  // Several files go into the one text field joined by semicolons, in the chooser's order.
  EXPECT_EQ(edit.Text(), u"/d/a.qwl;/d/b.qwl");
  EXPECT_EQ(chooser.Requests()[0].initial_folder, "/d");
}

}  // namespace
}  // namespace qm::platform
