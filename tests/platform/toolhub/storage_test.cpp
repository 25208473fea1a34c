// The settings folder: every record and scalar survives a save and a load,
// and a missing, damaged or unreadable file gives the defaults with a message.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/toolhub/defaults.h"
#include "platform/toolhub/record_fields.h"
#include "platform/toolhub/toolhub.h"
#include "platform/toolhub/toolhub_state.h"

#include <sys/stat.h>

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary directory of its own, so tests can run side by side without seeing
// each other's files.
class SettingsFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "toolhub-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string, and pattern holds
    // the real directory name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fRoot = pattern;
    // Only named here, not created: a test that writes nothing starts from a missing folder, and
    // Save has to make it.
    fFolder = (fRoot / "settings").string();
  }
  // remove_all deletes a symbolic link itself and does not follow it, which matters for the test
  // that links to a device.
  void TearDown() override { fs::remove_all(fRoot); }

  void WriteFile(const std::string& name, const std::string& contents) {
    fs::create_directories(fFolder);
    // Replaces a file that is already there. The temporary stream is closed at the end of the
    // statement, so the contents are complete before a state loads them.
    std::ofstream(fs::path(fFolder) / name, std::ios::binary) << contents;
  }
  // Searches Messages(), which also holds notes such as a missing file; Problems() leaves those
  // out.
  bool HasMessageContaining(const TToolhubState& state, const std::string& part) {
    for (const std::string& m : state.Messages())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path fRoot;
  std::string fFolder;
};

template <class TRecord>
void FillWithPattern(TRecord& rec, uint8_t seed) {
  // The step of 7 gives neighbouring bytes different values, and the sum wraps at 256. With seed 1
  // the bytes run 1, 8, 15, so a field that is shifted or swapped shows up.
  for (std::size_t i = 0; i < rec.bytes.size(); ++i)
    rec.bytes[i] = static_cast<uint8_t>(seed + i * 7);
}

// The pattern, with every setting whose meaning it breaks (a procedure of
// 0x7F) at its default, as a load of it gives.
template <class TRecord>
void FillWithAllowedPattern(TRecord& rec, uint8_t seed) {
  FillWithPattern(rec, seed);
  // Refusals are expected while the pattern is being cleaned and are dropped here. What remains
  // must load later without a single message.
  std::vector<std::string> refused;
  rec = ParseRecordText<TRecord>(FormatRecordText(rec), "pattern", refused);
}

TEST_F(SettingsFolderTest, EveryRecordRoundTrips) {
  TToolhubState written(fFolder);
  uint8_t seed = 1;
  TStoredRecords expected;
  // The comma fold runs from left to right, so the records get the seeds 1, 2, 3 and so on.
  // Different contents reveal a record saved under another one's name.
  std::apply([&](auto&... rec) { (FillWithAllowedPattern(rec, seed++), ...); }, expected);
  // decay_t strips the const reference from the deduced type, leaving the plain record type that
  // Record is asked for.
  std::apply([&](const auto&... rec) {
    ((written.Record<std::decay_t<decltype(rec)>>() = rec), ...);
  }, expected);
  ASSERT_TRUE(written.Save()) << ::testing::PrintToString(written.Messages());

  // A second state on the same folder can know the values only from the files, not from memory.
  TToolhubState read(fFolder);
  read.Load();
  EXPECT_TRUE(read.Messages().empty()) << ::testing::PrintToString(read.Messages());
  auto expectSame = [&](const auto& rec) {
    using TRecord = std::decay_t<decltype(rec)>;
    EXPECT_EQ(read.Record<TRecord>(), rec) << TRecord::kFileName;
  };
  std::apply([&](const auto&... rec) { (expectSame(rec), ...); }, expected);
}

TEST_F(SettingsFolderTest, ScalarsRoundTripWithTheirQualifiers) {
  TToolhubState written(fFolder);
  written.SetInt("TokenLimit", 2000);
  written.SetBool("FastMinimalProcessing", true, {"tool2"});
  // The scalar file holds one setting per line, so the line break, the tab and the backslash have
  // to be escaped on saving and restored on loading. The last three bytes are U+2019 in UTF-8 and
  // must come back unchanged.
  written.SetText("EndOfTextHeader", "</header>\n\tend \\ \xE2\x80\x99");
  written.SetText("LemmaMatchStopFilename", "/lists/stop.txt", {"kind2", "tool0"});
  ASSERT_TRUE(written.Save());

  TToolhubState read(fFolder);
  read.Load();
  EXPECT_EQ(read.GetInt("TokenLimit"), 2000);
  EXPECT_TRUE(read.GetBool("FastMinimalProcessing", {"tool2"}));
  // The value was set for tool2 only, so asking for tool0 must still give the default.
  EXPECT_FALSE(read.GetBool("FastMinimalProcessing", {"tool0"}));
  EXPECT_EQ(read.GetText("EndOfTextHeader"), "</header>\n\tend \\ \xE2\x80\x99");
  EXPECT_EQ(read.GetText("LemmaMatchStopFilename", {"kind2", "tool0"}), "/lists/stop.txt");
  // Both qualifiers count: a value stored for kind2 and tool0 is not found for kind2 and tool1.
  EXPECT_EQ(read.GetText("LemmaMatchStopFilename", {"kind2", "tool1"}), "");
}

// A lookup with a qualifier uses the line for that tool if there is one and otherwise the line
// without a qualifier. Here tool2 gets its own 3, while tool0 falls back to 1.
TEST_F(SettingsFolderTest, AValueForAllToolsServesEveryTool) {
  WriteFile(TToolhubState::kScalarFileName,
            "MatchActionWanted=1\nMatchActionWanted.tool2=3\n");
  TToolhubState state(fFolder);
  state.Load();
  EXPECT_EQ(state.GetInt("MatchActionWanted", {"tool0"}), 1);
  EXPECT_EQ(state.GetInt("MatchActionWanted", {"tool2"}), 3);
}

// Both settings can be set and the save succeeds, yet a new state reads their defaults, because
// they belong to one session.
TEST_F(SettingsFolderTest, SessionValuesAreNotSaved) {
  TToolhubState written(fFolder);
  written.SetInt("TimesEndOfTextHeaderCut", 9);
  written.SetText("TempURL", "file:///media/a.mp3");
  ASSERT_TRUE(written.Save());
  TToolhubState read(fFolder);
  read.Load();
  EXPECT_EQ(read.GetInt("TimesEndOfTextHeaderCut"), 0);
  EXPECT_EQ(read.GetText("TempURL"), "");
}

// A name the program does not know is carried from Load to Save, so saving does not delete a line
// that something else may need.
TEST_F(SettingsFolderTest, UnknownNamesSurviveASave) {
  WriteFile(TToolhubState::kScalarFileName, "SomeLaterSetting=kept\n");
  TToolhubState state(fFolder);
  state.Load();
  ASSERT_TRUE(state.Save());
  std::ifstream in(fs::path(fFolder) / TToolhubState::kScalarFileName);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("SomeLaterSetting=kept"), std::string::npos);
}

TEST_F(SettingsFolderTest, MissingFolderGivesTheDefaultsAndOneMessage) {
  TToolhubState state(fFolder);
  state.Load();
  // A missing folder is told once, not once more for each file that would be in it.
  ASSERT_EQ(state.Messages().size(), 1u);
  EXPECT_TRUE(HasMessageContaining(state, "no settings are saved in " + fFolder));
  EXPECT_EQ(state.Record<QM_keywords_settings_type32>().NumberWanted(), 500);
  EXPECT_EQ(state.GetInt("TokenLimit"), 1000);
}

TEST_F(SettingsFolderTest, MissingRecordFileIsNamed) {
  TToolhubState written(fFolder);
  // The save writes every file first, so the one removed next is the only one missing and exactly
  // one message is expected.
  ASSERT_TRUE(written.Save());
  fs::remove(fs::path(fFolder) / textsett_rec32::kFileName);
  TToolhubState read(fFolder);
  read.Load();
  ASSERT_EQ(read.Messages().size(), 1u);
  EXPECT_TRUE(HasMessageContaining(read, "text_settings.txt is missing"));
  EXPECT_EQ(read.Record<textsett_rec32>().LCID(), 1033);
}

TEST_F(SettingsFolderTest, ABinaryRecordFileOfAnEarlierVersionIsIgnoredWithAMessage) {
  // The name ends in .dat, while the record's own file is keywords_settings.txt, so the contents
  // must not be taken as settings.
  WriteFile("keywords_settings.dat", std::string(2664, '\x7F'));
  TToolhubState state(fFolder);
  state.Load();
  EXPECT_TRUE(HasMessageContaining(state, "keywords_settings.dat holds settings in the binary form of an earlier version; it is ignored"));
  QM_keywords_settings_type32 defaults;
  // The whole record is compared, so not even one byte of the 0x7F filling may have got into it.
  FillDefaults(defaults);
  EXPECT_EQ(state.Record<QM_keywords_settings_type32>(), defaults);
}

TEST_F(SettingsFolderTest, BinaryBytesInARecordTextFileGiveTheDefaults) {
  TToolhubState written(fFolder);
  // Saving 9 first makes the check at the end meaningful: a result of 3 can only be the default,
  // not the value saved before the file was overwritten.
  written.Record<QM_keywords_settings_type32>().SetMinFrequency(9);
  ASSERT_TRUE(written.Save());
  WriteFile(QM_keywords_settings_type32::kFileName, std::string(2664, '\0'));

  TToolhubState read(fFolder);
  read.Load();
  EXPECT_TRUE(HasMessageContaining(read, "keywords_settings.txt is not a text file; using the defaults"));
  EXPECT_EQ(read.Record<QM_keywords_settings_type32>().MinFrequency(), 3);
}

// A settings file's name may lead to something no file: a named pipe,
// which an open for reading would wait on for a writer, a device that
// never ends, or a file of gigabytes. None is read; each is a problem that
// says what it is, and the settings keep their defaults.
TEST_F(SettingsFolderTest, WhatIsNoRegularFileOfASaneSizeIsNotReadAndSaysWhy) {
  fs::create_directories(fFolder);
  const fs::path folder(fFolder);
  // If Load opened the pipe, it would wait for a writer and the test would hang instead of
  // failing.
  ASSERT_EQ(::mkfifo((folder / TToolhubState::kScalarFileName).c_str(), 0600), 0);
  // The type that counts is that of the link's target, here a device that supplies zeros without
  // end.
  fs::create_symlink("/dev/zero", folder / textsett_rec32::kFileName);
  {
    // The inner block closes the stream, so the file has its full size on disk before Load looks
    // at it.
    std::ofstream huge(folder / QM_keywords_settings_type32::kFileName, std::ios::binary);
    // One byte written at position 2^30 makes the file 1 GiB and one byte long, which the message
    // rounds to 1,024.0 MB.
    huge.seekp(int64_t{1} << 30);  // a hole: no room on the disk
    huge << '\n';
  }
  TToolhubState state(fFolder);
  state.Load();
  // Searches Problems() and not Messages(), since these files must count as real problems and not
  // as mere notes.
  const auto said = [&](const std::string& part) {
    for (const std::string& p : state.Problems())
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(said("settings.txt is a named pipe, not a file; using the defaults"))
      << ::testing::PrintToString(state.Problems());
  EXPECT_TRUE(said("text_settings.txt is a character device, not a file; using the defaults"));
  EXPECT_TRUE(said("keywords_settings.txt is 1,024.0 MB, more than the 64.0 MB such a file may be; using the defaults"));
  EXPECT_EQ(state.Record<textsett_rec32>().LCID(), 1033);
  EXPECT_EQ(state.Record<QM_keywords_settings_type32>().MinFrequency(), 3);
}

TEST_F(SettingsFolderTest, ADamagedValueIsAProblemAMissingFileIsNot) {
  WriteFile(QM_keywords_settings_type32::kFileName, "# edited\nmax_p = small\n");
  TToolhubState state(fFolder);
  state.Load();
  // The other settings files are missing as well, but that is told only in Messages(), so the bad
  // value is the single problem.
  ASSERT_EQ(state.Problems().size(), 1u) << ::testing::PrintToString(state.Problems());
  EXPECT_NE(state.Problems()[0].find("keywords_settings.txt line 2: \"small\" is not a decimal number; max_p keeps its default"),
            std::string::npos);
  EXPECT_TRUE(HasMessageContaining(state, "text_settings.txt is missing"));
  EXPECT_FLOAT_EQ(state.Record<QM_keywords_settings_type32>().MaxPValue(), 0.000001f);
}

// An editor may save the file with a byte-order mark, or as UTF-16.
TEST_F(SettingsFolderTest, AFileWithAByteOrderMarkOrInUtf16IsRead) {
  const std::string lines = "reference_corpus = \"/corpora/r\u00E9f.lst\"\nmin_frequency = 7\n";
  // Builds the file byte by byte, mark included, so the result does not depend on the byte order
  // of the host.
  const auto utf16 = [&](bool big_endian) {
    // The line ends here are CR LF, while the UTF-8 text above uses LF, so both kinds are read.
    const std::u16string units = u"reference_corpus = \"/corpora/r\u00E9f.lst\"\r\nmin_frequency = 7\r\n";
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      // The braces build a string of exactly two characters. Most units here have a zero high
      // byte, which would end a C string; é, 0x00E9, becomes 00 E9 or E9 00.
      bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  // Three contents with the same two settings: UTF-8 with a mark, then UTF-16 low byte first and
  // high byte first.
  for (const std::string& contents : {"\xEF\xBB\xBF" + lines, utf16(false), utf16(true)}) {
    WriteFile(QM_keywords_settings_type32::kFileName, contents);
    TToolhubState read(fFolder);
    read.Load();
    EXPECT_TRUE(read.Problems().empty()) << ::testing::PrintToString(read.Problems());
    EXPECT_EQ(read.Record<QM_keywords_settings_type32>().MinFrequency(), 7);
    EXPECT_EQ(read.Record<QM_keywords_settings_type32>().ReferenceCorpusName(), u"/corpora/r\u00E9f.lst");
  }
}

// A value its storage holds but its meaning does not, in the file of the
// record it belongs to; the record loaded is its defaults.
struct TOutsideItsMeaning {
  const char* name;
  const char* file;
  // Written exactly as "name = value", because the test takes the name up to the first space and
  // the value from behind "= ".
  const char* line;
  // The text the message gives in brackets, compared word for word.
  const char* allowed;
  // The cases are about different record types, but all parameters of a suite share one type. The
  // function hides the record type, so the struct need not be a template.
  std::function<bool(TToolhubState&)> kept_defaults;
};

// Whether the state's record of that type is its defaults.
template <class TRecord>
std::function<bool(TToolhubState&)> KeptDefaults() {
  return [](TToolhubState& state) {
    // A fresh record is filled at each call and compared as a whole, so a change to any other
    // setting would show too.
    TRecord defaults;
    FillDefaults(defaults);
    return state.Record<TRecord>() == defaults;
  };
}

// The file name and the check for defaults both come from TRecord, so a case cannot write one
// record's file and test another's.
template <class TRecord>
TOutsideItsMeaning Outside(const char* name, const char* line, const char* allowed) {
  return {name, TRecord::kFileName, line, allowed, KeptDefaults<TRecord>()};
}

// The temporary folder comes from SettingsFolderTest, which is already a gtest fixture;
// WithParamInterface adds the parameter without bringing in a second Test base.
class SettingOutsideItsMeaning : public SettingsFolderTest,
                                 public ::testing::WithParamInterface<TOutsideItsMeaning> {};

TEST_P(SettingOutsideItsMeaning, IsRefusedNamingFileLineValueAndWhatIsAllowed) {
  const TOutsideItsMeaning& bad = GetParam();
  WriteFile(bad.file, std::string("# edited by hand\n") + bad.line + "\n");
  TToolhubState state(fFolder);
  state.Load();
  const std::string line(bad.line);
  // From "cluster.max_length = 103" this takes "cluster.max_length", and the next statement takes
  // "103".
  const std::string name = line.substr(0, line.find(' '));
  const std::string value = line.substr(line.find("= ") + 2);
  ASSERT_EQ(state.Problems().size(), 1u) << ::testing::PrintToString(state.Problems());
  // The whole message is compared, path included. The value is quoted as it stands in the file, so
  // 0x20 is expected as "0x20" and not as 32.
  EXPECT_EQ(state.Problems()[0], (fs::path(fFolder) / bad.file).string() + " line 2: \"" + value +
                                     "\" is outside what " + name + " allows (" + bad.allowed + "); " + name +
                                     " keeps its default");
  EXPECT_TRUE(bad.kept_defaults(state));
}

using TConc = TConcSettingsRec32;
using TIndex = TWordlistIndexSettingsRec;
using TColours = TColoursAndTypefacesRec;
using TRuler = TRulerAndPlotColoursRec;
// A colour has a zero top byte, or a top byte of 0xFF with a number in the lowest byte alone.
// 0x01000000 and 0xFF000100 therefore both fail.
constexpr const char* kColours = "0x00000000 .. 0x00FFFFFF, or a desktop colour 0xFF000000 .. 0xFF0000FF";
// The field is a signed 16-bit number, where 65001 is stored as 65001 - 65536 = -535.
constexpr const char* kCodePages =
    "437, 874, 932, 936, 949, 950, 1250 .. 1258, or -535 for UTF-8 (65001 in the field's 16 bits)";

// Several values lie just past a limit, such as 0 where 1 is the least, 7 for a boundary of 0 to
// 6, or 0x20, which is 32, for bits worth at most 31. The limits differ between records: a cluster
// may have 102 words in the index but 101 in the concordance.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingOutsideItsMeaning,
    ::testing::Values(
        Outside<TConc>("NoLinesWanted", "entries_wanted_per_search_word = -1", "1 .. 2147483647"),
        Outside<TConc>("NegativeMergeCount", "lines_after_merge = -5", "0 .. 2147483647"),
        Outside<TConc>("CollocatesBeyondTheLine", "collocate_horizon_right = 55", "0 .. 50"),
        Outside<TConc>("NegativeContextHorizon", "context_horizon_left = -3", "0 .. 50"),
        Outside<TConc>("ClusterStartBeyondTheLine", "cluster_size_largest = 200", "0 .. 50"),
        Outside<TConc>("ClustersOfNoOccurrence", "min_cluster_frequency = 0", "1 .. 32767"),
        Outside<TConc>("ClusterLongerThanALine", "max_cluster_length = 500", "1 .. 101"),
        Outside<TConc>("NoSuchBoundary", "collocates_stop_at = 7", "0 .. 6"),
        Outside<TConc>("NoSuchBarrier", "barrier_level = 9", "0 .. 6"),
        Outside<TConc>("NoSuchMeasure", "association_measure = 6", "0 .. 5"),
        Outside<TConc>("NoSuchHideBit", "hide_options = 0x20", "0 .. 31"),
        Outside<TConc>("NoSuchFormat", "format_byte = 4", "0 .. 3"),
        Outside<TConc>("NegativeCharacters", "characters_for_text_only = -1", "0 .. 2147483647"),
        Outside<TIndex>("IndexClusterTooLong", "cluster.max_length = 103", "1 .. 102"),
        Outside<TIndex>("IndexClusterOfNoWords", "cluster.min_length = 0", "1 .. 102"),
        Outside<TIndex>("IndexPercentAboveAHundred", "cluster.max_percent = 150", "0 .. 100"),
        Outside<TIndex>("IndexNoSuchBoundary", "cluster.stop_at = 7", "0 .. 6"),
        Outside<TIndex>("IndexNegativeSeconds", "cluster.max_seconds = -1", "0 .. 2147483647"),
        Outside<TIndex>("IndexNegativeFrequency", "min_type_frequency = -2", "0 .. 2147483647"),
        Outside<TIndex>("IndexNegativeTokens", "tokens_not_counted = -1", "0 .. 2147483647"),
        Outside<TIndex>("IndexNoSuchStopListUse", "relationships.stop_list_use = 4", "0 .. 3"),
        Outside<TIndex>("IndexEmptySpan", "relationships.span = 0", "1 .. 2147483647"),
        Outside<TIndex>("IndexNoSuchSpanBoundary", "relationships.stop_at = 9", "0 .. 6"),
        Outside<TColours>("TextColourWithAHighByte", "text_colour = 0x01000000", kColours),
        Outside<TColours>("NegativeCloudColour", "cloud_colour.words = -1", kColours),
        Outside<TColours>("NotADesktopColour", "extra_font.0 = 0xFF000100", kColours),
        Outside<TColours>("ExtraFontTooBig", "extra_font.2 = 300", "0 .. 255"),
        Outside<TRuler>("OneDivision", "plot_divisions = 1", "2 .. 1000"),
        Outside<TRuler>("NegativeDivisions", "plot_divisions = -8", "2 .. 1000"),
        Outside<TRuler>("RulerColourWithAHighByte", "colour.1 = 0x80000000", kColours),
        Outside<TKWDBSettingsRec>("NoSuchStatistic", "association_statistic = 9", "0 .. 5"),
        Outside<TKWDBSettingsRec>("NegativeListCount", "min_keywords_in_list = -1", "0 .. 2147483647"),
        Outside<TWordCloudSettingsRec>("NoSuchShape", "background_shape = 99", "0 .. 4"),
        Outside<TPrinterInfoRec>("NoUnitsPerInch", "units_per_inch = 0", "1 .. 2147483647"),
        Outside<TPrinterInfoRec>("NegativePageSide", "page.left = -10", "0 .. 2147483647"),
        Outside<textsett_rec32>("NoSuchCodePage", "code_page = -1", kCodePages),
        Outside<textsett_rec32>("UnknownCodePage", "code_page = 1200", kCodePages),
        Outside<textsett_rec32>("UnknownLanguage", "lcid = 77", "a language number this program knows"),
        Outside<TCollocateScriptSettingsRec>("NegativeCollocates", "min_collocates = -1", "0 .. 2147483647"),
        Outside<TCollocateScriptSettingsRec>("NegativeWordLength", "max_word_length = -1", "0 .. 2147483647"),
        Outside<DetConsistSettings>("NegativeLists", "min_lists = -1", "0 .. 2147483647"),
        Outside<DetConsistSettings>("NegativeTotal", "min_total_frequency = -1", "0 .. 2147483647"),
        Outside<TMovingWindowSettingsRec>("NegativeCommonest", "commonest_words = -1", "0 .. 2147483647"),
        Outside<TMovingWindowSettingsRec>("NegativeWindowFrequency", "min_frequency_in_window = -1",
                                          "0 .. 2147483647")),
    [](const auto& info) { return std::string(info.param.name); });

// A shortest above its longest, in whichever order the lines come: both
// keep their defaults, told at the later line.
struct TOutOfOrder {
  const char* name;
  const char* file;
  const char* lines;
  // Everything after the file's path, so it starts with the space that separates the two.
  const char* told;
  std::function<bool(TToolhubState&)> kept_defaults;
};

template <class TRecord>
TOutOfOrder OutOfOrder(const char* name, const char* lines, const char* told) {
  return {name, TRecord::kFileName, lines, told, KeptDefaults<TRecord>()};
}

class SettingsOutOfOrder : public SettingsFolderTest, public ::testing::WithParamInterface<TOutOfOrder> {};

TEST_P(SettingsOutOfOrder, AreRefusedTogether) {
  const TOutOfOrder& bad = GetParam();
  WriteFile(bad.file, bad.lines);
  TToolhubState state(fFolder);
  state.Load();
  // Two settings are refused, but they are told together as one problem.
  ASSERT_EQ(state.Problems().size(), 1u) << ::testing::PrintToString(state.Problems());
  EXPECT_EQ(state.Problems()[0], (fs::path(fFolder) / bad.file).string() + bad.told);
  // Neither half of the pair may stay: keeping 9 for the shortest while the longest goes back to
  // its default could leave the two out of order again.
  EXPECT_TRUE(bad.kept_defaults(state));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SettingsOutOfOrder,
    ::testing::Values(
        OutOfOrder<QM_keywords_settings_type32>(
            "LinkSpans", "min_link_span = 9\nmax_link_span = 5\n",
            " line 2: min_link_span 9 is above max_link_span 5; both keep their defaults"),
        OutOfOrder<QM_keywords_settings_type32>(
            "LinkSpansTheOtherWayRound", "max_link_span = 5\n# a comment\nmin_link_span = 9\n",
            " line 3: min_link_span 9 is above max_link_span 5; both keep their defaults"),
        OutOfOrder<TConcSettingsRec32>(
            "ClusterLengths", "min_cluster_length = 8\nmax_cluster_length = 3\n",
            " line 2: min_cluster_length 8 is above max_cluster_length 3; both keep their defaults"),
        OutOfOrder<TWordlistIndexSettingsRec>(
            "IndexClusterLengths", "cluster.min_length = 9\ncluster.max_length = 4\n",
            " line 2: cluster.min_length 9 is above cluster.max_length 4; both keep their defaults"),
        OutOfOrder<TCollocateScriptSettingsRec>(
            "CollocateTexts", "min_texts = 10\nmax_texts = 2\n",
            " line 2: min_texts 10 is above max_texts 2; both keep their defaults")),
    [](const auto& info) { return std::string(info.param.name); });

// The desktop scheme's colours (window text, button face) are colours.
TEST_F(SettingsFolderTest, ADesktopColourIsAColour) {
  // Both values have the top byte 0xFF and a low byte of 8 or 15, within the range for desktop
  // colours.
  WriteFile(TColoursAndTypefacesRec::kFileName, "text_colour = 0xFF000008\ncloud_colour.background = 0xFF00000F\n");
  TToolhubState state(fFolder);
  state.Load();
  EXPECT_TRUE(state.Problems().empty()) << ::testing::PrintToString(state.Problems());
  EXPECT_EQ(state.Record<TColoursAndTypefacesRec>().TextColour(), 0xFF000008u);
  // Index 1 is the colour that the file calls cloud_colour.background.
  EXPECT_EQ(state.Record<TColoursAndTypefacesRec>().CloudColour(1), 0xFF00000Fu);
}

// Every record as a first run saves it reads back without a word.
TEST_F(SettingsFolderTest, TheDefaultsAreWithinWhatEverySettingAllows) {
  // A default outside its own limits would be written by the first save and then refused at every
  // later start.
  TToolhubState written(fFolder);
  ASSERT_TRUE(written.Save());
  TToolhubState read(fFolder);
  read.Load();
  EXPECT_TRUE(read.Problems().empty()) << ::testing::PrintToString(read.Problems());
}

TEST_F(SettingsFolderTest, AChangeMadeInTheTextFileIsRead) {
  TToolhubState written(fFolder);
  ASSERT_TRUE(written.Save());
  const fs::path file = fs::path(fFolder) / QM_keywords_settings_type32::kFileName;
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Closed before the same file is written again further down.
  in.close();
  const std::string old_line = "min_frequency = 3\n";
  // Without this stop, a changed default would make find return npos, and replace would throw
  // instead of showing the text.
  ASSERT_NE(text.find(old_line), std::string::npos) << text;
  // One line becomes two, which covers both a value edited by hand and a setting typed in by hand.
  text.replace(text.find(old_line), old_line.size(), "min_frequency = 7\nreference_corpus = \"/corpora/ref.lst\"\n");
  WriteFile(QM_keywords_settings_type32::kFileName, text);

  TToolhubState read(fFolder);
  read.Load();
  EXPECT_TRUE(read.Messages().empty()) << ::testing::PrintToString(read.Messages());
  EXPECT_EQ(read.Record<QM_keywords_settings_type32>().MinFrequency(), 7);
  EXPECT_EQ(read.Record<QM_keywords_settings_type32>().ReferenceCorpusName(), u"/corpora/ref.lst");
}

// A choice kept between runs rewrites its own line only: a person's lines,
// comments (even one naming the setting) and line ends stay; a setting
// without a line gets one at the end; a missing file is written whole.
TEST_F(SettingsFolderTest, AKeptSettingChangesItsOwnLineOnly) {
  struct TCase {
    const char* name;
    std::string keywords_file;  // as the person left it; "-": missing
    std::string scalar_file;
  };
  const TCase cases[] = {
      {"lines there", "# mine\r\nreference_corpus = \"/old.lst\"\r\n# reference_corpus = \"/x\"\r\nmin_frequency = 4\r\n",
       "# by hand\nLastFileName.tool0=/old.lst\nRandomRange=70"},
      {"no lines", "# mine\nmin_frequency = 4", "RandomRange=70\n"},
      {"no files", "-", "-"},
  };
  for (const TCase& c : cases) {
    // Each case starts with an empty folder, so files kept by the case before cannot stand in for
    // a missing one.
    fs::remove_all(fFolder);
    fs::create_directories(fFolder);
    if (c.keywords_file != "-") WriteFile(QM_keywords_settings_type32::kFileName, c.keywords_file);
    if (c.scalar_file != "-") WriteFile(TToolhubState::kScalarFileName, c.scalar_file);
    TToolhubState state(fFolder);
    state.Load();
    // The quotation marks in the name have to be escaped in the record file, as the expected text
    // below shows.
    state.Record<QM_keywords_settings_type32>().SetReferenceCorpusName(u"/corpora/new \"ref\".lst");
    state.SetText("LastFileName", "/texts/a\tb.lst", {"tool0"});
    state.SetInt("RandomRange", 9);  // changed but not kept
    // KeepField writes one setting of a record to its file and KeepScalar one scalar with its
    // qualifiers; neither saves the rest of the state.
    ASSERT_TRUE(state.KeepField<QM_keywords_settings_type32>("reference_corpus")) << c.name;
    ASSERT_TRUE(state.KeepScalar("LastFileName", {"tool0"})) << c.name;

    // Read in binary mode, so that the line ends are compared exactly as they stand on disk.
    const auto read = [this](const char* name) {
      std::ifstream in(fs::path(fFolder) / name, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string keywords_text = read(QM_keywords_settings_type32::kFileName);
    const std::string scalar_text = read(TToolhubState::kScalarFileName);
    if (c.keywords_file == "# mine\nmin_frequency = 4") {
      // rfind from position 0 tests whether the text starts this way. The file had no final line
      // break, so one is added to end its last line; after an empty line the new setting follows
      // with its own comment.
      EXPECT_EQ(keywords_text.rfind(c.keywords_file + "\n\n# The reference corpus", 0), 0u) << keywords_text;
      // This file already ended with a line break, so the new line follows directly.
      EXPECT_EQ(scalar_text, c.scalar_file + "LastFileName.tool0=/texts/a\\tb.lst\n");
    } else if (c.keywords_file != "-") {
      // Only the value on the active line changes. Its CR LF stays, and so does the commented line
      // with the same name.
      EXPECT_EQ(keywords_text, "# mine\r\nreference_corpus = \"/corpora/new \\\"ref\\\".lst\"\r\n"
                               "# reference_corpus = \"/x\"\r\nmin_frequency = 4\r\n");
      // The file still ends without a line break, and RandomRange is still 70 although the state
      // holds 9.
      EXPECT_EQ(scalar_text, "# by hand\nLastFileName.tool0=/texts/a\\tb.lst\nRandomRange=70");
    }
    TToolhubState next_run(fFolder);
    next_run.Load();
    EXPECT_TRUE(next_run.Problems().empty()) << c.name << ::testing::PrintToString(next_run.Problems());
    EXPECT_EQ(next_run.Record<QM_keywords_settings_type32>().ReferenceCorpusName(), u"/corpora/new \"ref\".lst") << c.name;
    EXPECT_EQ(next_run.GetText("LastFileName", {"tool0"}), "/texts/a\tb.lst") << c.name;
    // 4 comes from the person's file; 3 is the default when there was no file.
    EXPECT_EQ(next_run.Record<QM_keywords_settings_type32>().MinFrequency(), c.keywords_file == "-" ? 3 : 4) << c.name;
    // Even a file written whole must not carry the 9 that was changed but not kept, so 100, the
    // default, is expected there.
    EXPECT_EQ(next_run.GetInt("RandomRange"), c.scalar_file == "-" ? 100 : 70) << c.name;
  }
  TToolhubState in_memory("");
  // A state that works in memory has no file to keep a choice in, and KeepScalar says so by its
  // result.
  EXPECT_FALSE(in_memory.KeepScalar("LastFileName", {"tool0"}));
}

// Copies of the program running side by side, each keeping a choice of
// its own at the same moment, lose none of them: each change is made to the
// file as the others left it, never to a text read before they wrote.
TEST_F(SettingsFolderTest, ChoicesKeptAtOnceByCopiesSideBySideAreAllKept) {
  constexpr int kCopies = 8;
  const auto tool = [](int copy) { return "tool" + std::to_string(copy); };
  const auto file = [](int copy) { return "/lists/copy " + std::to_string(copy) + ".qkw"; };
  // A lost update depends on timing and may not show in one attempt, so the race is run five times
  // from a fresh folder.
  for (int round = 0; round < 5; ++round) {
    fs::remove_all(fFolder);
    WriteFile(TToolhubState::kScalarFileName, "# mine\nRandomRange=70\n");
    std::vector<std::unique_ptr<TToolhubState>> copies;
    for (int copy = 0; copy < kCopies; ++copy) {
      copies.push_back(std::make_unique<TToolhubState>(fFolder));
      // All copies load before any of them writes, so each holds a text without the others'
      // choices. Writing that text back would delete them.
      copies.back()->Load();
      copies.back()->SetText("LastFileName", file(copy), {tool(copy)});
    }
    // Holds every thread until all eight have arrived, so that the calls to KeepScalar start as
    // close together as possible.
    std::latch ready(kCopies);
    std::atomic<int> kept = 0;
    {
      // The jthreads join when this vector is destroyed at the end of the block, so kept has its
      // final value below and the captured references outlive the threads.
      std::vector<std::jthread> running;
      // The loop variable is captured by value, since it goes on changing while the threads run.
      for (int copy = 0; copy < kCopies; ++copy)
        running.emplace_back([&, copy] {
          ready.arrive_and_wait();
          // Each thread uses a state of its own; only the file and the atomic counter are shared.
          if (copies[copy]->KeepScalar("LastFileName", {tool(copy)})) ++kept;
        });
    }
    EXPECT_EQ(kept, kCopies);
    TToolhubState next_run(fFolder);
    next_run.Load();
    EXPECT_TRUE(next_run.Problems().empty()) << ::testing::PrintToString(next_run.Problems());
    // The line that was there before any copy wrote must survive all eight changes too.
    EXPECT_EQ(next_run.GetInt("RandomRange"), 70);
    for (int copy = 0; copy < kCopies; ++copy)
      EXPECT_EQ(next_run.GetText("LastFileName", {tool(copy)}), file(copy)) << "round " << round;
  }
}

TEST_F(SettingsFolderTest, UnreadableScalarLinesAreReportedByLineNumber) {
  // Good and bad lines are mixed on purpose: a bad one is reported by its number, and the reading
  // goes on behind it.
  WriteFile(TToolhubState::kScalarFileName,
            "# comment\n"
            "TokenLimit=3000\n"
            "no equals sign\n"
            "Logging=perhaps\n"
            "bad name=1\n"
            "EndOfTextHeader=trailing\\\n"
            "MinimumWordLength=2\r\n"
            "TokenLimit=0\n"
            "RandomRange=12\n"
            "MatchActionWanted.tool2=5\n");
  TToolhubState state(fFolder);
  state.Load();
  EXPECT_TRUE(HasMessageContaining(state, "settings.txt line 3: no \"=\""));
  EXPECT_TRUE(HasMessageContaining(state, "\"perhaps\" is not a valid value of Logging"));
  EXPECT_TRUE(HasMessageContaining(state, "settings.txt line 5:"));
  EXPECT_TRUE(HasMessageContaining(state, "settings.txt line 6:"));
  // A basis of 0 running words would divide by zero later: the last line
  // for the name is refused and the default stands.
  EXPECT_TRUE(HasMessageContaining(state, "\"0\" is not a valid value of TokenLimit"));
  EXPECT_EQ(state.GetInt("TokenLimit"), 1000);
  EXPECT_TRUE(HasMessageContaining(state, "\"5\" is not a valid value of MatchActionWanted.tool2"));
  // 4 is the default for tool2, which stands when the 5 in the file is refused.
  EXPECT_EQ(state.GetInt("MatchActionWanted", {"tool2"}), 4);
  EXPECT_EQ(state.GetInt("RandomRange"), 12);
  EXPECT_FALSE(state.GetBool("Logging"));
  EXPECT_EQ(state.GetText("EndOfTextHeader"), "");
  // The line ended in CR LF, and the CR must not become part of the number.
  EXPECT_EQ(state.GetInt("MinimumWordLength"), 2);
}

TEST_F(SettingsFolderTest, FailedSaveReportsItAndLeavesNoTemporaryFiles) {
  fs::create_directories(fRoot);
  // An ordinary file takes the folder's name, so the folder cannot be created and the save has to
  // fail.
  std::ofstream(fFolder) << "a file where the folder should be";
  TToolhubState state(fFolder);
  EXPECT_FALSE(state.Save());
  EXPECT_FALSE(state.Messages().empty());
  // Only that blocking file may be in the root, so a temporary file left beside the folder would
  // raise the count to 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(fRoot), fs::directory_iterator()), 1);
}

TEST_F(SettingsFolderTest, SaveLeavesOnlyTheSettingsFiles) {
  TToolhubState state(fFolder);
  ASSERT_TRUE(state.Save());
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fFolder)) {
    ++files;
    EXPECT_EQ(entry.path().string().find(".XXXXXX"), std::string::npos);
  }
  // One file for each record type plus the scalar file; a temporary file left behind would make
  // the count too high.
  EXPECT_EQ(files, std::tuple_size_v<TStoredRecords> + 1);
}

// Checks the table of defaults against its own rules, since a refused value falls back to the
// default and that has to be usable.
TEST(ScalarDefaults, EveryDefaultIsAValidValueOfItsSetting) {
  for (const TScalarDefault& setting : ScalarDefaults())
    EXPECT_TRUE(IsValidScalarValue(setting, setting.value)) << setting.name;
}

TEST(InMemorySettings, NeitherReadNorWrite) {
  TToolhubState state("");
  state.SetInt("TokenLimit", 7);
  state.Load();
  EXPECT_TRUE(state.Messages().empty());
  // Load sets the scalars back to their defaults even when nothing is read, so the 7 set before it
  // is gone.
  EXPECT_EQ(state.GetInt("TokenLimit"), 1000);
  EXPECT_FALSE(state.Save());
  // There was no message after Load, so this one comes from the refused save.
  EXPECT_EQ(state.Messages().size(), 1u);
}

// A wrong name in code throws at once, with no Load needed first, whereas an unknown name in the
// settings file is kept without a fuss.
TEST(ScalarDefaults, UnknownNamesAreAProgrammingError) {
  TToolhubState state("/nonexistent");
  EXPECT_THROW(state.GetBool("NoSuchSetting"), std::logic_error);
  EXPECT_THROW(state.SetInt("NoSuchSetting", 1), std::logic_error);
}

}  // namespace
}  // namespace qm::platform
