// Edits written into copies of fixture texts in each encoding the reader
// meets: only the edited span changes, the backup holds the text as it was,
// byte offsets move by exactly what the edit reports, and a refused or
// failed edit leaves the text as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/code_pages.h"
#include "textinput/source_edits.h"

namespace qm::textinput {
namespace {

namespace fs = std::filesystem;

// A case says how text becomes bytes, which signature precedes it and which code page the edit
// functions are given. That code page is 1252 in every row, including the UTF-8 and UTF-16 ones,
// so the functions have to recognise those encodings from the file's bytes.
struct TEncodingCase {
  const char* name;
  std::string (*encode)(std::u16string_view text);
  std::string signature;
  uint32_t code_page;
};

void PrintTo(const TEncodingCase& c, std::ostream* os) { *os << c.name; }

// Works unit by unit without joining surrogates, so it can also write half a pair. é is E9 00 in
// little-endian order and 00 E9 in big-endian.
std::string Units(std::u16string_view text, bool big_endian) {
  std::string bytes;
  for (char16_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes.push_back(big_endian ? high : low);
    bytes.push_back(big_endian ? low : high);
  }
  return bytes;
}

const TEncodingCase kEncodings[] = {
    {"Cp1252", [](std::u16string_view t) { return platform::ConvertedToAnsiString(1252, t); }, "", 1252},
    {"Utf8", [](std::u16string_view t) { return platform::ConvertedToAnsiString(platform::kUTF8CodePage, t); }, "",
     1252},
    {"Utf8Signed", [](std::u16string_view t) { return platform::ConvertedToAnsiString(platform::kUTF8CodePage, t); },
     "\xEF\xBB\xBF", 1252},
    {"Utf16LE", [](std::u16string_view t) { return Units(t, false); }, "\xFF\xFE", 1252},
    {"Utf16BE", [](std::u16string_view t) { return Units(t, true); }, "\xFE\xFF", 1252},
    {"Utf16BEWithoutMark", [](std::u16string_view t) { return Units(t, true); }, "", 1252},
};

// The accented letters make the byte offsets differ between encodings.
constexpr std::u16string_view kText = u"Le caf\u00E9 noir.\r\nNew York est grand.\r\nFin\u00E9.\r\n";

class SourceEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm_edits_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the path is returned. Writing to an existing name replaces its content, which the
  // backup test relies on.
  std::string WriteText(const std::string& bytes, const std::string& name = "text.txt") {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    // Directory order is unspecified, hence the sort. Comparing the whole list also catches
    // temporary files that an edit leaves behind.
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

class EncodedEditTest : public SourceEditTest, public ::testing::WithParamInterface<TEncodingCase> {
protected:
  std::string Encoded(std::u16string_view text) const { return GetParam().signature + GetParam().encode(text); }
  // Positions are byte offsets from the start of the file, signature included. "Le café " gives 8
  // in code page 1252, 9 in UTF-8, 12 with the UTF-8 signature, 16 in UTF-16 without a mark and 18
  // with one.
  int64_t OffsetOf(std::u16string_view prefix) const {
    return static_cast<int64_t>(GetParam().signature.size() + GetParam().encode(prefix).size());
  }
};

// What a concordance does at a hit: back the text up once, log the edit,
// then insert the marker the log line names.
TEST_P(EncodedEditTest, MarkerGoesInAtTheHitWithBackupAndLog) {
  const std::string original = Encoded(kText);
  const std::string path = WriteText(original);
  const std::string log = (folder_ / "edits.txt").string();
  std::vector<std::string> backed_up;
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));

  const int64_t hit = OffsetOf(u"Le caf\u00E9 ");
  std::u16string marker;
  // Logging comes before inserting because the marker's number is the place of its log line, known
  // only once the line is added.
  ASSERT_TRUE(AddSourceTextEditLogLine(log, u"adj", path, u"AB", marker, TModifySourceTexts::mst_set, hit, u"",
                                       u"202601020304"));
  EXPECT_EQ(marker, u"<ut_AB1/>");
  const int32_t inserted = InsertEditMarkerIntoSourceText(path, marker, hit, GetParam().code_page);

  // The result counts bytes, not characters: the nine characters of the marker give 9 in the
  // one-byte encodings and 18 in UTF-16.
  EXPECT_EQ(inserted, static_cast<int32_t>(GetParam().encode(u"<ut_AB1/>").size()));
  EXPECT_EQ(ReadBytes(path), Encoded(u"Le caf\u00E9 <ut_AB1/>noir.\r\nNew York est grand.\r\nFin\u00E9.\r\n"));
  EXPECT_EQ(ReadBytes(SourceTextBackupName(path)), original);
  // The exact folder content shows that the edit leaves no working file beside the text, its
  // backup and the log.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"edits.txt", "text.txt", "text.txt.original"}));

  // A later hit of the same text moves by exactly the bytes reported.
  const int64_t later = OffsetOf(u"Le caf\u00E9 noir.\r\nNew York est ") + inserted;
  std::u16string second = u"noun";
  EXPECT_GT(InsertEditMarkerIntoSourceText(path, second, later, GetParam().code_page), 0);
  EXPECT_EQ(ReadBytes(path),
            Encoded(u"Le caf\u00E9 <ut_AB1/>noir.\r\nNew York est <ut_noun/>grand.\r\nFin\u00E9.\r\n"));
  // The backup still holds the text from before both edits, not the state between them.
  EXPECT_EQ(ReadBytes(SourceTextBackupName(path)), original);
}

TEST_P(EncodedEditTest, JoinChangesOnlyTheSpacesOfTheSpan) {
  const std::string path = WriteText(Encoded(kText));
  std::vector<std::string> backed_up;
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
  std::u16string old_span;
  // The length of 8 is in characters, "New York", which is 16 bytes in UTF-16. The space after
  // "York" lies outside the span and must stay.
  ASSERT_TRUE(JoinSpacesInSourceText(path, u'_', OffsetOf(u"Le caf\u00E9 noir.\r\n"), old_span, 8,
                                     GetParam().code_page));
  EXPECT_EQ(old_span, u"New York");
  EXPECT_EQ(ReadBytes(path), Encoded(u"Le caf\u00E9 noir.\r\nNew_York est grand.\r\nFin\u00E9.\r\n"));
}

TEST_P(EncodedEditTest, PositionsThatAreNoCharacterStartAreRefused) {
  const std::string original = Encoded(kText);
  const std::string path = WriteText(original);
  std::vector<std::string> backed_up;
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
  // One byte past the end is wrong, but the end itself is a valid place for a marker, as the next
  // test shows. Offsets inside the signature are added below, since text put there would damage
  // it.
  std::vector<int64_t> wrong = {-1, static_cast<int64_t>(original.size()) + 1};
  // Where é takes a single byte there is no position inside it, so the check is left out for code
  // page 1252.
  if (GetParam().encode(u"\u00E9").size() > 1) wrong.push_back(OffsetOf(u"Le caf") + 1);  // inside the é
  for (std::size_t k = 0; k < GetParam().signature.size(); ++k) wrong.push_back(static_cast<int64_t>(k));
  for (int64_t position : wrong) {
    // Set anew on every pass because the call rewrites its marker argument even when it refuses
    // the edit.
    std::u16string marker = u"x";
    EXPECT_EQ(InsertEditMarkerIntoSourceText(path, marker, position, GetParam().code_page), 0) << position;
    std::u16string old_span;
    EXPECT_FALSE(JoinSpacesInSourceText(path, u'_', position, old_span, 4, GetParam().code_page)) << position;
    EXPECT_TRUE(old_span.empty());
  }
  EXPECT_EQ(ReadBytes(path), original);
}

TEST_P(EncodedEditTest, MarkerAtTheEndOfTheText) {
  const std::string path = WriteText(Encoded(kText));
  std::vector<std::string> backed_up;
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
  std::u16string marker = u"end";
  // Here the offset equals the file size, so the marker is appended.
  EXPECT_GT(InsertEditMarkerIntoSourceText(path, marker, OffsetOf(kText), GetParam().code_page), 0);
  EXPECT_EQ(ReadBytes(path), Encoded(std::u16string(kText) + u"<ut_end/>"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodedEditTest, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditMarkerTag, WrapsWhatIsNotAlreadyAnElement) {
  const struct {
    std::u16string text, marker;
  } cases[] = {
      {u"cat", u"<ut_cat/>"}, {u"<b/>", u"<b/>"}, {u"<x", u"<x/>"}, {u"x>", u"<ut_x>"}, {u"", u"<ut_/>"},
  };
  // The two ends are completed separately: "<x" lacks only "/>" and "x>" only "<ut_". An empty
  // text still gives a complete element.
  for (const auto& c : cases) EXPECT_EQ(MakeEditMarkerTag(c.text), c.marker);
}

TEST(EditTimeStamp, IsTwelveDigits) {
  const std::u16string stamp = EditTimeStamp();
  ASSERT_EQ(stamp.size(), 12u);
  for (char16_t c : stamp) EXPECT_TRUE(c >= u'0' && c <= u'9');
}

TEST_F(SourceEditTest, JoinLeavesSpacesInsideTagsAndStopsAtTheTextEnd) {
  // In the first row the span covers all 28 characters, and the space inside "<b class=x>" must
  // survive because it separates an attribute. A length of 100 on "a b" stops at the end of the
  // text, and a span without spaces still succeeds with nothing changed.
  const struct {
    std::u16string text;
    int32_t length;
    std::u16string joined, old_span;
  } cases[] = {
      {u"New <b class=x>York</b> City", 28, u"New_<b class=x>York</b>_City", u"New <b class=x>York</b> City"},
      {u"New York City", 8, u"New_York City", u"New York"},
      {u"a b", 100, u"a_b", u"a b"},
      {u"ab", 2, u"ab", u"ab"},
  };
  for (const auto& c : cases) {
    const std::string path = WriteText(Units(c.text, false), "joins.txt");
    std::vector<std::string> backed_up;
    ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
    std::u16string old_span;
    EXPECT_TRUE(JoinSpacesInSourceText(path, u'_', 0, old_span, c.length, 1252));
    EXPECT_EQ(old_span, c.old_span);
    EXPECT_EQ(ReadBytes(path), Units(c.joined, false));
    // All rows use the same file name. An existing backup is never replaced, so without this the
    // next row would keep the backup of the previous text.
    fs::remove(SourceTextBackupName(path));
  }
}

TEST_F(SourceEditTest, JoinerThatWouldChangeTheTextLengthIsRefused) {
  // A join reports only success, not a change in size, so the joiner must take exactly as many
  // bytes as the space it replaces or later offsets would be wrong. The middle dot needs two bytes
  // in UTF-8, lambda has no place in code page 1252, and a lone surrogate is not a character.
  const struct {
    const char* name;
    std::string bytes;
    char16_t joiner;
  } cases[] = {
      {"two UTF-8 bytes for one space", platform::ConvertedToAnsiString(platform::kUTF8CodePage, u"d\u00E9j\u00E0 vu"),
       u'\u00B7'},
      {"not in the code page", "New York", u'\u03BB'},
      {"half a surrogate pair", Units(u"New York", false), u'\xD83D'},
  };
  for (const auto& c : cases) {
    const std::string path = WriteText(c.bytes, "joiner.txt");
    std::vector<std::string> backed_up;
    ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
    std::u16string old_span;
    EXPECT_FALSE(JoinSpacesInSourceText(path, c.joiner, 0, old_span, 8, 1252)) << c.name;
    EXPECT_TRUE(old_span.empty()) << c.name;
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
    fs::remove(SourceTextBackupName(path));
  }
}

TEST_F(SourceEditTest, TextWithoutBackupIsNotEdited) {
  const std::string path = WriteText("New York");
  std::u16string marker = u"x";
  EXPECT_EQ(InsertEditMarkerIntoSourceText(path, marker, 0, 1252), 0);
  // The marker is turned into a tag although nothing was written, so callers must go by the
  // returned 0 and not by the marker.
  EXPECT_EQ(marker, u"<ut_x/>");
  std::u16string old_span;
  EXPECT_FALSE(JoinSpacesInSourceText(path, u'_', 0, old_span, 8, 1252));
  EXPECT_EQ(ReadBytes(path), "New York");
}

TEST_F(SourceEditTest, ArchiveIsNotEdited) {
  const std::string bytes("PK\x03\x04 New York", 13);
  const std::string path = WriteText(bytes, "texts.zip");
  std::vector<std::string> backed_up;
  // The backup is made first so that a missing one cannot be the cause of the refusal. The
  // read-only test below does the same.
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
  std::u16string marker = u"x";
  EXPECT_EQ(InsertEditMarkerIntoSourceText(path, marker, 5, 1252), 0);
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(SourceEditTest, ReadOnlyTextIsNotEdited) {
  const std::string path = WriteText("New York");
  std::vector<std::string> backed_up;
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
  // The backup has to exist before the write permission is taken away. TearDown can still delete
  // the file, since that needs write access to the folder and not to the file.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::u16string marker = u"x";
  EXPECT_EQ(InsertEditMarkerIntoSourceText(path, marker, 0, 1252), 0);
  std::u16string old_span;
  EXPECT_FALSE(JoinSpacesInSourceText(path, u'_', 0, old_span, 8, 1252));
  EXPECT_EQ(ReadBytes(path), "New York");
}

// In a double-byte code page a character's second byte is no place for an
// edit, and the bytes inserted are those of the page.
TEST_F(SourceEditTest, DoubleByteCharactersAreNotCut) {
  const std::u16string text = u"\u65E5\u672C \u8A9E";
  const std::string path = WriteText(platform::ConvertedToAnsiString(932, text));
  std::vector<std::string> backed_up;
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
  std::u16string marker = u"\u540D";
  // Offset 1 falls between the two bytes of the first character and is refused; offset 2 is the
  // start of the second.
  EXPECT_EQ(InsertEditMarkerIntoSourceText(path, marker, 1, 932), 0);
  marker = u"\u540D";
  // Eight bytes: four for "<ut_", two for the character in code page 932 and two for "/>".
  EXPECT_EQ(InsertEditMarkerIntoSourceText(path, marker, 2, 932), 8);
  EXPECT_EQ(ReadBytes(path), platform::ConvertedToAnsiString(932, u"\u65E5<ut_\u540D/>\u672C \u8A9E"));
}

TEST_F(SourceEditTest, BackupIsMadeOnceAndNeverReplaced) {
  const std::string path = WriteText("first");
  std::vector<std::string> backed_up;
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
  WriteText("second");
  // The list already names this path, so the call succeeds without copying the changed text or
  // listing the path twice.
  EXPECT_TRUE(BackUpSourceTextOnce(path, backed_up));
  EXPECT_EQ(backed_up, std::vector<std::string>{path});
  // A new run finds the backup of an earlier one and keeps it.
  std::vector<std::string> next_run;
  // The empty list knows of no backup, so only the file on disk can keep "first" from being
  // replaced by "second".
  EXPECT_TRUE(BackUpSourceTextOnce(path, next_run));
  EXPECT_EQ(ReadBytes(SourceTextBackupName(path)), "first");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"text.txt", "text.txt.original"}));
}

TEST_F(SourceEditTest, NoBackupOfWhatIsNotThere) {
  std::vector<std::string> backed_up;
  EXPECT_FALSE(BackUpSourceTextOnce("", backed_up));
  EXPECT_FALSE(BackUpSourceTextOnce((folder_ / "missing.txt").string(), backed_up));
  // A failed backup must not be listed, or a later call would take it as already made.
  EXPECT_TRUE(backed_up.empty());
  EXPECT_TRUE(FolderNames().empty());
}

// Lowers the largest file this process may write, so that writing the edited
// text fails part way.
class TFileSizeLimit {
public:
  // Takes effect for the whole process from construction to destruction, so an object should live
  // only around the calls meant to fail.
  explicit TFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &fOld);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the edit code can handle, so this must come before the limit
    // is lowered.
    fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = fOld;
    // Only the soft limit goes down. An unprivileged process may raise that again up to the hard
    // limit but could not restore a lowered hard limit.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &fOld);
    // The handler is restored after the limit, so the default action is never active while the low
    // limit holds.
    std::signal(SIGXFSZ, fOldHandler);
  }

private:
  rlimit fOld{};
  void (*fOldHandler)(int);
};

TEST_F(SourceEditTest, FailedWriteLeavesTheTextAsItWas) {
  // The first unit is the byte order mark, written as FF FE, so the text starts at offset 2, the
  // position used below.
  const std::string original = Units(u"\xFEFFNew York est grand.", false);
  const std::string path = WriteText(original);
  std::vector<std::string> backed_up;
  ASSERT_TRUE(BackUpSourceTextOnce(path, backed_up));
  std::u16string marker = u"x";
  // Starts with a value so that the check after the block shows a failed join clears it.
  std::u16string old_span = u"stale";
  {
    // The text is 40 bytes and the limit 39. One byte less than the original is needed because a
    // join keeps the size: with a limit of 40 only the longer text with the marker would fail. The
    // block ends the limit before the results are checked.
    const TFileSizeLimit limit(original.size() - 1);
    EXPECT_EQ(InsertEditMarkerIntoSourceText(path, marker, 2, 1252), 0);
    EXPECT_FALSE(JoinSpacesInSourceText(path, u'_', 2, old_span, 8, 1252));
  }
  EXPECT_TRUE(old_span.empty());
  EXPECT_EQ(ReadBytes(path), original);
  // The partly written output must be gone as well, leaving just the text and its backup.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"text.txt", "text.txt.original"}));
}

}  // namespace
}  // namespace qm::textinput
