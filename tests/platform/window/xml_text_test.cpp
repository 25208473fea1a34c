// XML content escaping and element names made from captions.
#include <gtest/gtest.h>

#include "platform/window/xml_text.h"

namespace qm::platform {
namespace {

// Runs tables of UTF-16 text through XmlEscaped and XmlElementName and compares the UTF-8 they
// return.
TEST(XmlTextTest, ContentEscapesMarkupAndReplacesWhatXmlCannotHold) {
  // An XML reader would turn a bare carriage return into a line feed, hence the character
  // reference. The bell, the lone surrogate and U+FFFE each become U+FFFD.
  const struct {
    std::u16string text;
    std::string escaped;
  } cases[] = {
      {u"plain", "plain"},
      {u"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
      {u"line\r\nnext\ttab", "line&#13;\nnext\ttab"},
      {u"bell\a", "bell\xEF\xBF\xBD"},
      {u"\u00e9\u4e2d\U0001F600", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {std::u16string(u"lone ") + char16_t(0xD800), "lone \xEF\xBF\xBD"},
      {u"\uFFFE", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlEscaped(c.text), c.escaped);
}

TEST(XmlTextTest, ElementNamesAreValidWhateverTheCaption) {
  // A hyphen is valid except at the start, so "-x" gains an underscore in front, while the space
  // of " lead" becomes the underscore itself.
  const struct {
    std::u16string caption;
    std::string name;
  } cases[] = {
      {u"Keyness", "Keyness"},     {u"P value", "P_value"},   {u"Texts %", "Texts_percent"},
      {u"%", "percent"},           {u"RC. %", "RC._percent"},
      {u"1st", "_1st"},            {u" lead", "_lead"},       {u"", "_"},
      {u"Fréq.", "Fr\xC3\xA9q."}, {u"a:b", "a_b"},           {u"-x", "_-x"},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlElementName(c.caption), c.name);
}

}  // namespace
}  // namespace qm::platform
