// Making word lists from texts through the buffer processor: the words,
// their counts and the per-text statistics of small fixture texts in 8-bit
// and UTF-16 form, with the default settings.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/rt/files.h"
#include "platform/rt/utf.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/file_details.h"

namespace qm::wordlists::testing {
namespace {

using platform::list_type;

class WordlistMakingTest : public WordlistTest {
protected:
  std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string WriteUTF16(const std::string& name, const std::u16string& text) {
    const std::string path = PathOf(name);
    EXPECT_TRUE(platform::WriteUTF16TextFile(path, text));
    return path;
  }
  // Makes the holder's word list from the files, in that order.
  bool Make(T_WholeWordlistHolder& h, const std::vector<std::string>& files, int32_t* converted = nullptr) {
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    for (const std::string& f : files) EXPECT_TRUE(texts.ToolAddAFile(f)) << f;
    int32_t n = 0;
    const bool ok = h.MakeWordlist(texts, platform::TBatchMode::NotInBatch, list_type::WordList, n);
    if (converted) *converted = n;
    return ok;
  }
};

TEST_F(WordlistMakingTest, Explore) {
  auto h = NewHolder();
  const std::string one = WriteBytes("one.txt", "The cat's well-known hat.\r\nThe <b>big</b> cat sat in 1999, didn't it?\r\n");
  const std::string two = WriteUTF16("two.txt", u"The caf\u00E9 is open. The end.\r\n");
  ASSERT_TRUE(Make(*h, {one, two}));
  for (const TRow& r : RowsOf(h->Words())) {
    PrintTo(r, &std::cout);
    std::cout << "\n";
  }
  for (int i = 0; i < h->Stats().Count(); ++i) {
    const auto& s = h->Stats().Entry(i)->fdata;
    std::cout << "text " << i << " tokens " << s.tokens << " used " << s.tokens_used.count << " types " << s.types
              << " sentences " << s.sentences.count << " mean " << s.sentences.mean << " numbers " << s.numbers_removed << "\n";
  }
  const auto& o = h->Stats().Overall_stats;
  std::cout << "overall tokens " << o.tokens << " used " << o.tokens_used.count << " types " << o.types << " sentences "
            << o.sentences.count << " running " << h->WordlistSettings.running_words << "\n";
}

}  // namespace
}  // namespace qm::wordlists::testing
