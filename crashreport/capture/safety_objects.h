// Structural checks of C++ objects reached through pointers we cannot trust.
// A polymorphic object starts with its virtual-table pointer; the word before
// the table points at the class's type information, whose own table pointer
// is one of the runtime's few type-information tables and whose name is a
// printable mangled text. An object passes only when every one of those
// steps reads as expected, and no step ever faults.
//
// A "class pointer" here is a pointer to the class's std::type_info. Class
// names are the demangled names; a name given to the name tests matches
// either the whole qualified name or its last component, ignoring case and
// surrounding blanks.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace qm::crashreport {

bool IsValidClassPointer(const void* classInfo);
bool IsValidObject(const void* object);

// The object's class, or nullptr when the object is not valid.
const std::type_info* SafeClassOf(const void* object);
// The object's class name when the object is valid, else empty.
std::string SafeClassName(const void* object);

// Whether the class or one of its ancestors carries the name.
bool ClassInheritsFromName(const void* classInfo, std::string_view name);
bool IsObjectOfClassName(const void* object, std::string_view name);
bool IsObjectOfClass(const void* object, const std::type_info& cls);
bool IsObjectOfAnyClass(const void* object, std::span<const std::type_info* const> classes);

// The same walks for objects already known to be valid.
bool ClassInheritsFromNameUnchecked(const std::type_info& cls, std::string_view name);
bool IsObjectOfClassNameUnchecked(const std::type_info& objectClass, std::string_view name);

// The class names that mark exceptions the library lets pass and exceptions
// raised by the operating system (signals turned into exceptions).
inline constexpr std::string_view kAbortClassName = "EAbort";
inline constexpr std::string_view kExternalClassName = "EExternal";

// A valid object that is not an abort.
bool IsHandleableException(const void* object);
// True unless the object is a valid instance of the operating-system
// exception class or a descendant; an invalid pointer counts as a language
// exception.
bool IsLanguageException(const void* object);

}  // namespace qm::crashreport
