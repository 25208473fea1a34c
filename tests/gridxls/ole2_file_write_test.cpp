// Writing a copy of a compound file with one stream rewritten: what is
// copied, replaced and left out, the padding of a short stream, the states
// in which reading and writing are refused, the encryption hook, and an
// outside reader's view of the result.
#include <gtest/gtest.h>

#include <numeric>

#include "gridxls/ole2_file.h"
#include "gridxls/xls_messages.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::CompoundFileBytes;
using test::MessageOf;
using test::PatternBytes;
using test::TBytes;

// Rewrites one stream of a compound file and checks the copy. A TOle2File reads its input until
// PrepareForWrite names the output, the stream to replace and the entries to leave out; from then
// on it only writes, and Close puts the finished file into the output. The results are read back
// with a fresh TOle2File, and with olefile where Python has it. Streams on both sides of the
// mini-stream cut-off and a nested one show that the rest is carried over.
constexpr std::u16string_view kInvalidOperation = u"Invalid OLE Stream operation on stream: \"\"";

// Opens the file anew for each call, so nothing left over from the writer, its encryption engine
// included, affects what is read. The length is the one stored in the directory, padding counted.
TBytes ReadStream(const TBytes& file, std::u16string_view name) {
  platform::TMemoryStream input(file);
  TOle2File reader(input);
  reader.SelectStream(name);
  TBytes bytes(static_cast<std::size_t>(reader.Length()));
  reader.ReadMem(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

class Ole2WriteTest : public ::testing::Test {
 protected:
  // Writes `content` as the new Workbook stream of a copy of fSource.
  TBytes Rewrite(const TBytes& content, const std::vector<std::u16string>& deleted = {},
                 std::u16string_view name = u"Workbook") {
    platform::TMemoryStream input(fSource);
    platform::TMemoryStream output;
    TOle2File file(input);
    file.PrepareForWrite(output, name, deleted);
    file.WriteMem(content.data(), static_cast<int32_t>(content.size()));
    // While writing, Position counts the bytes written to the new stream, without the padding that
    // Close may add.
    EXPECT_EQ(file.Position(), static_cast<int64_t>(content.size()));
    file.Close();
    // Must come after Close, since until then the output is still empty.
    return output.Bytes();
  }

  // 5000 bytes lie in regular sectors and the 200 of fSmall in the mini stream, so both ways of
  // copying are used.
  const TBytes fProperties = PatternBytes(5000, 7);
  const TBytes fSmall = PatternBytes(200, 8);
  const TBytes fMacro = PatternBytes(6000, 9);
  const TBytes fSource = CompoundFileBytes(
      {{u"Workbook", PatternBytes(8000, 1)}, {u"\x05SummaryInformation", fProperties}, {u"Small", fSmall}},
      u"_VBA_PROJECT_CUR", {{u"VBA", fMacro}});
};

TEST_F(Ole2WriteTest, ReplacesTheStreamAndKeepsEveryOtherOne) {
  const TBytes content = PatternBytes(9999, 5);
  const TBytes written = Rewrite(content);
  EXPECT_EQ(ReadStream(written, u"Workbook"), content);
  EXPECT_EQ(ReadStream(written, u"\x05SummaryInformation"), fProperties);
  EXPECT_EQ(ReadStream(written, u"Small"), fSmall);
  EXPECT_EQ(ReadStream(written, u"VBA"), fMacro);
}

TEST_F(Ole2WriteTest, AShortStreamIsPaddedWithZerosToTheMiniStreamCutOff) {
  const TBytes content = PatternBytes(100, 6);
  TBytes expected = content;
  // The 3996 bytes added by resize are zeros. The written stream grows to 4096 bytes, the size
  // from which a stream lives in regular sectors, so readers see the padded length and not 100.
  expected.resize(4096);
  EXPECT_EQ(ReadStream(Rewrite(content), u"Workbook"), expected);
}

TEST_F(Ole2WriteTest, TheReplacedNameMatchesWithoutRegardToLetterCase) {
  // Exactly the cut-off size, so nothing is padded and the content compares equal as it is.
  const TBytes content = PatternBytes(4096, 2);
  EXPECT_EQ(ReadStream(Rewrite(content, {}, u"WORKBOOK"), u"Workbook"), content);
}

TEST_F(Ole2WriteTest, DeletedStoragesGoWithTheirStreamsAndTheirSiblingsStay) {
  const TBytes written = Rewrite(PatternBytes(4096, 2), {u"_VBA_PROJECT_CUR"});
  platform::TMemoryStream input(written);
  TOle2File file(input);
  EXPECT_FALSE(file.FindDir(u"_VBA_PROJECT_CUR").has_value());
  // Only the storage was named for deletion; the stream inside it has to go too, or it would be
  // left without a parent.
  EXPECT_FALSE(file.FindDir(u"VBA").has_value());
  EXPECT_EQ(ReadStream(written, u"Small"), fSmall);
}

TEST_F(Ole2WriteTest, TheFileIsWrittenWhereTheOutputStood) {
  platform::TMemoryStream input(fSource);
  platform::TMemoryStream output(PatternBytes(300, 4));
  // The output already holds 300 bytes, and the position here decides where the compound file
  // begins.
  output.Seek(300);
  TOle2File file(input);
  file.PrepareForWrite(output, u"Workbook", {});
  file.Write32(0x12345678);
  file.Close();
  EXPECT_EQ(TBytes(output.Bytes().begin(), output.Bytes().begin() + 300), PatternBytes(300, 4));
  platform::TMemoryStream reread(output.Bytes());
  // The sector numbers in the copy count from its own header, so the reader has to start at 300 as
  // well.
  reread.Seek(300);
  TOle2File copy(reread);
  copy.SelectStream(u"Workbook");
  uint8_t first[4];
  copy.ReadMem(first, 4);
  EXPECT_EQ(platform::GetUInt32At(first, 0), 0x12345678u);
}

TEST_F(Ole2WriteTest, OperationsOutOfTheirStateAreRefused) {
  platform::TMemoryStream input(fSource);
  platform::TMemoryStream output;
  TOle2File file(input);
  const TBytes bytes = {1, 2, 3};
  // A reader with no stream selected has nothing to write to.
  file.WriteRaw(bytes, 3);
  file.SelectStream(u"Small");
  EXPECT_EQ(MessageOf([&] { file.WriteRaw(bytes, 3); }), kInvalidOperation);
  // Refused because the input has no stream of that name to replace. The file stays in its reading
  // state, so the next PrepareForWrite still works.
  EXPECT_EQ(MessageOf([&] { file.PrepareForWrite(output, u"Missing", {}); }), kInvalidOperation);
  file.PrepareForWrite(output, u"Workbook", {});
  // A file is prepared once; a second call would start over in the middle of a write.
  EXPECT_EQ(MessageOf([&] { file.PrepareForWrite(output, u"Workbook", {}); }), kInvalidOperation);
  // Once writing has begun the input can no longer be selected from. This message carries the name
  // asked for, while the others here leave it empty.
  EXPECT_EQ(MessageOf([&] { file.SelectStream(u"Small"); }), u"Invalid OLE Stream operation on stream: \"Small\"");
  uint8_t buffer[3];
  EXPECT_EQ(MessageOf([&] { file.ReadMem(buffer, 3); }), kInvalidOperation);
  EXPECT_EQ(MessageOf([&] { file.Eof(); }), kInvalidOperation);
  EXPECT_EQ(MessageOf([&] { file.NextEof(1); }), kInvalidOperation);
  EXPECT_EQ(output.Size(), 0) << "nothing is written before Close";
  file.Close();
  // An empty Workbook stream is padded to 4096 bytes, and the header and tables come on top.
  EXPECT_GT(output.Size(), 4096);
}

// Encodes by adding one to every byte, so that its use shows in the output.
class TAddOneEngine final : public TEncryptionEngine {
 public:
  bool CheckHash(const std::u16string&) override { return true; }
  // Leaves the data alone: the tests read the result without an engine, so the encoded bytes stay
  // visible.
  std::vector<uint8_t> Decode(const std::vector<uint8_t>& Data, int64_t, int32_t, int32_t, int32_t) override {
    return Data;
  }
  std::vector<uint8_t> Encode(const std::vector<uint8_t>& Data, int64_t, int32_t, int32_t, int32_t RecordLen) override {
    // Kept so that the test can see which record length the file hands to the engine.
    lastRecordLen = RecordLen;
    std::vector<uint8_t> out = Data;
    for (uint8_t& b : out) ++b;
    return out;
  }
  // Works on the number before it is split into bytes: 0x0102 becomes 0x0103 and is written as 3,
  // 1.
  uint16_t Encode(uint16_t Data, int64_t, int32_t) override { return static_cast<uint16_t>(Data + 1); }
  uint32_t Encode(uint32_t Data, int64_t, int32_t) override { return Data + 1; }
  std::vector<uint8_t> GetFilePassRecord() override { return {}; }
  // An arbitrary size that can be recognised when it comes back through Encryption().TotalSize().
  int32_t GetFilePassRecordLen() override { return 54; }
  int32_t lastRecordLen = -1;
};

TEST_F(Ole2WriteTest, WritesPassThroughAnAttachedEngineOnlyAndRawWritesNever) {
  for (bool attached : {false, true}) {
    platform::TMemoryStream input(fSource);
    platform::TMemoryStream output;
    TOle2File file(input);
    TAddOneEngine engine;
    EXPECT_EQ(file.Encryption().TotalSize(), 0);
    // Has to be set before the writes, which look for an engine as they go. The file is given a
    // plain pointer to a local, so the engine must last until the writing is done.
    if (attached) file.Encryption().Engine = &engine;
    file.PrepareForWrite(output, u"Workbook", {});
    // The header is written unencoded with or without an engine; its length, 3, becomes the record
    // length passed along with the data after it.
    file.WriteHeader(0x0809, 3);
    // Starts at index 1 and takes 3 bytes, so the 10 is skipped and 20, 30 and 40 are written.
    file.Write({10, 20, 30, 40}, 1, 3);
    file.Write16(0x0102);
    file.Write32(0x01020304);
    file.WriteRaw({7}, 1);
    file.Close();
    const int d = attached ? 1 : 0;
    // With the engine d is 1: 0x01020304 becomes 0x01020305, stored as 5, 3, 2, 1. Adding one
    // carries nowhere, so in the two numbers only the low byte depends on d. The header and the
    // final raw 7 are the same in both rounds.
    const TBytes expected = {0x09, 0x08, 3, 0, uint8_t(20 + d), uint8_t(30 + d), uint8_t(40 + d),
                             uint8_t(2 + d), 1, uint8_t(4 + d), 3, 2, 1, 7};
    const TBytes got = ReadStream(output.Bytes(), u"Workbook");
    // Only the first 14 bytes are compared, because the stream is padded to 4096.
    EXPECT_EQ(TBytes(got.begin(), got.begin() + expected.size()), expected) << "engine attached: " << attached;
    // Holds in the round without an engine too, so WriteHeader notes the length regardless.
    EXPECT_EQ(file.Encryption().ActualRecordLen, 3);
    if (attached) {
      EXPECT_EQ(engine.lastRecordLen, 3);
      EXPECT_EQ(file.Encryption().TotalSize(), 54);
    }
  }
}

// Adds in 32 bits and wraps on overflow, which the script matches by masking its sum with
// 0xFFFFFFFF.
uint32_t ByteSum(const TBytes& bytes) { return std::accumulate(bytes.begin(), bytes.end(), uint32_t{0}); }

TEST_F(Ole2WriteTest, AnOutsideReaderFindsNoDefectAndTheSameStreams) {
  const TBytes content = PatternBytes(10000, 3);
  test::TTempDir dir;
  const std::string path = dir.File("copy.xls");
  test::WriteFile(path, Rewrite(content));
  // raise_defects makes olefile raise from the level DEFECT_INCORRECT upwards, where it would
  // otherwise tolerate such faults; the script then ends with a nonzero status.
  const std::string script =
      "import sys, olefile\n"
      "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
      "for entry in sorted(ole.listdir(streams=True, storages=False)):\n"
      "    data = ole.openstream(entry).read()\n"
      "    print('/'.join(entry).replace('\\x05', '#'), len(data), sum(data) & 0xFFFFFFFF)\n";
  const test::TPythonRun run = test::RunPython("olefile", script, path);
  // A missing module skips the test, while a script that ran and failed is reported below with its
  // output.
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import olefile";
  ASSERT_EQ(run.status, 0) << run.output;
  // In the script's sort order: the leading \x05, printed as #, comes first, and the underscore
  // sorts after the capital letters.
  const std::string expected = "#SummaryInformation 5000 " + std::to_string(ByteSum(fProperties)) + "\n" +
                               "Small 200 " + std::to_string(ByteSum(fSmall)) + "\n" +
                               "Workbook 10000 " + std::to_string(ByteSum(content)) + "\n" +
                               "_VBA_PROJECT_CUR/VBA 6000 " + std::to_string(ByteSum(fMacro)) + "\n";
  EXPECT_EQ(run.output, expected);
}

TEST_F(Ole2WriteTest, AStreamThatNeedsMoreThan109TableSectorsIsWrittenWholeWithoutDefects) {
  // 109 FAT sectors map 109 * 128 sectors of 512 bytes.
  const TBytes content = PatternBytes(109 * 128 * 512 + 100000, 4);
  const TBytes written = Rewrite(content);
  // Offset 72 of the header holds the number of DIF sectors. Without this check the test could
  // pass on a file that never left the header's own list.
  EXPECT_GT(platform::GetUInt32At(written.data(), 72), 0u) << "the table goes on in DIF sectors";
  EXPECT_EQ(ReadStream(written, u"Workbook"), content);
  test::TTempDir dir;
  const std::string path = dir.File("large.xls");
  test::WriteFile(path, written);
  const std::string script =
      "import sys, olefile\n"
      "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
      "print(ole.get_size('Workbook'), len(ole.openstream('Workbook').read()))\n";
  const test::TPythonRun run = test::RunPython("olefile", script, path);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import olefile";
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, std::to_string(content.size()) + " " + std::to_string(content.size()) + "\n");
}

}  // namespace
}  // namespace qm::gridxls
