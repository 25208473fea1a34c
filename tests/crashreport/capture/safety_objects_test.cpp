// Object and class validation: real objects of a small hierarchy pass and
// match their ancestors by name; pointers to garbage, protected pages, freed
// mappings and forged classes with unprintable names fail without a fault.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <typeinfo>

#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/safety_objects.h"

namespace qm::crashreport {
namespace {

// Feeds the validation functions with live exception objects and with memory that merely resembles
// an object. The hierarchy gives the ancestor walks two branches below std::runtime_error, and
// TMixin adds a second base. For the harder cases TForgedClass lays out type information and a
// virtual table by hand, so the address of its object member can be passed as an object. Those
// tests spoil one part at a time, such as the name or the page it lies on, and expect a false
// result instead of a fault.
class EExternal : public std::runtime_error {
public:
  EExternal() : std::runtime_error("signal") {}
};
class EAccessViolation : public EExternal {};
class EConvertError : public std::runtime_error {
public:
  EConvertError() : std::runtime_error("convert") {}
};
struct TMixin {
  virtual ~TMixin() = default;
};
// TMixin is the second base, so a walk that followed only the first parent would miss it.
class TTwoParents : public EConvertError, public TMixin {};

TEST(SafetyObjects, RealObjectsAreValidAndNamed) {
  const EConvertError error;
  EXPECT_TRUE(IsValidObject(&error));
  EXPECT_TRUE(IsValidClassPointer(&typeid(error)));
  EXPECT_EQ(SafeClassName(&error), "qm::crashreport::(anonymous namespace)::EConvertError");
}

TEST(SafetyObjects, NameTestsMatchAncestorsInAnyCaseAndWithBlanks) {
  const EConvertError error;
  const TTwoParents twoParents;
  struct TCase {
    const void* object;
    const char* name;
    bool expected;
  };
  // A bare name matches a qualified class: "Exception" is found by going from TTwoParents through
  // EConvertError and std::runtime_error to std::exception, ignoring case.
  const TCase cases[] = {
      {&error, "EConvertError", true},     {&error, "  std::exception ", true},
      {&error, "runtime_error", true},     {&error, "econverterror", true},
      {&error, "logic_error", false},      {&twoParents, "TMixin", true},
      {&twoParents, "Exception", true},   {&twoParents, "std::runtime_error", true},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(IsObjectOfClassName(c.object, c.name), c.expected) << c.name;
    // The class alone, and the walk for objects known to be valid, agree.
    const std::type_info& cls = *SafeClassOf(c.object);
    EXPECT_EQ(ClassInheritsFromName(&cls, c.name), c.expected) << c.name;
    EXPECT_EQ(IsObjectOfClassNameUnchecked(cls, c.name), c.expected) << c.name;
  }
  // Readable memory, so the refusal has to come from its content and not from a failed read.
  int notAClass = 0;
  EXPECT_FALSE(ClassInheritsFromName(&notAClass, "EConvertError"));
  EXPECT_FALSE(ClassInheritsFromName(nullptr, "EConvertError"));
}

TEST(SafetyObjects, ClassTestsWalkAncestors) {
  const EAccessViolation violation;
  EXPECT_TRUE(IsObjectOfClass(&violation, typeid(std::runtime_error)));
  EXPECT_FALSE(IsObjectOfClass(&violation, typeid(std::logic_error)));
  // The first entry does not match and the second does, so the search must go on after a miss.
  const std::type_info* classes[] = {&typeid(std::logic_error), &typeid(EExternal)};
  EXPECT_TRUE(IsObjectOfAnyClass(&violation, classes));
  EXPECT_TRUE(ClassInheritsFromNameUnchecked(typeid(violation), "EExternal"));
}

TEST(SafetyObjects, ExceptionKinds) {
  const EAbort abort;
  const EAccessViolation violation;
  const EConvertError error;
  EXPECT_FALSE(IsHandleableException(&abort));
  EXPECT_TRUE(IsHandleableException(&error));
  EXPECT_FALSE(IsHandleableException(nullptr));
  // Both classes are local to this test, so the library cannot compare against their type_info;
  // the EExternal ancestry is what separates them.
  EXPECT_FALSE(IsLanguageException(&violation));
  EXPECT_TRUE(IsLanguageException(&error));
  // Null gets opposite answers: it is not handleable, yet it counts as a language exception.
  EXPECT_TRUE(IsLanguageException(nullptr));
}

TEST(SafetyObjects, NonObjectsAreRejected) {
  struct TRecord {
    uintptr_t firstField;
    uintptr_t second;
  };
  // The first word lies where an object keeps its virtual table pointer, so 42 is followed as an
  // address and the read there must fail quietly.
  const TRecord smallNumber{42, 0};
  const uintptr_t garbageTable[4] = {0x1111, 0x2222, 0x3333, 0x4444};
  // The words before the table address are readable: the type slot, one word below
  // &garbageTable[2], holds 0x2222, which is no class.
  const TRecord pointsAtGarbage{reinterpret_cast<uintptr_t>(&garbageTable[2]), 0};
  EXPECT_FALSE(IsValidObject(nullptr));
  EXPECT_FALSE(IsValidObject(&smallNumber));
  EXPECT_FALSE(IsValidObject(&pointsAtGarbage));
  EXPECT_FALSE(IsValidClassPointer(&garbageTable));
  EXPECT_EQ(SafeClassName(&smallNumber), "");
  EXPECT_FALSE(IsObjectOfClassName(&smallNumber, "EConvertError"));
}

TEST(SafetyObjects, ProtectedAndFreedMemoryIsNoObject) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // PROT_NONE keeps the address mapped but unreadable, so knowing that a mapping exists is not
  // enough.
  void* mapped = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  EXPECT_FALSE(IsValidObject(mapped));
  ASSERT_EQ(munmap(mapped, page), 0);
  EXPECT_FALSE(IsValidObject(mapped));
  EXPECT_FALSE(IsValidClassPointer(mapped));
}

// A class made by hand: a genuine type-information table pointer, a name of
// our choosing, and a virtual table whose type slot points at it.
struct TForgedClass {
  // Stores the name pointer without reading or copying it, so the text must outlive the object.
  // The members point at each other, so a copy would still refer to the original.
  explicit TForgedClass(const char* name) {
    // TMixin has no bases, so its type information needs nothing after the table pointer and the
    // name.
    const std::type_info& genuine = typeid(TMixin);
    typeInfo[0] = *reinterpret_cast<const uintptr_t*>(&genuine);
    typeInfo[1] = reinterpret_cast<uintptr_t>(name);
    table[0] = 0;
    table[1] = reinterpret_cast<uintptr_t>(&typeInfo);
    // An object points past the two header words, which puts the type slot at index -1.
    object = reinterpret_cast<uintptr_t>(&table[2]);
  }
  uintptr_t typeInfo[2];
  uintptr_t table[3] = {};
  uintptr_t object;
};

TEST(SafetyObjects, ForgedClassNeedsAPrintableName) {
  const TForgedClass printable("6TPlain");
  EXPECT_TRUE(IsValidObject(&printable.object));
  EXPECT_EQ(SafeClassName(&printable.object), "TPlain");
  // Still six characters after the length prefix, so only the control character differs from the
  // accepted name.
  const TForgedClass controlCharacter("6TPl\x01in");
  EXPECT_FALSE(IsValidObject(&controlCharacter.object));
}

TEST(SafetyObjects, NameCrossingIntoAnotherPageIsAccepted) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                      -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  // Four bytes, "7TSp", stay on the first page; "read" and the terminator fall on the second.
  char* name = static_cast<char*>(mapped) + page - 4;
  std::memcpy(name, "7TSpread", 9);
  const TForgedClass crossing(name);
  EXPECT_EQ(SafeClassName(&crossing.object), "TSpread");
  // The same object passed a moment ago, so the name has to be read again to its end.
  ASSERT_EQ(mprotect(static_cast<char*>(mapped) + page, page, PROT_NONE), 0);
  EXPECT_FALSE(IsValidObject(&crossing.object)) << "the name's end is no longer readable";
  munmap(mapped, 2 * page);
}

TEST(SafetyObjects, ClassWithUnreadableNameIsRejected) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapped = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  const TForgedClass unreadable(static_cast<const char*>(mapped));
  EXPECT_FALSE(IsValidObject(&unreadable.object));
  munmap(mapped, page);
}

}  // namespace
}  // namespace qm::crashreport
