// The settings-file reader and writer, and the library's settings file.
#include <gtest/gtest.h>

#include "crashreport/capture/utils_ini.h"
#include "crashreport/capture/utils_settings.h"
#include "tests/crashreport/capture/utils_test_folder.h"

namespace qm::crashreport {
namespace {

using UtilsIni = testing::TTestFolder;

struct TReadCase {
  const char* section;
  const char* key;
  const char* value;
};

TEST_F(UtilsIni, ReadsAsTheSettingsRoutinesExpect) {
  // The text mixes both line endings, blanks around a key and its value, a repeated key, a line
  // without an equals sign and a section with no keys.
  WriteFile(Path("s.ini"),
            "; comment\r\n[User]\r\n Email = a@b.c \r\nEmail=second\r\n"
            "[Coordinates]\nWidth=640\nquoted=\"x\"\nnoequals\n[Empty]\n");
  TIniFile file;
  ASSERT_TRUE(file.Load(Path("s.ini")));
  const TReadCase cases[] = {
      {"User", "Email", "a@b.c"},       {"user", "EMAIL", "a@b.c"},
      {"Coordinates", "Width", "640"},  {"Coordinates", "quoted", "\"x\""},
      {"Coordinates", "Email", "none"}, {"Missing", "Width", "none"},
      {"Empty", "x", "none"},
  };
  for (const TReadCase& c : cases)
    EXPECT_EQ(file.ReadString(c.section, c.key, "none"), c.value) << c.section << "/" << c.key;
}

TEST_F(UtilsIni, WritesKeepOtherLinesAndRoundTrip) {
  WriteFile(Path("s.ini"), "; keep me\n[A]\nx=1\n[B]\ny=2\n");
  TIniFile file;
  ASSERT_TRUE(file.Load(Path("s.ini")));
  // The existing line is found despite the different case and is replaced in its place with the
  // caller's spelling: x=1 becomes X=10, while the header stays [A].
  file.WriteString("a", "X", "10");
  file.WriteString("A", "z", "3");
  // Each carriage return and each line feed in a value becomes one space, so \r\n leaves two. The
  // value therefore stays on one line, and reading the file back finds no section D.
  file.WriteString("C", "w", "line\r\n[D]\r\nv=4");
  ASSERT_TRUE(file.Save(Path("s.ini")));
  EXPECT_EQ(ReadFile(Path("s.ini")),
            "; keep me\n[A]\nX=10\nz=3\n[B]\ny=2\n[C]\nw=line  [D]  v=4\n");
  TIniFile again;
  ASSERT_TRUE(again.Load(Path("s.ini")));
  EXPECT_EQ(again.ReadString("D", "v", "none"), "none");
  EXPECT_EQ(again.ReadString("A", "z", "none"), "3");
}

TEST_F(UtilsIni, LongValuesAreCut) {
  TIniFile file;
  // The cut already applies to the value held in memory, with no save in between. The test needs
  // kMaxValueLength to be below 5000.
  file.WriteString("S", "k", std::string(5000, 'v'));
  EXPECT_EQ(file.ReadString("S", "k", "").size(), TIniFile::kMaxValueLength);
}

TEST_F(UtilsIni, LibrarySettingsFileLivesInThePerUserFolder) {
  // Nothing has been written yet, so the default comes back. The fixture makes only the config
  // folder, so the write that follows also has to create CrashLog inside it.
  EXPECT_EQ(ReadLibraryIniString(kLibrarySettingsFileName, "User", "Email", "dflt"), "dflt");
  ASSERT_TRUE(WriteLibraryIniString(kLibrarySettingsFileName, "User", "Email", "me@x.y"));
  EXPECT_EQ(ReadLibraryIniString(kLibrarySettingsFileName, "User", "Email", "dflt"), "me@x.y");
  EXPECT_EQ(ReadFile(UserFolder() + "/CrashLog.ini"), "[User]\nEmail=me@x.y\n");
}

TEST_F(UtilsIni, SettingsFileInAFolderOfItsOwn) {
  // A name that already has a folder is used as it stands and not placed in the per-user folder.
  ASSERT_TRUE(WriteLibraryIniString(Path("own.ini"), "S", "k", "v"));
  EXPECT_EQ(ReadFile(Path("own.ini")), "[S]\nk=v\n");
}

TEST_F(UtilsIni, NothingIsReadOrWrittenWhenNoFolderWorks) {
  // A regular file stands where a parent folder is needed, so no folder can be made below it,
  // whatever rights the test runs with.
  WriteFile(Path("plain"), "x");
  setenv("XDG_CONFIG_HOME", Path("plain/home").c_str(), 1);
  EXPECT_FALSE(WriteLibraryIniString(kLibrarySettingsFileName, "S", "k", "v"));
  EXPECT_EQ(ReadLibraryIniString(kLibrarySettingsFileName, "S", "k", "dflt"), "dflt");
}

}  // namespace
}  // namespace qm::crashreport
