// The list window's data files: which files are taken and which refused
// with what message, dropped and last files, the save question, and the
// caption and last-file setting after saving or opening.
#include "app/list_window_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app_test_support.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/form.h"
#include "platform/window/memo.h"
#include "platform/window/rich_edit.h"
#include "tests/platform/window/scripted_file_chooser.h"

namespace qm::app {
namespace {

using platform::list_type;
using platform::tool_type;
using platform::Utf8ToUtf16;

// Checks how the list window takes, opens, names and saves its data files. A stored-file record
// carries the filename and list type through the calls: a candidate is checked against the tool,
// the opener is called with its type, and after saving or opening the caption and the last-file
// setting follow from the record. Messages and questions are read back from the test scope, while
// file dialogs get their answers from scripted choosers. The input files are real ones in the
// scope's folder, saved by the key-words holder or put together from bytes.
constexpr tool_type kTool = tool_type::KeyWordsTool;

// Keeps the record handed to the functions under test and the list types the opener was called
// with. A test therefore sees both what became the current file and whether anything was opened.
class ListWindowFiles : public ::testing::Test {
protected:
  // A key-words file saved by the holder itself; its saved name.
  std::string SavedKeyWordsFile(const std::string& name) {
    // The name may contain folders, as in the long-path test, and the holder's save does not
    // succeed in a folder that is missing.
    std::filesystem::create_directories(std::filesystem::path(fScope.Path(name)).parent_path());
    keywords::T_WholeKeywordsHolder saved(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
    EXPECT_TRUE(saved.SaveToFile(fScope.Path(name), 0, 0));
    // The name the holder reports is returned, not the one asked for, so that tests compare with
    // the file really written.
    return saved.SavedFilename();
  }
  // A file with the header of a word list, a list of another tool.
  std::string WordListFile(const std::string& name) {
    // Just a header with no list behind it, which is enough for the check to tell which tool the
    // file belongs to. The 57 stored at byte 4 is the header's own length.
    std::string header(57, '\0');
    const int32_t signature = platform::CurrentSignature(tool_type::WordListTool);
    std::memcpy(header.data(), &signature, 4);  // little-endian, as this machine
    header[4] = 57;
    const std::string list_signature = platform::list_signature32(list_type::WordList);
    // A length byte at 16 is followed by the characters from 17 on. The replacement overwrites as
    // many zeros as it writes characters, so the header stays 57 bytes long.
    header[16] = static_cast<char>(list_signature.size());
    header.replace(17, list_signature.size(), list_signature);
    return MadeFile(name, header);
  }
  // A batch zip of lists saved key-word files.
  std::string BatchZip(const std::string& name, int lists) {
    std::vector<std::string> saved;
    // Numbered names keep the lists apart; with one shared name each save would overwrite the last
    // and the zip would hold the same file repeatedly.
    for (int i = 0; i < lists; ++i) saved.push_back(SavedKeyWordsFile("list" + std::to_string(i) + ".qkw"));
    EXPECT_TRUE(ZipOfFiles(fScope.Path(name), saved));
    return fScope.Path(name);
  }
  std::string MadeFile(const std::string& name, const std::string& bytes) {
    const std::string path = fScope.Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // An opener that records the list types it was asked to open.
  TListFileOpener Opener() {
    // Captures the fixture, so it must not outlive the test. It reports success each time, so a
    // false result in a test comes from the function called and not from the opener.
    return [this](list_type t) {
      opened.push_back(t);
      return true;
    };
  }

  TProgramTestScope fScope;
  platform::TQMStored_File_rec file;
  std::vector<list_type> opened;
};

TEST_F(ListWindowFiles, ASavedKeyWordsFileIsTakenWithItsListType) {
  file.filename = SavedKeyWordsFile("saved.qkw");
  EXPECT_TRUE(CheckStoredFileForTool(file, kTool));
  EXPECT_EQ(file.type, list_type::KeyWords);
  EXPECT_TRUE(fScope.Asked().empty());
}

// The check counts a batch zip's lists, which a single list has none of.
TEST_F(ListWindowFiles, ABatchZipIsTakenWithTheNumberOfItsLists) {
  file.filename = BatchZip("batch.zip", 2);
  EXPECT_TRUE(CheckStoredFileForTool(file, kTool));
  EXPECT_EQ(file.type, list_type::KeyWords);
  EXPECT_EQ(file.count, 2);
  // The record is used again without clearing, so the count has to be set back from 2 to 0 and not
  // merely left alone.
  file.filename = SavedKeyWordsFile("single.qkw");
  EXPECT_TRUE(CheckStoredFileForTool(file, kTool));
  EXPECT_EQ(file.count, 0);
  EXPECT_TRUE(fScope.Asked().empty());
}

TEST_F(ListWindowFiles, RefusedFilesAreToldAndLeaveTheRecordCleared) {
  struct Case {
    std::string file;
    std::u16string message_end;
  };
  // A proper data file of another tool is told apart by the list it holds; a file without a header
  // and a name with no file behind it get the same message.
  const Case cases[] = {
      {WordListFile("words.qwl"), u" is a file of Word lists, not of this tool"},
      {MadeFile("notes.txt", "plain text"), u" is not a Quillmark data file"},
      {fScope.Path("missing.qkw"), u" is not a Quillmark data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The scope gathers the messages of all the cases, so each case looks for exactly one more
    // than there were before it.
    const std::size_t before = fScope.Asked().size();
    file.filename = c.file;
    // Given a real type beforehand, so that the check below shows it was cleared and had not
    // simply been empty all along.
    file.type = list_type::KeyWords;
    EXPECT_FALSE(CheckStoredFileForTool(file, kTool));
    EXPECT_TRUE(file.filename.empty());
    EXPECT_EQ(file.type, platform::TQMStored_File_rec{}.type);
    ASSERT_EQ(fScope.Asked().size(), before + 1);
    EXPECT_EQ(fScope.Asked().back().text, Utf8ToUtf16(c.file) + c.message_end);
  }
}

TEST_F(ListWindowFiles, APlainTextIsTakenOnlyByTheViewerAndAligner) {
  file.filename = MadeFile("READ.TXT", "plain text");
  // The tool is passed by its number here, since kTool would refuse a plain text. The upper-case
  // extension must be no obstacle.
  EXPECT_TRUE(CheckStoredFileForTool(file, static_cast<tool_type>(11)));
  EXPECT_EQ(file.type, list_type::Texts);
}

TEST_F(ListWindowFiles, OnlyTheFirstDroppedFileIsOpened) {
  const std::string first = SavedKeyWordsFile("first.qkw");
  const std::string second = SavedKeyWordsFile("second.qkw");
  // The word list at the end would bring up a refusal if it were checked, so the empty message
  // list also shows that later files are not looked at.
  EXPECT_TRUE(HandleDroppedFiles({first, second, WordListFile("w.qwl")}, file, kTool, Opener()));
  EXPECT_EQ(opened, std::vector<list_type>{list_type::KeyWords});
  EXPECT_EQ(file.filename, first);
  EXPECT_TRUE(fScope.Asked().empty());
}

TEST_F(ListWindowFiles, ADroppedFileWithAPathLongerThan255CharactersIsOpenedWhole) {
  // Each part adds 41 characters, so the loop stops at 328. Many short folders are used because
  // file systems limit the length of a single name as well.
  std::string folder;
  while (folder.size() < 300) folder += std::string(40, 'd') + "/";
  const std::string dropped = SavedKeyWordsFile(folder + "deep.qkw");
  ASSERT_GT(dropped.size(), 255u);
  EXPECT_TRUE(HandleDroppedFiles({dropped}, file, kTool, Opener()));
  EXPECT_EQ(file.filename, dropped);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ListWindowFiles, ADroppedFileOfAnotherToolOrNoDataFileIsRefusedWithAMessage) {
  const std::string word_list = WordListFile("words.qwl");
  EXPECT_FALSE(HandleDroppedFiles({word_list}, file, kTool, Opener()));
  ASSERT_EQ(fScope.Asked().size(), 1u);
  EXPECT_EQ(fScope.Asked()[0].text, Utf8ToUtf16(word_list) + u" is a file of Word lists, not of this tool");
  const std::string picture = MadeFile("picture.png", "png");
  EXPECT_FALSE(HandleDroppedFiles({picture}, file, kTool, Opener()));
  ASSERT_EQ(fScope.Asked().size(), 2u);
  EXPECT_EQ(fScope.Asked()[1].text, Utf8ToUtf16(picture) + u" is not a Quillmark data file");
  // An empty drop is refused without a word: the number of messages stays at 2.
  EXPECT_FALSE(HandleDroppedFiles({}, file, kTool, Opener()));
  EXPECT_EQ(fScope.Asked().size(), 2u);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(file.filename.empty());
}

// The results shown are offered for saving only once the drop is known to
// replace them, and while the current file is still theirs.
TEST_F(ListWindowFiles, TheSaveQuestionComesBeforeTheDroppedFileBecomesCurrent) {
  // This file need not exist, as only its name is compared.
  file.filename = fScope.Path("shown.qkw");
  const std::string dropped = SavedKeyWordsFile("dropped.qkw");
  std::vector<std::string> current_when_asked;
  // Makes a save question with a fixed answer that notes which file was current when it was asked.
  // The answer is captured by value because the inner function is used after this call has
  // returned.
  const auto asked = [&](bool answer) {
    return [&, answer] {
      current_when_asked.push_back(file.filename);
      return answer;
    };
  };
  EXPECT_FALSE(HandleDroppedFiles({MadeFile("notes.txt", "text")}, file, kTool, Opener(), asked(true)));
  EXPECT_TRUE(current_when_asked.empty());
  // The answer false stops the drop: the record keeps its name and the opener is not called.
  EXPECT_FALSE(HandleDroppedFiles({dropped}, file, kTool, Opener(), asked(false)));
  EXPECT_EQ(file.filename, fScope.Path("shown.qkw"));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(HandleDroppedFiles({dropped}, file, kTool, Opener(), asked(true)));
  // Two entries, one from the declined drop and one from the accepted one; the refused text file
  // never reached the question.
  EXPECT_EQ(current_when_asked, (std::vector<std::string>{fScope.Path("shown.qkw"), fScope.Path("shown.qkw")}));
  EXPECT_EQ(file.filename, dropped);
  EXPECT_EQ(opened, std::vector<list_type>{list_type::KeyWords});
}

TEST_F(ListWindowFiles, TheLastFileIsOpenedOnlyWhileItExists) {
  const std::string last = SavedKeyWordsFile("last.qkw");
  platform::SetLastFileName(static_cast<int32_t>(kTool), last);
  EXPECT_TRUE(OpenLastFile(file, kTool, Opener()));
  EXPECT_EQ(file.filename, last);
  EXPECT_EQ(opened, std::vector<list_type>{list_type::KeyWords});

  std::filesystem::remove(last);
  // The setting still names the removed file. Clearing the record first makes sure that a filename
  // found afterwards could not be left over from the first opening.
  file.Clear();
  EXPECT_FALSE(OpenLastFile(file, kTool, Opener()));
  EXPECT_TRUE(file.filename.empty());
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ListWindowFiles, ACancelledSaveKeepsTheCurrentName) {
  file.filename = fScope.Path("current.qkw");
  // An empty answer stands for a dialog that was cancelled.
  platform::testing::TScriptedFileChooser chooser({});
  platform::TSaveDialog dialog;
  EXPECT_FALSE(AskSaveFileName(dialog, file, kTool, "proposed"));
  EXPECT_EQ(file.filename, fScope.Path("current.qkw"));
  ASSERT_EQ(chooser.Requests().size(), 1u);
  // A file that already has a name is offered under that name, so "proposed" is not used.
  EXPECT_EQ(chooser.Requests()[0].file_name, fScope.Path("current.qkw"));
  EXPECT_EQ(chooser.Requests()[0].default_extension, "qkw");
}

TEST_F(ListWindowFiles, DecliningToOverwriteKeepsTheCurrentName) {
  const std::string existing = MadeFile("existing.qkw", "old");
  file.filename = fScope.Path("current.qkw");
  platform::testing::TScriptedFileChooser chooser({true, {existing}, 1});
  // The chooser accepts a file that exists, and this answers the overwrite question that follows.
  platform::testing::TScriptedAnswers no(platform::mrNo);
  platform::TSaveDialog dialog;
  EXPECT_FALSE(AskSaveFileName(dialog, file, kTool, ""));
  EXPECT_EQ(file.filename, fScope.Path("current.qkw"));
}

TEST_F(ListWindowFiles, AChosenNameBecomesCurrentAndItsFolderTheDefault) {
  const std::string chosen = fScope.Path("out/new.qkw");
  platform::testing::TScriptedFileChooser chooser({true, {chosen}, 1});
  platform::TSaveDialog dialog;
  EXPECT_TRUE(AskSaveFileName(dialog, file, kTool, "proposed"));
  EXPECT_EQ(file.filename, chosen);
  // The default folder is taken from the chosen path, although nothing has been saved there yet.
  EXPECT_EQ(platform::GetDefaultFolder(static_cast<int32_t>(kTool)), fScope.Path("out"));
  ASSERT_EQ(chooser.Requests().size(), 1u);
  EXPECT_EQ(chooser.Requests()[0].file_name, "proposed.qkw");
}

// A list never saved is proposed a whole name: its own with the tool's
// extension, or, with none of its own, the tool's name.
TEST_F(ListWindowFiles, AListNeverSavedIsProposedAWholeName) {
  // "speech" has no extension and gets the tool's; "corpus.kdb" keeps the one it has; an empty
  // name becomes the tool's name with the extension.
  const struct {
    std::string proposed;
    std::string asked;
  } cases[] = {{"speech", "speech.qkw"}, {"corpus.kdb", "corpus.kdb"}, {"", "Key words.qkw"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proposed);
    // A filename left in the record would be offered in place of the proposed one.
    file.Clear();
    platform::testing::TScriptedFileChooser chooser({});
    platform::TSaveDialog dialog;
    EXPECT_FALSE(AskSaveFileName(dialog, file, kTool, c.proposed));
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].file_name, c.asked);
  }
}

TEST_F(ListWindowFiles, SavingNamesTheFileInTheCaptionAndRemembersItAsTheLastFile) {
  platform::TForm form;
  file.filename = SavedKeyWordsFile("kept.qkw");
  file.type = list_type::KeyWords;
  // The last argument says whether the save succeeded. The caption then shows the name without its
  // folder, while the setting keeps the whole path.
  AfterSaving(form, file, kTool, true);
  EXPECT_EQ(form.Caption, u"kept.qkw");
  EXPECT_EQ(platform::GetLastFileName(static_cast<int32_t>(kTool)), file.filename);
  ASSERT_EQ(fScope.Asked().size(), 1u);
  EXPECT_EQ(fScope.Asked()[0].resource_id, "_QMSavedOK");
}

TEST_F(ListWindowFiles, TheLastFileSavedIsFoundByTheNextRunInTheSettingsFolderOfQmHome) {
  const std::string home = fScope.Path("home");
  // Copied into a string because the pointer from getenv may no longer hold after setenv. Left
  // empty, it records that the variable was not set, so that the end of the test unsets it instead
  // of giving it an empty value.
  std::optional<std::string> old_home;
  if (const char* old = std::getenv("QM_HOME")) old_home = old;
  ::setenv("QM_HOME", home.c_str(), 1);
  // The default folder is worked out from QM_HOME, so this has to follow the change of the
  // variable.
  platform::SetSettingsFolder(platform::DefaultSettingsFolder());

  platform::TForm form;
  file.filename = SavedKeyWordsFile("kept.qkw");
  AfterSaving(form, file, kTool, true);
  // Without this the name would not be on disk for the second reading of the folder to find.
  EXPECT_TRUE(platform::SaveSettings());
  platform::SetSettingsFolder(platform::DefaultSettingsFolder());  // the next run
  EXPECT_EQ(platform::GetLastFileName(static_cast<int32_t>(kTool)), file.filename);
  EXPECT_EQ(LastFileMenuCaption(kTool), Utf8ToUtf16(file.filename));

  // The checks above do not end the test when they fail, so the settings and QM_HOME are put back
  // for later tests in that case too.
  platform::UseSettingsInMemory();
  if (old_home)
    ::setenv("QM_HOME", old_home->c_str(), 1);
  else
    ::unsetenv("QM_HOME");
}

TEST_F(ListWindowFiles, AFailedSaveIsToldAndTheWindowShowsNoFile) {
  platform::TForm form;
  file.filename = fScope.Path("nowhere/lost.qkw");
  // With false the caption falls back to the tool's name, the record is emptied and no last file
  // is remembered, but the message still names the file that was lost.
  AfterSaving(form, file, kTool, false);
  EXPECT_EQ(form.Caption, platform::Tool_Name(kTool));
  EXPECT_TRUE(file.filename.empty());
  EXPECT_TRUE(platform::GetLastFileName(static_cast<int32_t>(kTool)).empty());
  ASSERT_EQ(fScope.Asked().size(), 1u);
  EXPECT_NE(fScope.Asked()[0].text.find(u"lost.qkw"), std::u16string::npos);
}

TEST_F(ListWindowFiles, OpeningShowsTheNotesAndRemembersTheFile) {
  platform::TForm form;
  platform::TMemo notes;
  const std::u16string text = u"my notes";
  file.filename = SavedKeyWordsFile("notes.qkw");
  AfterOpening(form, file, kTool, &notes, &text, true);
  EXPECT_EQ(notes.Text(), text);
  EXPECT_EQ(platform::GetLastFileName(static_cast<int32_t>(kTool)), file.filename);
}

TEST_F(ListWindowFiles, TheCaptionNamesAnIndexAndShowsOtherNamesInFull) {
  platform::TForm form;
  file.filename = "/data/corpus.qix";
  // For an index the caption is the word "Index" and the name without folder or extension. The
  // second call passes a name other than the record's, which is shown whole.
  file.type = list_type::WordListIndex;
  UpdateTitle(form, file, kTool, file.filename);
  EXPECT_EQ(form.Caption, u"Index corpus");
  UpdateTitle(form, file, kTool, "/elsewhere/other.qkw");
  EXPECT_EQ(form.Caption, u"/elsewhere/other.qkw");
}

TEST_F(ListWindowFiles, TheLastFileMenuCaptionMakesNoAccelerator) {
  EXPECT_TRUE(LastFileMenuCaption(kTool).empty());
  platform::SetLastFileName(static_cast<int32_t>(kTool), "C:\\new\\data.qkw");
  // The n after a backslash becomes a capital, while "\data" stays as it is.
  EXPECT_EQ(LastFileMenuCaption(kTool), u"C:\\New\\data.qkw");
}

// Notes go into the saved file with the data; a failed save changes
// nothing on disk and keeps the notes unsaved.
TEST_F(ListWindowFiles, NotesAndDataAreSavedTogetherOrNotAtAll) {
  platform::TForm form;
  platform::TMemo notes;
  notes.SetText(u"second voyage");
  notes.Modified = true;
  // Hides the fixture's record of the same name; the whole test works on this one.
  platform::TQMStored_File_rec file;
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
  // The folder does not exist, so the save fails; the notes must then still count as modified and
  // the record stay empty.
  EXPECT_FALSE(SaveNotesAndData(form, nullptr, notes, file, kTool, fScope.Path("no/such/folder/x.qkw"), holder));
  EXPECT_TRUE(notes.Modified);
  EXPECT_TRUE(file.filename.empty());

  ASSERT_TRUE(SaveNotesAndData(form, nullptr, notes, file, kTool, fScope.Path("voyage.qkw"), holder));
  EXPECT_FALSE(notes.Modified);
  EXPECT_EQ(file.filename, holder.SavedFilename());
  keywords::T_WholeKeywordsHolder back(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
  ASSERT_TRUE(back.ReadWholeFromFile(file.filename, kTool));
  // The notes come back with a line end after their one line, which the memo was not given.
  EXPECT_EQ(back.MainNotes().Text(), u"second voyage\n");
}

TEST_F(ListWindowFiles, ARichTextViewIsSavedAsRtfOrAsUtf16Text) {
  platform::TRichEdit edit;
  edit.AddLine(u"Call me Ishmael.");
  // The extension of the chosen file decides the format, and the same edit is saved both ways.
  for (const char* name : {"text.rtf", "text.txt"}) {
    platform::TFileDialogAnswer answer;
    answer.accepted = true;
    answer.files = {fScope.Path(name)};
    platform::testing::TScriptedFileChooser chooser(answer);
    platform::TSaveDialog dialog;
    ASSERT_TRUE(SaveRichEditAsTextOrRtf(dialog, "text", edit)) << name;
  }
  std::ifstream rtf(fScope.Path("text.rtf"), std::ios::binary);
  const std::string rich{std::istreambuf_iterator<char>(rtf), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(rich.starts_with("{\\rtf1")) << rich;
  EXPECT_NE(rich.find("Call me Ishmael."), std::string::npos);
  std::ifstream txt(fScope.Path("text.txt"), std::ios::binary);
  const std::string plain{std::istreambuf_iterator<char>(txt), std::istreambuf_iterator<char>()};
  // The length is given because the text contains zero bytes: 2 for the byte-order mark and 2 for
  // each of 4 letters make 10. The literal is split so that the C is not read as part of the hex
  // escape before it.
  EXPECT_TRUE(plain.starts_with(std::string("\xFF\xFE" "C\0a\0l\0l\0", 10)));
}

TEST_F(ListWindowFiles, OpenDialogsArePreparedOncePerListTypeAndDataState) {
  const auto tool_number = static_cast<int32_t>(kTool);
  platform::SetDefaultFolder(tool_number, fScope.Path("lists"));
  // With no folder last opened, the dialogs fall back on the default folder set above.
  platform::SetLastOpenedFolder(tool_number, "");
  // The prepared state is shared by the whole program, so what an earlier test left must go first,
  // or the dialogs might count as prepared already.
  ResetBaseDataSetType();
  EXPECT_EQ(BaseDataSetType().list, list_type::NoList);
  platform::TOpenDialog first, second;
  platform::TQMStored_File_rec file;

  PrepareOpenDialogs(list_type::KeyWords, true, file, kTool, first, &second);
  EXPECT_EQ(first.InitialDir, fScope.Path("lists"));
  EXPECT_EQ(second.InitialDir, fScope.Path("lists"));
  EXPECT_FALSE(first.Filter.empty());
  EXPECT_EQ(file.type, list_type::KeyWords);
  EXPECT_EQ(BaseDataSetType().def_folder, fScope.Path("lists"));

  // Prepared already for this type and state: left as they are.
  first.InitialDir = "elsewhere";
  PrepareOpenDialogs(list_type::KeyWords, true, file, kTool, first, &second);
  EXPECT_EQ(first.InitialDir, "elsewhere");
  // Another state, or a reset, prepares them again, in the folder last opened.
  platform::SetLastOpenedFolder(tool_number, fScope.Path("opened"));
  // The changed state alone forces a new preparation. The folder last opened now goes before the
  // default one, and the second dialog may be null.
  PrepareOpenDialogs(list_type::KeyWords, false, file, kTool, first, nullptr);
  EXPECT_EQ(first.InitialDir, fScope.Path("opened"));
  ResetBaseDataSetType();
  EXPECT_EQ(BaseDataSetType().def_folder, "");
}

}  // namespace
}  // namespace qm::app
