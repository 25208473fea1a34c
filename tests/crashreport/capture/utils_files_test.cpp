// Paths, folder creation, file access tests and the per-user fallback.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "crashreport/capture/utils_files.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "tests/crashreport/capture/utils_test_folder.h"

namespace qm::crashreport {
namespace {

using UtilsFiles = testing::TTestFolder;

TEST(UtilsPaths, PartsOfAPath) {
  EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
  // The dot belongs to the folder "a.d", not to the file name, so there is no extension;
  // ChangeFileExt below appends for the same reason.
  EXPECT_EQ(ExtractFileExt("/a.d/c"), "");
  EXPECT_EQ(ExtractFileExt("/a/c.tar.gz"), ".gz");
  EXPECT_EQ(ChangeFileExt("/a/Demo.exe", ".clf"), "/a/Demo.clf");
  EXPECT_EQ(ChangeFileExt("/a.b/Demo", ".clf"), "/a.b/Demo.clf");
  EXPECT_EQ(ExtractFileBaseName("/a/Tool.exe"), "Tool");
  // The separator is a slash here despite the function's name. An empty path becomes the root, and
  // a slash already present is not doubled.
  EXPECT_EQ(WithTrailingBackslash(""), "/");
  EXPECT_EQ(WithTrailingBackslash("/a"), "/a/");
  EXPECT_EQ(WithTrailingBackslash("/a/"), "/a/");
  EXPECT_EQ(WithoutTrailingBackslash("/a/"), "/a");
}

TEST_F(UtilsFiles, PerUserFolderFollowsTheConfigurationHome) {
  EXPECT_EQ(LibraryUserFolder(), UserFolder());
  EXPECT_EQ(LibrarySettingsFolder(), UserFolder());
}

TEST_F(UtilsFiles, ForceFoldersMakesEveryMissingParent) {
  EXPECT_TRUE(ForceFolders(Path("a/b/c/")));
  EXPECT_TRUE(FolderExists(Path("a/b/c")));
  // Folders that already exist, the root among them, count as success; an empty path does not.
  EXPECT_TRUE(ForceFolders("/"));
  EXPECT_TRUE(ForceFolders(fFolder));
  EXPECT_FALSE(ForceFolders(""));
  // A plain file in the middle of the path cannot become a folder, so nothing can be made below
  // it.
  WriteFile(Path("file"), "x");
  EXPECT_FALSE(ForceFolders(Path("file/sub")));
}

TEST_F(UtilsFiles, WriteTestLeavesNoFileBehind) {
  EXPECT_TRUE(CanWriteFile(Path("probe.log")));
  EXPECT_FALSE(CanReadFile(Path("probe.log")));
  WriteFile(Path("kept.log"), "data");
  // The write test of an existing file must neither empty it nor change it, which the read that
  // follows confirms.
  EXPECT_TRUE(CanWriteFile(Path("kept.log")));
  EXPECT_EQ(ReadFile(Path("kept.log")), "data");
  EXPECT_FALSE(CanWriteFile(Path("missing/x.log")));
  EXPECT_FALSE(CanWriteFile(fFolder));
  EXPECT_FALSE(CanReadFile(fFolder));
  // The whole folder is listed because a probe could leave a file under some other name. "config"
  // is the one other entry allowed.
  for (const auto& entry : std::filesystem::directory_iterator(fFolder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "kept.log" || name == "config") << name << " was left behind";
  }
}

// The write test of a missing file never touches the file's own name, so a
// file another process writes there meanwhile is never removed by it.
TEST_F(UtilsFiles, WriteTestOfAMissingFileNeverCreatesIt) {
  const std::string path = Path("shared.log");
  // The watch must be in place before the write test runs, or a short-lived file would go unseen.
  // Non-blocking mode makes the read return -1 when there are no events instead of waiting, and
  // the loop below is then skipped.
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, fFolder.c_str(), IN_CREATE), 0);
  EXPECT_TRUE(CanWriteFile(path));
  // The kernel writes whole event records into this buffer, so it needs their alignment.
  alignas(inotify_event) char events[4096];
  const ssize_t length = read(watch, events, sizeof events);
  close(watch);
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
    EXPECT_NE(std::string(event->len ? event->name : ""), "shared.log");
    // Records vary in length: the name that follows the fixed part takes len bytes, padding
    // included.
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
}

TEST_F(UtilsFiles, CheckFileAccessKeepsAWritablePath) {
  // The name between percent signs is replaced by the variable's value, and the expanded path is
  // handed back through the argument.
  setenv("QM_TEST_HERE", fFolder.c_str(), 1);
  std::string path = "%QM_TEST_HERE%/out.log";
  EXPECT_TRUE(CheckFileAccess(path, true, false));
  EXPECT_EQ(path, Path("out.log"));
}

TEST_F(UtilsFiles, CheckFileAccessFallsBackToThePerUserFolder) {
  std::string path = Path("missing/out.log");
  EXPECT_TRUE(CheckFileAccess(path, false, false));
  EXPECT_EQ(path, UserFolder() + "/out.log");

  // With the second argument true, the fallback goes into a subfolder named after the executable
  // without its extension; with false, the file lies directly in the per-user folder.
  path = Path("missing/out.log");
  EXPECT_TRUE(CheckFileAccess(path, true, false));
  EXPECT_EQ(path, UserFolder() + "/" + ExtractFileBaseName(ApplicationFileName()) + "/out.log");
}

// A new account has no configuration folder yet: it is made, with its
// parents, for the per-user folder.
TEST_F(UtilsFiles, CheckFileAccessMakesAMissingConfigurationFolder) {
  setenv("XDG_CONFIG_HOME", Path("no/such/home").c_str(), 1);
  std::string path = Path("missing/out.log");
  EXPECT_TRUE(CheckFileAccess(path, false, false));
  EXPECT_EQ(path, Path("no/such/home/CrashLog/out.log"));
}

TEST_F(UtilsFiles, CheckFileAccessFailsWhenNoFolderWorks) {
  // The configuration home lies below a plain file, so the fallback folder cannot be made either.
  // On failure the caller's path stays unchanged.
  WriteFile(Path("plain"), "x");
  setenv("XDG_CONFIG_HOME", Path("plain/home").c_str(), 1);
  std::string path = Path("missing/out.log");
  EXPECT_FALSE(CheckFileAccess(path, false, false));
  EXPECT_EQ(path, Path("missing/out.log"));
}

TEST_F(UtilsFiles, ReadOnlyCheckNeedsAnExistingFile) {
  // With the third argument true the file must already be there: a writable folder, which is
  // enough for the other checks, does not help an absent file.
  std::string path = Path("absent.txt");
  EXPECT_FALSE(CheckFileAccess(path, false, true));
  WriteFile(Path("present.txt"), "x");
  path = Path("present.txt");
  EXPECT_TRUE(CheckFileAccess(path, false, true));
}

TEST_F(UtilsFiles, LastWriteTimeInTwoSecondSteps) {
  EXPECT_EQ(FileLastWriteTime(Path("absent")), 0);
  WriteFile(Path("f"), "x");
  // The odd second 1700000001 is rounded down to 1700000000, the step of two seconds below it.
  // Both entries are set, the access time first and then the write time.
  const timespec times[2] = {{1700000001, 0}, {1700000001, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path("f").c_str(), times, 0), 0);
  EXPECT_EQ(FileLastWriteTime(Path("f")), platform::DateTimeFromUnixTime(1700000000));
}

TEST_F(UtilsFiles, LoadStringsFromFileSplitsEveryKindOfLineEnd) {
  // "\r\n" counts as one line end, a lone "\r" or "\n" as one each, and the two "\n" after d leave
  // an empty line between them. The last line needs no line end.
  WriteFile(Path("lines"), "a\r\nb\nc\rd\n\ne");
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadStringsFromFile(lines, Path("lines")));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_FALSE(LoadStringsFromFile(lines, Path("absent")));
  // A failed load leaves the six lines of the earlier one in place.
  EXPECT_EQ(lines.size(), 6u);
}

TEST(UtilsPaths, TemporaryFolderFollowsTMPDIR) {
  const char* saved = std::getenv("TMPDIR");
  // The text is copied because setenv and unsetenv may invalidate the pointer that getenv
  // returned.
  const std::string kept = saved != nullptr ? saved : "";
  const struct {
    const char* tmpdir;  // nullptr: unset
    const char* folder;
  } cases[] = {{"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"}, {"relative", "/tmp/"}, {"", "/tmp/"},
               {nullptr, "/tmp/"}};
  // Only an absolute TMPDIR is used; a relative, empty or unset one gives /tmp/. The result ends
  // in exactly one slash either way.
  for (const auto& c : cases) {
    if (c.tmpdir != nullptr) setenv("TMPDIR", c.tmpdir, 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(GetTempFolder(), c.folder) << (c.tmpdir ? c.tmpdir : "(unset)");
  }
  // Restores the variable as it was, and keeps unset apart from empty, for the tests that run
  // later in this process.
  if (saved != nullptr) setenv("TMPDIR", kept.c_str(), 1);
  else unsetenv("TMPDIR");
}

TEST(UtilsPaths, NamesHaveNoShortFormToLengthen) {
  // A name in the style of a Windows short name is an ordinary name here and comes back unchanged.
  EXPECT_EQ(GetLongFileName("/home/PROGRA~1/x.txt"), "/home/PROGRA~1/x.txt");
  EXPECT_EQ(GetLongFileName(""), "");
}

TEST(UtilsModules, CommandLineAndProcessOfTheRunningProgram) {
  const std::string commandLine = GetCommandLineAnsi();
  // The test program was started by its path; gtest's own arguments follow.
  EXPECT_NE(commandLine.find(ExtractFileName(ApplicationFileName())), std::string::npos) << commandLine;
  // Linux separates the arguments of a process with zero bytes; none may remain in the joined
  // text.
  EXPECT_EQ(commandLine.find('\0'), std::string::npos);
  EXPECT_EQ(CurrentProcessID(), static_cast<uint32_t>(getpid()));
}

TEST(UtilsModules, TheExecutableIsFoundByHandleAndName) {
  const std::string exe = ApplicationFileName();
  ASSERT_FALSE(exe.empty());
  const TModuleHandle handle = LibraryModuleHandle();
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(GetModuleFileNameLong(handle), exe);
  EXPECT_EQ(LibraryModuleFileName(), exe);
  // A module is found by its bare file name as well as by its full path. An empty or unknown name
  // gives 0, not the handle of the program.
  EXPECT_EQ(ModuleHandleOfName(ExtractFileName(exe)), handle);
  EXPECT_EQ(ModuleHandleOfName(exe), handle);
  EXPECT_EQ(ModuleHandleOfName(""), 0u);
  EXPECT_EQ(ModuleHandleOfName("no-such-module.so"), 0u);
  EXPECT_FALSE(ModuleHasFileName(0));
  // The two accepted values differ in one high bit, which the check ignores; a change in the
  // lowest digit is refused.
  EXPECT_TRUE(IsLibraryDataSignature(0x100FAB10));
  EXPECT_TRUE(IsLibraryDataSignature(0x000FAB10));
  EXPECT_FALSE(IsLibraryDataSignature(0x100FAB11));
}

}  // namespace
}  // namespace qm::crashreport
