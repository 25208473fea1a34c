// The settings file of dialogs: its bytes on disk, what it reads from
// damaged or foreign files, colours and values of several lines.
#include <gtest/gtest.h>

#include "views/ini_colours.h"
#include "views/my_ini_file.h"
#include "views/settings_text.h"
#include "platform/rt/utf.h"
#include "tests/views/settings_folder.h"

namespace qm::views {
namespace {

using testing::SettingsFolderTest;

// Checks the settings file at three levels: the exact bytes saved, the decoding of bytes found on
// disk, and the values read from the text. Tests of the first kind write through one file object,
// save with UpdateFile and then compare bytes or read back through a new object. The others set
// the text directly on an object with an empty path and save nothing. Throughout, a value that
// cannot be read gives the caller's default and not an error.
class SettingsFileBytes : public SettingsFolderTest {};

TEST_F(SettingsFileBytes, HeadLinesThenSectionsInUtf16WithMarkAndCrLf) {
  const std::string path = PathOf("dialog.ini");
  TMyIniFile file(path);
  file.WriteString(u"EditName", u"text", u"caf\u00e9 \u4e2d");
  file.WriteInteger(u"SpinWidth", u"value", -12);
  file.WriteBool(u"CheckCase", u"checked", true);
  file.WriteMultiString(u"MemoNotes", {u"first", u"a=b"});
  ASSERT_TRUE(file.UpdateFile());

  // Sections and keys stand in the order in which they were written. An empty line separates
  // sections, and the items of a list get the keys [v0], [v1] and so on.
  const std::u16string expected =
      u"Automatically generated file. CAREFUL!!!\r\n"
      u"A program from Tarnwell Textware created this settings file.\r\n"
      u"; Delete it if you want.\r\n"
      u"; Modify it at your own risk!\r\n"
      u"\r\n"
      u"[EditName]\r\ntext=caf\u00e9 \u4e2d\r\n"
      u"\r\n[SpinWidth]\r\nvalue=-12\r\n"
      u"\r\n[CheckCase]\r\nchecked=1\r\n"
      u"\r\n[MemoNotes]\r\n[v0]=first\r\n[v1]=a=b\r\n";
  EXPECT_EQ(BytesOf(path), Utf16WithMark(expected));
}

TEST_F(SettingsFileBytes, SavingAgainKeepsOneHeadAndOneEmptyLineAfterIt) {
  const std::string path = PathOf("twice.ini");
  {
    TMyIniFile file(path);
    file.WriteString(u"A", u"k", u"v");
    ASSERT_TRUE(file.UpdateFile());
  }
  const auto first = BytesOf(path);
  TMyIniFile again(path);
  EXPECT_EQ(again.ReadString(u"A", u"k", u""), u"v");
  // The head is written at each save, so reading must not carry the old head or its empty line
  // along, or the file would grow with each save.
  ASSERT_TRUE(again.UpdateFile());
  EXPECT_EQ(BytesOf(path), first);
}

TEST_F(SettingsFileBytes, ValuesRoundTripThroughTheFile) {
  const std::string path = PathOf("round.ini");
  {
    TMyIniFile file(path);
    file.WriteString(u"S", u"text", u"  spaced = and [bracketed]");
    file.WriteString(u"S", u"multi", u"line one\nline two");
    // Awkward on purpose: "[v0]=x]" begins and ends with brackets like a section heading, and
    // "[v2]=[v9]=y" must be split at its first equals sign only. The empty item has to keep its
    // place between them.
    file.WriteMultiString(u"L", {u"x]", u"", u"[v9]=y"});
    ASSERT_TRUE(file.UpdateFile());
  }
  TMyIniFile file(path);
  // Section and key are found whatever their case, and the spaces at the start of the value are
  // kept.
  EXPECT_EQ(file.ReadString(u"s", u"TEXT", u"none"), u"  spaced = and [bracketed]");
  // A value is one line of the file: a line break cannot start a new key.
  EXPECT_EQ(file.ReadString(u"S", u"multi", u""), u"line one line two");
  EXPECT_EQ(file.ReadMultiString(u"L"), (std::vector<std::u16string>{u"x]", u"", u"[v9]=y"}));
  EXPECT_EQ(file.Sections(), (std::vector<std::u16string>{u"S", u"L"}));
}

TEST_F(SettingsFileBytes, AFailedSaveLeavesTheOldFile) {
  const std::string path = PathOf("kept.ini");
  WriteBytes(path, {'o', 'l', 'd'});
  // The folder in this path does not exist, so UpdateFile cannot write and says so by returning
  // false.
  TMyIniFile file(PathOf("no such folder/kept.ini"));
  file.WriteString(u"A", u"k", u"v");
  EXPECT_FALSE(file.UpdateFile());
  EXPECT_EQ(BytesOf(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(SettingsText, DamagedAndForeignBytesAreReadWithoutFailing) {
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::u16string text;
  };
  // A mark decides the encoding when there is one. Without it the bytes are judged: E9 would start
  // a three-byte UTF-8 sequence, but one byte follows, so E9 80 is read as code page 1252 and
  // gives é and €. Zero bytes after plain letters show UTF-16.
  const std::vector<TCase> cases{
      {"empty", {}, u""},
      {"mark only", {0xFF, 0xFE}, u""},
      {"odd last byte dropped", {0xFF, 0xFE, 'a', 0, 'b'}, u"a"},
      {"big-endian", {0xFE, 0xFF, 0, 'x', 0x4E, 0x2D}, u"x\u4e2d"},
      {"utf-8 with mark", {0xEF, 0xBB, 0xBF, 'c', 0xC3, 0xA9}, u"c\u00e9"},
      {"utf-8 without mark", {'c', 0xC3, 0xA9}, u"c\u00e9"},
      {"code page 1252", {'c', 0xE9, 0x80}, u"c\u00e9\u20ac"},
      {"utf-16 that lost its mark", {'[', 0, 'A', 0, ']', 0}, u"[A]"},
  };
  for (const TCase& c : cases) EXPECT_EQ(DecodedSettingsText(c.bytes), c.text) << c.what;
}

TEST_F(SettingsFileBytes, ADamagedFileGivesWhatCanBeReadAndDefaults) {
  const std::string path = PathOf("damaged.ini");
  std::u16string text =
      u"junk before any section\r\n[Good]\r\nvalue=7\r\nno equals sign\r\n[Half\r\n=orphan\r\n"
      u"[Bad]\r\nvalue=12x\r\nchecked=maybe\r\n?\r\n[Cut]\r\ntext=abc";
  text[text.find(u'?')] = static_cast<char16_t>(0xD800);  // half a surrogate pair
  std::vector<uint8_t> bytes = Utf16WithMark(text);
  bytes.push_back(0x41);  // half a character
  WriteBytes(path, bytes);

  TMyIniFile file(path);
  EXPECT_EQ(file.ReadInteger(u"Good", u"value", -1), 7);
  EXPECT_EQ(file.ReadInteger(u"Bad", u"value", -1), -1);
  EXPECT_TRUE(file.ReadBool(u"Bad", u"checked", true));
  EXPECT_EQ(file.ReadString(u"Cut", u"text", u""), u"abc");
  // A heading without its closing bracket is an ordinary line, so "[Half" and "=orphan" still
  // belong to Good. A line with an equals sign gives the part after it, here "orphan", and one
  // without gives the whole line.
  EXPECT_EQ(file.ReadMultiString(u"Good"), (std::vector<std::u16string>{u"7", u"no equals sign", u"[Half", u"orphan"}));
  EXPECT_FALSE(file.SectionExists(u"Half"));

  WriteBytes(path, {0x00, 0xD8, 0xFF, 0xFF, 0x00});
  TMyIniFile binary(path);
  EXPECT_TRUE(binary.Sections().empty());
}

TEST(SettingsValues, NumbersInDecimalOrHexAndFlags) {
  TMyMemIniFile file("");
  file.SetText(u"[N]\r\nd=42\r\nh=$FF\r\nneg=-3\r\nbig=99999999999\r\nbool0=0\r\nbool5=5\r\nempty=");
  EXPECT_EQ(file.ReadInteger(u"N", u"d", 0), 42);
  EXPECT_EQ(file.ReadInteger(u"N", u"h", 0), 255);
  EXPECT_EQ(file.ReadInteger(u"N", u"neg", 0), -3);
  // 99999999999 does not fit 32 bits, so the default 9 is returned and not a cut-off number.
  EXPECT_EQ(file.ReadInteger(u"N", u"big", 9), 9);
  EXPECT_EQ(file.ReadInteger(u"N", u"empty", 9), 9);
  EXPECT_FALSE(file.ReadBool(u"N", u"bool0", true));
  EXPECT_TRUE(file.ReadBool(u"N", u"bool5", false));
  EXPECT_EQ(file.ReadInteger(u"N", u"missing", 4), 4);
  EXPECT_EQ(file.ReadString(u"Missing", u"d", u"def"), u"def");
}

TEST(SettingsValues, WritingAKeyAgainReplacesItInPlace) {
  TMyMemIniFile file("");
  file.WriteString(u"S", u"a", u"1");
  file.WriteString(u"S", u"b", u"2");
  // Differs from the first key only in case, so it replaces that value; the key keeps its first
  // spelling and its place before b.
  file.WriteString(u"s", u"A", u"3");
  EXPECT_EQ(file.ReadSectionValues(u"S"), (std::vector<std::u16string>{u"a=3", u"b=2"}));
  file.DeleteKey(u"S", u"b");
  EXPECT_FALSE(file.ValueExists(u"S", u"b"));
  file.EraseSection(u"S");
  EXPECT_FALSE(file.SectionExists(u"S"));
}

TEST(SettingsColours, ReadFromEveryFormAndWrittenByName) {
  struct TCase {
    const char16_t* text;
    bool read;
    platform::TColor colour;
  };
  // In the dotted form red comes first and ends up in the lowest byte: 255.128.0 gives 0x0080FF.
  // Of each part the low eight bits count, so 511.256.1 becomes 255, 0 and 1, or 0x0100FF. A
  // leading # is skipped.
  const TCase cases[] = {
      {u"clRed", true, 0x0000FF},          {u"clbtnface", true, 0xFF00000F},
      {u"$00FF8000", true, 0xFF8000},      {u"#$00FF8000", true, 0xFF8000},
      {u"255.128.0", true, 0x0080FF},      {u"#511.256.1", true, 0x0100FF},
      {u"1.2", false, 0},                  {u"1.2.3.4", false, 0},
      {u"1..3", false, 0},                 {u"12345", true, 12345},
      {u"teal-ish", false, 0},             {u"", false, 0},
  };
  for (const TCase& c : cases) {
    // A value that no case expects, so a failed read can be seen to leave the caller's colour as
    // it was.
    platform::TColor colour = 0xABCDEF;
    EXPECT_EQ(ColourFromIniText(c.text, colour), c.read) << platform::Utf16ToUtf8(c.text);
    EXPECT_EQ(colour, c.read ? c.colour : 0xABCDEF) << platform::Utf16ToUtf8(c.text);
  }
  EXPECT_EQ(ColourToIniText(0x0000FF), u"clRed");
  EXPECT_EQ(ColourToIniText(0xFF00000F), u"clBtnFace");
  EXPECT_EQ(ColourToIniText(0x123456), u"$00123456");

  TMyIniFile file("");
  file.WriteColor(u"C", u"odd", 0x123456);
  file.WriteString(u"C", u"dots", u"1.2");
  EXPECT_EQ(file.ReadColor(u"C", u"odd", 0), 0x123456u);
  EXPECT_EQ(file.ReadColor(u"C", u"dots", 0x777777), 0x777777u);
}

TEST(SettingsMultiString, ChosenItemLineLeftOutAndLongListsCut) {
  TMyIniFile file("");
  file.SetText(u"[Combo]\r\n[v0]=alpha\r\n[v1]=i=3\r\nplain line\r\ni=1\r\n[Tail]\r\n[v0]=x\r\ni=one");
  // The line i=1 holds the chosen item's number and is no part of the list. In "[v1]=i=3" the key
  // is [v1], so i=3 is kept, and "i=one" is kept because one is not a number.
  EXPECT_EQ(file.ReadMultiString(u"Combo"), (std::vector<std::u16string>{u"alpha", u"i=3", u"plain line"}));
  EXPECT_EQ(file.ReadMultiString(u"Tail"), (std::vector<std::u16string>{u"x", u"one"}));

  std::vector<std::u16string> sixty;
  for (int i = 0; i < 60; ++i) sixty.push_back(u"line");
  file.WriteMultiStringMax(u"Memo", sixty, 50);
  EXPECT_TRUE(file.ValueExists(u"Memo", u"[v49]"));
  EXPECT_FALSE(file.ValueExists(u"Memo", u"[v50]"));
  // Writing a list replaces the whole section, so none of the fifty earlier lines remain after a
  // shorter one.
  file.WriteMultiString(u"Memo", {u"only"});
  EXPECT_EQ(file.ReadSectionValues(u"Memo"), (std::vector<std::u16string>{u"[v0]=only"}));
}

}  // namespace
}  // namespace qm::views
