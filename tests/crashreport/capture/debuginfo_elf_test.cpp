// The source for this system's own modules: demangled names in dotted form,
// and a real lookup of code in this test program when the build links the
// reader.
#include <gtest/gtest.h>

#include "crashreport/capture/debuginfo_elf.h"
#include "crashreport/capture/debuginfo_lookup.h"

namespace qm::crashreport {
namespace {

// Checks name shortening on fixed strings, then looks up an address inside this very program. The
// lookup test notes its own line, takes the address of a call made there, and asks first the
// source and then the row-filling function that uses it. Both must name this file and line.
TEST(DottedProcedureName, KeepsTheFunctionAndTheScopeAboveIt) {
  struct Case {
    const char *demangled, *dotted;
  };
  // Dots, colons and brackets inside template arguments or parameters must not split the name:
  // Holder keeps its std::pair whole, and the "(" of operator() does not start the parameter list.
  // A leading return type such as int is dropped.
  const Case cases[] = {
      {"qm::crashreport::TThing::Run(int) const", "TThing.Run"},
      {"TThing::Run()", "TThing.Run"},
      {"main", "main"},
      {"inflate", "inflate"},
      {"free_function(char const*)", "free_function"},
      {"qm::Holder<std::pair<int, int> >::Get(unsigned long)", "Holder<std::pair<int, int> >.Get"},
      {"int qm::Convert<int>(double)", "qm.Convert<int>"},
      {"qm::TThing::operator()(int)", "TThing.operator()"},
      {"qm::TThing::operator<(qm::TThing const&) const", "TThing.operator<"},
      {"qm::(anonymous namespace)::Helper(std::function<void (int)>)", "(anonymous namespace).Helper"},
  };
  for (const Case& c : cases) EXPECT_EQ(DottedProcedureName(c.demangled), c.dotted) << c.demangled;
}

class TThingUnderLookup {
public:
  // The address just inside the call made from the line that called this.
  __attribute__((noinline)) static uintptr_t CallerAddress() {
    // A return address points behind the call and may already belong to the next line; one byte
    // less lies within the call. Inlining would remove the frame this relies on.
    return uintptr_t(__builtin_return_address(0)) - 1;
  }
};

TEST(TCLDebugInfoElf, FindsTheFileLineAndFunctionOfThisTest) {
  // The call must stay on the very next line, or the expected number is wrong.
  const int line = __LINE__ + 1;
  const uintptr_t address = TThingUnderLookup::CallerAddress();
  const TModuleHandle self = ModuleHandleOfName(ApplicationFileName());
  std::unique_ptr<TCLDebugInfoElf> source = CreateDebugInfoSource<TCLDebugInfoElf>(self);
  ASSERT_TRUE(source->ValidData());

  TCLLocationInfo info;
  ASSERT_TRUE(source->GetLocationInfo(address, info));
  EXPECT_EQ(info.UnitName, "debuginfo_elf_test.cpp");
  EXPECT_EQ(info.LineNumber, line);
  EXPECT_GT(info.ProcOffsetLine, 0);
  EXPECT_NE(info.ProcedureName.find("TestBody"), std::string::npos) << info.ProcedureName;

  TCLAddressModule module;
  module.Handle = self;
  module.OtherDebugData = source.get();
  TCrashDebugInfo row;
  FillDebugInfoForAddress(address, 1, row, true, false, &module);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddSourceCode);
  EXPECT_EQ(row.UnitName, "debuginfo_elf_test.cpp");
  EXPECT_EQ(row.Line, uint32_t(line));
  // The row holds the bare function name, whereas the source's own name is only required to
  // contain it.
  EXPECT_EQ(row.ProcedureName, "TestBody");
}

TEST(TCLDebugInfoElf, IsNotValidForAModuleThatIsNotLoaded) {
  std::unique_ptr<TCLDebugInfoElf> source = CreateDebugInfoSource<TCLDebugInfoElf>(0);
  EXPECT_FALSE(source->ValidData());
  TCLLocationInfo info;
  EXPECT_FALSE(source->GetLocationInfo(0x1234, info));
}

}  // namespace
}  // namespace qm::crashreport
