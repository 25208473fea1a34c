// Shared fixture of the word-list tests: settings in memory, a private
// folder for files, the messages the code shows, and word lists built from
// (word, frequency, texts) rows.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/toolhub/toolhub.h"
#include "tests/datamodel/test_support.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists::testing {

using datamodel::testing::TRecordingResponder;

// The order here is word, frequency, text count, so a row reads {u"cat", 5, 2}; the prefix may be
// left out and is then empty.
struct TRow {
  std::u16string word;
  int32_t f;
  int32_t n_files;
  std::u16string prefix = {};
};

class WordlistTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::UseSettingsInMemory();
    platform::panic_mode = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // tests of one process apart, so no test finds files of another.
    folder = std::filesystem::temp_directory_path() /
             ("qm_wordlists_test_" + std::to_string(::getpid()) + "_" + std::to_string(sCounter++));
    std::filesystem::create_directories(folder);
    // The previous responder is kept because TearDown has to put it back.
    fOldResponder = platform::SetMessageResponder(std::make_unique<TRecordingResponder>(messages));
  }
  void TearDown() override {
    // This pointer is global and outlives the fixture, so a value set by one test would otherwise
    // reach the next.
    KeyWordListMaker = nullptr;
    // The recording responder was built on messages, a member that dies with the fixture, so it is
    // taken out before that.
    platform::SetMessageResponder(std::move(fOldResponder));
    std::filesystem::remove_all(folder);
  }

  std::unique_ptr<T_WholeWordlistHolder> NewHolder(platform::list_type t = platform::list_type::WordList) {
    return std::make_unique<T_WholeWordlistHolder>(nullptr, nullptr, nullptr, t, false, false, nullptr);
  }

  // Rows in the order given, UTF-16, then sorted alphabetically.
  static void Fill(TQMWordList& list, const std::vector<TRow>& rows, bool sort = true) {
    // The list is switched to Unicode before the first entry goes in, since the rows carry UTF-16
    // words.
    list.SetUnicode(true);
    // An entry takes the text count before the frequency, the reverse of TRow, so the two are
    // swapped here.
    for (const TRow& r : rows)
      list.AddEntry({r.n_files, r.f, datamodel::TStoredWord(r.word), datamodel::TStoredWord(r.prefix),
                     datamodel::TStoredWord(std::u16string())});
    if (sort) list.DoAlphabeticalAscendingSort();
  }

  // Reads the entries in their present order and converts them with the list's own code page, so
  // the result can be compared directly with expected rows.
  static std::vector<TRow> RowsOf(const TQMWordList& list) {
    std::vector<TRow> rows;
    for (int32_t i = 0; i < list.Count(); ++i) {
      const TWordlist_entry_rec& d = list.Entry(i)->data;
      rows.push_back({d.w.ToWide(list.Codepage), d.f, d.n_files, d.prefix.ToWide(list.Codepage)});
    }
    return rows;
  }

  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  std::filesystem::path folder;
  std::vector<platform::TMessageRequest> messages;

private:
  static inline int sCounter = 0;
  std::unique_ptr<platform::TMessageResponder> fOldResponder;
};

// The rows of a word list, for fixtures that are not word-list tests.
struct WordlistRows : WordlistTest {
  using WordlistTest::RowsOf;
};

inline bool operator==(const TRow& a, const TRow& b) {
  return a.word == b.word && a.f == b.f && a.n_files == b.n_files && a.prefix == b.prefix;
}

inline void PrintTo(const TRow& r, std::ostream* os) {
  *os << "{";
  // Characters from 128 up print as a question mark, and the prefix is not printed, so unequal
  // rows can look alike in a failure message.
  for (char16_t c : r.word) *os << static_cast<char>(c < 128 ? c : '?');
  *os << " f=" << r.f << " texts=" << r.n_files << "}";
}

}  // namespace qm::wordlists::testing
