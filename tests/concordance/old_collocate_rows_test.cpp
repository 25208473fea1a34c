// Collocate rows of lists of version 10 and below: the fields after the
// frequencies follow the settings format byte of the file being read; rows
// of lists before version 12 take their search word's typed text.
#include <gtest/gtest.h>

#include "concordance/derived_lists.h"
#include "platform/rt/stream.h"
#include "platform/rt/strings.h"
#include "platform/toolhub/records.h"

namespace qm::concordance {
namespace {

constexpr int32_t kOldListVersion = 10;

// An old row block: 20 bytes, the collocate, the frequencies, then the
// trailing int32 fields given.
platform::TMemoryStream OldRowBlock(const std::vector<int32_t>& trailing) {
  platform::TMemoryStream s;
  platform::WriteFloat(s, 3.5f);
  for (int32_t v : {4, 9, 5, 4}) platform::WriteInt32(s, v);  // highest, total, left, right
  platform::WriteUnknownLengthPointer(s, std::u16string(u"cat"));
  for (int32_t v : {3, 4, 2, 3}) platform::WriteInt32(s, v);  // n = 3 and the frequencies
  for (int32_t v : trailing) platform::WriteInt32(s, v);
  s.Seek(0);
  return s;
}

struct OldRowCase {
  uint8_t format;
  std::vector<int32_t> trailing;
  bool read;
  int32_t sw_number, texts;
};

TEST(OldCollocateRows, FieldsAfterTheFrequenciesFollowTheSettingsFormat) {
  const OldRowCase cases[] = {
      {0, {}, true, 0, 0},
      {1, {2}, true, 2, 0},
      {3, {2, 6}, true, 2, 6},
      {3, {2}, false, 0, 0},  // cut before the number of texts
  };
  for (const OldRowCase& c : cases) {
    platform::TConcSettingsRec32 settings;
    settings.SetFormatByte(c.format);
    TCollocateList list(settings, 1, 1252, 1033);
    list.SetVersionNumber(kOldListVersion);
    TCollocateEntry row(&list, true);
    platform::TMemoryStream s = OldRowBlock(c.trailing);
    ASSERT_EQ(row.ReadFromStream(s, true), c.read) << "format " << int(c.format);
    if (!c.read) {
      EXPECT_TRUE(row.data.collocate.empty());
      continue;
    }
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(row.data.collocate, u"cat");
    EXPECT_EQ(row.data.score, 3.5f);
    EXPECT_EQ(row.data.highest, 4);
    EXPECT_EQ(row.data.total, 9);
    EXPECT_EQ(row.data.left_total, 5);
    EXPECT_EQ(row.data.right_total, 4);
    EXPECT_EQ(row.data.freqs, (std::vector<int32_t>{4, 2, 3}));
    EXPECT_EQ(row.data.lemma_freqs, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(row.data.sw_number, c.sw_number);
    EXPECT_EQ(row.data.texts, c.texts);
  }
}

TEST(OldCollocateRows, RowsTakeTheirSearchWordsTypedText) {
  platform::TConcSettingsRec32 settings;
  TCollocateList list(settings, 1, 1252, 1033);
  for (int32_t sw : {1, 0, 7}) {
    auto row = std::make_unique<TCollocateEntry>(&list, true);
    row->data.sw_number = sw;
    list.Add(std::move(row));
  }
  const std::vector<std::u16string> typed{u"dog*", u"cat"};
  list.NameSearchWords([&](int32_t sw) {
    return sw >= 0 && sw < static_cast<int32_t>(typed.size()) ? typed[static_cast<std::size_t>(sw)] : u"";
  });
  std::vector<std::u16string> named;
  for (int32_t i = 0; i < list.Count(); ++i)
    named.push_back(dynamic_cast<const TCollocateEntry&>(*list.GetItem(i)).data.search_word);
  EXPECT_EQ(named, (std::vector<std::u16string>{u"cat", u"dog*", u""}));
}

}  // namespace
}  // namespace qm::concordance
