// Library data of module entries: the "CLDATA" section of an ELF file and
// the trailer, loaded with the real options stream into an entry, and
// damaged ELF headers refused.
#include <gtest/gtest.h>

#include "crashreport/capture/libdata_elfsection.h"
#include "crashreport/capture/libdata_module.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/options_stream.h"
#include "debuginfo_testfiles.h"
#include "libdata_testwriter.h"

namespace qm::crashreport {
namespace {

using namespace testing;

// Where the ELF writer put the fields the damage cases change.
struct TElfFixture {
  std::vector<uint8_t> bytes;
  // Byte offsets into the file, not values, so a test can overwrite a field in place in a copy of
  // it.
  std::size_t sectionTableField, countField, namesIndexField, classField;
  // Start of the data section's 64-byte header, which has its name index at +0, its type at +4 and
  // its size at +0x20.
  std::size_t cldataHeader;
};

// A 64-bit ELF file with the sections "", "CLDATA" and ".shstrtab".
TElfFixture ElfWithSection(const std::vector<uint8_t>& data, const std::string& name = "CLDATA") {
  TElfFixture f;
  TByteWriter w;
  w.Text("\x7F" "ELF");
  // Class 2 means 64-bit, and the 1 after it little-endian. The first damage case writes 1 here,
  // which turns the file into a 32-bit one.
  f.classField = w.U8(2);
  w.U8(1);
  w.PadTo(0x28);
  // The table's file offset is a 64-bit field at 0x28, written as two halves. The low half is
  // patched below, once the table's position is known.
  f.sectionTableField = w.Size();
  w.U32(0);
  w.U32(0);
  w.PadTo(0x3A);
  w.U16(64);
  f.countField = w.U16(3);
  f.namesIndexField = w.U16(2);
  w.PadTo(64);
  const std::size_t dataOffset = w.Raw(data);
  // The explicit lengths keep the embedded zero bytes, at which a plain C string would end. With
  // "CLDATA" the section's name starts at index 1 and ".shstrtab" at 1 + 6 + 1 = 8.
  const std::string names = std::string("\0", 1) + name + std::string("\0.shstrtab\0", 11);
  const std::size_t namesOffset = w.Text(names);
  const std::size_t table = w.Size();
  w.Patch32(f.sectionTableField, uint32_t(table));
  // Writes one 64-byte header and returns where it starts: name index at 0, type at 4, file offset
  // at 0x18, size at 0x20. The 64-bit fields get a zero upper half, and the fields between and
  // after them are left to the padding.
  auto header = [&](uint32_t nameAt, uint32_t type, uint64_t offset, uint64_t size) {
    const std::size_t at = w.U32(nameAt);
    w.U32(type);
    w.PadTo(at + 0x18);
    w.U32(uint32_t(offset));
    w.U32(0);
    w.U32(uint32_t(size));
    w.U32(0);
    w.PadTo(at + 64);
    return at;
  };
  // Section 0 is the reserved null entry of an ELF table. The data section is therefore number 1
  // and the name table number 2, which is the names index written into the file header.
  header(0, 0, 0, 0);
  f.cldataHeader = header(1, 1, dataOffset, data.size());
  header(uint32_t(1 + name.size() + 1), 3, namesOffset, names.size());
  f.bytes = w.Bytes();
  return f;
}

class LibraryModuleTest : public ::testing::Test {
protected:
  TTemporaryFolder fFolder;
};

TEST_F(LibraryModuleTest, ReadsTheNamedSectionOfAnElfFile) {
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
  EXPECT_EQ(ReadElfSection(fFolder.Write("module.so", ElfWithSection(data).bytes), "CLDATA"), data);
  // A file without the name asked for and a file that does not exist both give an empty result,
  // not an error.
  EXPECT_TRUE(ReadElfSection(fFolder.Write("other.so", ElfWithSection(data, "OTHER").bytes), "CLDATA").empty());
  EXPECT_TRUE(ReadElfSection(fFolder.PathOf("absent.so"), "CLDATA").empty());
}

TEST_F(LibraryModuleTest, DamagedElfHeadersGiveNoSection) {
  const TElfFixture good = ElfWithSection({1, 2, 3, 4, 5});
  struct Case {
    const char* what;
    std::size_t at;
    uint32_t value;
    int width;
  };
  // Each case changes one field of a file that otherwise reads well. Names index 3 is the first
  // value outside a table of three headers, and type 8 is the ELF type of a section that takes no
  // space in the file.
  const Case cases[] = {
      {"32-bit class", good.classField, 1, 1},
      {"section table past the end", good.sectionTableField, 0x7FFFFFF0, 4},
      {"too many sections", good.countField, 0xFFFF, 2},
      {"names index outside the table", good.namesIndexField, 3, 2},
      {"section data past the end", good.cldataHeader + 0x20, 0x7FFFFFFF, 4},
      {"name outside the name table", good.cldataHeader, 0x7FFFFFFF, 4},
      {"a section without bytes", good.cldataHeader + 4, 8, 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good.bytes;
    // Copies the low bytes of the value, which come first on a little-endian machine. A width of 1
    // or 2 leaves the neighbouring fields as they were.
    std::memcpy(&bytes[c.at], &c.value, std::size_t(c.width));
    EXPECT_TRUE(ReadElfSection(fFolder.Write("damaged.so", bytes), "CLDATA").empty()) << c.what;
  }
  // The section table is the last thing in the file, so even the longest cut loses part of the
  // last header, the one for the name table.
  for (std::size_t length = 0; length < good.bytes.size(); length += 7) {
    const std::vector<uint8_t> cut(good.bytes.begin(), good.bytes.begin() + long(length));
    EXPECT_TRUE(ReadElfSection(fFolder.Write("cut.so", cut), "CLDATA").empty()) << length;
  }
}

// Returns the raw stream of real options. The error count serves as a marker: the tests store 7 or
// 9 here and look for the same number in the loaded entry.
std::vector<uint8_t> OptionsStreamBytes(int32_t errorsToSave) {
  TCrashModuleOptionsEx options("module");
  options.SetErrorsNumberToSave(errorsToSave);
  // The version is no argument of SaveToStream, so it has to be set before the save.
  SetOptionsStreamVersion(kLibraryVersion);
  platform::TMemoryStream stream;
  EXPECT_TRUE(options.SaveToStream(stream));
  return stream.Bytes();
}

TEST_F(LibraryModuleTest, LoadsTheEntryFromTheSectionOrTheTrailer) {
  TResourceParts parts;
  parts.options = OptionsStreamBytes(7);
  parts.debug = {'D', 'E', 'B', 'U', 'G'};
  const std::string withSection = fFolder.Write("section.so", ElfWithSection(Resource(parts)).bytes);
  // The resource gets version 6103 and date 45000.5 from the defaults of TResourceParts, and the
  // trailer writer stores the same date. One set of expectations therefore fits both files.
  const std::string withTrailer = fFolder.Write("trailer.so", ModuleWithTrailer(6103, OptionsStreamBytes(7), parts.debug));
  for (const std::string& file : {withSection, withTrailer}) {
    TCrashModuleInfo entry;
    entry.Name = file;
    entry.ExtraInformation.Options = std::make_shared<TCrashModuleOptionsEx>(file);
    ASSERT_TRUE(LoadModuleLibraryData(entry)) << file;
    EXPECT_EQ(entry.ExtraInformation.CrashVersion, 6103);
    EXPECT_EQ(entry.ExtraInformation.CompilationDate, 45000.5);
    EXPECT_EQ(entry.ExtraInformation.Options->ErrorsNumberToSave(), 7) << file;
    ASSERT_NE(entry.ExtraInformation.DebugInformation, nullptr);
    EXPECT_EQ(entry.ExtraInformation.DebugInformation->Bytes(), parts.debug);
    // The section's check block was enciphered with the empty password, and the trailer form has
    // no check block at all.
    EXPECT_TRUE(entry.IsValidEncryptPassword);
  }
}

TEST_F(LibraryModuleTest, AnotherModulesPasswordComesFromItsRequests) {
  TResourceParts parts;
  parts.options = OptionsStreamBytes(7);
  // The password enciphers the check block and nothing else, while options and debug bytes are
  // merely compressed. Loading is expected to succeed in all three cases below, with just the
  // validity flag telling them apart.
  parts.password = "secret";
  const std::string file = fFolder.Write("protected.so", ElfWithSection(Resource(parts)).bytes);
  struct Case {
    const char* what;
    std::string module, local;
    bool valid;
  };
  const Case cases[] = {{"from the module", "secret", "", true},
                        {"from the program", "", "secret", true},
                        {"from nobody", "", "", false}};
  for (const Case& c : cases) {
    LibraryPasswordRequests().ModuleRequest = [&](const TCrashModuleInfo&) { return c.module; };
    LibraryPasswordRequests().LocalRequest = [&](const TCrashModuleInfo&) { return c.local; };
    TCrashModuleInfo entry;
    entry.Handle = 0x1000;  // not the library's own module
    entry.Name = file;
    entry.ExtraInformation.Options = std::make_shared<TCrashModuleOptionsEx>(file);
    ASSERT_TRUE(LoadModuleLibraryData(entry)) << c.what;
    EXPECT_EQ(entry.IsValidEncryptPassword, c.valid) << c.what;
  }
  // The handlers still refer to variables of the finished loop and would outlast this test, so
  // they are cleared.
  LibraryPasswordRequests() = {};
}

TEST_F(LibraryModuleTest, AQuickRegistrationReadsTheOptionsOnly) {
  const std::string file = fFolder.Write("trailer.so", ModuleWithTrailer(6103, OptionsStreamBytes(9), {1, 2}));
  TCrashModuleInfo entry;
  entry.Name = file;
  entry.ExtraInformation.Options = std::make_shared<TCrashModuleOptionsEx>(file);
  // The flag is global. It is switched off again before the first assertion that could end the
  // test, so a failed load cannot leave it on for later tests.
  QuickModuleRegistration = true;
  const bool loaded = LoadModuleLibraryData(entry);
  QuickModuleRegistration = false;
  ASSERT_TRUE(loaded);
  EXPECT_EQ(entry.ExtraInformation.Options->ErrorsNumberToSave(), 9);
  // The file does hold debug bytes, {1, 2}, so null here means that they were skipped, not that
  // there were none.
  EXPECT_EQ(entry.ExtraInformation.DebugInformation, nullptr);
}

TEST_F(LibraryModuleTest, AFileWithoutLibraryDataLoadsNothing) {
  TCrashModuleInfo entry;
  entry.Name = fFolder.Write("plain.so", ElfWithSection({1, 2, 3}, "OTHER").bytes);
  entry.ExtraInformation.Options = std::make_shared<TCrashModuleOptionsEx>(entry.Name);
  EXPECT_FALSE(LoadModuleLibraryData(entry));
  EXPECT_EQ(entry.ExtraInformation.DebugInformation, nullptr);
  // The running test program carries no library data either, and a symbol lookup then answers 0.
  EXPECT_FALSE(HasLibraryData(ModuleHandleOfName(ApplicationFileName())));
  EXPECT_EQ(FindLibrarySymbol(1), 0u);
}

}  // namespace
}  // namespace qm::crashreport
