// Records through the 1,024-byte block writer and reader: round trips,
// block boundaries, which bytes are encrypted with which keystream, and
// data that ends too soon.
#include <gtest/gtest.h>

#include <vector>

#include "xlswriter/biff_stream.h"
#include "xlswriter/cfile.h"
#include "xlswriter/xls_crypto.h"

namespace qm::xlswriter::testing {
namespace {

struct TByteRecord {
  int32_t id;
  std::vector<uint8_t> body;
};

// Byte i is seed + 3 * i modulo 256, so Body(16, 1) runs 1, 4, 7 up to 46. Different seeds keep
// bodies of one test apart, and shifted bytes show up as wrong values.
std::vector<uint8_t> Body(std::size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 3);
  return bytes;
}

// The records as they stand in a plain stream, without padding.
std::vector<uint8_t> PlainBytes(const std::vector<TByteRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const TByteRecord& r : records) {
    const auto n = r.body.size();
    // The header is four bytes, id then body length, each with its low byte first. Id 0x00FC with
    // 8,224 bytes gives FC 00 20 20.
    bytes.insert(bytes.end(), {static_cast<uint8_t>(r.id), static_cast<uint8_t>(r.id >> 8), static_cast<uint8_t>(n),
                               static_cast<uint8_t>(n >> 8)});
    bytes.insert(bytes.end(), r.body.begin(), r.body.end());
  }
  return bytes;
}

// Password and salt are fixed, so the writer, the reader and Keystream all work from the same
// digest.
TMD5Digest TestDigest() {
  const TFilePassBytes salt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return MakeKeyDigest(u"secret", salt);
}

// The keystream of one block, from its first byte.
std::array<uint8_t, 1024> Keystream(uint32_t block) {
  // RC4 XORs its keystream onto the input, so encrypting zeros yields the keystream itself.
  // Expected bytes can then be worked out without the stream writer.
  std::array<uint8_t, 1024> zeros{}, stream{};
  TRC4Key key;
  CryptBlock(zeros, stream, block, TestDigest(), key);
  return stream;
}

class BIFFStream : public ::testing::Test {
 protected:
  bool Write(TBIFFStream& biff, const TByteRecord& record) {
    TBIFFRecord& holder = biff.BIFFRecord();
    holder.RecNum = record.id;
    // The stream reuses one record holder, so the body of the previous record has to be cleared
    // first. Size is not set here; the body length comes from the data written.
    holder.Data().Clear();
    holder.Data().WriteBytes(record.body.data(), static_cast<int32_t>(record.body.size()));
    return biff.WriteBIFFRecord();
  }

  std::vector<uint8_t> StreamBytes() {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(fStream.Size()));
    fStream.SetPosition(0);
    EXPECT_TRUE(fStream.ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    // Rewinds again because the tests build their reader on this same stream right after looking
    // at its bytes.
    fStream.SetPosition(0);
    return bytes;
  }

  // Reads on from where the reader stands, so a test can check some records, switch decryption on
  // and check the rest. A failed ASSERT leaves only this helper, not the calling test.
  void ExpectRecords(TBIFFStream& reader, const std::vector<TByteRecord>& records) {
    for (const TByteRecord& r : records) {
      ASSERT_TRUE(reader.ReadBIFFRecord()) << r.id;
      EXPECT_EQ(reader.BIFFRecord().RecNum, r.id);
      EXPECT_EQ(reader.BIFFRecord().Size, static_cast<int32_t>(r.body.size()));
      EXPECT_EQ(reader.BIFFRecord().Data().Bytes(), r.body) << r.id;
      // Each body must be handed over at its start, ready for typed reads.
      EXPECT_EQ(reader.BIFFRecord().Data().Position(), 0);
    }
  }

  TCFile fFile{TCFileCreateMode::cfCreateNewInMemory, u""};
  // Must stay declared after fFile, because members are initialised in order of declaration and
  // this one is taken from the file.
  TCFileStream& fStream = *fFile.Root()->AddNewStream("Workbook");
};

// The bodies include empty ones, one of a single byte, and one of 8,224 bytes, the longest
// accepted, which spans several blocks.
const std::vector<TByteRecord> kRecords = {
    {0x0809, Body(16, 1)}, {0x000A, {}}, {0x00FC, Body(8224, 2)}, {0x0085, Body(12, 3)},
    {0x0203, Body(14, 4)}, {0x003C, Body(1, 5)}, {0x0208, Body(1000, 6)}, {0x000A, {}}};

TEST_F(BIFFStream, RecordsRoundTripInWholeBlocks) {
  TBIFFStream writer(fStream);
  for (const TByteRecord& r : kRecords) ASSERT_TRUE(Write(writer, r));
  ASSERT_TRUE(writer.WriteBIFFRecordFinal());
  const std::vector<uint8_t> plain = PlainBytes(kRecords);
  const std::vector<uint8_t> stored = StreamBytes();
  ASSERT_EQ(stored.size() % 1024, 0u);
  // Eight headers and 9,267 body bytes make 9,299 bytes, which round up to ten blocks, 10,240
  // bytes.
  ASSERT_EQ(stored.size(), (plain.size() + 1023) / 1024 * 1024);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), stored.begin()));
  EXPECT_TRUE(std::all_of(stored.begin() + plain.size(), stored.end(), [](uint8_t b) { return b == 0; }));

  TBIFFStream reader(fStream);
  ExpectRecords(reader, kRecords);
  EXPECT_FALSE(reader.ReadBIFFRecord());  // the zero padding ends the data
}

TEST_F(BIFFStream, AHeaderEndingAtABlockBoundaryFlushesBeforeTheBody) {
  // The first record takes 4 + 1016 = 1020 bytes, so the second header fills bytes 1020 to 1023
  // and its body starts the next block.
  const std::vector<TByteRecord> records = {{0x0001, Body(1016, 1)}, {0x0002, Body(40, 2)}};
  TBIFFStream writer(fStream);
  ASSERT_TRUE(Write(writer, records[0]));
  ASSERT_TRUE(Write(writer, records[1]));
  EXPECT_EQ(fStream.Size(), 1024);  // the full block went out at once
  ASSERT_TRUE(writer.WriteBIFFRecordFinal());
  const std::vector<uint8_t> stored = StreamBytes();
  EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 1020, stored.begin() + 1024), (std::vector<uint8_t>{2, 0, 40, 0}));
  EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 1024, stored.begin() + 1064), records[1].body);
  TBIFFStream reader(fStream);
  ExpectRecords(reader, records);
}

TEST_F(BIFFStream, FinalWithNothingPendingWritesNothing) {
  TBIFFStream writer(fStream);
  // Header and body make exactly 1,024 bytes. The final call must not add a block of pure padding.
  ASSERT_TRUE(Write(writer, {0x0001, Body(1020, 1)}));
  ASSERT_TRUE(writer.WriteBIFFRecordFinal());
  EXPECT_EQ(fStream.Size(), 1024);
}

TEST_F(BIFFStream, ABodyLongerThanTheFormatAllowsIsRefused) {
  TBIFFStream writer(fStream);
  // One byte over the limit of 8,224. The refusal must leave nothing in the block, not even a
  // header, so the final call finds nothing to write.
  EXPECT_FALSE(Write(writer, {0x00FC, Body(8225, 1)}));
  ASSERT_TRUE(writer.WriteBIFFRecordFinal());
  EXPECT_EQ(fStream.Size(), 0);
}

// The plain part fills the first block and the encrypted part ends in the
// second, so marks left from the first block would wrongly keep the zero
// padding of the second plain.
TEST_F(BIFFStream, EncryptedBytesUseTheKeystreamOfTheirPosition) {
  // These records take 20 + 1104 = 1124 bytes, so encryption begins at byte 100 of the second
  // block, behind plain bytes that must stay as they are.
  const std::vector<TByteRecord> plainPart = {{0x0809, Body(16, 1)}, {0x002F, Body(1100, 2)}};
  const std::vector<TByteRecord> encryptedPart = {{0x00E1, Body(2, 3)}, {0x0085, Body(14, 4)}, {0x00FC, Body(200, 5)},
                                              {0x0085, Body(3, 6)}, {0x000A, {}}};
  TBIFFStream writer(fStream);
  for (const TByteRecord& r : plainPart) ASSERT_TRUE(Write(writer, r));
  writer.SetBIFF8EncryptionForWrite(TestDigest());
  for (const TByteRecord& r : encryptedPart) ASSERT_TRUE(Write(writer, r));
  ASSERT_TRUE(writer.WriteBIFFRecordFinal());

  // Expected: every byte of the plain part, every header and the first 4
  // body bytes of BOUNDSHEET plain; all else XOR the keystream.
  std::vector<uint8_t> expected = PlainBytes(plainPart);
  std::vector<bool> encrypted(expected.size(), false);
  for (const TByteRecord& r : encryptedPart) {
    const std::vector<uint8_t> bytes = PlainBytes({r});
    // A BOUNDSHEET body of 14 bytes keeps 8 bytes plain with its header and encrypts 10; one of 3
    // bytes stays plain altogether.
    const std::size_t plainCount = 4 + (r.id == 0x0085 ? std::min<std::size_t>(4, r.body.size()) : 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      expected.push_back(bytes[i]);
      encrypted.push_back(i >= plainCount);
    }
  }
  while (expected.size() % 1024 != 0) {
    expected.push_back(0);
    encrypted.push_back(true);  // the padding of the last block is encrypted too
  }
  // The keystream advances over plain bytes too. The first encrypted body begins at offset 1128
  // and so uses byte 104 of block 1, not byte 0.
  for (std::size_t o = 0; o < expected.size(); ++o)
    if (encrypted[o]) expected[o] ^= Keystream(static_cast<uint32_t>(o / 1024))[o % 1024];
  EXPECT_EQ(StreamBytes(), expected);

  TBIFFStream reader(fStream);
  ExpectRecords(reader, plainPart);
  // Decryption has to start at the same record boundary at which the writer began to encrypt.
  reader.SetBIFF8Encryption(TestDigest());
  ExpectRecords(reader, encryptedPart);
}

// Turning decryption on decrypts the rest of the block already in hand.
TEST_F(BIFFStream, DecryptionStartsInsideTheBlockInHand) {
  const std::vector<TByteRecord> records = {{0x0809, Body(16, 1)}, {0x0203, Body(14, 2)}, {0x0208, Body(1500, 3)}};
  TBIFFStream writer(fStream);
  ASSERT_TRUE(Write(writer, records[0]));
  writer.SetBIFF8EncryptionForWrite(TestDigest());
  ASSERT_TRUE(Write(writer, records[1]));
  ASSERT_TRUE(Write(writer, records[2]));
  ASSERT_TRUE(writer.WriteBIFFRecordFinal());
  const std::vector<uint8_t> stored = StreamBytes();
  // The first record ends at byte 20 and the next header at 24, so bytes 24 to 37 are the 14-byte
  // body, which must not be stored plain.
  EXPECT_NE(std::vector<uint8_t>(stored.begin() + 24, stored.begin() + 38), records[1].body);

  TBIFFStream reader(fStream);
  ExpectRecords(reader, {records[0]});
  // The first read already fetched the whole block. The second record lies in it, while the third
  // runs on into the next block, so both ways of decrypting are covered.
  reader.SetBIFF8Encryption(TestDigest());
  ExpectRecords(reader, {records[1], records[2]});
}

// Data that stops inside a record is no record, not one filled with zeros.
TEST_F(BIFFStream, ARecordRunningPastTheDataIsNotRead) {
  struct TCase {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> longBody = {0x03, 0x02, 0x10, 0x04};  // 1,040-byte body, 1,020 present
  // With the four header bytes, 1,020 body bytes fill the block and 20 are missing, so the failure
  // comes only when the reader asks for a second block.
  longBody.resize(1024, 0x55);
  const TCase cases[] = {
      {"cut header", {0x03, 0x02, 0x0E}},
      {"cut body", {0x03, 0x02, 0x0E, 0x00, 1, 2, 3, 4, 5, 6}},
      {"body cut in the next block", longBody},
  };
  for (const TCase& c : cases) {
    // A fresh file for each case, so no bytes of an earlier case can complete a cut record.
    TCFile file(TCFileCreateMode::cfCreateNewInMemory, u"");
    TCFileStream& stream = *file.Root()->AddNewStream("Workbook");
    ASSERT_TRUE(stream.WriteBytes(c.bytes.data(), static_cast<int32_t>(c.bytes.size())));
    stream.SetPosition(0);
    TBIFFStream reader(stream);
    EXPECT_FALSE(reader.ReadBIFFRecord()) << c.name;
  }
}

TEST_F(BIFFStream, ResetReadsFromTheStartAgain) {
  TBIFFStream writer(fStream);
  for (const TByteRecord& r : kRecords) ASSERT_TRUE(Write(writer, r));
  ASSERT_TRUE(writer.WriteBIFFRecordFinal());
  fStream.SetPosition(0);
  TBIFFStream reader(fStream);
  // Moves the reader past the start first; otherwise Reset would have nothing to undo.
  ExpectRecords(reader, {kRecords[0], kRecords[1]});
  reader.Reset();
  EXPECT_EQ(reader.Position(), 0);
  ExpectRecords(reader, kRecords);
}

TEST(BIFFStreamReadOnly, ABlockTheStreamRefusesIsAFailure) {
  TCFile written(TCFileCreateMode::cfCreateNewInMemory, u"");
  written.Root()->AddNewStream("Workbook");
  platform::TMemoryStream bytes;
  written.SaveLockBytesToStream(bytes);
  // The stream is opened from saved bytes here, and unlike a newly created one it refuses writes.
  const auto file = TCFile::CreateFromStream(bytes);
  TBIFFStream writer(*dynamic_cast<TCFileStream*>(file->Root()->FindItem("Workbook")));
  writer.BIFFRecord().RecNum = 0x000A;
  ASSERT_TRUE(writer.WriteBIFFRecord());  // still in the block
  // The refusal shows only when the block goes out, so success of WriteBIFFRecord alone does not
  // mean that the data was stored.
  EXPECT_FALSE(writer.WriteBIFFRecordFinal());
}

}  // namespace
}  // namespace qm::xlswriter::testing
