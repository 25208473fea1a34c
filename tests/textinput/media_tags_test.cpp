// Media tags resolved to a media file and a time window, by each marker mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/media_tags.h"

namespace qm::textinput {
namespace {

namespace fs = std::filesystem;

class MediaTagsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("qm_media_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "settings");
    platform::SetSettingsFolder((folder_ / "settings").string());
    // One extension has its dot and the other has not; "wav" must still lead to talk.wav.
    markers_.extensions = {u".mp3", u"wav", u"", u"", u"", u""};
    markers_.media_folder = platform::Utf8ToUtf16(folder_.string());
    markers_.default_seconds = 5;
    Touch("clip.mp3");
    Touch("talk.wav");
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }
  std::string Text(const std::string& name) const { return (folder_ / name).string(); }
  std::u16string Path(const std::string& name) const { return platform::Utf8ToUtf16((folder_ / name).string()); }
  // Hands over the markers anew on each call, so a test may change markers_ between calls. The
  // text's file is never created; only its path is used.
  TStringIntAndBoolean Resolve(std::u16string_view tag, const std::string& text = "talk.txt", int32_t lines = 1) {
    platform::SetMediaMarkers(markers_);
    return ProcessedMediaTags(tag, Text(text), lines);
  }
  // The window is not part of the result but is left with the platform in milliseconds, so read it
  // before another tag is resolved.
  static std::pair<int64_t, int64_t> Window() {
    int64_t start = 0, duration = 0;
    platform::GetTempDoubleInt64(start, duration);
    return {start, duration};
  }

  fs::path folder_;
  platform::TMediaMarkersRec markers_;
};

TEST_F(MediaTagsTest, FileNamedInTheTag) {
  markers_.mode = 0;
  markers_.filename_start_marker = u"file=";
  // FILE= matches the marker in spite of its case. The numbers after the name are start and
  // duration in seconds: 12.5 gives 12500 and 3 gives 3000.
  const TStringIntAndBoolean r = Resolve(u"<sound FILE=clip.mp3 12.5 3>");
  ASSERT_TRUE(r.found) << platform::Utf16ToUtf8(r.text);
  EXPECT_EQ(r.text, Path("clip.mp3"));
  EXPECT_EQ(platform::GetTempURL(), Path("clip.mp3"));
  EXPECT_EQ(platform::GetTempFilename(), Path("talk.txt"));
  EXPECT_EQ(Window(), std::make_pair(int64_t{12500}, int64_t{3000}));
}

TEST_F(MediaTagsTest, SameFileWordTakesTheTextsOwnName) {
  markers_.mode = 0;
  markers_.filename_start_marker = u"file=";
  // A decimal comma counts as a point, so 2,5 is 2500 ms. With no second number the duration is
  // the default 5 seconds.
  const TStringIntAndBoolean r = Resolve(u"<sound file=SAME_FILE 2,5>");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.text, Path("talk.wav"));
  EXPECT_EQ(Window(), std::make_pair(int64_t{2500}, int64_t{5000}));
}

TEST_F(MediaTagsTest, FailuresSayWhy) {
  markers_.mode = 0;
  // Must come before the marker is set, as it is the empty marker that gives this code.
  EXPECT_EQ(Resolve(u"<sound file=clip.mp3>").code, kMediaStartOfFilenameUndefined);
  markers_.filename_start_marker = u"file=";
  const TStringIntAndBoolean no_marker = Resolve(u"<sound clip.mp3>");
  EXPECT_FALSE(no_marker.found);
  EXPECT_NE(no_marker.text.find(u"<sound clip.mp3>"), std::u16string::npos);
  EXPECT_FALSE(Resolve(u"<sound file=missing.mp3>").found);
  markers_.mode = 2;
  EXPECT_EQ(Resolve(u"<intro>").code, kMediaLookupTableNotFound);
}

TEST_F(MediaTagsTest, SameNameAsTheText) {
  markers_.mode = 1;
  const TStringIntAndBoolean r = Resolve(u"<t SAME_FILE 1,5>");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.text, Path("talk.wav"));
  EXPECT_EQ(Window(), std::make_pair(int64_t{1500}, int64_t{5000}));
  // No media file is called silent, so the name alone is not enough.
  EXPECT_FALSE(Resolve(u"<t 1>", "silent.txt").found);
}

TEST_F(MediaTagsTest, LookupTableByTheTag) {
  markers_.mode = 2;
  markers_.lookup_table_filename = Path("table.txt");
  // The key matches "<intro>" in spite of its capital and the blanks around the equals sign. The
  // file name has no path and is found in the media folder.
  std::ofstream(folder_ / "table.txt") << "other=talk.wav\nIntro = clip.mp3 10 4\n";
  const TStringIntAndBoolean r = Resolve(u"<intro>");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.text, Path("clip.mp3"));
  EXPECT_EQ(Window(), std::make_pair(int64_t{10000}, int64_t{4000}));
  EXPECT_FALSE(Resolve(u"<outro>").found);
}

TEST(MediaTimeWindow, WordsMarginsAndDefaults) {
  EXPECT_EQ(MediaTimeWindow(u"at START 10 for DUR 4", u"start", u"dur", 5, 1, 1).start, 10000);
  // Three lines with a margin of 1 widen the window by 2 seconds on each side: 10 - 2 = 8 for the
  // start, 2 + 4 + 2 = 8 for the duration. A single line, as above, is not widened.
  const TMediaWindow widened = MediaTimeWindow(u"START 10 DUR 4", u"start", u"dur", 5, 1, 3);
  EXPECT_EQ(widened.start, 8000);
  EXPECT_EQ(widened.duration, 8000);
  EXPECT_EQ(MediaTimeWindow(u"START 1", u"start", u"", 5, 2, 2).start, 0);  // never before the start
  // The duration word may itself be a number; the tag does not contain 7, and it is taken as 7
  // seconds instead of the default 5.
  EXPECT_EQ(MediaTimeWindow(u"START 1", u"start", u"7", 5, 0, 1).duration, 7000);
  EXPECT_EQ(MediaTimeWindow(u"", u"", u"", 5, 0, 1).duration, 5000);
}

}  // namespace
}  // namespace qm::textinput
