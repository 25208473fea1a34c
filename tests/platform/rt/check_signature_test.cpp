// The 57-byte file header: its byte layout, the frame flag beside the list
// signature, and the tool and list-type check.
#include "platform/rt/check_signature.h"

#include <gtest/gtest.h>

#include "platform/rt/tables.h"

namespace qm::platform {
namespace {

// Writes file headers to a memory stream and reads them back, checking both the raw byte positions
// and the decoded fields. The stream has one position shared by writing and reading, so a test
// seeks to 0 before it reads what it wrote. Other cases feed in a header that is too short or has
// an oversized length byte, and try pairs of tool and list type against a header written for one
// particular pair.
TEST(CheckSignature, LayoutAndRoundTrip) {
  TCheckSignature header;
  header.tool_signature = 0x11223344;
  header.check_height = 600;
  header.check_width = -1;
  header.SetListSignature("abc");
  header.SetFrameFlag(TCheckSignature::kExtraBlockFlag);
  TMemoryStream s;
  ASSERT_TRUE(WriteCheckSignature(s, header));
  ASSERT_EQ(s.Size(), 57);
  const uint8_t* b = s.Bytes().data();
  EXPECT_EQ(GetInt32At(b, 0), 0x11223344);
  EXPECT_EQ(GetInt32At(b, 4), 57);
  EXPECT_EQ(GetInt32At(b, 8), 600);
  EXPECT_EQ(GetInt32At(b, 12), -1);
  // The list signature is stored as a length byte at 16 with its text from 17 on; the byte after
  // "abc" is 0.
  EXPECT_EQ(b[16], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 17), 3), "abc");
  EXPECT_EQ(b[20], 0);
  // The frame flag is the last of the 57 bytes. With text starting at 17, that is where a 40th
  // character would fall, so a signature must stay shorter than that to leave the flag alone.
  EXPECT_EQ(b[56], 9);

  ASSERT_TRUE(s.Seek(0));
  TCheckSignature back;
  ASSERT_TRUE(ReadCheckSignature(s, back));
  EXPECT_EQ(back.tool_signature, header.tool_signature);
  EXPECT_EQ(back.check_height, 600);
  EXPECT_EQ(back.check_width, -1);
  EXPECT_EQ(back.ListSignature(), "abc");
  EXPECT_EQ(back.FrameFlag(), 9);
}

TEST(CheckSignature, LongestListSignatureLeavesTheFrameFlagFree) {
  for (int i = 0; i < kListTypeSlots; ++i) {
    const auto t = static_cast<list_type>(i);
    TCheckSignature header;
    // The flag is set after the signature, so a signature that reached the flag's byte would read
    // back changed.
    header.SetListSignature(list_signature32(t));
    header.SetFrameFlag(TCheckSignature::kExtraBlockFlag);
    EXPECT_EQ(header.ListSignature(), list_signature32(t));
    // Slots without a signature cannot be told apart by their header, so the type is only looked
    // up for the others.
    if (!list_signature32(t).empty()) {
      EXPECT_EQ(DiskFileType(header), t);
    }
  }
}

TEST(CheckSignature, ShortHeaderFailsAndKeepsTheOldValues) {
  // One byte short of a full header: the read must fail without storing the part it did get.
  TMemoryStream s(std::vector<uint8_t>(56, 1));
  TCheckSignature header;
  header.check_width = 5;
  EXPECT_FALSE(ReadCheckSignature(s, header));
  EXPECT_EQ(header.check_width, 5);
}

TEST(CheckSignature, LengthByteBeyondFortyIsCapped) {
  TCheckSignature header;
  // The fill also covers element 0, the length byte, so the length has to be set afterwards.
  header.list_signature.fill('x');
  header.list_signature[0] = 255;
  EXPECT_EQ(header.ListSignature(), std::string(40, 'x'));
}

TEST(CheckSignature, ToolAndListTypeMustBothMatch) {
  TMemoryStream s;
  TCheckSignature written;
  ASSERT_TRUE(DiskSignatureISOKForToolAndList(written, tool_type::KeyWordsTool, list_type::Statistics,
                                              TSignatureAccess::Write, s));
  struct TCase {
    tool_type tool;
    list_type type;
    bool accepted;
  };
  const TCase cases[] = {{tool_type::KeyWordsTool, list_type::Statistics, true},
                         {tool_type::WordListTool, list_type::Statistics, false},
                         {tool_type::KeyWordsTool, list_type::WordList, false},
                         {tool_type::KeyWordsTool, list_type::NoList, false}};
  for (const TCase& c : cases) {
    // Every read starts again from the one header written above; only the pair it was written with
    // is accepted.
    ASSERT_TRUE(s.Seek(0));
    TCheckSignature read;
    EXPECT_EQ(DiskSignatureISOKForToolAndList(read, c.tool, c.type, TSignatureAccess::Read, s), c.accepted);
  }
}

}  // namespace
}  // namespace qm::platform
