// Damaged input as a person meets it in the real program run by a script
// without a screen: a settings value outside what its setting allows is
// told once as the program starts, naming file, line, value and what is
// allowed, and the default stands (the word cloud keeps its navy words); a
// damaged key-word database
// named on the command line is refused once, naming its part, the count
// and the byte; a file that is neither a list of this tool nor a *.txt
// text is refused saying so; a damaged or foreign batch zip is refused
// saying why on every road to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "keywords/keywords_holder.h"
#include "platform/ui/image.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "tests/app/program_script_support.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// Pixels of a picture whose colour (0x00BBGGRR) is exactly colour.
int64_t PixelsOf(const fs::path& png, platform::TColor colour) {
  const platform::TBitmap pixels = platform::testing::ReadPng(png.string());
  int64_t n = 0;
  for (int32_t y = 0; y < pixels.Height(); ++y)
    for (int32_t x = 0; x < pixels.Width(); ++x) n += (pixels.Pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
  return n;
}

TEST_F(ProgramScriptTest, ASettingOutsideWhatItAllowsIsToldAndItsDefaultDrawsTheCloud) {
  // A colour with its high byte set: drawn as it stands it would be maroon.
  fs::create_directories(PathOf("home"));
  std::ofstream(PathOf("home/colours_and_typefaces.txt")) << "cloud_colour.words = 0x01000080\n";
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(command 179
wait-idle
snapshot TWordCloudWindow cloud.png
quit
)",
                       ""),
            0)
      << ProgramSaid();
  // Without a screen the warning dialog goes to standard error.
  const std::string told = "Warning: These settings could not be used; their defaults stand:\n" +
                           PathOf("home/colours_and_typefaces.txt") +
                           " line 1: \"0x01000080\" is outside what cloud_colour.words allows (0x00000000 .. "
                           "0x00FFFFFF, or a desktop colour 0xFF000000 .. 0xFF0000FF); cloud_colour.words keeps its "
                           "default\n";
  const std::string said = ProgramSaid();
  const std::size_t first = said.find(told);
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find("0x01000080", first + told.size()), std::string::npos) << "told once: " << said;
  constexpr platform::TColor kNavy = 0x800000, kMaroon = 0x000080;
  EXPECT_GT(PixelsOf(fFolder / "cloud.png", kNavy), 20) << "the words in their default navy";
  EXPECT_EQ(PixelsOf(fFolder / "cloud.png", kMaroon), 0);
}

TEST_F(ProgramScriptTest, ADamagedDatabaseNamedOnTheCommandLineIsRefusedOnceSayingWhereAndWhy) {
  keywords::T_WholeKeywordsHolder saved(nullptr, nullptr, nullptr, platform::list_type::KeyWordsDatabase, false,
                                        false, nullptr);
  ASSERT_TRUE(saved.SaveToFile(PathOf("words.kdb"), 0, 0));
  std::string bytes;
  {
    std::ifstream in(saved.SavedFilename(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The database ends with the count of its words (none here): a million.
  ASSERT_GT(bytes.size(), 4u);
  const std::size_t count_at = bytes.size() - 4;
  bytes.replace(count_at, 4, std::string("\x40\x42\x0F\x00", 4));
  std::ofstream(PathOf("damaged.kdb"), std::ios::binary) << bytes;

  // A file named on the command line that cannot be opened ends the run with 1.
  EXPECT_EQ(RunProgram("wait-idle\nquit\n", "", QM_KEYWORDS_PROGRAM, "'" + PathOf("damaged.kdb") + "'"), 1)
      << ProgramSaid();
  const std::string told = "Failed to read " + PathOf("damaged.kdb") +
                           ": in the words (in the key-word database), at byte " + std::to_string(bytes.size()) +
                           ": a count of 1000000 words needs at least 4000000 bytes; only 0 are left";
  const std::string said = ProgramSaid();
  const std::size_t first = said.find(told);
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find("Failed to read", first + told.size()), std::string::npos) << "told once: " << said;
}

// A file named on the command line that this program cannot open is
// refused saying why: a text must be named *.txt, and a zip must be a
// batch of key-word lists.
TEST_F(ProgramScriptTest, AFileItCannotOpenIsRefusedSayingWhy) {
  const std::string kNotAText =
      ": it is no key-word list or key-word database, and only a file whose name ends in .txt is read as a text";
  for (const char* text : {"story.md", "GPL-3", "notes.text"}) std::ofstream(PathOf(text)) << "Once upon a time.\n";
  {
    platform::TZipWriter zip;
    ASSERT_TRUE(zip.OpenArchive(PathOf("texts.zip")));
    const std::string words = "Once upon a time.\n";
    ASSERT_TRUE(zip.AddFromMemory("a.txt", std::span(reinterpret_cast<const uint8_t*>(words.data()), words.size()), std::time(nullptr)));
    ASSERT_TRUE(zip.CloseArchive());
  }
  std::ofstream(PathOf("damaged.zip"), std::ios::binary) << std::string("PK\x03\x04", 4) << std::string(40, 'x');
  const struct {
    const char* file;
    std::string why;
  } cases[] = {
      {"story.md", kNotAText},
      {"GPL-3", kNotAText},
      {"notes.text", kNotAText},
      {"texts.zip", ": no batch of key-word lists: its first file, a.txt, is no saved list of this tool"},
      {"damaged.zip", ": no batch of key-word lists: it cannot be read as a zip archive ("},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunProgram("wait-idle\nquit\n", "", QM_KEYWORDS_PROGRAM, std::string("'") + PathOf(c.file) + "'"), 1)
        << c.file << ": " << ProgramSaid();
    const std::string said = ProgramSaid();
    EXPECT_NE(said.find("Failed to read " + PathOf(c.file) + c.why), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace qm::app::testing

namespace qm::app::testing {
namespace {

// The file's bytes.
std::string BytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The batch zip made beside it, rewritten with its second member's bytes
// changed by damage (the member's header kept).
fs::path WithSecondListDamaged(const fs::path& batch, const std::string& name) {
  platform::TZipReader reader;
  EXPECT_TRUE(reader.Open(batch.string())) << reader.LastError();
  const fs::path damaged = batch.parent_path() / name;
  platform::TZipWriter writer;
  EXPECT_TRUE(writer.OpenArchive(damaged.string()));
  for (std::size_t i = 0; i < reader.Members().size(); ++i) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(reader.ExtractToMemory(i, bytes)) << reader.LastError();
    // The list after its 57-byte header: zeros.
    if (i == 1) std::fill(bytes.begin() + std::min<std::size_t>(bytes.size(), 57), bytes.end(), 0);
    EXPECT_TRUE(writer.AddFromMemory(reader.Members()[i].name, bytes, std::time(nullptr)));
  }
  EXPECT_TRUE(writer.CloseArchive());
  return damaged;
}

// The batch zip copied with its second member's packed data zeroed, as a
// damaged disk or a cut download leaves it: the zip's directory still
// lists the member.
fs::path WithSecondMembersDataZeroed(const fs::path& batch, const std::string& name) {
  platform::TZipReader reader;
  EXPECT_TRUE(reader.Open(batch.string())) << reader.LastError();
  const platform::TZipMember member = reader.Members().at(1);
  std::string bytes = BytesOf(batch);
  // The member's local header: signature, then at 26 and 28 the lengths of
  // its name and extra field, then the name, the extra field and the data.
  const std::string local = std::string("PK\x03\x04", 4);
  for (std::size_t at = bytes.find(local); at != std::string::npos; at = bytes.find(local, at + 1)) {
    if (bytes.compare(at + 30, member.name.size(), member.name) != 0) continue;
    const auto length = [&bytes](std::size_t offset) {
      return static_cast<std::size_t>(static_cast<uint8_t>(bytes[offset])) |
             static_cast<std::size_t>(static_cast<uint8_t>(bytes[offset + 1])) << 8;
    };
    const std::size_t data = at + 30 + length(at + 26) + length(at + 28);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(data), member.compressed_size, '\0');
    break;
  }
  const fs::path damaged = batch.parent_path() / name;
  std::ofstream(damaged, std::ios::binary) << bytes;
  return damaged;
}

// A zip that is no batch of key-word lists, or a batch with a damaged
// list, is refused saying why on every road to a saved file: the command
// line, File > Open and the last-file item. A damaged list is named as
// the person chose it, with its number in the batch.
TEST_F(ProgramScriptTest, ADamagedOrForeignBatchZipIsRefusedSayingWhyOnEveryRoad) {
  const fs::path batch = MadeBatchZip();
  ASSERT_FALSE(batch.empty());
  std::string second;
  {
    platform::TZipReader reader;
    ASSERT_TRUE(reader.Open(batch.string())) << reader.LastError();
    ASSERT_EQ(reader.Members().size(), 2u);
    second = reader.Members()[1].name;
  }
  const fs::path word_lists = fFolder / "Z.zip";
  {
    platform::TZipWriter zip;
    ASSERT_TRUE(zip.OpenArchive(word_lists.string()));
    const std::string list = BytesOf(PathOf("speech.lst"));
    ASSERT_TRUE(zip.AddFromMemory("study.qwl", std::span(reinterpret_cast<const uint8_t*>(list.data()), list.size()),
                                  std::time(nullptr)));
    ASSERT_TRUE(zip.CloseArchive());
  }
  const fs::path zeroed = WithSecondMembersDataZeroed(batch, "zeroed.zip");
  const fs::path damaged_list = WithSecondListDamaged(batch, "damaged-list.zip");
  const auto in_batch = [&second](const fs::path& zip) {
    return "Failed to read " + second + ", number 2 in the batch " + zip.string() + ": ";
  };
  struct TZipCase {
    const char* name;
    fs::path zip;
    bool offered;  // its lists are offered, and the second is chosen
    std::string said;
  };
  const TZipCase zips[] = {
      {"second member's data zeroed", zeroed, true, in_batch(zeroed) + "it cannot be unpacked ("},
      {"second list zeroed after its header", damaged_list, true, in_batch(damaged_list) + "in "},
      {"a zip of word lists", word_lists, false,
       "Failed to read " + word_lists.string() +
           ": no batch of key-word lists: its first file, study.qwl, is a file of Word lists, not of this tool"},
  };
  struct TRoad {
    const char* name;
    std::string script;
    std::string answers;
    bool command_line;
  };
  for (const TZipCase& z : zips) {
    const TRoad roads[] = {
        {"the command line", "", "", true},
        {"File > Open", "command 3\nwait-idle\n", "open " + z.zip.string() + "\n", false},
        {"the last-file item", "command 161\nwait-idle\n", "", false},
    };
    for (const TRoad& road : roads) {
      SCOPED_TRACE(std::string(z.name) + " by " + road.name);
      fs::create_directories(fFolder / "home");
      std::ofstream(PathOf("home/settings.txt")) << "LastFileName.tool2=" << z.zip.string() << "\n";
      RunProgram(road.script + (z.offered ? "choose 1\nwait-idle\n" : "") + "quit\n",
                 road.answers + "_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM,
                 road.command_line ? "'" + z.zip.string() + "'" : "");
      const std::string said = ProgramSaid();
      const std::size_t first = said.find(z.said);
      EXPECT_NE(first, std::string::npos) << said;
      if (first != std::string::npos) {
        EXPECT_EQ(said.find("Failed to read", first + z.said.size()), std::string::npos) << "told once: " << said;
      }
      EXPECT_EQ(said.find("is not a Quillmark data file"), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace qm::app::testing
