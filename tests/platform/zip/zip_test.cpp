// Archives written here are read back here and checked by the system's
// unzip; damaged and hostile archives are refused without harm.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include "platform/zip/zip_delete.h"
#include "platform/zip/zip_member.h"
#include "platform/zip/zip_open_archive.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "tests/test_temp_folder.h"

namespace qm::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes archives with TZipWriter, or with minizip itself where a case needs a form the writer
// does not give, and reads them back with TZipReader, OpenedArchive and, where installed, the
// unzip command. The tests on ZipArchives work in a folder made before each test and removed after
// it. A writer is given its base folder, opened, filled and then closed, and only the close puts
// the result at the archive's path, so readers open it afterwards. DamagedArchives changes the
// bytes of a good archive and expects a refusal, either on opening or on extraction.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Missing parent folders are made first, so tests can name nested paths directly. The stream is a
// temporary, closed at the end of its statement, so the file is complete on return.
void WriteAll(const fs::path& path, std::string_view contents) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

// Output of a shell command, or nothing when the tool is not there.
std::string CommandOutput(const std::string& command) {
  std::string output;
  // popen starts a shell, which succeeds even when the tool is missing; the shell's complaint goes
  // to the error stream and not into this pipe, so the output stays empty.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

class ZipArchives : public ::testing::Test {
 protected:
  void SetUp() override {
    fFolder = test_support::TestTempFolder("qm_zip_");
    fs::create_directories(fFolder);
  }
  void TearDown() override { fs::remove_all(fFolder); }

  // Names come in the order of the archive's directory, which the callers compare. A failed open
  // is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value.
  std::vector<std::string> MemberNames(const std::string& archive) {
    TZipReader reader;
    EXPECT_TRUE(reader.Open(archive)) << reader.LastError();
    std::vector<std::string> names;
    for (const TZipMember& member : reader.Members()) names.push_back(member.name);
    return names;
  }

  std::string Path(const std::string& name) const { return (fFolder / name).string(); }

  // A small archive with one member from memory, written here.
  std::string SmallArchive(const std::string& name, std::string_view contents) {
    TZipWriter writer;
    // Opening a path that already holds an archive adds to it, so a caller who wants just this one
    // member removes the old file first.
    EXPECT_TRUE(writer.OpenArchive(Path(name)));
    EXPECT_TRUE(writer.AddFromMemory("member.txt", Bytes(contents), 0));
    EXPECT_TRUE(writer.CloseArchive()) << writer.LastError();
    return Path(name);
  }

  fs::path fFolder;
};

TEST_F(ZipArchives, FilesAndMemoryMembersReadBackWithTheirComment) {
  const fs::path base = fFolder / "batch";
  WriteAll(base / "a.lst", "first text");
  WriteAll(base / "sub" / "b.lst", std::string(100000, 'b'));
  WriteAll(base / "sub" / "deeper" / "c.kws", "");
  const std::string archive = (base / "batch.zip").string();  // inside the base folder

  TZipWriter writer;
  std::vector<std::string> stored;
  // Called for members from memory as well as from disk, with the name as stored: relative to the
  // base folder, with forward slashes.
  writer.OnStoreFile = [&](const std::string& name, uint64_t) { stored.push_back(name); };
  writer.SetBaseDir(base.string());
  ASSERT_TRUE(writer.OpenArchive(archive)) << writer.LastError();
  ASSERT_TRUE(writer.SetComment("Batch file .lst"));
  ASSERT_TRUE(writer.AddFromMemory("holder.dat", Bytes("in memory \xC3\xA9"), std::time(nullptr)));
  ASSERT_TRUE(writer.AddFiles("*.*", true)) << writer.LastError();
  // Three files from the folder and holder.dat from memory. The archive being written lies in the
  // same folder and must not be taken in as a member.
  EXPECT_EQ(writer.EntryCount(), 4);
  ASSERT_TRUE(writer.CloseArchive()) << writer.LastError();
  EXPECT_THAT(stored, ElementsAre("holder.dat", "a.lst", "sub/b.lst", "sub/deeper/c.kws"));

  TZipReader reader;
  ASSERT_TRUE(reader.Open(archive)) << reader.LastError();
  EXPECT_EQ(reader.Comment(), "Batch file .lst");
  EXPECT_EQ(reader.EntryCount(), 4);
  const auto b = reader.FindMember("sub/b.lst");
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(reader.Members()[*b].uncompressed_size, 100000u);
  // A long run of one letter shrinks well, so an equal size would mean the member was stored
  // without compression.
  EXPECT_LT(reader.Members()[*b].compressed_size, 100000u);
  std::vector<uint8_t> data;
  ASSERT_TRUE(reader.ExtractToMemory(*b, data)) << reader.LastError();
  EXPECT_EQ(data, Bytes(std::string(100000, 'b')));
  ASSERT_TRUE(reader.ExtractToMemory(*reader.FindMember("holder.dat"), data));
  EXPECT_EQ(data, Bytes("in memory \xC3\xA9"));
  // data still holds the bytes of holder.dat here, so finding it empty afterwards shows that an
  // empty member clears the vector.
  ASSERT_TRUE(reader.ExtractToMemory(*reader.FindMember("sub/deeper/c.kws"), data));
  EXPECT_TRUE(data.empty());

  // Nothing but the archive is left beside it: the working copy is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator()), 3);
}

// The archive kept open for the thread is the one on disk: rewritten or
// removed, it is read again (or refused), never served stale.
TEST_F(ZipArchives, TheOpenedArchiveFollowsItsFile) {
  const std::string archive = SmallArchive("kept.zip", "first");
  std::vector<uint8_t> data;
  // The reader is borrowed, not owned by the test, and is asked for again after each change to the
  // file.
  TZipReader* reader = OpenedArchive(archive);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(OpenedArchive(archive), reader) << "the same file is not read again";
  ASSERT_TRUE(reader->ExtractToMemory(*reader->FindMember("member.txt"), data));
  EXPECT_EQ(data, Bytes("first"));

  fs::remove(archive);  // written anew, not added to
  // The new contents are longer, so the rewritten file differs from the old one in size and not
  // just in its time.
  SmallArchive("kept.zip", "second, longer");
  reader = OpenedArchive(archive);
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(reader->ExtractToMemory(*reader->FindMember("member.txt"), data));
  EXPECT_EQ(data, Bytes("second, longer"));

  fs::remove(archive);
  std::string error;
  // Failure is a null pointer, with a reason that names the archive. The member query below
  // answers false for the missing file.
  EXPECT_EQ(OpenedArchive(archive, &error), nullptr);
  EXPECT_NE(error.find("kept.zip"), std::string::npos) << error;
  EXPECT_FALSE(ZipMemberExists(archive, "member.txt"));
}

// Past 65,534 members the 16-bit counts of the end record say "see the
// zip64 end record", which must then be there: our reader and an outside
// one find every member. A damaged archive is refused without being read
// again for each member.
TEST_F(ZipArchives, AnArchiveOfMoreThan65534MembersKeepsThemAll) {
  // More than 16 bits can hold: cut to them, 65,600 would read as 64.
  constexpr int kMembers = 65'600;
  const std::string archive = Path("many.zip");
  TZipWriter writer;
  ASSERT_TRUE(writer.OpenArchive(archive));
  for (int k = 0; k < kMembers; ++k)
    ASSERT_TRUE(writer.AddFromMemory("t" + std::to_string(k), Bytes("x"), 0)) << k;
  ASSERT_TRUE(writer.CloseArchive()) << writer.LastError();
  TZipReader reader;
  ASSERT_TRUE(reader.Open(archive)) << reader.LastError();
  EXPECT_EQ(reader.EntryCount(), kMembers);
  EXPECT_TRUE(reader.FindMember("t65599").has_value());
  // Without unzip this check is left out and the rest of the test still runs. The last line of its
  // listing gives the total number of files.
  if (!CommandOutput("command -v unzip").empty()) {
    EXPECT_NE(CommandOutput("unzip -l '" + archive + "' | tail -1").find(std::to_string(kMembers) + " files"),
              std::string::npos);
  }

  std::string bytes = ReadAll(archive);
  // With no comment set, these 30 bytes are the 22-byte end record and the last 8 of the 20-byte
  // zip64 locator before it.
  bytes.resize(bytes.size() - 30);  // the end records cut off
  WriteAll(Path("cut.zip"), bytes);
  std::string first, again;
  EXPECT_EQ(OpenedArchive(Path("cut.zip"), &first), nullptr);
  // Asked a second time, the archive must be refused again and with the same text, which the last
  // line compares.
  EXPECT_EQ(OpenedArchive(Path("cut.zip"), &again), nullptr);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(again, first);
}

// Members named m0, m1, ... of one byte each, written by minizip itself:
// for 65,535 of them it puts that count, 0xFFFF, in the end record and
// writes no zip64 end record (an archive under 4 GB needs none).
void WriteArchiveOfMembers(const std::string& archive, int members) {
  // ASSERT needs a function that returns nothing. A failure leaves only this helper, and the
  // calling test goes on to its own checks.
  zipFile raw = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(raw, nullptr);
  for (int k = 0; k < members; ++k) {
    zip_fileinfo info{};
    const std::string name = "m" + std::to_string(k);
    // The zeros at the end choose method 0, which stores the byte as it is, and ask for no zip64
    // fields for the member.
    ASSERT_EQ(zipOpenNewFileInZip64(raw, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(raw, "x", 1), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(raw), ZIP_OK);
  }
  // Closing writes the central directory and the end record; until then the file is no readable
  // archive.
  ASSERT_EQ(zipClose(raw, nullptr), ZIP_OK);
}

// The member count in the end record (bytes 10-11 of its 22).
uint16_t EndRecordCount(const std::string& bytes) {
  // Searched from the back, because the end record comes last and the same four bytes could also
  // occur in earlier data.
  const std::size_t end = bytes.rfind("PK\x05\x06");
  // The low byte comes first: 03 00 gives 3, FF FF gives 0xFFFF. The casts to uint8_t keep a byte
  // above 0x7F from being widened as a negative number.
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[end + 10]) | static_cast<uint8_t>(bytes[end + 11]) << 8);
}

// A count of 65,535 is a real count, whether the end record alone says it
// or a zip64 end record says it too (as ours do): every member is read,
// as the system's unzip reads them. A directory holding fewer entries than
// the count is damaged all the same.
TEST_F(ZipArchives, AnArchiveOf65535MembersIsReadWhole) {
  constexpr int kMembers = 65'535;
  const std::string plain = Path("plain.zip");
  WriteArchiveOfMembers(plain, kMembers);
  // Checks that minizip's archive has the form this test is about, the count 0xFFFF with no zip64
  // record. Otherwise the loop below would not cover that form.
  ASSERT_EQ(EndRecordCount(ReadAll(plain)), 0xFFFF);
  ASSERT_EQ(ReadAll(plain).find("PK\x06\x06"), std::string::npos) << "minizip wrote a zip64 end record";
  const std::string ours = Path("ours.zip");
  TZipWriter writer;
  ASSERT_TRUE(writer.OpenArchive(ours));
  for (int k = 0; k < kMembers; ++k) ASSERT_TRUE(writer.AddFromMemory("m" + std::to_string(k), Bytes("x"), 0)) << k;
  ASSERT_TRUE(writer.CloseArchive()) << writer.LastError();
  for (const std::string& archive : {plain, ours}) {
    SCOPED_TRACE(archive);
    TZipReader reader;
    ASSERT_TRUE(reader.Open(archive)) << reader.LastError();
    EXPECT_EQ(reader.EntryCount(), kMembers);
    std::vector<uint8_t> last;
    // Members count from 0, so index 65,534 is the last one and its name is m65534.
    EXPECT_TRUE(reader.ExtractToMemory(kMembers - 1, last)) << reader.LastError();
    EXPECT_EQ(last, Bytes("x"));
    EXPECT_EQ(reader.Members().back().name, "m65534");
    if (!CommandOutput("command -v unzip").empty()) {
      EXPECT_THAT(CommandOutput("unzip -tq '" + archive + "'"), HasSubstr("No errors detected"));
    }
  }

  // Three members under a count of 65,535.
  const std::string short_of = Path("short.zip");
  WriteArchiveOfMembers(short_of, 3);
  std::string bytes = ReadAll(short_of);
  const std::size_t end = bytes.rfind("PK\x05\x06");
  // The end record holds the count twice, for this disk at byte 8 and for the whole archive at
  // byte 10, two bytes each. Both are changed from 3 to 65,535 so that they agree with each other
  // and only the directory contradicts them.
  for (std::size_t field : {end + 8, end + 10}) bytes[field] = bytes[field + 1] = static_cast<char>(0xFF);
  WriteAll(short_of, bytes);
  TZipReader reader;
  EXPECT_FALSE(reader.Open(short_of));
  EXPECT_THAT(reader.LastError(), HasSubstr("damaged zip directory"));
}

// A member taken out leaves the others, their contents and the comment; an
// index outside the archive changes nothing.
TEST_F(ZipArchives, DeletingAMemberKeepsTheRestAndTheComment) {
  TZipWriter writer;
  ASSERT_TRUE(writer.OpenArchive(Path("three.zip")));
  ASSERT_TRUE(writer.SetComment("kept"));
  // Each member's contents are its own name, so contents that ended up under another member would
  // show.
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) ASSERT_TRUE(writer.AddFromMemory(name, Bytes(name), 0));
  ASSERT_TRUE(writer.CloseArchive());

  // Valid indexes are 0 to 2, so 3 is the first one outside. An archive that does not exist gives
  // false as well.
  EXPECT_FALSE(DeleteZipMember(Path("three.zip"), 3));
  EXPECT_FALSE(DeleteZipMember(Path("missing.zip"), 0));
  EXPECT_THAT(MemberNames(Path("three.zip")), ElementsAre("a.txt", "b.txt", "c.txt"));
  ASSERT_TRUE(DeleteZipMember(Path("three.zip"), 1));
  EXPECT_THAT(MemberNames(Path("three.zip")), ElementsAre("a.txt", "c.txt"));
  TZipReader reader;
  ASSERT_TRUE(reader.Open(Path("three.zip")));
  EXPECT_EQ(reader.Comment(), "kept");
  std::vector<uint8_t> data;
  // Once b.txt is gone, c.txt moves from index 2 to index 1: indexes found before a deletion do
  // not hold after it.
  ASSERT_TRUE(reader.ExtractToMemory(1, data));
  EXPECT_EQ(data, Bytes("c.txt"));
  // The rebuilt copy must not stay beside the archive after a successful deletion.
  EXPECT_FALSE(fs::exists(Path("three.zip.rebuilt")));
}

TEST_F(ZipArchives, UnzipListsAndTestsWhatWeWrite) {
  if (CommandOutput("command -v unzip").empty()) GTEST_SKIP() << "unzip is not installed";
  const fs::path base = fFolder / "in";
  WriteAll(base / "one.txt", "one");
  WriteAll(base / "two" / "three.txt", "three");
  TZipWriter writer;
  writer.SetBaseDir(base.string());
  ASSERT_TRUE(writer.OpenArchive(Path("out.zip")));
  ASSERT_TRUE(writer.SetComment("a comment"));
  // Called without arguments, it also goes into subfolders, as two/three.txt in the listing shows.
  ASSERT_TRUE(writer.AddFiles());
  ASSERT_TRUE(writer.AddFromMemory("from memory.dat", Bytes("memory"), std::time(nullptr)));
  ASSERT_TRUE(writer.CloseArchive());

  // The single quotes keep the path one word for the shell.
  const std::string listing = CommandOutput("unzip -l '" + Path("out.zip") + "'");
  EXPECT_THAT(listing, HasSubstr("one.txt"));
  EXPECT_THAT(listing, HasSubstr("two/three.txt"));
  EXPECT_THAT(listing, HasSubstr("from memory.dat"));
  EXPECT_THAT(listing, HasSubstr("a comment"));
  // Two files from disk and one member from memory.
  EXPECT_THAT(listing, HasSubstr("3 files"));
  EXPECT_THAT(CommandOutput("unzip -tq '" + Path("out.zip") + "'"), HasSubstr("No errors detected"));
}

TEST_F(ZipArchives, AddingToAnArchiveKeepsItsMembersAndComment) {
  const std::string archive = SmallArchive("keep.zip", "old");
  {
    // This pass changes only the comment. The second writer sets none, so "kept" can reach the
    // final archive only by being carried over from the old file.
    TZipWriter writer;
    ASSERT_TRUE(writer.OpenArchive(archive));
    ASSERT_TRUE(writer.SetComment("kept"));
    ASSERT_TRUE(writer.CloseArchive());
  }
  TZipWriter writer;
  ASSERT_TRUE(writer.OpenArchive(archive));
  // The count includes the members already in the archive, before anything is added.
  EXPECT_EQ(writer.EntryCount(), 1);
  ASSERT_TRUE(writer.AddFromMemory("new.txt", Bytes("new"), 0));
  EXPECT_EQ(writer.EntryCount(), 2);
  ASSERT_TRUE(writer.CloseArchive());

  TZipReader reader;
  ASSERT_TRUE(reader.Open(archive));
  EXPECT_EQ(reader.Comment(), "kept");
  EXPECT_THAT(MemberNames(archive), ElementsAre("member.txt", "new.txt"));
}

TEST_F(ZipArchives, DiscardedOrFailedWritesLeaveTheOldFileAlone) {
  const std::string archive = SmallArchive("old.zip", "old");
  const std::string before = ReadAll(archive);
  {
    // Its destructor must drop the new member and leave the old file the same byte for byte.
    TZipWriter writer;  // destroyed without closing
    ASSERT_TRUE(writer.OpenArchive(archive));
    ASSERT_TRUE(writer.AddFromMemory("more.txt", Bytes("more"), 0));
  }
  EXPECT_EQ(ReadAll(archive), before);

  TZipWriter writer;
  ASSERT_TRUE(writer.OpenArchive(Path("never.zip")));
  writer.DiscardArchive();
  EXPECT_FALSE(fs::exists(Path("never.zip")));

  WriteAll(Path("text.zip"), "this is no archive");
  // A file that is no archive is refused and left as it was, not overwritten. The writer can be
  // opened again after the discard above.
  EXPECT_FALSE(writer.OpenArchive(Path("text.zip")));
  EXPECT_FALSE(writer.LastError().empty());
  EXPECT_EQ(ReadAll(Path("text.zip")), "this is no archive");
  EXPECT_FALSE(writer.OpenArchive((fFolder / "no such folder" / "x.zip").string()));
  // Just old.zip and text.zip: no working copy is left behind, and the missing folder was not
  // created.
  EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 2);
}

TEST_F(ZipArchives, RefusesUnsafeNamesAndOverlongComments) {
  TZipWriter writer;
  ASSERT_TRUE(writer.OpenArchive(Path("names.zip")));
  // A refused name leaves the archive open, so the good name below can still be added and is the
  // only member in the end.
  for (const char* name : {"../escape.txt", "/absolute.txt", "a//b.txt", "a/./b.txt", "", "a\\b.txt", "dir/"})
    EXPECT_FALSE(writer.AddFromMemory(name, Bytes("x"), 0)) << name;
  // The format keeps the comment's length in 16 bits, at most 65,535 bytes, so 70,000 cannot be
  // recorded.
  EXPECT_FALSE(writer.SetComment(std::string(70000, 'c')));
  ASSERT_TRUE(writer.AddFromMemory("fine/name.txt", Bytes("x"), 0));
  ASSERT_TRUE(writer.CloseArchive());
  EXPECT_THAT(MemberNames(Path("names.zip")), ElementsAre("fine/name.txt"));
}

TEST_F(ZipArchives, AddFilesHonoursMaskAndRecursion) {
  const fs::path base = fFolder / "base";
  WriteAll(base / "a.lst", "a");
  WriteAll(base / "b.txt", "b");
  WriteAll(base / "sub" / "c.lst", "c");
  struct TCase {
    const char* mask;
    bool recurse;
    std::vector<std::string> names;
  };
  // The mask is also applied to files in subfolders: "*.lst" finds sub/c.lst and leaves out b.txt.
  const TCase cases[] = {{"*.*", true, {"a.lst", "b.txt", "sub/c.lst"}},
                         {"*.lst", true, {"a.lst", "sub/c.lst"}},
                         {"*.*", false, {"a.lst", "b.txt"}}};
  for (const TCase& c : cases) {
    TZipWriter writer;
    writer.SetBaseDir(base.string());
    ASSERT_TRUE(writer.OpenArchive(Path("mask.zip")));
    ASSERT_TRUE(writer.AddFiles(c.mask, c.recurse));
    ASSERT_TRUE(writer.CloseArchive());
    EXPECT_EQ(MemberNames(Path("mask.zip")), c.names) << c.mask;
    // Removed so that the next case starts empty; otherwise its files would be added to the
    // members of this one.
    fs::remove(Path("mask.zip"));
  }
  TZipWriter writer;
  writer.SetBaseDir((fFolder / "missing").string());
  ASSERT_TRUE(writer.OpenArchive(Path("mask.zip")));
  // A missing base folder is a failure, not an empty success, although the archive itself could be
  // opened.
  EXPECT_FALSE(writer.AddFiles());
}

TEST_F(ZipArchives, MembersAreBoundedAndFoldersAreNoFiles) {
  // An archive with a folder entry, written with minizip itself.
  const std::string archive = Path("folders.zip");
  zipFile raw = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(raw, nullptr);
  // Made with minizip because our writer refuses a name such as "dir/", as the test of unsafe
  // names shows.
  for (const char* name : {"dir/", "dir/file.txt"}) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(raw, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0), ZIP_OK);
    if (std::string_view(name).back() != '/') zipWriteInFileInZip(raw, "12345", 5);
    zipCloseFileInZip(raw);
  }
  zipClose(raw, nullptr);

  TZipReader reader;
  ASSERT_TRUE(reader.Open(archive));
  EXPECT_TRUE(reader.Members()[0].is_folder);
  EXPECT_FALSE(reader.MemberExists("dir/"));
  // The second argument lets folders be found too; MemberExists never reports them.
  EXPECT_TRUE(reader.FindMember("dir/", true).has_value());
  EXPECT_TRUE(reader.MemberExists("dir/file.txt"));
  // Names are compared with their case, so the capitals do not match.
  EXPECT_FALSE(reader.MemberExists("DIR/FILE.TXT"));

  // Filled beforehand so that the check below shows a refused extraction empties the vector.
  std::vector<uint8_t> data{1, 2, 3};
  EXPECT_FALSE(reader.ExtractToMemory(0, data));  // a folder
  EXPECT_TRUE(data.empty());
  // The limit is the largest size allowed, not the first one refused: the five-byte member fails
  // with 4 and is read with 5 below.
  EXPECT_FALSE(reader.ExtractToMemory(1, data, 4));  // larger than allowed
  EXPECT_THAT(reader.LastError(), HasSubstr("too large"));
  EXPECT_FALSE(reader.ExtractToMemory(2, data));  // no such member
  EXPECT_TRUE(reader.ExtractToMemory(1, data, 5));
  EXPECT_EQ(data, Bytes("12345"));
  EXPECT_TRUE(reader.ExtractStart(1, 3, data));
  EXPECT_EQ(data, Bytes("123"));
  // Asking for more than there is succeeds and gives the whole member, here 5 bytes out of the 57
  // asked for.
  EXPECT_TRUE(reader.ExtractStart(1, 57, data));  // shorter than asked
  EXPECT_EQ(data, Bytes("12345"));
  EXPECT_FALSE(reader.ExtractStart(0, 3, data));

  EXPECT_TRUE(ZipMemberExists(archive, "dir/file.txt"));
  EXPECT_FALSE(ZipMemberExists(archive, "dir/"));
  EXPECT_FALSE(ZipMemberExists(Path("absent.zip"), "dir/file.txt"));
}

// Damage done to the bytes of a good one-member archive, and whether the
// archive still opens (its member must then be refused).
struct TDamage {
  const char* name;
  // Receives the whole file's bytes and changes them in place; it may also shorten them.
  std::function<void(std::string&)> apply;
  bool opens;
};

// GoogleTest finds this by its argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const TDamage& damage, std::ostream* out) { *out << damage.name; }

// Start of the first directory entry. The archive has one member, so this is its entry, and the
// damage cases count their field offsets from here.
std::size_t CentralEntryOffset(const std::string& archive) { return archive.find("PK\x01\x02"); }

// Low byte first, as zip stores numbers: 9000 is 0x2328 and is written as 28 23 00 00.
void PutUint32(std::string& bytes, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

class DamagedArchives : public ZipArchives, public ::testing::WithParamInterface<TDamage> {};

TEST_P(DamagedArchives, AreRefusedWithAReason) {
  // 5,004 bytes in all, so the false sizes of 100 and 9,000 lie below and above the real one.
  const std::string archive = SmallArchive("damaged.zip", std::string(5000, 'x') + "tail");
  std::string bytes = ReadAll(archive);
  GetParam().apply(bytes);
  WriteAll(archive, bytes);

  TZipReader reader;
  if (!GetParam().opens) {
    EXPECT_FALSE(reader.Open(archive));
    EXPECT_FALSE(reader.LastError().empty());
    return;
  }
  ASSERT_TRUE(reader.Open(archive)) << reader.LastError();
  std::vector<uint8_t> data;
  EXPECT_FALSE(reader.ExtractToMemory(0, data));
  // No part of the member is handed out, even where the fault shows only after some of it has been
  // unpacked.
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(reader.LastError().empty());
}

// Offsets in the directory entry: 8 is the flags, whose lowest bit marks encryption, 16 the CRC-32
// and 24 the unpacked size. Cutting the file in half loses the end record, so it cannot open; the
// other cases leave the directory readable and fail on extraction. The data starts at 30 + 10 =
// 40, so bytes 42 to 47 spoil it from its third byte on.
INSTANTIATE_TEST_SUITE_P(
    Zip, DamagedArchives,
    ::testing::Values(
        TDamage{"Truncated", [](std::string& b) { b.resize(b.size() / 2); }, false},
        TDamage{"SizeRecordedSmaller", [](std::string& b) { PutUint32(b, CentralEntryOffset(b) + 24, 100); }, true},
        TDamage{"SizeRecordedLarger", [](std::string& b) { PutUint32(b, CentralEntryOffset(b) + 24, 9000); }, true},
        TDamage{"ChecksumWrong", [](std::string& b) { PutUint32(b, CentralEntryOffset(b) + 16, 0xDEADBEEF); }, true},
        TDamage{"Enciphered", [](std::string& b) { b[CentralEntryOffset(b) + 8] |= 1; }, true},
        TDamage{"DataGarbled",
                [](std::string& b) {
                  // The deflated data follows the 30-byte local header and
                  // the 10-byte name "member.txt".
                  for (std::size_t i = 42; i < 48; ++i) b[i] = static_cast<char>(0xFF);
                },
                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsSafeMemberName, AcceptsRelativePathsOnly) {
  // Two dots are refused only as a whole part of the path, so "..a/b" passes while "a/../b" does
  // not.
  for (const char* name : {"a.txt", "dir/a.txt", "a b/c.d", "..a/b"}) EXPECT_TRUE(IsSafeMemberName(name)) << name;
  // A slash at either end or a double one leaves an empty part, which is refused like "." and
  // "..". A backslash is refused anywhere, since some systems take it for a separator.
  for (const char* name : {"", "/a", "a/", "a//b", "./a", "a/../b", "..", "a\\b"})
    EXPECT_FALSE(IsSafeMemberName(name)) << name;
}

}  // namespace
}  // namespace qm::platform
