// The batch choice form over the zip of a headless key-word batch: the
// members listed in archive order, the chosen one opened through the open
// event and loaded, a member of another tool refused, stepping with wrap
// round, and an archive that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_error.h"
#include "app/batch_choose_form.h"
#include "platform/rt/resources.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "tests/app/batch_test_support.h"

namespace qm::app::testing {
namespace {

// Runs a real key-word batch through the set-up form, adds a member of another tool to the zip it
// leaves, and then drives the choice form over that archive by clicks and keys. The form reads a
// member's header and hands the stream to the fOnOpenBatchFile event, which loads the member and
// records what it found in fOpened. The tests compare that record with fopen_file_num, the list
// box and the archive itself.
class BatchChooseTest : public BatchTest {
protected:
  void SetUp() override {
    BatchTest::SetUp();
    // Grouping 0 gives one result per text, and with keep_both false the results are deleted once
    // zipped, so the archive is the only place that holds them.
    ChooseAndPressOK(0, true, false);
    ASSERT_TRUE(RunBatch(fTexts));
    fArchive = fHolder->last_batch_zip_Fullname;
    // A word list among the results: a file of another tool.
    platform::TZipWriter zip;
    ASSERT_TRUE(zip.OpenArchive(fArchive));
    platform::TMemoryStream words;
    ASSERT_TRUE(words.LoadFromFile(fTexts.front()));
    // Added last, so it takes index 3, after the three results at 0 to 2.
    ASSERT_TRUE(zip.AddFromMemory("speech.lst", words.Bytes(), 0));
    ASSERT_TRUE(zip.CloseArchive());

    fChoose.fOnOpenBatchFile = [this](platform::TMemoryStream& member, const platform::TCheckSignature& header,
                                      int32_t index) {
      keywords::T_WholeKeywordsHolder loaded(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                             nullptr);
      // The stream arrives just past the header, at kSize, because the form has already read that
      // part. The holder reads from the very start, hence the Seek back to 0; the chain stops at
      // the first step that fails.
      const bool read = member.Position() == platform::TCheckSignature::kSize && member.Seek(0) &&
                        loaded.StartReadFromStream(member) && loaded.ReadWholeFromStream(member);
      // A failed load is recorded too, with "?" as its name, so fOpened counts calls of the event
      // and not successes.
      fOpened.push_back({index, header.ListSignature(), read ? loaded.KWs()->Settings.TextName() : u"?"});
      return read;
    };
  }

  struct TOpened {
    int32_t index;
    std::string list_signature;
    std::u16string text_name;
  };

  void Press(uint16_t key) {
    fChoose.ListBox1.SetFocus();
    fChoose.DispatchKeyDown(key, 0);
  }

  std::string fArchive;
  TFormBatchChoose fChoose;
  std::vector<TOpened> fOpened;
};

TEST_F(BatchChooseTest, ListsTheMembersInArchiveOrderAndOpensNoneByItself) {
  ASSERT_TRUE(fChoose.OpenAZipAndChoose(fArchive));
  const std::vector<std::u16string> expected = {platform::Utf8ToUtf16(ResultName("speech")),
                                                platform::Utf8ToUtf16(ResultName("address")),
                                                platform::Utf8ToUtf16(ResultName("letter")), u"speech.lst"};
  ASSERT_EQ(fChoose.ListBox1.Items.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fChoose.ListBox1.Items[i], expected[static_cast<std::size_t>(i)]);
  EXPECT_EQ(fChoose.Caption, platform::FormatResource("_QMBasedOnNmanyFiles", {4.0}));
  EXPECT_TRUE(fChoose.Visible);
  EXPECT_TRUE(fChoose.OperatingWithZips);
  EXPECT_TRUE(fOpened.empty());
  EXPECT_EQ(fChoose.fopen_file_num, -1);
}

TEST_F(BatchChooseTest, DoubleClickOpensTheChosenMemberWithItsHeader) {
  ASSERT_TRUE(fChoose.OpenAZipAndChoose(fArchive));
  fChoose.ListBox1.ClickItem(1);
  // The panel counts from 1 while the list counts from 0, so item 1 shows as 2.
  EXPECT_EQ(fChoose.StatusBar1.PanelText(0), u"2 " + platform::Utf8ToUtf16(ResultName("address")));
  fChoose.ListBox1.DblClick();
  ASSERT_EQ(fOpened.size(), 1u);
  EXPECT_EQ(fOpened[0].index, 1);
  EXPECT_EQ(fOpened[0].text_name, u"/texts/address.txt");
  EXPECT_EQ(fOpened[0].list_signature, platform::list_signature32(platform::list_type::KeyWords));
  EXPECT_EQ(fChoose.fopen_file_num, 1);
}

TEST_F(BatchChooseTest, AMemberOfAnotherToolIsNotOpened) {
  ASSERT_TRUE(fChoose.OpenAZipAndChoose(fArchive));
  fChoose.ListBox1.SetItemIndex(3);
  EXPECT_FALSE(fChoose.OpenSelectedMember());
  // The refusal comes before the event: the handler would have added an entry even for a failed
  // load.
  EXPECT_TRUE(fOpened.empty());
  EXPECT_EQ(fChoose.fopen_file_num, -1);
}

// Plus and minus keys (and their number-pad twins) step and open, wrapping
// round at either end.
TEST_F(BatchChooseTest, SteppingOpensTheNextOrPreviousMemberAndWrapsRound) {
  ASSERT_TRUE(fChoose.OpenAZipAndChoose(fArchive));
  struct TStep {
    uint16_t key;
    int32_t selected_after;
  };
  fChoose.ListBox1.SetItemIndex(2);
  // From 2 the selections run 3, 0, 3, 2, 3, 2: 0xBB, 0x6B and 0x66 go forward, 0x6D, 0x64 and
  // 0xBD go back, and the wraps are 3 to 0 and 0 to 3. The selection rests on the word list even
  // though that is refused, so the next key steps on from there.
  const TStep steps[] = {{0xBB, 3}, {0x6B, 0}, {0x6D, 3}, {0x64, 2}, {0x66, 3}, {0xBD, 2}};
  for (const TStep& step : steps) {
    Press(step.key);
    EXPECT_EQ(fChoose.ListBox1.ItemIndex(), step.selected_after) << step.key;
  }
  // The word list (index 3) never loads; the key-word files do.
  std::vector<int32_t> opened;
  for (const TOpened& o : fOpened) opened.push_back(o.index);
  // Dropping each 3 from the selections leaves 0, 2, 2.
  EXPECT_EQ(opened, (std::vector<int32_t>{0, 2, 2}));
}

// The member opened last leaves the archive and the list; the members
// after it still open as themselves.
TEST_F(BatchChooseTest, TheOpenMemberIsDeletedFromTheArchive) {
  ASSERT_TRUE(fChoose.OpenAZipAndChoose(fArchive));
  EXPECT_FALSE(fChoose.DeletedCurrentFromZip()) << "nothing open yet";
  fChoose.ListBox1.ClickItem(1);
  fChoose.ListBox1.DblClick();
  ASSERT_EQ(fChoose.fopen_file_num, 1);
  ASSERT_TRUE(fChoose.DeletedCurrentFromZip());
  EXPECT_EQ(fChoose.fopen_file_num, -1);
  ASSERT_EQ(fChoose.ListBox1.Items.Count(), 3);
  EXPECT_EQ(fChoose.ListBox1.Items[1], platform::Utf8ToUtf16(ResultName("letter")));
  platform::TZipReader zip;
  ASSERT_TRUE(zip.Open(fArchive));
  EXPECT_EQ(zip.EntryCount(), 3);
  EXPECT_FALSE(zip.MemberExists(ResultName("address")));
  zip.Close();
  // The letter member was at index 2 and is now at 1; a stale index would open the wrong member.
  fChoose.ListBox1.ClickItem(1);
  fChoose.ListBox1.DblClick();
  ASSERT_EQ(fOpened.size(), 2u);
  EXPECT_EQ(fOpened[1].text_name, u"/texts/letter.txt");
}

// Result files on disk are listed by name and opened from their folders.
TEST_F(BatchChooseTest, AListOfResultFilesIsShownByNameAndOpenedFromDisk) {
  platform::TZipReader zip;
  ASSERT_TRUE(zip.Open(fArchive));
  std::vector<uint8_t> bytes;
  // Index 2 is the letter result, taken from the archive because the batch deleted its copy on
  // disk.
  ASSERT_TRUE(zip.ExtractToMemory(2, bytes));
  zip.Close();
  const std::string result = PathOf("kept/" + ResultName("letter"));
  std::filesystem::create_directories(std::filesystem::path(result).parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the form reads them.
  std::ofstream(result, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(fChoose.ShowListOfTextsAndChoose({result, fTexts.front()}));
  EXPECT_FALSE(fChoose.OperatingWithZips);
  EXPECT_EQ(fChoose.Caption, platform::ResourceText("_QMResults"));
  ASSERT_EQ(fChoose.ListBox1.Items.Count(), 2);
  EXPECT_EQ(fChoose.ListBox1.Items[0], platform::Utf8ToUtf16(std::filesystem::path(result).filename().string()));
  EXPECT_EQ(fChoose.ListBox1.Items[1], u"speech.lst");
  fChoose.ListBox1.ClickItem(0);
  fChoose.ListBox1.DblClick();
  ASSERT_EQ(fOpened.size(), 1u);
  EXPECT_EQ(fOpened[0].text_name, u"/texts/letter.txt");
  fChoose.ListBox1.SetItemIndex(1);
  EXPECT_FALSE(fChoose.OpenSelectedMember()) << "a word list is no key-word file";
  // An item was opened, but from disk, so there is no archive to delete it from.
  EXPECT_FALSE(fChoose.DeletedCurrentFromZip());
}

TEST_F(BatchChooseTest, AnArchiveThatCannotBeReadRaisesCantReadFile) {
  std::ofstream(PathOf("broken.zip")) << "not an archive";
  // A try block rather than EXPECT_THROW, because the message must be compared too and must name
  // the file.
  try {
    fChoose.OpenAZipAndChoose(PathOf("broken.zip"));
    FAIL() << "no exception";
  } catch (const EAppError& e) {
    EXPECT_EQ(e.Message, platform::FormatResource("_QMCantReadFile", {platform::Utf8ToUtf16(PathOf("broken.zip"))}));
  }
}

}  // namespace
}  // namespace qm::app::testing
