// Reading form values out of HTML pages.
#include "crashreport/report/http_form_scan.h"

#include <gtest/gtest.h>

namespace qm::crashreport {
namespace {

const std::string kPage = R"(<html><form>
<input type="hidden" name="username" value="not this">
<INPUT type="hidden" NAME = "token" value="a&quot;b &amp;lt; c" />
<input name="empty" value="">
<input name="empty" value='second'>
<input name=bare value=plain>
<textarea name="notes" rows=3>
  line one &amp; two
</textarea>
<select name="severity">
  <option value="10">feature</option>
  <option value="50" selected>minor</option>
  <option value="60">Unselected</option>
</select>
<select name="project"><option value="1">&nbsp;&nbsp; Keywords</option><option value="2">Other</option></select>
<select name="none"><option value="1">a</option></select>
<a href="view.php?id=17&x=1">one</a> <a href="view.php?id=42">two</a>
</form></html>)";

TEST(FormScanTest, InputValuesAreFoundByTheirExactName) {
  struct Case {
    const char* name;
    bool found;
    const char* value;
  } cases[] = {
      {"token", true, "a\"b &lt; c"}, {"TOKEN", true, "a\"b &lt; c"}, {"name", false, ""},
      {"empty", true, "second"},      {"bare", true, "plain"},         {"missing", false, ""},
  };
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(FindInputValue(kPage, c.name, value), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(value, c.value) << c.name;
    }
  }
}

TEST(FormScanTest, TextAreasListsAndTokens) {
  std::string value;
  ASSERT_TRUE(FindTextAreaValue(kPage, "notes", value));
  EXPECT_EQ(value, "line one & two");
  EXPECT_FALSE(FindTextAreaValue(kPage, "other", value));

  std::string list;
  ASSERT_TRUE(FindSelectList(kPage, "severity", list));
  EXPECT_EQ(SelectedOptionValue(list), "50");
  ASSERT_TRUE(OptionValueByTitle(list, "UNSELECTED", value));
  EXPECT_EQ(value, "60");
  EXPECT_FALSE(OptionValueByTitle(list, "major", value));
  ASSERT_TRUE(FindSelectList(kPage, "project", list));
  ASSERT_TRUE(OptionValueByTitle(list, "keywords", value));
  EXPECT_EQ(value, "1");
  ASSERT_TRUE(FindSelectList(kPage, "none", list));
  EXPECT_EQ(SelectedOptionValue(list), "");
  EXPECT_FALSE(FindSelectList(kPage, "absent", list));

  EXPECT_EQ(TokenAfterMarker(kPage, "view.php?id=", 1), "17");
  EXPECT_EQ(TokenAfterMarker(kPage, "VIEW.PHP?ID=", 2), "42");
  EXPECT_EQ(TokenAfterMarker(kPage, "view.php?id=", 3), "");
}

TEST(FormScanTest, EntitiesAreDecodedOnce) {
  EXPECT_EQ(DecodeHTMLEntities("&amp;lt; &lt;&gt;&quot;&apos;&nbsp;&#65;&#233;&#x41; & &#;"),
            "&lt; <>\"' A\xC3\xA9&#x41; & &#;");
}

TEST(FormScanTest, UnfinishedPagesEndTheScanWithoutAValue) {
  std::string value;
  for (const char* page : {"<input name=\"a\" value=\"x", "<input name='a", "<textarea name=a>open",
                           "<select name=a><option value=1>x"}) {
    EXPECT_FALSE(FindInputValue(page, "a", value)) << page;
    EXPECT_FALSE(FindTextAreaValue(page, "a", value)) << page;
    std::string list;
    EXPECT_FALSE(FindSelectList(page, "a", list)) << page;
  }
}

}  // namespace
}  // namespace qm::crashreport
