// Building a colour category's condition records and its description.
#include "views/colour_category_building.h"

#include <charconv>
#include <string>

#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"
#include "textinput/search_word_syntax.h"
#include "views/colour_category_texts.h"
#include "views/message_routines.h"

namespace qm::views {

namespace {

using datamodel::TColourCategoryRec;

// Turns the dialog's choices into the condition records and the wording of a colour category.
// BuildCategoryFromChoices first has FirstConditionChosen check condition 1, which reports what is
// missing and ends the work. FillRecord then copies each complete condition, reading its typed
// texts through ReadConditionValue, and the description is worded from the same choices.
// GoalDescription words unfinished choices too and reports nothing. NumberOf gives 0 for text that
// is not wholly a number, so "12" yields 12 but "12 KG" yields 0.
float NumberOf(const std::u16string& text) {
  const std::string ascii = platform::Utf16ToUtf8(text);
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return (error == std::errc{} && end == ascii.data() + ascii.size()) ? static_cast<float>(value) : 0.0f;
}

bool UsesNeighbour(int32_t how) {
  return how >= datamodel::cc_near_both_sides && how <= datamodel::cc_near_right_side;
}

bool Complete(const TConditionChoice& c) { return c.column.has_value() && c.how >= 1 && !c.typed.empty(); }

// Needs choice.column to hold a value, which BuildCategoryFromChoices makes sure of before both
// calls. The neighbour and upper fields are filled only for the tests that use them and otherwise
// keep their defaults.
void FillRecord(const TConditionChoice& choice, TColourCategoryRec& rec) {
  rec.how = static_cast<uint8_t>(choice.how);
  rec.data_column = choice.column->original_Col_num;
  rec.data_numerical = choice.column->is_numerical;
  const TReadValue low = ReadConditionValue(choice.typed);
  rec.s_seek_low = low.text;
  rec.seek_low_flags = low.flags;
  rec.n_seek_low = low.number;
  if (UsesNeighbour(choice.how)) {
    rec.word_span = choice.span;
    const TReadValue second = ReadConditionValue(choice.second_word);
    rec.neighbour_word = second.text;
    rec.neighbour_flags = second.flags;
  }
  if (choice.how == datamodel::cc_between) {
    const TReadValue high = ReadConditionValue(choice.upper);
    rec.s_seek_high = high.text;
    rec.seek_high_flags = high.flags;
    rec.n_seek_high = high.number;
  }
}

TConditionWords WordsOf(const TConditionChoice& c) {
  return {c.how, c.typed, c.upper, c.span, c.heading, c.second_word};
}

// Reports what condition 1 lacks; true when nothing does.
bool FirstConditionChosen(const TConditionChoice& first) {
  const std::u16string condition_1 = platform::FormatResource("_QMConditionD", {int64_t{1}});
  if (!first.column) {
    AskMakeAChoiceFor(platform::ResourceText("_QMDataColumn"));
    return false;
  }
  if (first.how < 1 || first.typed.empty()) {
    AskMakeAChoiceFor(condition_1);
    return false;
  }
  return true;
}

}  // namespace

datamodel::TColourCatLinkType LinkTypeOfChoice(int32_t link_index) {
  switch (link_index) {
    case 0: return datamodel::TColourCatLinkType::ccl_and;
    case 1: return datamodel::TColourCatLinkType::ccl_or;
    case 2: return datamodel::TColourCatLinkType::ccl_but_not;
    // Any other index, such as -1, ends here; GoalDescription then shows condition 1 alone.
    default: return datamodel::TColourCatLinkType::ccl_spare;
  }
}

TReadValue ReadConditionValue(const std::u16string& typed) {
  TReadValue value;
  value.text = typed;
  // The end marks must come off first: the case test below needs the flags and the number needs
  // the bare text, so that "12==" is read as 12.
  value.flags = textinput::SearchWordEndFlags(value.text);
  if ((value.flags & datamodel::kCategoryCaseSensitive) == 0) value.text = platform::WideUpperCase(value.text);
  value.number = NumberOf(value.text);
  return value;
}

TColourCategoryExtraRec BuildCategoryFromChoices(const TCategoryChoices& choices) {
  TColourCategoryExtraRec category;
  TColourCategoryRec& first = category.recs[datamodel::cct_FIRST];
  TColourCategoryRec& second = category.recs[datamodel::cct_SECOND];
  first.found = -1;
  const auto& [first_choice, second_choice] = choices.conditions;
  if (!FirstConditionChosen(first_choice)) return category;

  first.colour = choices.colour;
  // Both records carry the link, even if the second is left unused.
  first.link_type = second.link_type = LinkTypeOfChoice(choices.link_index);
  FillRecord(first_choice, first);
  const std::u16string first_words = ConditionDescription(WordsOf(first_choice));
  // Leaving before the second record is filled marks the category as having one condition.
  if (!Complete(second_choice)) {
    category.text_version = CategoryDescription(first_words, nullptr, first.link_type);
    return category;
  }
  FillRecord(second_choice, second);
  const std::u16string second_words = ConditionDescription(WordsOf(second_choice));
  category.text_version = CategoryDescription(first_words, &second_words, first.link_type);
  return category;
}

std::u16string GoalDescription(const TCategoryChoices& choices) {
  const auto& [first, second] = choices.conditions;
  if (first.how < 1) return {};
  const std::u16string first_words = ConditionDescription(WordsOf(first));
  const auto link = LinkTypeOfChoice(choices.link_index);
  // Condition 2 is worded as soon as a test is chosen, even without a column or typed text, while
  // BuildCategoryFromChoices would leave it out.
  if (second.how < 1 || link == datamodel::TColourCatLinkType::ccl_spare)
    return first_words;
  const std::u16string second_words = ConditionDescription(WordsOf(second));
  return CategoryDescription(first_words, &second_words, link);
}

}  // namespace qm::views
