// Reading texts through the buffer processor: encodings, chunks, windows,
// zip members, jump-to positions and the conversion switches.
#include <ctime>
#include <iterator>
#include <random>
#include <regex>

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/text/char_kinds.h"
#include "platform/zip/zip_writer.h"
#include "reader_fixture.h"

namespace qm::textinput::testing {
namespace {

// Each character here exists in code page 1252 as well as in Unicode, so the same text can be
// written in each of the encodings tested and must come back equal. A letter outside that code
// page would break the 8-bit cases.
const std::u16string kWords = u"Caf\u00E9 na\u00EFve Zo\u00EB\r\nstra\u00DFe \u00C5ngstr\u00F6m\r\n";

// The expected text leaves out the space the reader puts after a text's end; the test adds it. The
// name also becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct TEncodingCase {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages,
// where it would otherwise dump the raw bytes of the struct.
void PrintTo(const TEncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingTest : public ReaderTest, public ::testing::WithParamInterface<TEncodingCase> {};

// Each form gives the same UTF-16 text and the same kinds.
TEST_P(EncodingTest, ReadsToTheSameUnicodeTextAndKinds) {
  // Without this the code page case would stay 8-bit and fail the check for Unicode below.
  holder_settings_.SetMustUseUnicode(true);
  auto reference = Processor(WriteText("reference.txt", Utf16(kWords, false)));
  ASSERT_TRUE(Read(*reference));

  const TEncodingCase& c = GetParam();
  auto p = Processor(WriteText("case.txt", c.bytes));
  ASSERT_TRUE(Read(*p));
  ASSERT_EQ(p->chunks.size(), 1u);
  EXPECT_TRUE(p->chunks[0].unicode);
  EXPECT_EQ(p->chunks[0].text, c.expected + u" ");
  // Kinds go character by character, so they can be compared with the reference just where the
  // text is the same; the HTML and NUL cases have texts of their own.
  if (c.expected == kWords) {
    EXPECT_EQ(p->chunks[0].kinds, reference->chunks[0].kinds);
  }
}

// Signatures and byte order marks are not part of the expected text. In the HTML cases character
// references are decoded ("&#233;" gives é, "&lt;b&gt;" gives "<b>"), while "&chips", which is no
// reference, stays as written. The NUL cases give their length (5 and 18), since a string built
// from the bare literal would end at its first NUL.
INSTANTIATE_TEST_SUITE_P(
    Forms, EncodingTest,
    ::testing::Values(TEncodingCase{"CodePage1252", Cp1252(kWords), kWords},
                      TEncodingCase{"Utf8WithoutSignature", Utf8(kWords), kWords},
                      TEncodingCase{"Utf8WithSignature", "\xEF\xBB\xBF" + Utf8(kWords), kWords},
                      TEncodingCase{"Utf16LittleEndian", Utf16(kWords, false), kWords},
                      TEncodingCase{"Utf16BigEndian", Utf16(kWords, true), kWords},
                      TEncodingCase{"Utf16WithoutMark", Utf16(kWords, false, false), kWords},
                      TEncodingCase{"Utf16BigEndianWithoutMark", Utf16(kWords, true, false), kWords},
                      TEncodingCase{"HtmlInMixedCase", Cp1252(u"<HtMl> Caf&#233; &lt;b&gt; fish &chips"),
                                    u"<HtMl> Caf\u00E9 <b> fish &chips"},
                      TEncodingCase{"SignedUtf8Html", "\xEF\xBB\xBF" + Utf8(u"<html> na&#xEF;ve"),
                                    u"<html> na\u00EFve"},
                      TEncodingCase{"NulBecomesSpace", Cp1252(std::u16string(u"ab\0cd", 5)), u"ab cd"},
                      TEncodingCase{"EveryNulBecomesASpace", Cp1252(std::u16string(u"\0ab\0\0cd efgh ijkl\0", 18)),
                                    u" ab  cd efgh ijkl "}),
    [](const auto& info) { return std::string(info.param.name); });

// An 8-bit text read as it stands: every NUL, wherever it is, a space.
TEST_F(ReaderTest, EveryNulOfAnEightBitTextBecomesASpace) {
  // The 18 counts both the leading and the trailing NUL. The expected text therefore ends in two
  // spaces: one from the last NUL, one added by the reader at the end of the text.
  auto p = Processor(WriteText("nuls.txt", std::string("\0ab\0\0cd efgh ijkl\0", 18)));
  ASSERT_TRUE(Read(*p));
  ASSERT_EQ(p->chunks.size(), 1u);
  EXPECT_FALSE(p->chunks[0].unicode);
  EXPECT_EQ(p->chunks[0].text, u" ab  cd efgh ijkl  ");
}

// Without any setting asking for Unicode: well-formed UTF-8 with accented
// letters is read as UTF-8, and an 8-bit text in its code page.
TEST_F(ReaderTest, UnsignedUtf8IsTakenAsUtf8AndCodePageTextAsCodePage) {
  const struct {
    const char* name;
    std::string bytes;
    bool unicode;
  } cases[] = {{"utf8.txt", Utf8(kWords), true}, {"cp1252.txt", Cp1252(kWords), false}};
  for (const auto& c : cases) {
    // Reading the UTF-8 text can switch this on in the settings the processors share. Unless it is
    // put back for each case, the code page text that follows would be converted and no longer
    // show its own 8-bit form.
    holder_settings_.SetMustUseUnicode(false);
    auto p = Processor(WriteText(c.name, c.bytes));
    ASSERT_TRUE(Read(*p)) << c.name;
    ASSERT_EQ(p->chunks.size(), 1u) << c.name;
    EXPECT_EQ(p->chunks[0].unicode, c.unicode) << c.name;
    EXPECT_EQ(p->chunks[0].text, kWords + u" ") << c.name;
  }
}

TEST_F(ReaderTest, AZipMemberIsReadLikeAFile) {
  const std::string archive = (folder_ / "texts.zip").string();
  platform::TZipWriter zip;
  ASSERT_TRUE(zip.OpenArchive(archive));
  const std::string first = "first member\n", second = Utf16(kWords, true);
  ASSERT_TRUE(zip.AddFromMemory("a.txt", {reinterpret_cast<const uint8_t*>(first.data()), first.size()}, std::time(nullptr)));
  ASSERT_TRUE(zip.AddFromMemory("b.txt", {reinterpret_cast<const uint8_t*>(second.data()), second.size()}, std::time(nullptr)));
  ASSERT_TRUE(zip.CloseArchive());

  // The archive's path stands where a folder would, and members are numbered from 1 in the order
  // they were added: b.txt is 2, a.txt is 1.
  TChosenFileDetailsFullRec d;
  d.folder = archive;
  d.short_name = "b.txt";
  d.zip_member = 2;
  auto p = Processor(d);
  ASSERT_TRUE(Read(*p));
  ASSERT_EQ(p->chunks.size(), 1u);
  EXPECT_EQ(p->chunks[0].text, kWords + u" ");
  EXPECT_TRUE(p->FileHandledInfo().zip_member);

  // A window over a member holds the member's bytes there, not two bytes.
  d.zip_member = 1;
  d.short_name = "a.txt";
  auto w = Processor(d);
  w->SetReadTheWholeFile(false);
  // Window starts are rounded down to a multiple of 256, so 3 becomes 0 and the window takes in
  // the whole 13-byte member, followed by the closing space.
  w->StartReadingFrom = 3;
  ASSERT_TRUE(Read(*w));
  ASSERT_EQ(w->chunks.size(), 1u);
  EXPECT_EQ(w->chunks[0].text, u"first member\n ");
}

// A member larger than a chunk is unpacked as it is read, a chunk at a
// time, however large: it reads as the same text from a plain file does,
// whole or through a window near its end; one whose data are damaged
// fails.
TEST_F(ReaderTest, AZipMemberLargerThanAChunkIsReadLikeAFile) {
  std::string text;
  // The running number makes the lines differ, so a chunk that was skipped, repeated or put out of
  // order would show up as a different text.
  for (int i = 0; text.size() < 3 * static_cast<std::size_t>(kChunkBytes); ++i)
    text += "line " + std::to_string(i) + " of a text too long for one chunk\n";
  const std::string archive = (folder_ / "long.zip").string();
  {
    platform::TZipWriter zip;
    ASSERT_TRUE(zip.OpenArchive(archive));
    ASSERT_TRUE(zip.AddFromMemory("long.txt", {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                  std::time(nullptr)));
    ASSERT_TRUE(zip.CloseArchive());
  }
  TChosenFileDetailsFullRec member;
  member.folder = archive;
  member.short_name = "long.txt";
  member.zip_member = 1;
  const TChosenFileDetailsFullRec file = WriteText("long.txt", text);

  auto from_zip = Processor(member);
  auto from_file = Processor(file);
  ASSERT_TRUE(Read(*from_zip));
  ASSERT_TRUE(Read(*from_file));
  EXPECT_GT(from_zip->chunks.size(), 1u);
  EXPECT_EQ(from_zip->chunks.size(), from_file->chunks.size());
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of more than three
  // chunks each.
  EXPECT_TRUE(from_zip->AllText() == from_file->AllText());

  // A window near the end, then one at the start: the member is unpacked
  // again from its beginning for the second.
  for (const uint32_t start : {static_cast<uint32_t>(text.size() - 1000), 300u}) {
    auto zip_window = Processor(member);
    auto file_window = Processor(file);
    // The plain file is the yardstick: both processors get the same start, which is rounded down
    // in the same way (300 becomes 256), so their windows must match.
    for (TCollectingProcessor* p : {zip_window.get(), file_window.get()}) {
      p->SetReadTheWholeFile(false);
      p->StartReadingFrom = start;
      ASSERT_TRUE(Read(*p)) << start;
    }
    ASSERT_EQ(zip_window->chunks.size(), 1u) << start;
    EXPECT_TRUE(zip_window->AllText() == file_window->AllText()) << start;
  }

  // The compressed data damaged halfway through.
  std::string bytes;
  {
    std::ifstream in(archive, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Inverting the bits changes each of the 64 bytes whatever it held, which writing a fixed value
  // would not ensure. The stretch begins a third of the way into the archive, away from the
  // headers at its start and the directory at its end.
  for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i) bytes[i] = static_cast<char>(~bytes[i]);
  // The stream is a temporary, closed at the end of this statement, so the damaged bytes are in
  // the file before the next processor opens it.
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
  auto damaged = Processor(member);
  EXPECT_FALSE(Read(*damaged));
}

TEST_F(ReaderTest, AWindowStartsAtAMultipleOf256) {
  std::string text;
  // Counting from 1000 keeps the number at four digits and each line at 22 bytes, 11000 in all.
  // From byte 768 on, 10232 bytes are left, more than the 9998 a window holds, so the window is
  // full.
  for (int i = 0; i < 500; ++i) text += "line " + std::to_string(1000 + i) + " of the text\n";
  auto p = Processor(WriteText("window.txt", text));
  p->SetReadTheWholeFile(false);
  p->StartReadingFrom = 1000;
  ASSERT_TRUE(Read(*p));
  // The processor writes the rounded start back: 1000 / 256 is 3, and 3 * 256 is 768.
  EXPECT_EQ(p->StartReadingFrom, 768u);
  ASSERT_EQ(p->chunks.size(), 1u);
  EXPECT_EQ(p->chunks[0].filenum, -1);
  EXPECT_EQ(p->chunks[0].text.size(), 9998u + 1);  // the window and the closing space
  EXPECT_EQ(p->chunks[0].text.substr(0, 20), std::u16string(text.begin() + 768, text.begin() + 788));
}

TEST_F(ReaderTest, AWindowIsDecodedAsTheTextsBeginningSays) {
  std::u16string text;
  while (text.size() < 3000) text += u"Zo\u00EB und Stra\u00DFe\n";
  // Big-endian with a mark: the mark lies at the start of the file, outside the window, so the
  // byte order has to be found there before the window can be decoded.
  auto p = Processor(WriteText("window16.txt", Utf16(text, true)));
  p->SetReadTheWholeFile(false);
  p->StartReadingFrom = 1000;
  ASSERT_TRUE(Read(*p));
  ASSERT_EQ(p->chunks.size(), 1u);
  EXPECT_TRUE(p->chunks[0].unicode);
  // Byte 768 of the file is unit 383 of the text, after the 2-byte mark.
  EXPECT_EQ(p->chunks[0].text.substr(0, 40), text.substr(383, 40));
}

TEST_F(ReaderTest, AChunkBeforeTheJumpToPositionIsNotHandedOn) {
  std::string text;
  while (text.size() < 3 * kChunkBytes) text += "some words on a line\n";
  TChosenFileDetailsFullRec d = WriteText("jump.txt", text);
  d.jump_list = std::make_shared<platform::TQMLongintList>();
  // The position lies 100 bytes into the second chunk, so the first chunk alone ends before it.
  // That is why one chunk fewer is handed on than is counted.
  d.jump_list->AddOne(static_cast<int32_t>(kChunkBytes + 100));
  auto p = Processor(d);
  ASSERT_TRUE(Read(*p));
  // Every chunk is counted, but chunk 0 ends before the jump-to position.
  ASSERT_GE(p->stats_calls.size(), 3u);
  EXPECT_EQ(p->chunks.size(), p->stats_calls.size() - 1);
  EXPECT_EQ(p->stats_calls.back().first, p->stats_calls.back().second);
}

TEST_F(ReaderTest, OnceUnicodeIsNeededLaterTextsAreConvertedToo) {
  // The order matters: the first text is Unicode and switches the shared setting on, and the
  // second processor then finds it on and converts its 8-bit text.
  auto first = Processor(WriteText("one.txt", Utf16(u"Zo\u00EB", false)));
  ASSERT_TRUE(Read(*first));
  EXPECT_TRUE(holder_settings_.MustUseUnicode());
  auto second = Processor(WriteText("two.txt", Cp1252(u"na\u00EFve")));
  ASSERT_TRUE(Read(*second));
  ASSERT_EQ(second->chunks.size(), 1u);
  EXPECT_TRUE(second->chunks[0].unicode);
  EXPECT_EQ(second->chunks[0].text, u"na\u00EFve ");
  EXPECT_TRUE(second->FileHandledInfo().converted);
}

TEST_F(ReaderTest, AnEightBitTextStaysEightBitUnlessUnicodeIsNeeded) {
  auto p = Processor(WriteText("plain.txt", Cp1252(u"na\u00EFve")));
  ASSERT_TRUE(Read(*p));
  ASSERT_EQ(p->chunks.size(), 1u);
  EXPECT_FALSE(p->chunks[0].unicode);
  EXPECT_EQ(p->chunks[0].text, u"na\u00EFve ");
  // A kind is a set of bits, so the letter bit is masked out and not compared with the whole
  // value.
  EXPECT_EQ(p->chunks[0].kinds[3] & platform::kCharAlpha, platform::kCharAlpha);
}

// Answers every question with one answer and counts the questions.
class TCountingAnswer : public platform::TMessageResponder {
public:
  // The count lives with the caller, not in this object, because the responder is given away when
  // it is installed and the test still has to read the count afterwards. The int must outlive the
  // responder.
  TCountingAnswer(platform::TModalResult answer, int* asked) : answer_(answer), asked_(asked) {}
  platform::TModalResult Answer(const platform::TMessageRequest&) override {
    ++*asked_;
    return answer_;
  }

private:
  platform::TModalResult answer_;
  int* asked_;
};

// A signed UTF-8 text is handed back for conversion on disk, or read as
// Unicode in memory; a silent run never asks.
TEST_F(ReaderTest, ASignedUtf8TextMayBeHandedBackForConversion) {
  // The answers are chosen to show when they count. "always" converts although the answer would be
  // no; "silent run" does not convert although it would be yes, since the question is never put.
  // "never" has kConvertAlways but lacks kConvertUTF8Files, without which the text is not handed
  // back.
  const struct {
    const char* name;
    uint8_t options;
    bool silent;
    platform::TModalResult answer;
    int questions;
    bool handed_back;
  } cases[] = {
      {"always", kConvertUTF8Files | kConvertAlways, true, platform::mrNo, 0, true},
      {"asked, yes", kConvertUTF8Files | kConvertAfterAsking, false, platform::mrYes, 1, true},
      {"asked, no", kConvertUTF8Files | kConvertAfterAsking, false, platform::mrNo, 1, false},
      {"silent run", kConvertUTF8Files | kConvertAfterAsking, true, platform::mrYes, 0, false},
      {"never", kConvertAlways, false, platform::mrYes, 0, false},
  };
  for (const auto& c : cases) {
    int asked = 0;
    auto previous = platform::SetMessageResponder(std::make_unique<TCountingAnswer>(c.answer, &asked));
    platform::Global_run_without_error_messages = c.silent;
    settings_.convert_text_file_options = c.options;
    holder_settings_.SetMustUseUnicode(false);
    auto p = Processor(WriteText("signed.txt", "\xEF\xBB\xBF" + Utf8(kWords)));
    const bool read = Read(*p);
    // The silent flag and the responder are global, so both are put back before the checks: a
    // failing ASSERT leaves the function at once and would let them leak into later tests.
    platform::Global_run_without_error_messages = false;
    platform::SetMessageResponder(std::move(previous));

    EXPECT_EQ(asked, c.questions) << c.name;
    EXPECT_EQ(p->PleaseConvertTheFileToUnicode(), c.handed_back) << c.name;
    // Read also fails for a text handed back; PleaseConvertTheFileToUnicode is what tells this
    // from a real failure, and no chunk has been delivered by then.
    EXPECT_EQ(read, !c.handed_back) << c.name;
    if (c.handed_back) {
      EXPECT_TRUE(p->chunks.empty()) << c.name;
    } else {
      ASSERT_EQ(p->chunks.size(), 1u) << c.name;
      EXPECT_TRUE(p->chunks[0].unicode) << c.name;
      EXPECT_EQ(p->chunks[0].text, kWords + u" ") << c.name;
    }
  }
}

TEST_F(ReaderTest, WordsStartingLowerCaseLoseTheirLowerCaseRun) {
  // The file is never read here; it gives the processor something to be made for. The chunk is
  // filled by hand and the two steps are called directly.
  auto p = Processor(WriteText("case.txt", "x"));
  TChunkText& chunk = p->Chunk();
  chunk.unicode = true;
  chunk.text16 = u"mRNA and DNA";
  // The text must be set first and the kinds reset next: the span below covers as many kinds as
  // the text has characters, and the kinds have to be that long by then.
  chunk.ResetKinds();
  platform::GetStringTypeKinds(chunk.text16, std::span<uint16_t>(chunk.kinds.data(), chunk.text16.size()));
  p->CutLowerCaseWords();
  EXPECT_EQ(chunk.kinds[0], platform::kCharSpace);                  // the "m" of mRNA
  EXPECT_TRUE(chunk.kinds[1] & platform::kCharUpper);                // RNA stays
  for (int i = 5; i <= 7; ++i) EXPECT_EQ(chunk.kinds[i], platform::kCharSpace);  // and
  EXPECT_TRUE(chunk.kinds[9] & platform::kCharUpper);                // DNA stays

  // Cutting marked characters as spaces in the kinds alone. The text kept its letters, so "m" and
  // "and" are still there to be capitalised.
  p->Capitalise();
  EXPECT_EQ(chunk.text16, u"MRNA AND DNA");
}

TEST_F(ReaderTest, RandomBytesAreReadWithoutHarm) {
  // Ignored stretches open at < or [ and close at > or ], all four of which are among the random
  // characters, so stretches are opened and closed at random, often without a partner.
  holder_settings_.SetIgnoreTagStarts(u"<[");
  holder_settings_.SetIgnoreTagEnds(u">]");
  holder_settings_.SetMarkerAutomatic(15, true);
  holder_settings_.SetMarkerText(16, u"<p #>");
  settings_.text_settings = holder_settings_;
  settings_.end_of_text_header = u"END;";
  settings_.tags_wanted = settings_.tags_exclude_wanted = settings_.tags_translate_wanted = true;
  handler_.Add(TStoredTagRec{.tag = u"<b*>"});
  handler_.ExcludeList().Add(TStoredTagRec{.tag = u"<x></x>"});
  handler_.LoadCurrentTextMarkers(settings_);
  handler_.PrepareKeepTags();
  handler_.PrepareExcludeTags();
  // The fixed seed gives the same bytes in each run, so a failing round can be repeated. The 24
  // rounds use each of the six starts four times.
  std::mt19937 random(7);
  const std::string starts[] = {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF", "<html>", "\xEF\xBB\xBF<HTML>"};
  for (int round = 0; round < 24; ++round) {
    std::string bytes = starts[round % std::size(starts)];
    const std::size_t size = random() % 4000;
    // The literal has 16 characters and its terminating NUL, hence 17: index 16 is that NUL, which
    // makes NUL twice as likely as the others. The last two bytes form an é in UTF-8 when they
    // happen to meet, and malformed UTF-8 otherwise.
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>("<>[]&#;.! aZ\n\0\xC3\xA9"[random() % 17]));
    holder_settings_.SetMustUseUnicode(round % 2 == 1);
    auto p = Processor(WriteText("random" + std::to_string(round) + ".txt", bytes), true);
    // Whether a round succeeds is left open, as random bytes may well be refused and a round may
    // even have no bytes at all. What must hold is that each chunk handed on has exactly one kind
    // per character.
    if (p->SetupTheBuffer()) p->ReadAndProcess(round);
    for (const TSeenChunk& chunk : p->chunks) EXPECT_EQ(chunk.kinds.size(), chunk.text.size());
  }
}

TEST_F(ReaderTest, MissingAndEmptyTextsFailSetup) {
  EXPECT_FALSE(Processor(WriteText("empty.txt", ""))->SetupTheBuffer());
  TChosenFileDetailsFullRec missing;
  missing.folder = folder_.string();
  missing.short_name = "nowhere.txt";
  EXPECT_FALSE(Processor(missing)->SetupTheBuffer());
}

TEST_F(ReaderTest, AnEncipheredTextIsRefused) {
  // The content is ordinary words, so it is the file's extension that gets it refused. Setup still
  // succeeds; the refusal comes when reading starts.
  auto p = Processor(WriteText("secret.QMencrypted", "whatever is in it\n"));
  ASSERT_TRUE(p->SetupTheBuffer());
  EXPECT_FALSE(p->ReadAndProcess(0));
  EXPECT_TRUE(p->chunks.empty());
}

TEST_F(ReaderTest, ReadingIsLoggedLineByLine) {
  const std::string log = (folder_ / "reading.log").string();
  platform::SetLogFilename(log);
  platform::keeping_log = true;
  std::string text;
  while (text.size() < kChunkBytes + 1000) text += "some words on a line\n";
  auto p = Processor(WriteText("logged.txt", text));
  const bool read = Read(*p);
  // Done while the log is still kept, so that the failed setup leaves the line looked for at the
  // end.
  EXPECT_FALSE(Processor(WriteText("empty.txt", ""))->SetupTheBuffer());
  // Switched off before the result of the reading is asserted, because a failing ASSERT would
  // return with logging still on for the tests that follow.
  platform::keeping_log = false;
  ASSERT_TRUE(read);

  std::ifstream in(log);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string name = (folder_ / "logged.txt").string();
  const std::string size = std::to_string(text.size());
  // Right for sizes of seven digits: 1234567 becomes "1,234,567". A kChunkBytes that brought the
  // text below a million bytes or to ten million would put the commas in the wrong places.
  const std::string size_with_separators = size.substr(0, 1) + "," + size.substr(1, 3) + "," + size.substr(4);
  EXPECT_NE(written.find("Analysing " + name + ": " + size_with_separators + " bytes"), std::string::npos);
  // A pattern, since the time of day differs from run to run.
  EXPECT_TRUE(std::regex_search(written, std::regex("TEXT FILE = .*logged\\.txt at \\d\\d:\\d\\d:\\d\\d")));
  EXPECT_NE(written.find(name + " chunk 1 of 2 *************"), std::string::npos);
  EXPECT_NE(written.find(name + " chunk 2 of 2 *************"), std::string::npos);
  EXPECT_NE(written.find("TEXT FILE analysed. Size = " + size + " (whole file = True) & processed = True"),
            std::string::npos);
  EXPECT_NE(written.find("SetupTheBuffer failed"), std::string::npos);
}

}  // namespace
}  // namespace qm::textinput::testing
