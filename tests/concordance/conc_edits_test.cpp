// Edits written into copies of fixture texts: markers at hits with the
// backup and the log, later lines moved by the bytes inserted in each
// encoding, search words joined, and stop-listed hits marked deleted.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "concordance/conc_edits.h"
#include "concordancing_fixture.h"

namespace qm::concordance {
namespace {

using testing::ConcordancingTest;
using textinput::TModifySourceTexts;

// Reads in binary so that line ends and two-byte characters arrive unchanged. A file that can't be
// opened gives an empty string, so a missing backup shows up as a mismatch with the original.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name labels the test instance; encode turns UTF-16 text into the bytes of a file in that
// encoding, with whatever prefix the encoding puts first.
struct MarkerEncodingCase {
  const char* name;
  std::string (*encode)(std::u16string_view);
};

// Accented letters before the hits and in the marker make the bytes of each
// encoding differ.
class MarkerEditTest : public ConcordancingTest, public ::testing::WithParamInterface<MarkerEncodingCase> {
protected:
  static constexpr std::u16string_view kText = u"the caf\u00e9 cat sat. the na\u00efve cat ran.";
  static constexpr std::u16string_view kMarker = u"<ut_\u00e9t\u00e9/>";

  // The bytes of text in the encoding, without a byte-order mark.
  std::string Bytes(std::u16string_view text) const {
    const MarkerEncodingCase& c = GetParam();
    // Encoding an empty string gives just the prefix, so its length is what has to be cut from the
    // front. Without the cut, a search for the marker or for cat inside the edited text would
    // compare a byte-order mark as well.
    return c.encode(text).substr(c.encode(u"").size());
  }
};

TEST_P(MarkerEditTest, MarkerGoesBeforeTheHitAndLaterLinesFollow) {
  const std::string original = GetParam().encode(kText);
  const std::string path = WriteFile("a.txt", original);
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_EQ(Lines(), 2);
  // Taken before the edit, because ModifySourceTexts changes the byte positions held in the lines
  // themselves.
  const uint32_t second_before = Data(1).byte_position;
  // Only the first line is given a string, so one marker is written although there are two hits.
  holder_->ConcordanceList().Line(0)->SetAWordAsString(0, 2, u"\u00e9t\u00e9", true);

  TSourceEditRequest request;
  request.how = TModifySourceTexts::mst_set;
  EXPECT_EQ(ModifySourceTexts(holder_->ConcordanceList(), holder_->SWs(), request), 1);

  const std::string edited = ReadBytes(path);
  const std::string marker = Bytes(kMarker);
  EXPECT_EQ(edited.size(), original.size() + marker.size());
  EXPECT_EQ(ReadBytes(textinput::SourceTextBackupName(path)), original);
  // The nine characters of the marker take 9 bytes in cp1252, 11 in UTF-8, where each accented
  // letter needs two, and 18 in UTF-16. A shift counted in characters would pass for cp1252 alone.
  EXPECT_EQ(Data(1).byte_position, second_before + marker.size());
  const std::string cat = Bytes(u"cat");
  // The edited line moves too: its position must point at cat behind the new marker, not at the
  // marker, which ends exactly where the hit begins.
  EXPECT_EQ(edited.substr(Data(0).byte_position, cat.size()), cat);
  EXPECT_EQ(edited.substr(Data(1).byte_position, cat.size()), cat);
  EXPECT_EQ(edited.substr(Data(0).byte_position - marker.size(), marker.size()), marker);
}

INSTANTIATE_TEST_SUITE_P(Encodings, MarkerEditTest,
                         ::testing::Values(MarkerEncodingCase{"cp1252", testing::Cp1252},
                                           MarkerEncodingCase{"utf8", testing::Utf8},
                                           MarkerEncodingCase{"utf16", testing::Utf16le}),
                         [](const auto& info) { return std::string(info.param.name); });

// The log line names who, the text, the log's own marker, the kind, where
// the hit was before the edit, and the element written into the text.
TEST_F(ConcordancingTest, DatedEditIsLoggedWithInitials) {
  const std::string path = WriteFile("a.txt", "the cat sat.");
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt").ok);
  holder_->ConcordanceList().Line(0)->SetAWordAsString(0, 2, u"N", true);
  TSourceEditRequest request;
  request.how = TModifySourceTexts::mst_set;
  request.initials = u"MS";
  request.dated = true;
  request.logPath = (folder_ / "edits.txt").string();
  EXPECT_EQ(ModifySourceTexts(holder_->ConcordanceList(), holder_->SWs(), request), 1);
  EXPECT_EQ(ReadBytes(path), "the <ut_N tid=\"MS\"/>cat sat.");
  EXPECT_EQ(ReadBytes(textinput::SourceTextBackupName(path)), "the cat sat.");

  const std::string log = ReadBytes(request.logPath);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.substr(0, 2), "\xFF\xFE");
  std::u16string line;
  // Starts after the two bytes of the byte-order mark and joins each pair with the low byte first.
  // The test on i + 1 keeps an odd last byte from being read as half a character.
  for (std::size_t i = 2; i + 1 < log.size(); i += 2)
    line.push_back(static_cast<char16_t>(static_cast<uint8_t>(log[i]) | static_cast<uint8_t>(log[i + 1]) << 8));
  // The stamp depends on the clock, so it is copied out of the line: 12 characters after the
  // initials and their tab. The comparison then checks its width and place but not its value. The
  // 4 later in the line is the offset of cat in the unedited text, after the four bytes of "the ".
  const std::u16string stamp = line.substr(3, 12);
  EXPECT_EQ(line, u"MS\t" + stamp + u"\t" + platform::Utf8ToUtf16(path) +
                      u"\t<ut_MS1/>\tSET\t4\t\t\t<ut_N tid=\"MS\"/>\t\r\n");
}

TEST_F(ConcordancingTest, MultiWordSearchWordsAreJoinedAtEveryHit) {
  const std::string path = WriteFile("a.txt", "in the end, in the end.");
  MakeHolder({u"the end"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_EQ(Lines(), 2);
  TSourceEditRequest request;
  request.how = TModifySourceTexts::mst_search_word;
  // Replaces the one space inside each hit, so the text keeps its length of 23 bytes and the other
  // spaces stay.
  request.SW_char = u"_";
  EXPECT_EQ(ModifySourceTexts(holder_->ConcordanceList(), holder_->SWs(), request), 0);  // joined, no markers
  EXPECT_EQ(ReadBytes(path), "in the_end, in the_end.");
}

TEST_F(ConcordancingTest, OneWordSearchWordIsNeverJoined) {
  const std::string path = WriteFile("a.txt", "the cat sat.");
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt").ok);
  TSourceEditRequest request;
  request.how = TModifySourceTexts::mst_search_word;
  request.SW_char = u"_";
  // Initials are given but must not lead to a marker or any other change when there is nothing to
  // join.
  request.initials = u"MS";
  EXPECT_EQ(ModifySourceTexts(holder_->ConcordanceList(), holder_->SWs(), request), 0);
  EXPECT_EQ(ReadBytes(path), "the cat sat.");
  // With nothing written to the text, no backup is made either.
  EXPECT_FALSE(textinput::HasSourceTextBackup(path));
}

TEST_F(ConcordancingTest, StopListedHitsAreDeletedWhateverTheirCase) {
  WriteFile("a.txt", "The cat and the dog.");
  MakeHolder({u"the"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_EQ(Lines(), 2);
  // The search finds both The and the, and the stop word is in capitals, so no hit is spelt
  // exactly as both. Marked lines stay in the list and can still be asked for by index; the token
  // count rises by one for each.
  MarkStopListWord(holder_->ConcordanceList(), u"THE", 1, 0);
  EXPECT_TRUE(holder_->ConcordanceList().IsDeleted(0));
  EXPECT_TRUE(holder_->ConcordanceList().IsDeleted(1));
  EXPECT_EQ(holder_->ConcordanceList().stoplist_tokens, 2);
}

}  // namespace
}  // namespace qm::concordance
