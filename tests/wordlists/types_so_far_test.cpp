// What the main window is told while texts are read: a run that makes a
// word list tells it how many distinct words it has counted, after each
// chunk and after each text, the counts in the order they were made and
// each one followed by a yield (so the window shows it while the run
// goes on), the last one the list's entries; a text read again for a
// viewer (the source-text page, the Details window) tells it nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/controller_link.h"
#include "platform/services/message_numbers.h"
#include "platform/toolhub/toolhub.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/file_details.h"
#include "wordlists/text_as_counted.h"
#include "wordlists/wordlist_one_text.h"

namespace qm::wordlists::testing {
namespace {

constexpr std::intptr_t kOwnWindow = 4711;

// A count told to the window, or a yield of the counting thread.
struct TEvent {
  bool yield = false;
  uint32_t message = 0;
  uintptr_t text = 0;
  intptr_t types = 0;
  std::thread::id thread;
};

class TRecordedWindow : public platform::TControllerLink {
public:
  TRecordedWindow(std::vector<TEvent>& events, std::mutex& guard) : fEvents(events), fGuard(guard) {}
  std::intptr_t ControllerWindow() override { return 0; }
  bool Post(std::intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    if (window != kOwnWindow) return false;
    const std::lock_guard lock(fGuard);
    fEvents.push_back({false, message, wparam, lparam, std::this_thread::get_id()});
    return true;
  }

private:
  std::vector<TEvent>& fEvents;
  std::mutex& fGuard;
};

class TypesSoFarTest : public WordlistTest {
protected:
  void SetUp() override {
    WordlistTest::SetUp();
    fPreviousLink = platform::SetControllerLink(std::make_unique<TRecordedWindow>(fEvents, fGuard));
    platform::global_own_HWnd = kOwnWindow;
    fPreviousYield = platform::SetYieldHook([this] {
      const std::lock_guard lock(fGuard);
      fEvents.push_back({true, 0, 0, 0, std::this_thread::get_id()});
    });
  }
  void TearDown() override {
    platform::SetYieldHook(std::move(fPreviousYield));
    platform::global_own_HWnd = 0;
    platform::SetControllerLink(std::move(fPreviousLink));
    WordlistTest::TearDown();
  }

  // A text of words never seen before in each of its lines, some words
  // repeated: every chunk brings new ones.
  std::string TextOfNewWords(const std::string& name, int first, int words) {
    std::string text;
    for (int i = first; i < first + words; ++i) {
      std::string word = "w";
      for (int n = i; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
      text += word + " the " + word + (i % 8 == 7 ? ".\r\n" : " ");
    }
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::vector<TEvent> Told() {
    const std::lock_guard lock(fGuard);
    std::vector<TEvent> told;
    for (const TEvent& e : fEvents)
      if (!e.yield) told.push_back(e);
    return told;
  }

  std::vector<TEvent> fEvents;
  std::mutex fGuard;

private:
  std::unique_ptr<platform::TControllerLink> fPreviousLink;
  platform::TYieldHook fPreviousYield;
};

// How a run reads its texts (some twenty chunks each).
struct TReadingCase {
  const char* what;
  int32_t threads;
  int texts;
  // The run's thread counts every chunk; else the texts are read on
  // workers, each into its worker's tree, and counted in text by text, the
  // workers' words known only once their trees are added up at the end
  // (the largest tree's words stand for them until then).
  bool chunk_by_chunk;
};

TEST_F(TypesSoFarTest, AWordListRunTellsTheWindowItsCountOfTypesAsItGoes) {
  const TReadingCase cases[] = {
      {"one text on one thread", 1, 1, true},
      {"one text read ahead", 4, 1, true},
      {"three texts on one thread", 1, 3, true},
      {"three texts on workers", 4, 3, false},
  };
  for (const TReadingCase& c : cases) {
    SCOPED_TRACE(c.what);
    fEvents.clear();
    auto h = NewHolder();
    h->ReadingThreads = c.threads;
    h->ReadChunkBytes = 1000;
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    for (int t = 0; t < c.texts; ++t)
      ASSERT_TRUE(texts.ToolAddAFile(TextOfNewWords("text" + std::to_string(t) + ".txt", t * 1200, 1500)));
    int32_t converted = 0;
    ASSERT_TRUE(h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted));

    const std::vector<TEvent> told = Told();
    ASSERT_FALSE(told.empty());
    std::vector<uintptr_t> texts_told;
    intptr_t before = 0;
    int counts_while_reading = 0;
    for (const TEvent& e : told) {
      EXPECT_EQ(e.message, platform::QM_BATCH_PROGRESS);
      EXPECT_EQ(e.thread, std::this_thread::get_id()) << "told from another thread than the run's";
      EXPECT_GE(e.types, before) << "a count told after a higher one";
      if (e.types > before && e.types < h->Words().Count()) ++counts_while_reading;
      before = e.types;
      if (e.text > 0) texts_told.push_back(e.text);
    }
    if (c.chunk_by_chunk) {
      EXPECT_GE(counts_while_reading, 10 * c.texts) << "a count after each chunk";
      EXPECT_EQ(told.back().types, h->Words().Count());
    } else {
      EXPECT_LE(told.back().types, h->Words().Count());
    }
    std::vector<uintptr_t> later_texts;
    for (int t = 1; t < c.texts; ++t) later_texts.push_back(static_cast<uintptr_t>(t));
    EXPECT_EQ(texts_told, later_texts);
    // The window hears each count before the next is made.
    bool waiting_for_a_yield = false;
    for (const TEvent& e : fEvents) {
      if (e.yield) {
        if (e.thread == std::this_thread::get_id()) waiting_for_a_yield = false;
        continue;
      }
      EXPECT_FALSE(waiting_for_a_yield) << "a count told while the one before it waits for a yield";
      waiting_for_a_yield = true;
    }
  }
}

TEST_F(TypesSoFarTest, ATextReadAgainForAViewerTellsTheWindowNothing) {
  const std::string path = TextOfNewWords("viewed.txt", 0, 1500);
  ASSERT_TRUE(TextAsCounted(path, platform::SharedTextSettings(), nullptr).has_value());
  ASSERT_TRUE(WordFrequenciesInText(path, {u"WA", u"THE"}, platform::SharedTextSettings()).has_value());
  EXPECT_TRUE(Told().empty()) << Told().size() << " count(s) told, the first " << Told().front().types;
}

}  // namespace
}  // namespace qm::wordlists::testing
