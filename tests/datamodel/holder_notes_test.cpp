// The notes list's stream forms and the notes a holder writes: timing
// notes, the standard block and the settings description.
#include <gtest/gtest.h>

#include <algorithm>

#include "datamodel/notes_list.h"
#include "datamodel/quillmark_holder.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/strings.h"
#include "platform/rt/tables.h"
#include "platform/services/editor_launch.h"
#include "tests/datamodel/test_support.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {
namespace {

using namespace qm::platform;

// The count is written negated, -3 for three lines, which marks the present form. The empty line
// must count as a line, and what the target held before must be replaced, not added to.
TEST(NotesListTest, RoundTripInTheNegativeCountForm) {
  TQuillmarkStringlist notes;
  notes.Add(u"first");
  notes.Add(u"");
  notes.Add(u"\tthird \u00e9\U0001F600");
  TMemoryStream s;
  ASSERT_TRUE(notes.SaveToStream(s));
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 0), -3);
  ASSERT_TRUE(s.Seek(0));
  TQuillmarkStringlist read;
  read.Add(u"stale");
  ASSERT_TRUE(read.ReadFromStream(s));
  EXPECT_EQ(read.Lines(), notes.Lines());
}

// Zero has no sign, so an empty list is the same four bytes in either form.
TEST(NotesListTest, EmptyNotesAreTheCountZeroAndReadBackEmpty) {
  TQuillmarkStringlist notes;
  TMemoryStream s;
  ASSERT_TRUE(notes.SaveToStream(s));
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
  ASSERT_TRUE(s.Seek(0));
  TQuillmarkStringlist read;
  ASSERT_TRUE(read.ReadFromStream(s));
  EXPECT_EQ(read.Count(), 0);
}

TEST(NotesListTest, OlderFormOfShortStrings) {
  TMemoryStream s;
  // A positive count announces the older form, where each line is a short string of single bytes;
  // 0xE9 must come back as the one character U+00E9.
  ASSERT_TRUE(WriteInt32(s, 2));
  ASSERT_TRUE(WriteShortString(s, "caf\xe9"));
  ASSERT_TRUE(WriteShortString(s, "line two"));
  ASSERT_TRUE(s.Seek(0));
  TQuillmarkStringlist read;
  ASSERT_TRUE(read.ReadFromStream(s));
  EXPECT_EQ(read.Lines(), (std::vector<std::u16string>{u"caf\u00e9", u"line two"}));
}

TEST(NotesListTest, DamagedStreamsAreRefused) {
  struct TCase {
    const char* what;
    int32_t count;
    int extra_bytes;
  };
  // The count cannot be trusted before it is checked against the bytes that remain: the first case
  // claims a million lines in eight bytes. INT32_MIN has no positive counterpart in 32 bits, so
  // simply negating it would overflow. The last two have believable counts but too little data.
  const TCase cases[] = {{"count beyond the bytes left", -1000000, 8},
                         {"the most negative count", INT32_MIN, 8},
                         {"line cut short", -1, 2},
                         {"old form cut short", 3, 1}};
  for (const TCase& c : cases) {
    TMemoryStream s;
    ASSERT_TRUE(WriteInt32(s, c.count));
    for (int i = 0; i < c.extra_bytes; ++i) ASSERT_TRUE(WriteByte(s, 1));
    ASSERT_TRUE(s.Seek(0));
    TQuillmarkStringlist read;
    EXPECT_FALSE(read.ReadFromStream(s)) << c.what;
  }
}

TEST(NotesListTest, TextSplitsAtEveryKindOfLineEnd) {
  TQuillmarkStringlist notes;
  // A carriage return with a line feed is one break, not two, so the text gives four lines and no
  // empty one. Joining them again uses line feeds alone and ends the last line with one too.
  notes.SetText(u"a\r\nb\nc\rd");
  EXPECT_EQ(notes.Lines(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(notes.Text(), u"a\nb\nc\nd\n");
}

class HolderNotesTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseSettingsInMemory();
    current_tool_var = tool_type::KeyWordsTool;
    // The process times are global and kept per list type, so they are cleared before and after
    // each test.
    Global_process_times.fill(0);
    GetTextSettings(settings);
    settings.SetLanguageName(u"English");
    // Built here and not as a plain member, because the constructor needs the settings prepared
    // above. The empty callbacks mean that nobody is told of centre, entry count or file
    // information.
    holder = std::make_unique<TQuillmarkholder>(TOnGetCentreOfMainForm{}, TOnMainListEntriesKnown{},
                                                TOnFileInformation{}, settings, false, false, nullptr);
    holder->SetThisList(list_type::KeyWords);
  }
  void TearDown() override { Global_process_times.fill(0); }

  // Compares whole lines, so an indented note must be asked for with its tab.
  bool HasLine(const std::u16string& line) const {
    const auto& lines = holder->MainNotes().Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  textsett_rec32 settings;
  std::unique_ptr<TQuillmarkholder> holder;
};

TEST_F(HolderNotesTest, TimingNoteByLengthOfRun) {
  struct TCase {
    double seconds;
    std::u16string took;  // empty: no note
  };
  // Times are in seconds. 0.15 is too short for a note, 0.5 is given as 500 milliseconds, 5.2 as 5
  // seconds and 65 as 01:05. Minutes do not roll over into hours: 3600.3 reads 60:00.
  const TCase cases[] = {{0.15, u""},
                         {0.5, FormatResource("_QMTookNMs", {int64_t{500}})},
                         {5.2, FormatResource("_QMTookNSeconds", {int64_t{5}})},
                         {65, FormatResource("_QMTookX", {std::u16string(u"01:05")})},
                         {3600.3, FormatResource("_QMTookX", {std::u16string(u"60:00")})}};
  for (const TCase& c : cases) {
    holder->MainNotes().Clear();
    Global_process_times[ListTypeIndex(list_type::KeyWords)] = c.seconds;
    holder->AddATimingNote(list_type::KeyWords);
    if (c.took.empty()) {
      EXPECT_EQ(holder->MainNotes().Count(), 0) << c.seconds;
    } else {
      ASSERT_EQ(holder->MainNotes().Count(), 1) << c.seconds;
      EXPECT_EQ(holder->MainNotes()[0], u"\t" + list_type_as_string(list_type::KeyWords) + u" (" + c.took + u")");
    }
  }
}

TEST_F(HolderNotesTest, ElapsedTimeRestartsWhenAsked) {
  holder->StartTiming();
  // Real clock time varies, so only its bounds are checked.
  EXPECT_GE(holder->ElapsedTime(true), 0);
  EXPECT_LT(holder->ElapsedTime(false), 1.0);  // well under a day
}

TEST_F(HolderNotesTest, StandardNotesBeginWithTheListTypeAndInABatchTheNumber) {
  holder->MainNotes().Add(u"replaced");
  // AddNotes rebuilds the notes from the start, so the line added before is gone. Outside a batch
  // the number 7 makes no line, and the text name follows the list type directly.
  holder->AddNotes(7, u"text.txt", u"a message");
  EXPECT_EQ(holder->MainNotes()[0], list_type_as_string(list_type::KeyWords));
  EXPECT_EQ(holder->MainNotes()[1], u"text.txt");
  EXPECT_EQ(holder->MainNotes()[2], u"a message");
  EXPECT_FALSE(HasLine(u"replaced"));

  // In a batch the number takes the second line, as "# 7". With both strings empty, the next line
  // is already one of the indented notes.
  holder->batch_mode = TBatchMode::OnePerText;
  holder->AddNotes(7, u"", u"");
  EXPECT_EQ(holder->MainNotes()[0], list_type_as_string(list_type::KeyWords));
  EXPECT_EQ(holder->MainNotes()[1], u"# 7");
  EXPECT_EQ(holder->MainNotes()[2].substr(0, 1), u"\t") << "empty names and messages make no line";
}

TEST_F(HolderNotesTest, HandledFormatsOfTheTextsAreNoted) {
  TFileHandledFormats html_utf8;
  html_utf8.html = true;
  html_utf8.utf8 = true;
  holder->UpdateAllFileHandledInfo(html_utf8, true);
  holder->AddNotes(0, u"", u"");
  EXPECT_TRUE(HasLine(u"\t" + ResourceText("_QMHTML")));
  EXPECT_TRUE(HasLine(u"\t" + ResourceText("_QMUTF8")));
  EXPECT_FALSE(HasLine(u"\t" + ResourceText("_QMMixedTextFormats")));

  // This report has neither flag, so the texts no longer agree, and one line for mixed formats
  // takes the place of the separate HTML and UTF-8 lines. AddNotes must run again, as the notes
  // show the state at the time of the call.
  holder->UpdateAllFileHandledInfo(TFileHandledFormats{}, false);
  holder->AddNotes(0, u"", u"");
  EXPECT_TRUE(HasLine(u"\t" + ResourceText("_QMMixedTextFormats")));
  EXPECT_FALSE(HasLine(u"\t" + ResourceText("_QMHTML")));
}

TEST_F(HolderNotesTest, SettingsDescriptionNamesLanguageSymbolsAndMarkers) {
  // Two sources feed the description: the markers are changed in the shared settings only, while
  // the word symbols are set in the holder's own copy.
  textsett_rec32 shared;
  GetTextSettings(shared);
  shared.SetMarkerText(14, u"xx");
  // The automatic flag wins over the marker's text, so the line reads "auto" and not "xx". With
  // the flag off, marker 15 shows its line end in escaped form, and marker 16, which is empty, is
  // described as not marked.
  shared.SetByte(textsett_rec32::MarkerOffset(14) + 201, 1);  // automatic
  shared.SetMarkerText(15, u"\r\n");
  shared.SetByte(textsett_rec32::MarkerOffset(15) + 201, 0);
  shared.SetMarkerText(16, u"");
  shared.SetByte(textsett_rec32::MarkerOffset(16) + 201, 0);
  SetTextSettings(shared);
  settings.SetWordSymbols(u"'-");
  settings.SetSymbolsAllowedAtStart(true);
  settings.SetSymbolsAllowedAtEnd(false);
  holder->SetTextSettings(settings);
  holder->SetTotalTextsToProcess(12);

  TQuillmarkStringlist lines;
  holder->DescribeSettings(lines);
  const auto has = [&](const std::u16string& line) {
    return std::find(lines.Lines().begin(), lines.Lines().end(), u"\t" + line) != lines.Lines().end();
  };
  EXPECT_TRUE(has(FormatResource("_QMLanguageUsed", {std::u16string(u"English")})));
  // Only the start of the word is allowed here, so only that phrase is added after the symbols.
  EXPECT_TRUE(has(FormatResource("_QMSymbolsTreatedAsCharacters", {std::u16string(u"'-")}) + u", " +
                  ResourceText("_QMAllowedAtStartOfWord")));
  EXPECT_TRUE(has(FormatResource("_QMSentenceStartMarkedBy", {std::u16string(u"auto")})));
  EXPECT_TRUE(has(FormatResource("_QMSentenceEndMarkedBy", {std::u16string(u"\\r\\n")})));
  EXPECT_TRUE(has(FormatResource("_QMParagraphStartMarkedBy", {ResourceText("_QMNotMarked")})));
  EXPECT_TRUE(has(FormatResource("_QMNTotalTextsToProcess", {12.0})));
  EXPECT_TRUE(has(FormatResource("_QMXIncludedTF", {ResourceText("_QMNumbers"), BooleanToStr(false)})));
}

TEST_F(HolderNotesTest, SingleNotesAreIndentedAndEmptyOnesSkipped) {
  // An empty note adds no line, not even an indented blank one, so the count below is 1.
  holder->AddOneDuringMainComputationNote(u"");
  holder->AddOneLaterNote(u"computed column");
  ASSERT_EQ(holder->MainNotes().Count(), 1);
  EXPECT_EQ(holder->MainNotes()[0], u"\tcomputed column");
}

}  // namespace
}  // namespace qm::datamodel

namespace qm::datamodel {
namespace {

// Stands in for the real launcher: it reports success without starting a program, so writing the
// report does not open an editor during the tests.
class TNoLauncher : public platform::TProgramLauncher {
public:
  bool Launch(const platform::TLaunchRequest&) override { return true; }
};

TEST_F(HolderNotesTest, FileInformationGroupsTheTexts) {
  testing::TUserFolderScope scope;
  auto old_launcher = SetProgramLauncher(std::make_unique<TNoLauncher>());
  // The report goes to the last opened folder of the current tool. The expected path shows that
  // only "run" is taken from the suggested name, without its folder or extension.
  SetLastOpenedFolder(static_cast<int32_t>(current_tool_var), scope.folder.string());
  holder->SetSuggestedFilename("/somewhere/run.qcn");
  // One text for each group of the report: wanted with three hits, wanted without a hit, and not
  // wanted.
  const std::vector<TChosenTextReport> texts = {{1, u"A", 1200, 3, u"/t/a.txt"},
                                                {1, u"U", 50, 0, u"/t/b.txt"},
                                                {2, u"", 0, 0, u"/t/c.txt"}};
  const std::string written = holder->CopyFilenamesInfoToNotepad(texts, u"cat");
  // Put back before the first assertion, since a failed ASSERT leaves the test and would keep the
  // stub in place for later ones.
  SetProgramLauncher(std::move(old_launcher));
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.rfind(scope.folder.string() + "/run(", 0), 0u) << written;
  EXPECT_TRUE(written.ends_with(")_FileInfo.txt")) << written;

  TMemoryStream s;
  ASSERT_TRUE(s.LoadFromFile(written));
  ASSERT_GE(s.Size(), 2);
  EXPECT_EQ(GetUInt16At(s.Bytes().data(), 0), 0xFEFF);
  std::u16string text;
  // Starts after the two-byte mark and joins each pair low byte first, as the file is
  // little-endian UTF-16.
  for (std::size_t i = 2; i + 1 < s.Bytes().size(); i += 2)
    text += static_cast<char16_t>(s.Bytes()[i] | s.Bytes()[i + 1] << 8);
  const std::u16string wanted = FormatResource("_QMXWanted", {ResourceText("_QMTextFile")});
  // Each group has a heading with its count, but the line numbers run on across groups: 1, 2, 3.
  // The second text names the search word as not found in place of a hit count, and the unwanted
  // one leaves out tag, words and hits.
  EXPECT_EQ(text, FormatResource("_QMNFound", {int64_t{1}}) + u"\n1\tA\t" + wanted + u"\t" +
                      FormatResource("_QMNmanyWords", {1200.0}) + u"\t" + FormatResource("_QMNHits", {int64_t{3}}) +
                      u"\t/t/a.txt\n" + FormatResource("_QMXNotFound", {std::u16string(u"1")}) + u"\n2\tU\t" +
                      wanted + u"\t" + FormatResource("_QMNmanyWords", {50.0}) + u"\t" +
                      FormatResource("_QMXNotFound", {std::u16string(u"cat")}) + u"\t/t/b.txt\n" +
                      FormatResource("_QMXNotWanted", {std::u16string(u"1")}) + u"\n3\t" +
                      FormatResource("_QMXNotWanted", {ResourceText("_QMTextFile")}) + u"\t/t/c.txt\n");
}

}  // namespace
}  // namespace qm::datamodel
