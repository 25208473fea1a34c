// The search words of a match template, made with the search engine that
// "Delete If ..." and the summary statistics use.
#include "app/match_template.h"

#include <memory>
#include <string>

#include "datamodel/base_list.h"
#include "views/cell_matcher.h"

namespace qm::app {

namespace {

class TTemplateWords final : public datamodel::TSearchWordSet {
public:
  TTemplateWords(const std::u16string& text, uint32_t lcid) : fMatcher(text, lcid) {}
  bool FoundIn(const std::u16string& buffer) const override { return fMatcher.Matches(buffer); }

private:
  // The engine keeps its place while it searches one buffer.
  mutable views::TCellMatcher fMatcher;
};

}  // namespace

void InstallMatchTemplateWords() {
  datamodel::SearchWordSetMaker = [](const std::u16string& text, uint32_t lcid) {
    return std::make_unique<TTemplateWords>(text, lcid);
  };
}

}  // namespace qm::app
