// A source text drawn a step at a time: whatever the steps' sizes, the edit
// ends with the same paragraphs, looks and selection as the text drawn in
// one go; a fill stopped part way shows the text up to where it stopped.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "tests/views/settings_folder.h"
#include "views/source_text_render.h"

namespace qm::views {
namespace {

// Texts of words, key words, markup, line ends of both kinds, tabs and
// control characters the edit drops, so that the looks change often and
// steps cut runs, paragraphs and the pair "\r\n".
std::string RandomText(std::mt19937& random) {
  static const std::vector<std::string> pieces{"cat", "dog ", " ", "<b>", "</b>", "\n", "\r\n", "\t",
                                               "\x01", "cats, ", "Cat.", "<i cat>"};
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 60);
  std::string text;
  for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
  return text;
}

void Fill(TSourceTextFill& fill, std::size_t step) {
  while (fill.Step(step)) {
  }
}

class SourceTextFill : public testing::SettingsFolderTest {
protected:
  // The text read as its word list reads it, CAT highlighted, the markup
  // greyed or hidden and the second highlight stepped to, as the seed has
  // it.
  TSourceTextRichEdit Loaded(const std::string& text, int variant) {
    const std::string path = PathOf("text.txt");
    WriteBytes(path, {text.begin(), text.end()});
    TSourceTextRichEdit loaded;
    EXPECT_TRUE(loaded.LoadedASourceText(path, platform::SharedTextSettings(), nullptr));
    loaded.HighlightKWs({u"CAT"}, nullptr);
    if (variant % 2 == 1) loaded.ColourMarkupGrey(nullptr);
    loaded.GotoNextKW(false);
    loaded.GotoNextKW(false);
    if (variant == 3) loaded.SetWithOrWithoutMarkup();
    return loaded;
  }
  const TSourceTextSetting fSetting{u"Serif", 12, false};
};

TEST_F(SourceTextFill, TheEditIsTheSameWhateverTheSteps) {
  std::mt19937 random(20261217);
  for (int round = 0; round < 60; ++round) {
    const std::string text = RandomText(random);
    const TSourceTextRichEdit loaded = Loaded(text, round % 4);
    platform::TRichEdit whole;
    RenderSourceText(loaded, fSetting, whole);
    const std::size_t size = loaded.Text().size();
    std::uniform_int_distribution<std::size_t> any_step(1, size + 2);
    for (const std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{3}, any_step(random), size + 1}) {
      SCOPED_TRACE("text \"" + text + "\", step " + std::to_string(step) + ", variant " + std::to_string(round % 4));
      TSourceTextFill fill(loaded, fSetting);
      Fill(fill, step);
      EXPECT_EQ(fill.Done(), fill.Total());
      platform::TRichEdit stepped;
      stepped.AppendText(u"what was there before");
      fill.FinishInto(stepped);
      EXPECT_EQ(stepped.Paragraphs(), whole.Paragraphs());
      EXPECT_EQ(stepped.SelStart(), whole.SelStart());
      EXPECT_EQ(stepped.SelLength(), whole.SelLength());
      EXPECT_EQ(stepped.SelectionBackColor, whole.SelectionBackColor);
      EXPECT_EQ(stepped.RightAligned, whole.RightAligned);
    }
  }
}

TEST_F(SourceTextFill, AFillStoppedPartWayShowsTheTextUpToWhereItStopped) {
  const TSourceTextRichEdit loaded = Loaded("the cat sat\non the mat with a cat", 0);
  TSourceTextFill fill(loaded, fSetting);
  ASSERT_TRUE(fill.Step(14));
  EXPECT_EQ(fill.Done(), 14);
  EXPECT_EQ(fill.Total(), static_cast<int64_t>(loaded.Text().size()));
  platform::TRichEdit edit;
  fill.FinishInto(edit);
  EXPECT_EQ(edit.Text(), u"the cat sat\non");
  // The key word drawn is in its look, the one not reached plain.
  ASSERT_EQ(edit.Paragraphs()[0].Runs.size(), 3U);
  EXPECT_EQ(edit.Paragraphs()[0].Runs[1].Text, u"cat");
  EXPECT_EQ(edit.Paragraphs()[0].Runs[1].Attributes.Style, platform::fsBold);
}

}  // namespace
}  // namespace qm::views
