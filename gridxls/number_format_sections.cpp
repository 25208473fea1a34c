// Splitting a number format into sections and choosing one for a value.
#include "gridxls/number_format_sections.h"

#include "gridxls/locale_settings.h"

namespace qm::gridxls {

// Splits a number format at its semicolons and picks the section for a number. A split gives one
// to four sections, and text after a fourth semicolon is dropped. ChooseFormatSection tests every
// section's condition through SectionCondition; the first that holds wins, and otherwise sign and
// position decide. The choice also says whether the minus is dropped, which leaves the look of a
// negative to the section.
std::vector<std::u16string> SplitFormatSections(std::u16string_view Format) {
  constexpr std::size_t MaxSections = 4;
  std::vector<std::u16string> sections;
  std::u16string current;
  bool quoted = false;
  for (std::size_t i = 0; i < Format.size(); ++i) {
    const char16_t c = Format[i];
    // Quotes, escapes and brackets only shield semicolons here. They stay in the text because
    // rendering reads them again.
    if (c == u'"') quoted = !quoted;
    if (quoted || c == u'"') {
      current += c;
    } else if (c == u'\\' && i + 1 < Format.size()) {
      current += Format.substr(i, 2);
      ++i;
    } else if (c == u'[') {
      const std::size_t end = Format.find(u']', i);
      const std::size_t stop = end == std::u16string_view::npos ? Format.size() : end + 1;
      current += Format.substr(i, stop - i);
      i = stop - 1;
    } else if (c == u';') {
      sections.push_back(std::move(current));
      current.clear();
      if (sections.size() == MaxSections) return sections;
    } else {
      current += c;
    }
  }
  sections.push_back(std::move(current));
  return sections;
}

// Reports on the first bracket that holds an operator and a number. Complement is true when x
// fails the condition, and a section without one gives a result that is not Assigned.
TResultCondition SectionCondition(std::u16string_view Section, double x) {
  struct TOperator {
    std::u16string_view Text;
    bool (*Holds)(double, double);
    bool (*SupressNeg)(double);
    bool (*SupressNegComp)(double);
  };
  // Two-character operators come first, or "<=5" would match "<" and leave "=5", which is no
  // number. SupressNeg tells whether the minus goes when the condition holds, SupressNegComp when
  // it fails: under "[<0]" only negatives arrive, so it goes, but under "[<5]" it stays.
  static const TOperator operators[] = {
      {u"<=", [](double v, double n) { return v <= n; }, [](double n) { return n <= 0; }, [](double) { return true; }},
      {u"<>", [](double v, double n) { return v != n; }, [](double) { return false; }, [](double) { return true; }},
      {u">=", [](double v, double n) { return v >= n; }, [](double) { return false; }, [](double n) { return n <= 0; }},
      {u"<", [](double v, double n) { return v < n; }, [](double n) { return n <= 0; }, [](double) { return true; }},
      {u"=", [](double v, double n) { return v == n; }, [](double) { return true; }, [](double) { return false; }},
      {u">", [](double v, double n) { return v > n; }, [](double) { return false; }, [](double n) { return n <= 0; }},
  };
  bool quoted = false;
  for (std::size_t i = 0; i < Section.size(); ++i) {
    if (Section[i] == u'"') quoted = !quoted;
    if (quoted || Section[i] != u'[') continue;
    const std::size_t end = Section.find(u']', i);
    if (end == std::u16string_view::npos) break;
    const std::u16string_view inside = Section.substr(i + 1, end - i - 1);
    for (const TOperator& op : operators) {
      if (inside.substr(0, op.Text.size()) != op.Text) continue;
      double n = 0;
      if (!TryStrToFloatPlain(inside.substr(op.Text.size()), n)) break;
      return {op.SupressNeg(n), op.SupressNegComp(n), !op.Holds(x, n), true};
    }
    i = end;
  }
  return {};
}

std::optional<TChosenSection> ChooseFormatSection(const std::vector<std::u16string>& Sections, double x) {
  const auto n = Sections.size();
  std::vector<TResultCondition> conditions;
  for (const std::u16string& section : Sections) conditions.push_back(SectionCondition(section, x));
  for (std::size_t i = 0; i < n; ++i)
    if (conditions[i].Assigned && !conditions[i].Complement) return TChosenSection{Sections[i], conditions[i].SupressNeg};

  std::size_t index = 0;
  bool dropMinus = false;
  const bool secondHasNoCondition = n < 2 || !conditions[1].Assigned;
  // An unconditioned first section takes positives, any number when it stands alone, and zero when
  // there is no third section.
  if (!conditions[0].Assigned && (x > 0 || n <= 1 || (x == 0 && n <= 2))) {
    index = 0;
  } else if (secondHasNoCondition && (x < 0 || n <= 2)) {
    index = 1;
    // With two sections and a condition on the first, the second gets all that failed it: after
    // "[>100]" a -5 keeps its minus.
    dropMinus = n == 2 && conditions[0].Assigned ? conditions[0].SupressNegComp : true;
  } else {
    // A condition on the third section has already failed by now, so the fourth is next.
    index = n >= 3 && conditions[2].Assigned ? 3 : 2;
  }
  // With fewer sections than the index needs, none applies: 5 under "[>100]0" asks for a second
  // section.
  if (index >= n) return std::nullopt;
  return TChosenSection{Sections[index], dropMinus};
}

}  // namespace qm::gridxls
