// Library data in its resource and trailer forms, written here: versions and
// their layouts, light registrations, the password check, the symbol table,
// and damaged data refused.
#include <gtest/gtest.h>

#include "crashreport/capture/libdata_block.h"
#include "debuginfo_testfiles.h"
#include "libdata_testwriter.h"

namespace qm::crashreport {
namespace {

using namespace testing;

// Builds library data byte by byte, loads it through LoadModuleLibraryData and compares the
// result, or expects a refusal. A non-empty resource is passed in memory; an empty one sends the
// loader to the trailer at the end of the module's file. Both ways fill the same TCLLibraryData.
// The damage tests start from bytes that are well formed and change one thing, so a refusal can be
// put down to that change.
const std::vector<uint8_t> kDebug = {'D', 'E', 'B', 'U', 'G'};

// Sets no password handlers; the password test adds its own. ReadTestOptions decodes what
// TestOptions wrote.
TCLLibraryLoadRequest Request(bool light = false) {
  TCLLibraryLoadRequest request;
  request.Light = light;
  request.ReadOptions = ReadTestOptions;
  return request;
}

// Each entry takes 9 bytes, an id and two 32-bit numbers, so the table is 18 bytes long. Id 3 gets
// 0x300 and 0x30, id 7 gets 0x700 and 0x70.
std::vector<uint8_t> SymbolTable() {
  TByteWriter w;
  for (uint8_t id : {3, 7}) {
    w.U8(id);
    w.U32(0x100u * id);
    w.U32(0x10u * id);
  }
  return w.Bytes();
}

TEST(LibraryResource, ReadsEveryLayoutByItsVersion) {
  struct Case {
    uint16_t versionWord, crashVersion;
  };
  // The words 601 and 600 load as 6001 and 6000, which keeps them comparable with four-digit
  // versions such as 6103; the others load unchanged. LibraryDataVersion returns the word as
  // stored.
  const Case cases[] = {{6103, 6103}, {601, 6001}, {600, 6000}, {502, 502}, {450, 450}, {420, 420}};
  for (const Case& c : cases) {
    TResourceParts parts;
    parts.versionWord = c.versionWord;
    parts.debug = kDebug;
    const std::vector<uint8_t> resource = Resource(parts);
    TCLLibraryData data;
    ASSERT_TRUE(LoadModuleLibraryData(resource, "", Request(), data)) << c.versionWord;
    EXPECT_EQ(data.CrashVersion, c.crashVersion);
    // Compared exactly, which works because a double holds 45000.5 without rounding.
    EXPECT_EQ(data.CompilationDate, 45000.5);
    EXPECT_EQ(data.Options, TestOptions("opts"));
    ASSERT_TRUE(data.DebugInformation.has_value());
    EXPECT_EQ(*data.DebugInformation, kDebug) << c.versionWord;
    EXPECT_TRUE(data.IsValidEncryptPassword);
    EXPECT_EQ(LibraryDataVersion(resource, ""), c.versionWord);
  }
}

TEST(LibraryResource, RefusesDataNewerThanTheLibrary) {
  TResourceParts parts;
  parts.versionWord = 6200;
  const std::vector<uint8_t> resource = Resource(parts);
  TCLLibraryData data;
  EXPECT_FALSE(LoadModuleLibraryData(resource, "", Request(), data));
  EXPECT_EQ(data.CrashVersion, kLibraryDataVersion);
  EXPECT_FALSE(data.DebugInformation.has_value());
  // Asks only whether the data is at least as new as the library, not whether it can be loaded:
  // 6200 passes although it was just refused, and 6102 does not.
  EXPECT_TRUE(HasCurrentLibraryData(resource, ""));
  parts.versionWord = 6102;
  EXPECT_FALSE(HasCurrentLibraryData(Resource(parts), ""));
}

TEST(LibraryResource, ALightRegistrationReadsTheOptionsOnly) {
  for (uint16_t version : {6103, 450}) {
    TResourceParts parts;
    parts.versionWord = version;
    parts.debug = kDebug;
    TCLLibraryData data;
    ASSERT_TRUE(LoadModuleLibraryData(Resource(parts), "", Request(true), data)) << version;
    EXPECT_EQ(data.Options, TestOptions("opts"));
    // Left unset, which differs from the empty stream that an empty debug table gives.
    EXPECT_FALSE(data.DebugInformation.has_value()) << version;
  }
}

TEST(LibraryResource, TriesTheModulesPasswordThenTheProgramsHandlers) {
  struct Case {
    const char* what;
    std::string modulePassword, localPassword;
    bool valid;
    std::string kept;
  };
  // The password kept is the last one tried. In the third case "wrong" fails, then "also wrong"
  // fails and stays, and the load still succeeds with the validity flag cleared.
  const Case cases[] = {
      {"module knows it", "secret", "other", true, "secret"},
      {"handlers know it", "wrong", "secret", true, "secret"},
      {"nobody knows it", "wrong", "also wrong", false, "also wrong"},
  };
  TResourceParts parts;
  parts.password = "secret";
  const std::vector<uint8_t> resource = Resource(parts);
  for (const Case& c : cases) {
    TCLLibraryLoadRequest request = Request();
    request.ModulePasswordRequest = [&] { return c.modulePassword; };
    request.LocalPasswordRequest = [&] { return c.localPassword; };
    TCLLibraryData data;
    ASSERT_TRUE(LoadModuleLibraryData(resource, "", request, data)) << c.what;
    EXPECT_EQ(data.IsValidEncryptPassword, c.valid) << c.what;
    EXPECT_EQ(data.EncryptPassword, c.kept) << c.what;
    EXPECT_TRUE(data.DebugInformation.has_value()) << c.what;  // kept either way
  }
  // The library's own module asks nobody: its data is enciphered with "".
  TCLLibraryData own;
  ASSERT_TRUE(LoadModuleLibraryData(Resource(TResourceParts{}), "", Request(), own));
  EXPECT_TRUE(own.IsValidEncryptPassword);
  EXPECT_EQ(own.EncryptPassword, "");
}

TEST(LibraryResource, DamagedResourcesAreRefused) {
  TResourceParts parts;
  parts.symbols = SymbolTable();
  parts.debug = kDebug;
  const std::vector<uint8_t> good = Resource(parts);
  // Returns a copy of the good resource with four bytes replaced, so the damages do not add up.
  auto with32 = [&](std::size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
  };
  const std::size_t symbolsLength = 16;
  // The symbol table's 4-byte length stands at 16 and its 18 bytes follow, which puts the options'
  // length at 16 + 4 + 18 = 38 and the options themselves at 42.
  const std::size_t optionsLength = symbolsLength + 4 + parts.symbols.size();
  std::vector<uint8_t> garbledDebug = good;
  // The compressed debug body comes last, and a zlib stream ends in a checksum, so this flip
  // spoils the check and not the content.
  garbledDebug.back() ^= 0xFF;
  // 0x7FFFFFFF is the largest positive 32-bit length; 0xFFFFFFFF is -1 when read as signed, which
  // a test for "too large" alone would let through.
  const std::vector<uint8_t> damaged[] = {
      with32(symbolsLength, 0x7FFFFFFF), with32(symbolsLength, 0xFFFFFFFF),
      with32(optionsLength, 0x7FFFFFFF), with32(optionsLength + 4, 0x12345678),  // not zlib
      garbledDebug,
  };
  for (const std::vector<uint8_t>& bytes : damaged) {
    TCLLibraryData data;
    EXPECT_FALSE(LoadModuleLibraryData(bytes, "", Request(), data));
  }
  // Tries each shorter prefix, down to no bytes at all, so a cut inside any field is covered.
  for (std::size_t length = 0; length < good.size(); ++length) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(length));
    TCLLibraryData data;
    EXPECT_FALSE(LoadModuleLibraryData(cut, "", Request(), data)) << length;
  }
}

TEST(LibraryResource, TheDebugTablesSizeIsChecked) {
  // A resource whose inflated body claims more debug bytes than it holds.
  TResourceParts parts;
  std::vector<uint8_t> resource = Resource(parts);
  TByteWriter body;
  // Claims 1000 bytes where 5 follow. The stream itself inflates without error, so only the check
  // of this count can refuse it.
  body.U32(1000);
  body.Text("short");
  const std::vector<uint8_t> compressed = Compress(body.Bytes());
  // The body is the resource's tail, so compressing the same empty body again gives the length to
  // cut off.
  const std::size_t bodyStart = resource.size() - Compress(WithCount({})).size();
  resource.resize(bodyStart);
  resource.insert(resource.end(), compressed.begin(), compressed.end());
  TCLLibraryData data;
  EXPECT_FALSE(LoadModuleLibraryData(resource, "", Request(), data));
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder. Files are
// needed because the trailer is read by the module's path.
class LibraryTrailerTest : public ::testing::Test {
protected:
  TTemporaryFolder fFolder;
};

TEST_F(LibraryTrailerTest, ReadsTheTrailerOfTheModulesFile) {
  const std::string module = fFolder.Write("module", ModuleWithTrailer(6103, TestOptions("t"), kDebug));
  EXPECT_TRUE(HasLibraryTrailer(module));
  EXPECT_EQ(LibraryDataVersion({}, module), 6103);
  TCLLibraryData data;
  ASSERT_TRUE(LoadModuleLibraryData({}, module, Request(), data));
  EXPECT_EQ(data.CrashVersion, 6103);
  EXPECT_EQ(data.CompilationDate, 45000.5);
  EXPECT_EQ(data.Options, TestOptions("t"));
  EXPECT_EQ(*data.DebugInformation, kDebug);
}

TEST_F(LibraryTrailerTest, AnEmptyDebugTableGivesAnEmptyStream) {
  const std::string module = fFolder.Write("module", ModuleWithTrailer(6103, TestOptions("t"), {}));
  TCLLibraryData data;
  ASSERT_TRUE(LoadModuleLibraryData({}, module, Request(), data));
  // An empty table still counts as present: the value is set and holds no bytes.
  ASSERT_TRUE(data.DebugInformation.has_value());
  EXPECT_TRUE(data.DebugInformation->empty());
}

TEST_F(LibraryTrailerTest, DamagedTrailersAreRefused) {
  const std::vector<uint8_t> good = ModuleWithTrailer(6103, TestOptions("t"), kDebug);
  // Counts back from the end, as the trailer's place depends on the length of the file before it.
  auto with32 = [&](std::size_t fromEnd, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(&bytes[bytes.size() - fromEnd], &value, 4);
    return bytes;
  };
  // From the end: 8 bytes for the trailer's length and magic, 5 of debug data, then the 4-byte
  // debug size itself, so the field starts 17 bytes back.
  const std::size_t debugLength = 8 + kDebug.size() + 4;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"length past the file's start", with32(8, 0x7FFFFFF0)},
      {"length larger than the file", with32(8, uint32_t(good.size()))},
      {"length zero", with32(8, 0)},
      {"debug size past the end", with32(debugLength, 0x7FFFFFFF)},
      {"newer than the library", ModuleWithTrailer(6200, TestOptions("t"), kDebug)},
      {"options unreadable", ModuleWithTrailer(6103, {'X', 'Y', 'Z'}, kDebug)},
      {"only the magic", {0x10, 0xAB, 0x0F, 0x10}},
  };
  for (const Case& c : cases) {
    const std::string module = fFolder.Write("damaged", c.bytes);
    TCLLibraryData data;
    EXPECT_FALSE(LoadModuleLibraryData({}, module, Request(), data)) << c.what;
    EXPECT_FALSE(data.DebugInformation.has_value()) << c.what;
  }
  // A missing file gives a plain false, here and in the load below.
  EXPECT_FALSE(HasLibraryTrailer(fFolder.PathOf("absent")));
  TCLLibraryData none;
  EXPECT_FALSE(LoadModuleLibraryData({}, fFolder.PathOf("absent"), Request(), none));
}

TEST(FindLibrarySymbol, FindsEntriesOfTheOwnResourceOnly) {
  TResourceParts parts;
  parts.symbols = SymbolTable();
  const std::vector<uint8_t> resource = Resource(parts);
  // Id 7 is the second entry, so the search has to step over the first one correctly.
  const std::optional<TCLLibrarySymbol> found = FindLibrarySymbol(resource, 7);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->CodeOffset, 0x700);
  EXPECT_EQ(found->Size, 0x70);
  EXPECT_FALSE(FindLibrarySymbol(resource, 5).has_value());
  EXPECT_FALSE(FindLibrarySymbol({}, 3).has_value());

  std::vector<uint8_t> tooLong = resource;
  const uint32_t huge = 0x7FFFFFFF;
  // Overwrites the symbol table's length. Entry 3 is still there in the bytes, but a table that
  // claims to run past the resource is refused as a whole.
  std::memcpy(&tooLong[16], &huge, 4);
  EXPECT_FALSE(FindLibrarySymbol(tooLong, 3).has_value());
}

}  // namespace
}  // namespace qm::crashreport
