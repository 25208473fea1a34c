// Object and class validation over the Itanium C++ ABI's type information.
// Before any type information is used as an object, its table pointer is
// compared with the three tables the runtime uses for class types (plain,
// single-base and multiple-or-virtual-base), so the ancestor walk below only
// ever touches genuine type-information objects.
#include "crashreport/capture/safety_objects.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "crashreport/capture/safety_memory.h"

namespace qm::crashreport {
namespace {

// Longest mangled name accepted; a longer run without its terminator is
// taken for garbage.
constexpr std::size_t kMaxMangledName = 1024;
// An ancestor walk that runs longer than this is following garbage.
constexpr int kMaxAncestorDepth = 64;
// Caps the loop over direct bases, so that a damaged count cannot drive it far; bases after the
// 64th are not examined.
constexpr unsigned kMaxBaseCount = 64;

// These empty classes exist only for their typeid. Their inheritance shapes make the compiler emit
// the three kinds of class type information: no base, one public non-virtual base, and several
// bases. Changing a shape would drop a table from the comparison below.
struct TPlainBase {};
struct TSingleBase : TPlainBase {};
struct TOtherBase {};
struct TTwoBases : TPlainBase, TOtherBase {};

// Reads the first word of the type-information object, its virtual-table pointer. It reads
// directly, so it is meant for genuine objects such as typeid results.
uintptr_t TableOf(const std::type_info& info) {
  return *reinterpret_cast<const uintptr_t*>(&info);
}

bool IsClassTypeInfoTable(uintptr_t table) {
  // Filled once, on the first call. Type information of non-class types, such as int or pointers,
  // uses other tables and is refused.
  static const uintptr_t kTables[] = {TableOf(typeid(TPlainBase)), TableOf(typeid(TSingleBase)),
                                      TableOf(typeid(TTwoBases))};
  return std::find(std::begin(kTables), std::end(kTables), table) != std::end(kTables);
}

// Looks for the terminator in pieces of 64 bytes, at most 16 of them. Control characters below 32
// refuse the name, while bytes from 128 up are accepted.
bool IsPrintableName(uintptr_t nameAddress) {
  char buffer[64];
  for (std::size_t done = 0; done < kMaxMangledName; done += sizeof buffer) {
    // Asking for the readable count first lets a name pass that ends shortly before an unreadable
    // page, where a full 64-byte read would fail.
    const std::size_t got =
        ReadableByteCount(reinterpret_cast<const void*>(nameAddress + done), sizeof buffer);
    if (got == 0 || !SafeRead(reinterpret_cast<const void*>(nameAddress + done), buffer, got))
      return false;
    for (std::size_t i = 0; i < got; ++i) {
      const auto c = static_cast<unsigned char>(buffer[i]);
      if (c == 0) return true;
      if (c < 32) return false;
    }
    // Readable memory ended before a terminator was seen, so the name cannot be complete.
    if (got < sizeof buffer) return false;
  }
  return false;
}

std::string Demangled(const std::type_info& info) {
  const char* mangled = info.name();
  if (*mangled == '*') ++mangled;  // marks names of internal linkage
  int status = 0;
  // __cxa_demangle returns a malloc buffer, hence the release through std::free. If demangling
  // fails, the mangled text itself serves as the name.
  std::unique_ptr<char, decltype(&std::free)> text(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

std::string UpperTrimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For " \tEAbort " first is 2 and the last non-blank is at 7, so 6 characters remain and the
  // result is "EABORT".
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The qualified name's last component, leaving template arguments alone.
std::string_view LastComponent(std::string_view qualified) {
  // Cutting at the first '<' keeps separators inside template arguments out of the search:
  // "NS::TLIST<STD::STRING>" gives "TLIST<STD::STRING>".
  const auto templateStart = qualified.find('<');
  const auto separator = qualified.substr(0, templateStart).rfind("::");
  return separator == std::string_view::npos ? qualified : qualified.substr(separator + 2);
}

// upperName must already have gone through UpperTrimmed, because the comparison itself is exact.
bool NameMatches(const std::type_info& cls, const std::string& upperName) {
  const std::string full = UpperTrimmed(Demangled(cls));
  return full == upperName || LastComponent(full) == upperName;
}

// Depth-first walk that visits the class itself before its bases and stops at the first match.
// With checked set, each class is validated before visit or dynamic_cast touches it; without it,
// the caller vouches for the whole hierarchy.
template <typename Visit>
bool AnyAncestor(const std::type_info& cls, bool checked, int depth, const Visit& visit) {
  if (depth > kMaxAncestorDepth) return false;
  if (checked && !IsValidClassPointer(&cls)) return false;
  if (visit(cls)) return true;
  // The dynamic type of the type-information object tells how its bases are stored. A class
  // without bases matches neither cast, which ends that branch of the walk.
  if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&cls))
    return single->__base_type && AnyAncestor(*single->__base_type, checked, depth + 1, visit);
  if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&cls)) {
    const unsigned count = std::min(multiple->__base_count, kMaxBaseCount);
    for (unsigned i = 0; i < count; ++i) {
      const auto* base = multiple->__base_info[i].__base_type;
      if (base && AnyAncestor(*base, checked, depth + 1, visit)) return true;
    }
  }
  return false;
}

bool InheritsFromName(const std::type_info& cls, std::string_view name, bool checked) {
  // Normalised once here, so the walk only has to convert the name of each visited class.
  const std::string upperName = UpperTrimmed(name);
  return AnyAncestor(cls, checked, 0,
                     [&](const std::type_info& c) { return NameMatches(c, upperName); });
}

}  // namespace

bool IsValidClassPointer(const void* classInfo) {
  if (!classInfo) return false;
  const auto address = reinterpret_cast<uintptr_t>(classInfo);
  uintptr_t table = 0;
  uintptr_t name = 0;
  // The order matters: the name pointer, the second word of the object, is followed only after the
  // first word has proved to be one of the known class tables.
  return SafeReadPointer(address, table) && IsClassTypeInfoTable(table) &&
         SafeReadPointer(address + sizeof(uintptr_t), name) && IsPrintableName(name);
}

const std::type_info* SafeClassOf(const void* object) {
  if (!object) return nullptr;
  uintptr_t table = 0;
  uintptr_t classInfo = 0;
  // The object's table pointer points just past the word that holds its type information. On
  // 64-bit, a table at 0x4010 has that word at 0x4008; the size comparison keeps the subtraction
  // from wrapping.
  if (!SafeReadPointer(reinterpret_cast<uintptr_t>(object), table) || table < sizeof(uintptr_t) ||
      !SafeReadPointer(table - sizeof(uintptr_t), classInfo))
    return nullptr;
  const auto* cls = reinterpret_cast<const std::type_info*>(classInfo);
  return IsValidClassPointer(cls) ? cls : nullptr;
}

bool IsValidObject(const void* object) { return SafeClassOf(object) != nullptr; }

std::string SafeClassName(const void* object) {
  const std::type_info* cls = SafeClassOf(object);
  return cls ? Demangled(*cls) : std::string();
}

bool ClassInheritsFromName(const void* classInfo, std::string_view name) {
  return IsValidClassPointer(classInfo) &&
         InheritsFromName(*static_cast<const std::type_info*>(classInfo), name, true);
}

bool IsObjectOfClassName(const void* object, std::string_view name) {
  const std::type_info* cls = SafeClassOf(object);
  return cls && InheritsFromName(*cls, name, true);
}

bool IsObjectOfClass(const void* object, const std::type_info& cls) {
  const std::type_info* objectClass = SafeClassOf(object);
  // Compares type identity rather than names, so a like-named class from another namespace does
  // not match. cls itself is not validated and must be genuine.
  return objectClass &&
         AnyAncestor(*objectClass, true, 0, [&](const std::type_info& c) { return c == cls; });
}

bool IsObjectOfAnyClass(const void* object, std::span<const std::type_info* const> classes) {
  // Null entries are skipped and an empty list gives false. The object is validated anew for each
  // class tried.
  return std::any_of(classes.begin(), classes.end(), [&](const std::type_info* cls) {
    return cls && IsObjectOfClass(object, *cls);
  });
}

// Skips the validation reads on every step, so cls and all its ancestors must be genuine type
// information.
bool ClassInheritsFromNameUnchecked(const std::type_info& cls, std::string_view name) {
  return InheritsFromName(cls, name, false);
}

bool IsObjectOfClassNameUnchecked(const std::type_info& objectClass, std::string_view name) {
  return InheritsFromName(objectClass, name, false);
}

bool IsHandleableException(const void* object) {
  // The validity test comes first because the name test also answers false for an invalid object,
  // which would otherwise pass as handleable. Descendants of the abort class are excluded too.
  return IsValidObject(object) && !IsObjectOfClassName(object, kAbortClassName);
}

bool IsLanguageException(const void* object) {
  // The name test is false for null or unreadable pointers, so the negation makes them true here,
  // unlike in IsHandleableException.
  return !IsObjectOfClassName(object, kExternalClassName);
}

}  // namespace qm::crashreport
