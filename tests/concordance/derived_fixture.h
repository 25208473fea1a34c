// A concordance of a small fixture text, ready for the lists derived from
// its lines: "the cat sat on the mat. the cat ran." searched for "cat"
// gives two lines, whose words are counted by hand in the tests.
#pragma once

#include "concordancing_fixture.h"

namespace qm::concordance::testing {

class DerivedListsTest : public ConcordancingTest {
protected:
  static constexpr const char* kText = "the cat sat on the mat. the cat ran.";

  void ConfigureSettings(platform::TConcSettingsRec32& s) override {
    s.SetCharactersKept(80);
    s.SetCollocateHorizonLeft(5);
    s.SetCollocateHorizonRight(5);
    s.SetCollocatesStopAt(0);
    s.SetMinCollocateFrequency(1);
    s.SetMinCollocateLength(0);
    s.SetMinCollocateTexts(1);
    s.SetKeepCollocateCase(true);
    ConfigureDerived(s);
  }
  virtual void ConfigureDerived(platform::TConcSettingsRec32&) {}

  void ConcordanceOfFixture() {
    WriteFile("a.txt", kText);
    MakeHolder({u"cat"});
    ASSERT_TRUE(Run("a.txt").ok);
    ASSERT_EQ(Lines(), 2);
  }
};

}  // namespace qm::concordance::testing
