// The options editor's texts: report-item captions from the report's own
// headings and items, the 14 groups that hold every customized text once,
// and the described variables, which are the ones the handler publishes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/options_editor_texts.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_variables.h"

namespace qm::crashreport {
namespace {

TEST(OptionsEditorTexts, ShowOptionCaptionsNameSectionAndItem) {
  const struct {
    TShowOption option;
    const char* caption;
  } cases[] = {
      {TShowOption::soAppStartDate, "Application|Start Date"},
      {TShowOption::soAppName, "Application|Name"},
      {TShowOption::soAppUpTime, "Application|Up Time"},
      {TShowOption::soExcDate, "Exception|Date"},
      {TShowOption::soExcModuleName, "Exception|Module Name"},
      {TShowOption::soUserPrivileges, "User|Privileges"},
      {TShowOption::soUserCompany, "User|Company"},
      {TShowOption::soActCtlsControlText, "Active Controls|Control Text"},
      {TShowOption::soCmpSysUpTime, "Computer|System Up Time"},
      {TShowOption::soCmpPrinter, "Computer|Printer"},
      {TShowOption::soOSBuildN, "Operating System|Build #"},
      {TShowOption::soNetIP, "Network|IP Address"},
      {TShowOption::soNetDHCP, "Network|DHCP"},
      {TShowOption::soCustomData, "Custom Data|All"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowOptionCaption(c.option), c.caption);

  std::set<std::string> captions;
  for (int i = 0; i < kShowOptionCount; ++i) captions.insert(ShowOptionCaption(static_cast<TShowOption>(i)));
  EXPECT_EQ(captions.size(), static_cast<size_t>(kShowOptionCount)) << "two options share a caption";
}

TEST(OptionsEditorTexts, GroupsHoldEveryTextOnceUnderItsHeading) {
  const std::vector<TTextGroupRow> rows = CustomizedTextGroups();
  ASSERT_EQ(rows.size(), 172u);

  std::vector<std::string> headings;
  std::set<int> texts;
  std::string heading;
  std::map<TMessageType, std::string> headingOf;
  for (const TTextGroupRow& row : rows) {
    if (!row.Text) {
      headings.push_back(heading = row.Caption);
      continue;
    }
    EXPECT_TRUE(texts.insert(MessageTypeIndex(*row.Text)).second) << row.Caption;
    headingOf[*row.Text] = heading;
  }
  EXPECT_EQ(headings, (std::vector<std::string>{
                          "Message captions", "Exception Dialog (CrashLog type)",
                          "Exception Dialog (MS Classic type)", "Send Dialog", "Reproduce Dialog",
                          "General Data", "Call Stack", "Threads Data", "Leaks Data", "Modules List",
                          "Processes List", "CPU", "Send messages", "Other messages"}));
  EXPECT_EQ(texts.size(), static_cast<size_t>(kMessageTypeCount));

  const struct {
    TMessageType text;
    const char* heading;
    const char* label;
  } cases[] = {
      {TMessageType::mtQuestionMsgCaption, "Message captions", "QuestionMsgCaption"},
      {TMessageType::mtDialog_SupportMessage, "Exception Dialog (CrashLog type)", "SupportMessage"},
      {TMessageType::mtMSDialog_EmailCaption, "Exception Dialog (MS Classic type)", "EmailCaption"},
      {TMessageType::mtSendDialog_Resolving, "Send Dialog", "Resolving"},
      {TMessageType::mtReproduceDialog_Request, "Reproduce Dialog", "Request"},
      {TMessageType::mtLog_NetDHCP, "General Data", "NetDHCP"},
      {TMessageType::mtCallStack_Line, "Call Stack", "Line"},
      {TMessageType::mtCallStack_MainThread, "Threads Data", "MainThread"},
      {TMessageType::mtCallStack_LeakSize, "Leaks Data", "LeakSize"},
      {TMessageType::mtModules_LastModified, "Modules List", "LastModified"},
      {TMessageType::mtProcesses_Threads, "Processes List", "Threads"},
      {TMessageType::mtCPU_Stack, "CPU", "Stack"},
      {TMessageType::mtSend_BugClosedMsg, "Send messages", "BugClosedMsg"},
      {TMessageType::mtException_AntiFreeze, "Other messages", "AntiFreeze"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(headingOf[c.text], c.heading) << MessageTypeName(c.text);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Text == c.text; });
    EXPECT_EQ(row->Caption, c.label);
  }
}

// SetCustomVariables runs before every report; what it publishes is what
// the editor describes.
class PublishedVariables : public ::testing::Test {
protected:
  void SetUp() override { CreateRuntimeLists(); }
  void TearDown() override {
    for (const TVariableDescription& v : DescribedVariables())
      if (v.Name.starts_with('_')) SetLibraryVariable(v.Name, "");
    FreeRuntimeLists();
  }
};

TEST_F(PublishedVariables, EveryDescribedLibraryVariableIsPublished) {
  // An address in libz names it as the module that raised.
  void* zlib = dlopen("libz.so.1", RTLD_NOW);
  ASSERT_NE(zlib, nullptr) << dlerror();
  const auto raisedAt = reinterpret_cast<uintptr_t>(dlsym(zlib, "inflate"));
  SetCustomVariables(raisedAt, "Division by zero", "the whole report");

  const std::string ownName = ExtractFileName(ApplicationFileName());
  EXPECT_EQ(ExpandVariables("%_MainModuleName%"), ownName);
  const TCrashModuleInfo* raising = FindModuleInfoAt(raisedAt);
  ASSERT_NE(raising, nullptr);
  EXPECT_EQ(ExpandVariables("%_ExceptModuleName%").rfind("libz.so", 0), 0u) << ExpandVariables("%_ExceptModuleName%");
  EXPECT_FALSE(raising->Version.empty());  // from the file name, libz.so.1.x
  EXPECT_EQ(ExpandVariables("%_ExceptModuleVer%"), raising->Version);
  EXPECT_EQ(ExpandVariables("%_ExceptModuleDesc%"), raising->Description);
  EXPECT_EQ(ExpandVariables("%_ExceptMsg%"), "Division by zero");
  EXPECT_EQ(ExpandVariables("%_BugReport%"), "the whole report");
  EXPECT_EQ(ExpandVariables("a%_LineBreak%b"), "a\r\nb");
  dlclose(zlib);

  const std::set<std::string> published = {"_BugReport",     "_ExceptModuleDesc", "_ExceptModuleName",
                                           "_ExceptModuleVer", "_ExceptMsg",      "_LineBreak",
                                           "_MainModuleDesc", "_MainModuleName",   "_MainModuleVer"};
  std::set<std::string> described;
  for (const TVariableDescription& v : DescribedVariables()) {
    EXPECT_FALSE(v.Description.empty()) << v.Name;
    if (v.Name.starts_with('_')) described.emplace(v.Name);
  }
  EXPECT_EQ(described, published);
}

TEST(OptionsEditorTexts, ComputedVariablesAreDescribedAndExpand) {
  for (const char* name : {"CD", "Date", "Time"}) {
    const auto& all = DescribedVariables();
    EXPECT_NE(std::find_if(all.begin(), all.end(), [&](const auto& v) { return v.Name == name; }), all.end());
    EXPECT_FALSE(ExpandVariables(std::string("%") + name + "%").empty()) << name;
  }
}

}  // namespace
}  // namespace qm::crashreport
