// Exception filters: the list and the first-match rule.
#include <gtest/gtest.h>

#include <stdexcept>

#include "crashreport/capture/filters_match.h"
#include "crashreport/capture/options_module.h"
#include "tests/crashreport/capture/options_test_support.h"

namespace qm::crashreport {
namespace {

// A small exception hierarchy named as the filters name classes; its own
// namespace keeps it apart from other tests' classes of the same names.
namespace filtered {
// The class names matter here, as filters are compared with the names of the thrown class and its
// ancestors. EConvertError and EAccessViolation are siblings, so a filter for one must not catch
// the other, while a filter for Exception catches both.
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
class EConvertError : public Exception {
public:
  using Exception::Exception;
};
class EAccessViolation : public Exception {
public:
  using Exception::Exception;
};
}  // namespace filtered

// By default the filter is active and applies to handled and unhandled exceptions alike, so a case
// names only what it varies.
TCrashExceptionFilter Filter(const char* cls, TFilterExceptionType type = TFilterExceptionType::fetAll,
                             bool active = true) {
  TCrashExceptionFilter filter;
  filter.ExceptionClassName = cls;
  filter.ExceptionType = type;
  filter.Active = active;
  return filter;
}

// The expected value is the index of the matching filter, or -1 for none. The object is borrowed
// and may be null.
struct TMatchCase {
  const char* what;
  std::vector<TCrashExceptionFilter> filters;
  const std::exception* object;
  bool handled;
  int expected;
};

TEST(Filters, FirstActiveMatchingFilterWins) {
  using enum TFilterExceptionType;
  const filtered::EConvertError convert("bad number");
  const filtered::EAccessViolation access("read of address 0");
  const std::runtime_error foreign("not ours");
  // Position decides, not closeness of the class: with Exception before EConvertError the answer
  // is 0, although the second filter names the exact class. Inactive filters and filters of the
  // wrong type are passed over but still count in the index, so an inactive first filter gives 1.
  // Letter case and surrounding blanks in the filter's class name are ignored.
  const TMatchCase cases[] = {
      {"own class first", {Filter("EConvertError"), Filter("Exception")}, &convert, false, 0},
      {"ancestor first", {Filter("Exception"), Filter("EConvertError")}, &convert, false, 0},
      {"other class skipped", {Filter("EAccessViolation"), Filter("Exception")}, &convert, false, 1},
      {"case and blanks", {Filter("  econverterror ")}, &convert, false, 0},
      {"handled only, unhandled raise", {Filter("Exception", fetHandled)}, &access, false, -1},
      {"handled only, handled raise", {Filter("Exception", fetHandled)}, &access, true, 0},
      {"unhandled only, handled raise", {Filter("Exception", fetUnhandled)}, &access, true, -1},
      {"unhandled only, unhandled raise", {Filter("Exception", fetUnhandled)}, &access, false, 0},
      {"all, handled", {Filter("Exception", fetAll)}, &access, true, 0},
      {"inactive skipped", {Filter("EConvertError", fetAll, false), Filter("Exception")}, &convert, false, 1},
      {"empty list", {}, &convert, false, -1},
      {"unrelated class", {Filter("EConvertError")}, &foreign, false, -1},
      // the root of every exception class, std::exception, answers to it too
      {"root class", {Filter("Exception")}, &foreign, false, 0},
      {"no object", {Filter("Exception")}, nullptr, false, -1},
  };
  for (const TMatchCase& c : cases) {
    // Each case gets a new list, so indexes start at 0. The list has no owner, so there are no
    // options to notify of the changes.
    TCrashExceptionsFilters filters(nullptr);
    for (const TCrashExceptionFilter& f : c.filters) filters.Add(f);
    EXPECT_EQ(FindMatchingExceptionFilter(filters, c.object, c.handled), c.expected) << c.what;
  }
}

// The first word, 0x10, stands where an object's pointer to its virtual table would be. The lookup
// has to notice that it leads nowhere and report no match instead of following it.
TEST(Filters, InvalidPointersNeverMatch) {
  TCrashExceptionsFilters filters(nullptr);
  filters.Add(Filter("Exception"));
  const uint64_t garbage[4] = {0x10, 0x20, 0x30, 0x40};
  EXPECT_EQ(FindMatchingExceptionFilter(filters, garbage, false), -1);
}

// The parent names arrive as one text split at the line breaks, and the first of them is the
// exception's type. For these errors the filter's type is not considered: a filter for handled
// exceptions matches an unhandled one and the other way round. Names are compared exactly, so a
// different case or a leading blank fails, unlike for ordinary exceptions.
TEST(Filters, SafecallErrorsMatchTheirParentNamesExactly) {
  const TActiveXException error("EOleError\r\nException", "call failed");
  EXPECT_EQ(error.FExceptionType(), "EOleError");
  EXPECT_EQ(error.FParents(), (std::vector<std::string>{"EOleError", "Exception"}));
  EXPECT_TRUE(ExceptionFilterMatches(&error, Filter("EOleError", TFilterExceptionType::fetHandled), false));
  EXPECT_TRUE(ExceptionFilterMatches(&error, Filter("Exception", TFilterExceptionType::fetUnhandled), true));
  EXPECT_FALSE(ExceptionFilterMatches(&error, Filter("eoleerror"), false));
  EXPECT_FALSE(ExceptionFilterMatches(&error, Filter(" EOleError"), false));
  // An empty parent text gives an empty type instead of an error.
  EXPECT_EQ(TActiveXException("", "m").FExceptionType(), "");
}

TEST(FilterList, EditingAndIndexErrors) {
  testing::TCountingOptions owner(testing::OwnModuleName());
  TCrashExceptionsFilters& filters = owner.ExceptionsFilters();
  // Remembers the count so far, because only the changes made below are to be measured.
  const int published = owner.fPublished;
  EXPECT_EQ(filters.Add(Filter("A")), 0);
  EXPECT_EQ(filters.Add(Filter("C")), 1);
  filters.Insert(1, Filter("B"));
  EXPECT_EQ(filters.GetItem(1)->ExceptionClassName, "B");
  // With three filters the valid indexes for deleting are 0 to 2. Inserting also allows 3, which
  // appends, so 4 is the first index refused there.
  EXPECT_THROW(filters.Delete(3), EListError);
  EXPECT_THROW(filters.Insert(4, Filter("X")), EListError);
  EXPECT_THROW(filters.GetItem(-1), EListError);
  EXPECT_EQ(filters.Count(), 3);
  filters.Delete(0);
  EXPECT_EQ(filters.GetItem(0)->ExceptionClassName, "B");
  filters.Clear();
  EXPECT_EQ(filters.Count(), 0);
  // Two additions, one insertion, one deletion and one clearing make 5. The three calls that threw
  // must not have published anything.
  EXPECT_EQ(owner.fPublished - published, 5);  // one per successful change
}

TEST(FilterList, AssignMakesIndependentCopies) {
  TCrashExceptionsFilters source(nullptr), copy(nullptr);
  source.Add(Filter("EConvertError"));
  copy.Add(Filter("Old"));
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 1);
  // Changes the copy through its own item; the source must not see it, so the filters themselves
  // are copied and not just pointers to them.
  copy.GetItem(0)->ExceptionMessage = "changed";
  EXPECT_EQ(source.GetItem(0)->ExceptionMessage, "");
  // Assigning a list to itself must keep its contents. Clearing the target before copying would
  // lose them.
  copy.Assign(copy);
  EXPECT_EQ(copy.Count(), 1);
}

// Ownership of the list moves to the options, and its owner, null until then, must be set to them
// so that later edits reach the right options.
TEST(FilterList, OptionsTakeOverAGivenList) {
  TCrashModuleOptions options("");
  auto list = std::make_unique<TCrashExceptionsFilters>(nullptr);
  list->Add(Filter("EConvertError"));
  options.SetExceptionsFilters(std::move(list));
  EXPECT_EQ(options.ExceptionsFilters().Count(), 1);
  EXPECT_EQ(options.ExceptionsFilters().Owner(), &options);
}

}  // namespace
}  // namespace qm::crashreport
