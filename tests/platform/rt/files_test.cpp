// File services: the atomic save keeps the old file on failure, new names
// never clobber, the private temporary folder is private and goes when the
// run left nothing in it, and the text writers put the expected bytes on
// disk.
#include "platform/rt/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/platform/rt/temp_folder.h"
#include "tests/test_program_again.h"

namespace qm::platform {
namespace {

// Runs the file services against real files in a temporary folder and checks what is left on disk:
// bytes, permissions and the number of entries. Small helpers write a file, read it back whole and
// count a folder's entries, which is how a stray temporary file shows up. The atomic-save tests
// run once per sync mode. What happens to the private temporary folder at the end of a run can
// only be seen from outside, so one test starts this program again and looks afterwards.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes it, so the
// bytes are there when Put returns.
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The {} is a default directory_iterator, which is the end position. Subfolders count as one entry
// and are not entered.
std::size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

using Files = testing::TTempFolderTest;

// Whether or not the save waits for the disk, the target is replaced whole
// or left as it was.
class AtomicSave : public testing::TTempFolderTest, public ::testing::WithParamInterface<TSaveSync> {};

TEST_P(AtomicSave, ReplacesTheTargetWhenTheWriterSucceeds) {
  const std::string target = PathOf("data.qkw");
  Put(target, "old contents");
  // The integer is stored low byte first, so 0x64636261 becomes 61 62 63 64, the letters abcd.
  ASSERT_TRUE(SaveFileAtomically(target, [](TStream& s) { return WriteInt32(s, 0x64636261); }, GetParam()));
  EXPECT_EQ(Contents(target), "abcd");
  // Only the target is left: the temporary file has taken its place and not stayed beside it.
  EXPECT_EQ(EntriesIn(fFolder), 1u);
}

TEST_P(AtomicSave, KeepsTheOldFileWhenTheWriterFails) {
  const std::string target = PathOf("data.qkw");
  Put(target, "old contents");
  const bool saved = SaveFileAtomically(
      target,
      [](TStream& s) {
        // Bytes have already reached the stream when the writer returns false, so this shows that
        // a partial write does not touch the target.
        WriteInt32(s, 1);  // half written, then the writer gives up
        return false;
      },
      GetParam());
  EXPECT_FALSE(saved);
  EXPECT_EQ(Contents(target), "old contents");
  EXPECT_EQ(EntriesIn(fFolder), 1u) << "the temporary file must be removed";
}

INSTANTIATE_TEST_SUITE_P(EitherSync, AtomicSave, ::testing::Values(TSaveSync::ToDisk, TSaveSync::LeftToSystem));

TEST_F(Files, AtomicSaveKeepsTheTargetsPermissionsOrUsesTheUsual) {
  const std::string kept = PathOf("kept.bin");
  Put(kept, "x");
  // 0640 differs from the 0644 that a common umask of 022 gives, so it shows whether the old mode
  // was carried over.
  ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
  ASSERT_TRUE(SaveFileAtomically(kept, [](TStream& s) { return WriteByte(s, 1); }));
  const std::string fresh = PathOf("fresh.bin");
  ASSERT_TRUE(SaveFileAtomically(fresh, [](TStream& s) { return WriteByte(s, 1); }));
  struct stat info {};
  ASSERT_EQ(stat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  // umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  // A new file gets 0666 less the umask bits, for instance 0644 with a umask of 022.
  EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
}

TEST_F(Files, AtomicSaveIntoAMissingFolderFailsCleanly) {
  // The writer would succeed, so the failure has to come from the target's missing folder, or
  // below from the empty name.
  EXPECT_FALSE(SaveFileAtomically(PathOf("no/such/folder/x.bin"), [](TStream&) { return true; }));
  EXPECT_FALSE(SaveFileAtomically("", [](TStream&) { return true; }));
}

TEST_F(Files, ExistenceTestsTellFilesFromFolders) {
  Put(PathOf("a.txt"), "x");
  EXPECT_TRUE(DriveAndFileExist(PathOf("a.txt")));
  EXPECT_FALSE(DriveAndFileExist(fFolder.string()));
  EXPECT_FALSE(DriveAndFileExist(PathOf("b.txt")));
  EXPECT_FALSE(DriveAndFileExist(""));
  EXPECT_TRUE(DriveAndFolderExist(fFolder.string()));
  EXPECT_EQ(FileSize(PathOf("a.txt")), 1);
  // -1 keeps a missing file apart from an empty one, whose size is 0.
  EXPECT_EQ(FileSize(PathOf("b.txt")), -1);
}

TEST_F(Files, ForcedNewNamesSkipEveryTakenName) {
  const std::string wanted = PathOf("list.qwl");
  EXPECT_EQ(ForcedToBeNewFile(wanted), wanted);
  Put(wanted, "1");
  // Numbering starts at (2), and since that is taken as well the next free name is (3).
  Put(PathOf("list (2).qwl"), "2");
  EXPECT_EQ(ForcedToBeNewFile(wanted), PathOf("list (3).qwl"));
}

TEST_F(Files, ForceDirectoriesMakesEveryLevel) {
  const std::string deep = PathOf("a/b/c");
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DriveAndFolderExist(deep));
  // A folder that is already there counts as success.
  EXPECT_TRUE(ForceDirectories(deep));
  Put(PathOf("plain"), "x");
  // A plain file stands where a folder is needed, so no deeper level can be made.
  EXPECT_FALSE(ForceDirectories(PathOf("plain/sub")));
}

TEST(PrivateTemp, FolderIsOnlyForThisUser) {
  const std::string& folder = PrivateTempFolder();
  ASSERT_FALSE(folder.empty());
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const std::string a = NewTempFileName("swap");
  const std::string b = NewTempFileName("swap");
  EXPECT_NE(a, b);
  // rfind with position 0 can only match at the start, which makes it a prefix test.
  EXPECT_EQ(a.rfind(folder + "/swap", 0), 0u);
  // The name comes with its file already created, which is why both are removed below; left
  // behind, they would keep the private folder from going at the end of the run.
  EXPECT_TRUE(DriveAndFileExist(a));
  std::remove(a.c_str());
  std::remove(b.c_str());
}

// The run the test below starts: this test program again, its private
// folder under the $TMPDIR it was given, and a file left there or not.
TEST(PrivateTempChild, UsesTheFolder) {
  // In an ordinary run the variable is not set and the test is skipped; the parent test sets it to
  // "nothing" or "file".
  const char* leave = std::getenv("QM_PRIVATE_TEMP_CHILD");
  if (leave == nullptr) GTEST_SKIP() << "run by Files.PrivateFolderGoesAtTheRunsEndWhenNothingWasLeftInIt";
  // Asking for a name creates the private folder and a file in it, which the loop below removes
  // unless the parent asked for it to stay.
  ASSERT_FALSE(NewTempFileName("swap").empty());
  for (const auto& entry : std::filesystem::directory_iterator(PrivateTempFolder()))
    if (std::string_view(leave) != "file") std::filesystem::remove(entry.path());
}

TEST_F(Files, PrivateFolderGoesAtTheRunsEndWhenNothingWasLeftInIt) {
  for (const std::string leave : {"nothing", "file"}) {
    // Each child run gets a TMPDIR of its own, so the count afterwards sees only what that run
    // left.
    const std::string tmpdir = PathOf(leave);
    std::filesystem::create_directory(tmpdir);
    const test_support::TTestRun run = test_support::RunTestAgain(
        "PrivateTempChild.UsesTheFolder", "TMPDIR='" + tmpdir + "' QM_PRIVATE_TEMP_CHILD=" + leave);
    ASSERT_EQ(run.status, 0) << leave << "\n" << run.said;
    // With the file kept, the private folder remains as the single entry; otherwise it is gone and
    // the count is 0.
    EXPECT_EQ(EntriesIn(tmpdir), leave == "file" ? 1u : 0u) << leave;
  }
}

TEST_F(Files, Utf16TextFileHasAByteOrderMark) {
  const std::string path = PathOf("notes.txt");
  ASSERT_TRUE(WriteUTF16TextFile(path, u"A\U0001F600"));
  // FF FE is the little-endian mark, and U+1F600 becomes the surrogates D83D DE00. The literal is
  // split because the A would be read as a further hex digit of \xFE, and the length 8 is given
  // because of the zero bytes inside.
  EXPECT_EQ(Contents(path), std::string("\xFF\xFE" "A\0\x3D\xD8\x00\xDE", 8));
}

// iconv (Debian's libc-bin) reads the byte-order mark and decodes the rest.
TEST_F(Files, Utf16TextFileDecodesWithIconv) {
  const std::string path = PathOf("notes.txt");
  ASSERT_TRUE(WriteUTF16TextFile(path, u"caf\u00E9 \U0001F600\r\n"));
  std::FILE* pipe = popen(("iconv -f UTF-16 -t UTF-8 '" + path + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string decoded;
  char buffer[64];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) decoded.append(buffer, n);
  // The exit status is checked before the text, so a machine without iconv skips the test and does
  // not fail it.
  if (pclose(pipe) != 0) GTEST_SKIP() << "iconv is not available";
  EXPECT_EQ(decoded, "caf\xC3\xA9 \xF0\x9F\x98\x80\r\n");
}

TEST_F(Files, EightBitTextFileKeepsItsBytes) {
  const std::string path = PathOf("plain.txt");
  // A lone E9 is not valid UTF-8, so this also shows that the bytes are neither converted nor
  // checked, and that the line ending stays as given.
  ASSERT_TRUE(Write8BitTextFile(path, "caf\xE9\r\n"));
  EXPECT_EQ(Contents(path), "caf\xE9\r\n");
}

}  // namespace
}  // namespace qm::platform
