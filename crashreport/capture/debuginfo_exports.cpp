// Exported names into row names (see debuginfo_exports.h):
//   "@Unit@Class@Method$sig"  -> unit, class, procedure
//   "@Unit@@Helper$sig"       -> unit, procedure "_Helper"
//   "Unit.Class.Method@8"     -> unit, class, procedure (cut at "@")
//   "plain"                   -> procedure only
//   "?mangled" and "@$..."    -> nothing: the row stays at module level
#include "crashreport/capture/debuginfo_exports.h"

#include <vector>

#include "crashreport/capture/debuginfo_names.h"

namespace qm::crashreport {
namespace {

// "@Unit@@Proc$sig" -> "Unit._Proc".
std::string UndecoratedName(std::string name) {
  const std::size_t dollar = name.find('$');
  if (dollar != std::string::npos) {
    name.resize(dollar);
    if (!name.empty() && name.back() == '@') name.pop_back();
  }
  name.erase(0, 1);
  const std::size_t doubleAt = name.find("@@");
  if (doubleAt != std::string::npos) name[doubleAt + 1] = '_';
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '@') {
      name[i] = '.';
      ++i;  // the character after a replaced "@" is kept as it is
    }
  }
  return name;
}

}  // namespace

void SplitQualifiedName(const std::string& Name, TCrashDebugInfo& Row) {
  std::vector<std::string> parts(1);
  for (char c : Name) {
    if (c == '.')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  if (parts.size() != 2 && parts.size() != 3) return;
  Row.UnitName = TruncatedRowName(parts[0] + kUnitSourceExtension);
  Row.ClassName = parts.size() == 3 ? TruncatedRowName(parts[1]) : std::string();
  Row.ProcedureName = TruncatedRowName(parts.back());
  Row.DebugDetail = TCrashDebugDetail::ddUnitAndProcedure;
}

void ParseExportedName(const std::string& Name, TCrashDebugInfo& Row) {
  if (!Name.empty() && Name[0] == '@') {
    if (Name.size() > 1 && Name[1] != '$') SplitQualifiedName(UndecoratedName(Name), Row);
  } else if (Name.find('.') != std::string::npos) {
    SplitQualifiedName(Name.substr(0, Name.find('@')), Row);
  } else if (!Name.empty() && Name[0] != '?') {
    Row.UnitName.clear();
    Row.ClassName.clear();
    Row.ProcedureName = TruncatedRowName(Name);
    Row.DebugDetail = TCrashDebugDetail::ddProcedure;
  }
  if (!Row.ProcedureName.empty() && Row.ProcedureName[0] == '@') Row.ProcedureName[0] = '_';
}

}  // namespace qm::crashreport
