// Hand-over lists written to their file and read back by a second list, as
// the receiving tool would; damaged or missing files refused without
// touching the receiving list.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/rt/strings.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "textinput/hand_over_list.h"

namespace qm::textinput {
namespace {

namespace fs = std::filesystem;
using platform::TStream;
using platform::tool_type;

// One record of the test list. The inherited constructor takes the owning list, so an item belongs
// to a list from the moment it exists, both when CreateBlank makes it and when AddWord does.
class TWordItem : public TInterToolListObj {
public:
  using TInterToolListObj::TInterToolListObj;
  // The list's constructor is handed this factory, so the reading code can make items without
  // knowing their type. An item comes out blank and ReadAnItem fills it afterwards.
  static std::unique_ptr<TInterToolListObj> CreateBlank(TBaseInterToolList& APertenceA) {
    return std::make_unique<TWordItem>(APertenceA);
  }

  std::u16string word;
  int32_t instances = 0;
};

// Preliminaries: a version byte and a title.
class TWordList : public TBaseInterToolList {
public:
  explicit TWordList(std::string path)
      : TBaseInterToolList(tool_type::KeyWordsTool, tool_type::ConcordanceTool, &TWordItem::CreateBlank),
        fPath(std::move(path)) {}

  std::string TempFilename() const override { return fPath; }
  // The unchecked cast holds because items enter this list only through CreateBlank or AddWord,
  // and both make a TWordItem. The index must be that of an existing item.
  TWordItem& Word(int32_t index) const { return static_cast<TWordItem&>(Items(index)); }
  void AddWord(std::u16string word, int32_t instances) {
    auto item = std::make_unique<TWordItem>(*this);
    item->word = std::move(word);
    item->instances = instances;
    Add(std::move(item));
  }

  std::u16string title;
  // An index whose saving is made to fail; -1 equals no index, so by default every item is saved.
  int32_t failing_item = -1;
  bool failing_preliminaries = false;

protected:
  // Reads in the order in which SavedPreliminaries writes: version, then title. The && chain stops
  // at the first failure, so a version other than 1 is refused before the title is read.
  bool ReadPreliminaries(TStream& s) override {
    uint8_t version = 0;
    return !failing_preliminaries && platform::ReadByte(s, version) && version == 1 &&
           platform::ReadAString(s, title);
  }
  // Fills the item already standing at this index, so the blank must be in the list before this is
  // called. The word comes before the number, as in SavedAnItem.
  bool ReadAnItem(TStream& s, int32_t index) override {
    return platform::ReadAString(s, Word(index).word) && platform::ReadInt32(s, Word(index).instances);
  }
  bool SavedPreliminaries(TStream& s) const override {
    return platform::WriteByte(s, 1) && platform::WriteAString(s, title);
  }
  bool SavedAnItem(TStream& s, int32_t index) const override {
    // The failing index is tested first, so not one byte of that item is written.
    return index != failing_item && platform::WriteAString(s, Word(index).word) &&
           platform::WriteInt32(s, Word(index).instances);
  }

private:
  std::string fPath;
};

class HandOverListTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm_hand_over_XXXXXX").string();
    // mkdtemp writes the unique name over the X's in the buffer it is given, so folder_ can be
    // taken from the pattern only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = (folder_ / "Key words_Concordance.dat").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string FileBytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before a list reads it. Earlier content is replaced.
  void WriteFile(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

  // A list the receiver already holds, which a refused file must leave alone.
  std::unique_ptr<TWordList> Receiver() const {
    // Uses the same path as the sending list, so it reads exactly what the test has just put
    // there.
    auto list = std::make_unique<TWordList>(path_);
    list->AddWord(u"kept", 9);
    return list;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(HandOverListTest, ListIsReadBackAsWritten) {
  TWordList sent(path_);
  sent.title = u"key words";
  sent.AddWord(u"whale", 10);
  sent.AddWord(u"", 0);
  sent.AddWord(u"caf\u00E9", -1);
  ASSERT_TRUE(sent.SavedToTempfile());

  TWordList received(path_);
  ASSERT_TRUE(received.ReadFromTempfile());
  EXPECT_EQ(received.title, u"key words");
  ASSERT_EQ(received.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(received.Word(i).word, sent.Word(i).word);
    EXPECT_EQ(received.Word(i).instances, sent.Word(i).instances);
    // Items read from a file must point to the list that read them, not to the one that wrote
    // them.
    EXPECT_EQ(received.Items(i).PertenceA, &received);
  }
  EXPECT_TRUE(fs::exists(path_));
}

TEST_F(HandOverListTest, EmptyListIsPreliminariesAndACountOfZero) {
  TWordList sent(path_);
  ASSERT_TRUE(sent.SavedToTempfile());
  // One version byte, four zero bytes for the empty title and four for the count make 9. The
  // length is given because a plain literal would end at the first zero.
  EXPECT_EQ(FileBytes(), std::string("\x01\0\0\0\0\0\0\0\0", 9));
  TWordList received(path_);
  EXPECT_TRUE(received.ReadFromTempfile());
  EXPECT_EQ(received.Count(), 0);
}

TEST_F(HandOverListTest, NegativeCountGivesNoItems) {
  // Four FF bytes are -1 as a signed 32-bit count. The file is accepted and simply holds no items.
  WriteFile(std::string("\x01\0\0\0\0\xFF\xFF\xFF\xFF", 9));
  TWordList received(path_);
  EXPECT_TRUE(received.ReadFromTempfile());
  EXPECT_EQ(received.Count(), 0);
}

TEST_F(HandOverListTest, MissingFileIsRefused) {
  const auto received = Receiver();
  EXPECT_FALSE(received->ReadFromTempfile());
  ASSERT_EQ(received->Count(), 1);
  EXPECT_EQ(received->Word(0).word, u"kept");
}

TEST_F(HandOverListTest, TruncatedFilesAreRefused) {
  TWordList sent(path_);
  sent.title = u"t";
  sent.AddWord(u"whale", 10);
  sent.AddWord(u"sea", 4);
  ASSERT_TRUE(sent.SavedToTempfile());
  const std::string whole = FileBytes();
  // Cuts the file at every length from 0 to one byte short of whole, so the break falls in the
  // preliminaries, the count and the items in turn. Each cut gets a fresh receiver.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    WriteFile(whole.substr(0, length));
    const auto received = Receiver();
    EXPECT_FALSE(received->ReadFromTempfile()) << length;
    ASSERT_EQ(received->Count(), 1) << length;
    EXPECT_EQ(received->Word(0).word, u"kept");
  }
}

TEST_F(HandOverListTest, CountBeyondTheFileIsRefused) {
  // With the low byte first this count is 2147483647, yet no item bytes follow it.
  WriteFile(std::string("\x01\0\0\0\0\xFF\xFF\xFF\x7F", 9));
  const auto received = Receiver();
  EXPECT_FALSE(received->ReadFromTempfile());
  EXPECT_EQ(received->Count(), 1);
}

TEST_F(HandOverListTest, FailedPreliminariesLeaveTheItems) {
  TWordList sent(path_);
  sent.AddWord(u"whale", 10);
  ASSERT_TRUE(sent.SavedToTempfile());
  const auto received = Receiver();
  // The file itself is good, so the refusal can come only from this flag.
  received->failing_preliminaries = true;
  EXPECT_FALSE(received->ReadFromTempfile());
  EXPECT_EQ(received->Count(), 1);
}

TEST_F(HandOverListTest, FailedItemLeavesTheEarlierFile) {
  TWordList first(path_);
  first.AddWord(u"whale", 10);
  ASSERT_TRUE(first.SavedToTempfile());
  const std::string earlier = FileBytes();

  TWordList sent(path_);
  sent.AddWord(u"a", 1);
  sent.AddWord(u"b", 2);
  sent.AddWord(u"c", 3);
  // Item 0 is saved before item 1 fails, so the failure comes when part of the new list has
  // already been written.
  sent.failing_item = 1;
  EXPECT_FALSE(sent.SavedToTempfile());
  EXPECT_EQ(FileBytes(), earlier);
  // Counts the folder's entries: only the earlier file may remain, with no half-written one beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(HandOverListTest, ClearFreesTheItems) {
  TWordList list(path_);
  list.AddWord(u"whale", 10);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(HandOverFileName, NamesBothToolsInTheUsersPrivateFolder) {
  const std::string name = HandOverFileName(tool_type::KeyWordsTool, tool_type::ConcordanceTool);
  const std::string expected_leaf = platform::Utf16ToUtf8(platform::Tool_Name(tool_type::KeyWordsTool)) + "_" +
                                    platform::Utf16ToUtf8(platform::Tool_Name(tool_type::ConcordanceTool)) + ".dat";
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(fs::path(name).filename().string(), expected_leaf);
  EXPECT_EQ(fs::path(name).parent_path().string(), HandOverFolder());
  struct stat info {};
  ASSERT_EQ(::stat(HandOverFolder().c_str(), &info), 0);
  // The mask drops the file-type bits, leaving the permissions: all for the owner, none for group
  // or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(HandOverFolder, FolderOthersCanEnterIsRefused) {
  std::string pattern = (fs::temp_directory_path() / "qm_tmpdir_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const char* old = std::getenv("TMPDIR");
  // Copied because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("TMPDIR", pattern.c_str(), 1);
  const std::string folder = HandOverFolder();
  ASSERT_FALSE(folder.empty());
  ::chmod(folder.c_str(), 0777);
  // The same folder was accepted above; only its mode has changed since. Both functions report the
  // refusal as an empty string.
  EXPECT_TRUE(HandOverFolder().empty());
  EXPECT_TRUE(HandOverFileName(tool_type::KeyWordsTool, tool_type::ConcordanceTool).empty());
  if (old != nullptr) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace qm::textinput
