// The pre-parsed cache: used only while it matches its text, serving every
// chunk of a large text once, and never half-written.
#include <chrono>
#include <functional>

#include "reader_fixture.h"

namespace qm::textinput::testing {
namespace {

// Tells whether a reading came from the cache by changing a text's bytes behind its back: old text
// coming back means the cache was used, new text means the file was read. A caching read therefore
// has to come before each such rewrite. The parameterised tests change settings or switches
// between readings, and the remaining ones damage the cache, spread it over several chunks, cut
// the reading short or forbid caching.
class PreparsedCacheTest : public ReaderTest {
protected:
  fs::path CacheOf(const TChosenFileDetailsFullRec& d) const { return TPreparsedCache::NameFor(ChosenFullFilename(d)); }

  // Makes a new processor for each reading, so a result can carry over only through the cache on
  // disk. EXPECT is used because GoogleTest's ASSERT macros cannot return from a function that
  // gives back a value.
  std::vector<TSeenChunk> ReadChunks(const TChosenFileDetailsFullRec& d) {
    auto p = Processor(d, true);
    EXPECT_TRUE(Read(*p));
    return p->chunks;
  }

  // Changes the text's bytes but gives it back its old size and time, so
  // that only a cache that is used can explain the old text coming back.
  void RewriteKeepingStamp(const TChosenFileDetailsFullRec& d, const std::string& bytes) {
    const fs::path path = ChosenFullFilename(d);
    // Taken before the rewrite, which changes it. The size is kept only if the caller passes as
    // many bytes as the old text had: both "first version\n" and "other version\n" have 14.
    const auto time = fs::last_write_time(path);
    // The unnamed stream closes at the end of this statement, so the writing is over before the
    // old time is put back.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    fs::last_write_time(path, time);
  }
};

TEST_F(PreparsedCacheTest, ACacheMatchingItsTextIsUsed) {
  const TChosenFileDetailsFullRec d = WriteText("text.txt", "first version\n");
  EXPECT_EQ(ReadChunks(d)[0].text, u"first version\n ");
  ASSERT_TRUE(fs::exists(CacheOf(d)));
  RewriteKeepingStamp(d, "other version\n");
  EXPECT_EQ(ReadChunks(d)[0].text, u"first version\n ");
}

TEST_F(PreparsedCacheTest, AStaleCacheIsIgnoredAndMadeAgain) {
  const TChosenFileDetailsFullRec d = WriteText("text.txt", "first version\n");
  ReadChunks(d);
  ASSERT_TRUE(fs::exists(CacheOf(d)));
  std::ofstream(ChosenFullFilename(d), std::ios::binary | std::ios::trunc) << "second, longer version\n";
  // Five seconds past the cache's own time puts the text clearly later than its cache, however
  // coarse the file system's clock is.
  fs::last_write_time(ChosenFullFilename(d), fs::last_write_time(CacheOf(d)) + std::chrono::seconds(5));
  EXPECT_EQ(ReadChunks(d)[0].text, u"second, longer version\n ");

  RewriteKeepingStamp(d, "third, longer version!\n");  // same size and time as the second
  // The file now holds the third text, so getting the second one back proves that the previous
  // reading wrote a new cache.
  EXPECT_EQ(ReadChunks(d)[0].text, u"second, longer version\n ");
}

TEST_F(PreparsedCacheTest, ACacheWithAnotherSignatureIsIgnored) {
  const TChosenFileDetailsFullRec d = WriteText("text.txt", "first version\n");
  ReadChunks(d);
  {
    // Opening for both reading and writing keeps the rest of the cache, so a single byte changes
    // and the size stays. The block closes the stream, which puts the byte on disk before the next
    // reading.
    std::fstream cache(CacheOf(d), std::ios::in | std::ios::out | std::ios::binary);
    cache.seekp(836);
    cache.put('\x42');
  }
  RewriteKeepingStamp(d, "other version\n");
  EXPECT_EQ(ReadChunks(d)[0].text, u"other version\n ");
}

// A cache holds the text as one reader under one set of markup settings
// left it; another reader or other settings must not be served from it.
struct TOtherProcessingCase {
  const char* name;
  std::string text;
  // Runs once, on the fixture's own settings and handler, so its effect lasts for every later
  // reading in the test.
  std::function<void(TReadingSettings&, platform::textsett_rec32&, TTextTagHandler&)> change;
  // Runs for each reading, because switches belong to a processor and each reading makes a new
  // one.
  std::function<void(TCollectingProcessor&)> adjust;
  std::u16string before;
  std::u16string after;
};

void PrintTo(const TOtherProcessingCase& c, std::ostream* os) { *os << c.name; }

const auto kSameSettings = [](TReadingSettings&, platform::textsett_rec32&, TTextTagHandler&) {};
const auto kSameSwitches = [](TCollectingProcessor&) {};

const TOtherProcessingCase kOtherProcessingCases[] = {
    {"IgnoredMarkupSetLater", "a <b> c\n",
     [](TReadingSettings& settings, platform::textsett_rec32& text_settings, TTextTagHandler& handler) {
       text_settings.SetIgnoreTagStarts(u"<");
       text_settings.SetIgnoreTagEnds(u">");
       // The fixture copied the holder's settings before this change, so they must be copied again
       // before the markers are loaded from them.
       settings.text_settings = text_settings;
       handler.LoadCurrentTextMarkers(settings);
     },
     kSameSwitches, u"a <b> c\n ", u"a     c\n "},
    {"HeaderCutSetLater", "head END body\n",
     [](TReadingSettings& settings, platform::textsett_rec32&, TTextTagHandler&) {
       settings.end_of_text_header = u"END";
     },
     kSameSwitches, u"head END body\n ", u"         body\n "},
    {"ExcludedTagAddedLater", "a <x> b\n",
     [](TReadingSettings& settings, platform::textsett_rec32&, TTextTagHandler& handler) {
       settings.tags_exclude_wanted = true;
       TStoredTagRec rec;
       rec.tag = u"<x>";
       handler.ExcludeList().Add(rec);
       // Follows the Add, so that the prepared list includes the new tag.
       handler.PrepareExcludeTags();
     },
     kSameSwitches, u"a <x> b\n ", u"a     b\n "},
    {"ReaderKeepingPunctuation", "a.b c\n", kSameSettings,
     [](TCollectingProcessor& p) { p.Removing_Punctuation = false; }, u"a b c\n ", u"a.b c\n "},
};

class OtherProcessingTest : public PreparsedCacheTest,
                            public ::testing::WithParamInterface<TOtherProcessingCase> {};

TEST_P(OtherProcessingTest, IsNotServedFromACacheMadeForOtherProcessing) {
  const TOtherProcessingCase& c = GetParam();
  const TChosenFileDetailsFullRec d = WriteText("text.txt", c.text);
  EXPECT_EQ(ReadChunks(d)[0].text, c.before);
  ASSERT_TRUE(fs::exists(CacheOf(d)));

  c.change(settings_, holder_settings_, handler_);
  const auto read_changed = [&] {
    auto p = Processor(d, true);
    EXPECT_TRUE(Read(*p, c.adjust));
    return p->chunks.at(0).text;
  };
  // The text has not been touched, so its size and time still match the cache. Only the changed
  // processing can cause the cache to be refused.
  EXPECT_EQ(read_changed(), c.after);
  // The cache made again serves the new processing.
  RewriteKeepingStamp(d, std::string(c.text.size(), 'z'));
  // The file now holds nothing but the letter z, so this result can come only from the cache that
  // the reading above made.
  EXPECT_EQ(read_changed(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherProcessingTest, ::testing::ValuesIn(kOtherProcessingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreparsedCacheTest, ADamagedCacheGivesWayToTheText) {
  const TChosenFileDetailsFullRec d = WriteText("text.txt", "first version\n");
  ReadChunks(d);
  // Both cuts spare the first kHeaderSize bytes, so the damage lies in what follows them. The
  // second pass cuts the cache that the first pass caused to be made again.
  for (std::size_t keep : {TPreparsedCache::kHeaderSize + 10, TPreparsedCache::kHeaderSize + 60}) {
    fs::resize_file(CacheOf(d), keep);
    RewriteKeepingStamp(d, "other version\n");
    EXPECT_EQ(ReadChunks(d)[0].text, u"other version\n ") << keep;
    EXPECT_TRUE(fs::exists(CacheOf(d)));  // made again from the text
  }
}

TEST_F(PreparsedCacheTest, ALargeTextIsServedWholeFromItsCache) {
  std::u16string text;
  while (text.size() < 5'000'000) text += u"na\u00EFve words in a row\r\n";
  holder_settings_.SetMustUseUnicode(true);
  const TChosenFileDetailsFullRec d = WriteText("big.txt", Utf8(text));
  const std::vector<TSeenChunk> fresh = ReadChunks(d);
  // With fewer chunks the test would not show that the cache serves a text piece by piece.
  ASSERT_GE(fresh.size(), 3u);
  ASSERT_TRUE(fs::exists(CacheOf(d)));

  RewriteKeepingStamp(d, std::string(Utf8(text).size(), 'x'));
  const std::vector<TSeenChunk> cached = ReadChunks(d);
  ASSERT_EQ(cached.size(), fresh.size());
  std::u16string all;
  for (std::size_t i = 0; i < cached.size(); ++i) {
    EXPECT_EQ(cached[i].text, fresh[i].text) << "chunk " << i;
    EXPECT_EQ(cached[i].kinds, fresh[i].kinds) << "chunk " << i;
    all += cached[i].text;
  }
  // The extra blank comes once, after the last chunk. Any lost, repeated or added character where
  // two chunks meet would show here.
  EXPECT_EQ(all, text + u" ");
}

TEST_F(PreparsedCacheTest, AReadingCutShortLeavesNoCache) {
  std::string text;
  while (text.size() < 3 * kChunkBytes) text += "some words on a line\n";
  const TChosenFileDetailsFullRec d = WriteText("big.txt", text);
  class TStopAfterOneChunk : public TCollectingProcessor {
  public:
    using TCollectingProcessor::TCollectingProcessor;

  protected:
    // Returning false at the first chunk ends the reading with most of the text still unread, as
    // the text is at least three chunks long.
    bool ProcessAChunkOfFile(int32_t, int32_t, int32_t) override { return false; }
  } p(holder_settings_, settings_, true, true, false, platform::list_type::WordList, d, handler_);
  ASSERT_TRUE(p.SetupTheBuffer());
  EXPECT_FALSE(p.ReadAndProcess(0));
  EXPECT_FALSE(fs::exists(CacheOf(d)));
  // Looks at every name in the folder, so a partly written file left under a name other than the
  // cache's is noticed too.
  for (const auto& entry : fs::directory_iterator(folder_)) EXPECT_EQ(entry.path().filename(), "big.txt");
}

TEST_F(PreparsedCacheTest, NoCacheWithoutPermission) {
  const TChosenFileDetailsFullRec d = WriteText("text.txt", "words\n");
  // The false withholds permission to cache; the reading itself must still succeed.
  auto p = Processor(d, false);
  ASSERT_TRUE(Read(*p));
  EXPECT_FALSE(fs::exists(CacheOf(d)));
}

}  // namespace
}  // namespace qm::textinput::testing
