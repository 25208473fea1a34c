// The dead keys of the edit controls: the user's file read (UTF-8 or
// UTF-16), a dead key put together with the character after it, and an
// unreadable file leaving the list as it was.
#include "platform/window/dead_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/window/edit.h"
#include "tests/test_temp_folder.h"

namespace qm::platform {
namespace {

// Tries the dead-key list directly first, through LoadFromFile, Compose and IsDead, and then
// through a TEdit, which goes by the shared list that GlobalDeadKeys() returns. Each test writes
// its key files with Write and loads them from the temporary folder. TearDown empties the shared
// list, since entries left in it would change what an edit types in a later test.
class DeadKeysTest : public ::testing::Test {
protected:
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override {
    GlobalDeadKeys().Clear();
    std::filesystem::remove_all(folder);
  }
  // Binary mode keeps every byte as given. The stream is a temporary, closed at the end of its
  // statement, so the file is complete when its path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path folder = test_support::TestTempFolder("qm_dead_keys_");
};

TEST_F(DeadKeysTest, AFileOfEitherEncodingGivesItsDeadKeys) {
  TDeadKeyList utf8;
  ASSERT_TRUE(utf8.LoadFromFile(Write("utf8.dat", "# accents\n\xC2\xB4 e\xC3\xA9 a\xC3\xA1 bad\n^ o\xC3\xB4\n")));
  const struct {
    char16_t dead, base;
    std::u16string typed;
  } cases[] = {{u'\u00B4', u'e', u"\u00E9"}, {u'\u00B4', u'a', u"\u00E1"}, {u'^', u'o', u"\u00F4"},
               {u'\u00B4', u' ', u"\u00B4"},  {u'^', u'^', u"^"},        {u'\u00B4', u'x', u"\u00B4x"}};
  for (const auto& c : cases) EXPECT_EQ(utf8.Compose(c.dead, c.base), c.typed) << int{c.base};
  EXPECT_TRUE(utf8.IsDead(u'^'));
  EXPECT_FALSE(utf8.IsDead(u'e'));

  TDeadKeyList utf16;
  // The length is passed because the bytes hold zeros, where a C string would end: a two-byte mark
  // and four units of two bytes, low byte first.
  ASSERT_TRUE(utf16.LoadFromFile(Write("utf16.dat", std::string("\xFF\xFE^\0 \0o\0\xF4\0", 10))));
  EXPECT_EQ(utf16.Compose(u'^', u'o'), u"\u00F4");
}

TEST_F(DeadKeysTest, AFileThatCannotBeReadLeavesTheListAsItWas) {
  TDeadKeyList list;
  ASSERT_TRUE(list.LoadFromFile(Write("keys.dat", "^ o\xC3\xB4\n")));
  EXPECT_FALSE(list.LoadFromFile((folder / "missing.dat").string()));
  EXPECT_FALSE(list.LoadFromFile(Write("comments.dat", "# nothing here\n\n")));
  EXPECT_TRUE(list.IsDead(u'^'));
}

TEST_F(DeadKeysTest, AnEditTypesADeadKeyTogetherWithTheNextCharacter) {
  TEdit edit;
  const auto type = [&](std::u16string_view keys) {
    for (char16_t k : keys) edit.KeyPress(k);
  };
  type(u"^o");
  EXPECT_EQ(edit.Text(), u"^o") << "no dead keys yet";
  ASSERT_TRUE(GlobalDeadKeys().LoadFromFile(Write("keys.dat", "^ o\xC3\xB4\n")));
  edit.SetText(u"");
  type(u"c^");
  EXPECT_EQ(edit.Text(), u"c") << "the dead key waits";
  // The o joins the waiting ^ as ô; the second ^ has no entry for x, so both characters are typed.
  type(u"ote ^x");
  EXPECT_EQ(edit.Text(), u"c\u00F4te ^x");
}

}  // namespace
}  // namespace qm::platform
