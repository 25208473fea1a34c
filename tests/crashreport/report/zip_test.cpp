// The attachment archive and the inflate routine: archives read back by
// the program's zip reader and by unzip, enciphered members, files that
// cannot be added, and compressed blocks that are whole, damaged or cut.
#include "crashreport/report/zip_inflate.h"
#include "crashreport/report/zip_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/zip/zip_reader.h"
#include "tests/crashreport/report/logfile_test_support.h"

namespace qm::crashreport {
namespace {

using logtesting::WriteBytes;

constexpr const char* kUnzip = "/usr/bin/unzip";

// Returns what the command printed, with error output mixed in, and sets status to its exit code,
// or to -1 if it could not start or did not exit normally. Each piece read is appended as a C
// string, so this suits text output and not data with NUL bytes.
std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int result = pclose(pipe);
  status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

// Gives each test a report that compresses well and an empty file in its temporary folder. The
// archive itself is not created here, so each test decides what is at that path beforehand.
class ZipWriter : public logtesting::TTempFolderTest {
 protected:
  void SetUp() override {
    // The base class goes first because the files below are written to paths it provides.
    TTempFolderTest::SetUp();
    WriteBytes(PathOf("report.txt"), kReport);
    WriteBytes(PathOf("empty.bin"), "");
  }
  std::string Archive() const { return PathOf("BugReport.zip"); }
  // Quotes a path for the shell; the text must not contain a single quote itself.
  std::string Quoted(const std::string& text) const { return "'" + text + "'"; }

  const std::string kReport = std::string(3000, 'r') + "end of the report\r\n";
};

TEST_F(ZipWriter, ArchivesFilesThatReadersTakeBack) {
  {
    // The writer lives in its own block so that it is closed and destroyed before a reader opens
    // the archive.
    TZipWriter writer(Archive(), "");
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_TRUE(writer.AddFile(PathOf("report.txt"), "keywords.txt"));
    EXPECT_TRUE(writer.AddFile(PathOf("empty.bin"), "empty.bin"));
    EXPECT_TRUE(writer.Close());
  }
  platform::TZipReader reader;
  ASSERT_TRUE(reader.Open(Archive())) << reader.LastError();
  ASSERT_EQ(reader.EntryCount(), 2);
  EXPECT_EQ(reader.Members()[0].name, "keywords.txt");
  // The report is 3019 bytes long, so the limit is 754. A member that was merely stored would
  // exceed it.
  EXPECT_LT(reader.Members()[0].compressed_size, kReport.size() / 4);
  std::vector<uint8_t> data;
  ASSERT_TRUE(reader.ExtractToMemory(0, data)) << reader.LastError();
  EXPECT_EQ(std::string(data.begin(), data.end()), kReport);
  // The same vector is used again while it still holds the report, so this also checks that
  // extracting an empty member clears the earlier contents.
  ASSERT_TRUE(reader.ExtractToMemory(1, data));
  EXPECT_TRUE(data.empty());

  // The skip comes after the checks with the program's own reader, which therefore run even where
  // unzip is not installed.
  if (access(kUnzip, X_OK) != 0) GTEST_SKIP() << kUnzip << " is not installed";
  int status = 0;
  const std::string listing = RunCommand(std::string(kUnzip) + " -l " + Quoted(Archive()), status);
  EXPECT_EQ(status, 0) << listing;
  EXPECT_NE(listing.find("keywords.txt"), std::string::npos) << listing;
  EXPECT_NE(listing.find("empty.bin"), std::string::npos) << listing;
}

TEST_F(ZipWriter, EntriesCarryTheFilesLocalTime) {
  if (access(kUnzip, X_OK) != 0) GTEST_SKIP() << kUnzip << " is not installed";
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December. The -1 lets mktime work out
  // whether summer time applies. The seconds are even because the time field of a zip entry has
  // steps of two seconds.
  when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 12, when.tm_hour = 10, when.tm_min = 20;
  when.tm_sec = 30, when.tm_isdst = -1;
  const utimbuf times{mktime(&when), mktime(&when)};
  // The file's time has to be set before AddFile runs, since the entry takes it from the file.
  ASSERT_EQ(utime(PathOf("report.txt").c_str(), &times), 0);
  {
    // Close is not called here, so leaving the block has to finish the archive.
    TZipWriter writer(Archive(), "");
    ASSERT_TRUE(writer.AddFile(PathOf("report.txt"), "report.txt"));
  }
  int status = 0;
  // These options print the time as yyyymmdd.hhmmss, which does not depend on the locale.
  const std::string info = RunCommand(std::string(kUnzip) + " -Z -T " + Quoted(Archive()), status);
  EXPECT_NE(info.find("20261212.102030"), std::string::npos) << info;
}

TEST_F(ZipWriter, APasswordEnciphersTheMembers) {
  if (access(kUnzip, X_OK) != 0) GTEST_SKIP() << kUnzip << " is not installed";
  {
    TZipWriter writer(Archive(), "s3cret");
    ASSERT_TRUE(writer.AddFile(PathOf("report.txt"), "report.txt"));
  }
  int status = 0;
  // With -p unzip writes just the member's contents, so the output can be compared with the report
  // directly.
  const std::string clear = RunCommand(std::string(kUnzip) + " -p -P s3cret " + Quoted(Archive()) + " report.txt", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(clear, kReport);
  // Only a difference is checked, because the output now holds unzip's own message, whose wording
  // is not ours to fix.
  const std::string wrong = RunCommand(std::string(kUnzip) + " -p -P guess " + Quoted(Archive()) + " report.txt", status);
  EXPECT_NE(wrong, kReport);

  platform::TZipReader reader;
  // The archive still opens, because its directory is not enciphered; it is extracting the member
  // that the program's reader refuses.
  ASSERT_TRUE(reader.Open(Archive()));
  std::vector<uint8_t> data;
  EXPECT_FALSE(reader.ExtractToMemory(0, data));
}

TEST_F(ZipWriter, FilesThatCannotBeReadAreLeftOut) {
  std::filesystem::create_directory(PathOf("folder"));
  {
    TZipWriter writer(Archive(), "");
    EXPECT_FALSE(writer.AddFile(PathOf("missing.txt"), "missing.txt"));
    // On Linux a folder can be opened for reading like a file and fails only when it is read, so
    // this is a different path from the missing file.
    EXPECT_FALSE(writer.AddFile(PathOf("folder"), "folder"));
    // The two refusals must not spoil the archive: a later file is still accepted, and the count
    // below shows that they left no entries behind.
    EXPECT_TRUE(writer.AddFile(PathOf("report.txt"), "report.txt"));
    EXPECT_TRUE(writer.Close());
    // Once closed, the writer takes no more files, even one it could read.
    EXPECT_FALSE(writer.AddFile(PathOf("report.txt"), "again.txt"));
  }
  platform::TZipReader reader;
  ASSERT_TRUE(reader.Open(Archive()));
  ASSERT_EQ(reader.EntryCount(), 1);
  EXPECT_EQ(reader.Members()[0].name, "report.txt");
}

TEST_F(ZipWriter, AnEarlierFileOfTheNameIsReplaced) {
  // The old contents are not a zip archive, so the reader below can succeed only through what the
  // writer put there.
  WriteBytes(Archive(), "not an archive at all");
  {
    TZipWriter writer(Archive(), "");
    ASSERT_TRUE(writer.AddFile(PathOf("report.txt"), "report.txt"));
  }
  platform::TZipReader reader;
  ASSERT_TRUE(reader.Open(Archive())) << reader.LastError();
  EXPECT_EQ(reader.EntryCount(), 1);
}

TEST_F(ZipWriter, AnArchiveThatCannotBeCreatedTakesNothing) {
  // A folder at the archive's path makes creating the file fail, whatever rights the user running
  // the test has.
  std::filesystem::create_directory(Archive());
  TZipWriter writer(Archive(), "");
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_FALSE(writer.AddFile(PathOf("report.txt"), "report.txt"));
  EXPECT_FALSE(writer.Close());
  // A writer that never opened its file must not remove what was already at the path.
  EXPECT_TRUE(std::filesystem::is_directory(Archive()));
}

// compressBound gives the largest size the result can need, and compress2 then sets size to the
// bytes really used, hence the resize. The result is a zlib stream, with a two-byte header and a
// checksum at the end.
std::vector<uint8_t> Compressed(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9), Z_OK);
  out.resize(size);
  return out;
}

TEST(InflateBuffer, GrowsTheBlockUntilTheWholeStreamIsOut) {
  // The long runs of one letter shrink to a tiny part of their size, so a block sized from the
  // input is soon too small. The empty text checks a stream that has bytes but gives none.
  for (const std::string& text : {std::string(1000, 'a'), std::string(), std::string(70000, 'x') + "tail"}) {
    const std::vector<uint8_t> input = Compressed(text);
    std::vector<uint8_t> output;
    InflateBuffer(input.data(), static_cast<int32_t>(input.size()), output);
    EXPECT_EQ(std::string(output.begin(), output.end()), text);
  }
}

// One way to spoil a good stream. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique.
struct TDamageCase {
  const char* name;
  std::size_t keep;       // bytes of the stream kept
  int flip;               // byte whose bits are flipped; -1 the last, -2 none
  const char* message;
};

class InflateDamaged : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(InflateDamaged, IsAnErrorAndGivesNothing) {
  std::string text;
  // The numbers jump about (0, 919, 838 and so on), so the text compresses less well and the
  // stream is long enough for damage at byte 40 and a cut at byte 60 to fall inside it.
  for (int i = 0; i < 2000; ++i) text += std::to_string(i * 7919 % 1000) + " ";
  std::vector<uint8_t> input = Compressed(text);
  // A keep larger than the stream, such as 100000, leaves it whole.
  input.resize(std::min(input.size(), GetParam().keep));
  if (GetParam().flip >= 0) input[static_cast<std::size_t>(GetParam().flip)] ^= 0xFF;
  // The last byte belongs to the checksum, so the error shows only after all the data has been
  // inflated.
  if (GetParam().flip == -1) input.back() ^= 0xFF;
  // The vector starts with contents so that the last check proves a failure empties it and does
  // not merely leave it untouched.
  std::vector<uint8_t> output{1, 2, 3};
  try {
    InflateBuffer(input.data(), static_cast<int32_t>(input.size()), output);
    ADD_FAILURE() << "no error";
  } catch (const EZLibError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
  EXPECT_TRUE(output.empty());
}

// A stream that contradicts itself is a data error, while one that merely ends too soon, including
// one of no bytes, is a buffer error.
INSTANTIATE_TEST_SUITE_P(
    Streams, InflateDamaged,
    ::testing::Values(TDamageCase{"BadHeader", 100000, 0, "data error"},
                      TDamageCase{"DamagedBody", 100000, 40, "data error"},
                      TDamageCase{"DamagedChecksum", 100000, -1, "data error"},
                      TDamageCase{"Cut", 60, -2, "buffer error"}, TDamageCase{"Empty", 0, -2, "buffer error"}),
    [](const ::testing::TestParamInfo<TDamageCase>& info) { return std::string(info.param.name); });

TEST(InflateBuffer, RefusesANegativeLength) {
  std::vector<uint8_t> output;
  // A valid pointer goes with the negative length and a valid length with the null pointer, so
  // each call has one thing wrong.
  const uint8_t byte = 0;
  EXPECT_THROW(InflateBuffer(&byte, -1, output), EZLibError);
  EXPECT_THROW(InflateBuffer(nullptr, 4, output), EZLibError);
}

}  // namespace
}  // namespace qm::crashreport
