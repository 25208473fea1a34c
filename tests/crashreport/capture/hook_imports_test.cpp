// Import patches on a small PE image built in memory: which slots change,
// what is recorded and restored, the errors, and damaged images.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "crashreport/capture/hook_errors.h"
#include "crashreport/capture/hook_imports.h"

namespace qm::crashreport {
namespace {

// The slots hold kOld, which the tests replace, and kOther, which must survive. All three values
// differ, so a slot shows which of them it holds.
constexpr uint32_t kOld = 0x10001111;
constexpr uint32_t kOther = 0x10002222;
constexpr uint32_t kHook = 0x20009999;

// An image with three import descriptors: kernel32 twice, user32 once.
struct ImportImage {
  // The zero fill is part of the layout: it ends the descriptor list after the third entry and
  // each slot table after its last value, as at 0x40C behind the three slots at 0x400.
  ImportImage() : image_(0x1000, 0) {
    image_[0] = 'M';
    image_[1] = 'Z';
    // Offset 60 of the DOS header holds the position of the PE signature.
    Put(60, 0x80);
    std::memcpy(&image_[0x80], "PE\0\0", 4);
    // The import entry lies 128 bytes after the signature's start: 4 for the signature, 20 for the
    // file header, 96 to the data directories of a 32-bit image and 8 for the export entry before
    // it.
    Put(0x80 + 128, 0x200);  // import directory
    Descriptor(0, 0x300, 0x400);
    Descriptor(1, 0x320, 0x500);
    // This shares its name with descriptor 0, so a search that stopped at the first match would
    // miss the slot at 0x604.
    Descriptor(2, 0x300, 0x600);
    // The count of 13 includes the terminating zero.
    std::memcpy(&image_[0x300], "KERNEL32.dll", 13);
    std::memcpy(&image_[0x320], "user32.dll", 11);
    Slots(0x400, {kOld, kOther, kOld});
    Slots(0x500, {kOld});
    Slots(0x600, {kOther, kOld});
  }

  // Writes the value byte by byte in little-endian order, so neither the host's byte order nor the
  // alignment of the offset matters.
  void Put(size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) image_[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  uint32_t At(size_t at) const {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(image_[at + i]) << (8 * i);
    return value;
  }
  // Descriptors are 20 bytes long, with the name at 12 and the slot table at 16. For index 2 the
  // name field is at 0x200 + 40 + 12 = 0x234. The other fields stay zero.
  void Descriptor(int index, uint32_t name, uint32_t firstThunk) {
    Put(0x200 + 20 * index + 12, name);
    Put(0x200 + 20 * index + 16, firstThunk);
  }
  void Slots(size_t at, std::initializer_list<uint32_t> values) {
    for (uint32_t value : values) {
      Put(at, value);
      at += 4;
    }
  }
  // The last argument, false, has the patches recorded, so that RemoveAll can undo them.
  uint32_t Hook(TImportHooks& hooks, const std::string& dll, uint32_t old, bool silent) {
    return hooks.HookModuleImport(image_, dll, old, kHook, dll + ".Procedure", silent, false);
  }

  std::vector<uint8_t> image_;
};

class ImportImageTest : public ::testing::Test, protected ImportImage {
 protected:
  uint32_t Hook(const std::string& dll, uint32_t old, bool silent) {
    return ImportImage::Hook(hooks_, dll, old, silent);
  }

  // RemoveAll is given no image, so image_ must stay in place while patches are recorded. As a
  // member of the derived class, hooks_ is destroyed before the inherited image_.
  TImportHooks hooks_;
};

TEST_F(ImportImageTest, PatchesEverySlotOfTheDllAndRestoresThem) {
  const std::vector<uint8_t> original = image_;
  // The image spells the name KERNEL32.dll, so this match also shows that case is ignored.
  EXPECT_EQ(Hook("kernel32.DLL", kOld, false), kOld);
  EXPECT_EQ(At(0x400), kHook);
  EXPECT_EQ(At(0x404), kOther);
  EXPECT_EQ(At(0x408), kHook);
  EXPECT_EQ(At(0x500), kOld);  // another DLL's slot
  EXPECT_EQ(At(0x604), kHook);
  ASSERT_EQ(hooks_.HookedImports().size(), 3u);
  EXPECT_EQ(hooks_.HookedImports()[0].OldProc, kOld);
  EXPECT_EQ(hooks_.HookedImports()[0].NewProc, kHook);
  hooks_.RemoveAll();
  EXPECT_TRUE(hooks_.HookedImports().empty());
  // Comparing the whole image also catches a stray write outside the slots.
  EXPECT_EQ(image_, original);
}

TEST_F(ImportImageTest, UnrecordedPatchesStayAtShutDown) {
  EXPECT_EQ(hooks_.HookModuleImport(image_, "user32.dll", kOld, kHook, "u", false, true), kOld);
  EXPECT_TRUE(hooks_.HookedImports().empty());
  hooks_.RemoveAll();
  EXPECT_EQ(At(0x500), kHook);
}

TEST_F(ImportImageTest, NoMatchingSlotIsAnErrorUnlessSilent) {
  // Two ways to find nothing: the DLL is imported but no slot holds the value, or the DLL has no
  // descriptor at all.
  EXPECT_EQ(Hook("kernel32.dll", 0x12345678, true), 0u);
  EXPECT_EQ(Hook("gdi32.dll", kOld, true), 0u);
  try {
    Hook("kernel32.dll", 0x12345678, false);
    FAIL() << "no exception";
  } catch (const EHookingError& e) {
    EXPECT_STREQ(e.what(), "Cannot hook the procedure \"kernel32.dll.Procedure\".");
  }
  EXPECT_TRUE(hooks_.HookedImports().empty());
}

TEST_F(ImportImageTest, NilProceduresAreRefused) {
  try {
    // Silent is set and the call still throws: the flag covers a missing slot, not a null
    // procedure.
    Hook("kernel32.dll", 0, true);
    FAIL() << "no exception";
  } catch (const EProcNull& e) {
    EXPECT_STREQ(e.what(), "Cannot hook a null procedure (\"kernel32.dll.Procedure\").");
  }
  EXPECT_THROW(hooks_.HookModuleImport(image_, "kernel32.dll", kOld, 0, "k", true, false),
               EProcNull);
  // The refusal comes before any slot is written.
  EXPECT_EQ(At(0x400), kOld);
}

TEST(ImportImage, DamagedImagesAreNeverReadPastTheirEnd) {
  using T = ImportImage;
  // Each entry breaks one step on the way from the DOS header to the slots. With the headers at
  // 0x1000 - 100, for instance, only 100 of the 248 bytes they need remain.
  const std::pair<const char*, std::function<void(ImportImage&)>> damages[] = {
      {"no MZ", [](T& t) { t.image_[0] = 'X'; }},
      {"headers beyond the end", [](T& t) { t.Put(60, 0xFFFFFFF0); }},
      {"headers cut off", [](T& t) { t.Put(60, 0x1000 - 100); }},
      {"no signature", [](T& t) { t.image_[0x81] = 'X'; }},
      {"no import directory", [](T& t) { t.Put(0x80 + 128, 0); }},
      {"directory beyond the end", [](T& t) { t.Put(0x80 + 128, 0xFFFFFFF0); }},
      {"names beyond the end", [](T& t) {
         // Both kernel32 descriptors are damaged, since an intact one would still lead to a slot
         // with kOld.
         t.Descriptor(0, 0xFFFFFF00, 0x400);
         t.Descriptor(2, 0xFFFFFF00, 0x600);
       }},
      {"tables beyond the end", [](T& t) {
         // Adding a slot's four bytes to this offset in 32 bits would wrap round to 2 and seem to
         // lie inside the image. The other table starts two bytes before the end, too few for one
         // slot.
         t.Descriptor(0, 0x300, 0xFFFFFFFE);
         t.Descriptor(2, 0x300, 0x1000 - 2);
       }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    ImportImage fresh;
    damage(fresh);
    TImportHooks hooks;
    EXPECT_EQ(fresh.Hook(hooks, "kernel32.dll", kOld, true), 0u);
    // The same damaged image now gives the ordinary error for a procedure that was not found.
    EXPECT_THROW(fresh.Hook(hooks, "kernel32.dll", kOld, false), EHookingError);
  }
}

TEST_F(ImportImageTest, TableWithoutEndStopsAtTheImageEnd) {
  Descriptor(0, 0x300, 0x1000 - 8);
  Descriptor(2, 0x300, 0x1000 - 8);
  // The two slots fill the last eight bytes, so no zero ends the table and only the image size can
  // stop the walk.
  Slots(0x1000 - 8, {kOld, kOld});
  EXPECT_EQ(Hook("kernel32.dll", kOld, false), kOld);
  EXPECT_EQ(At(0x1000 - 4), kHook);
}

TEST(GetModuleNTHeaders, FindsTheHeadersOnlyWhereTheyAreWhole) {
  std::vector<uint8_t> image(0x200, 0);
  image[0] = 'M';
  image[1] = 'Z';
  image[60] = 0x40;
  std::memcpy(&image[0x40], "PE\0\0", 4);
  EXPECT_EQ(GetModuleNTHeaders(image), 0x40u);
  // Whole headers take 248 bytes, 4 + 20 + 224, so this view is one byte short. The next one, of
  // 63 bytes, cuts through the field at 60.
  EXPECT_EQ(GetModuleNTHeaders(std::span(image).first(0x40 + 247)), std::nullopt);
  EXPECT_EQ(GetModuleNTHeaders(std::span(image).first(63)), std::nullopt);
  // Offset 0 leads back to the MZ bytes, where there is no PE signature.
  image[60] = 0;
  EXPECT_EQ(GetModuleNTHeaders(image), std::nullopt);
}

// Stands for the loaded modules. An unknown name gives an empty span, and Images only points to
// byte vectors that the test owns.
class FakeModules : public TModuleDirectory {
 public:
  std::span<uint8_t> ModuleImage(const std::string& Name) override {
    const auto found = Images.find(Name);
    return found == Images.end() ? std::span<uint8_t>() : std::span<uint8_t>(*found->second);
  }
  uint32_t ProcAddress(const std::string& DLL, const std::string& Procedure) override {
    return DLL == "kernel32.dll" && Procedure == "RaiseException" ? kOld : 0;
  }
  std::map<std::string, std::vector<uint8_t>*> Images;
};

TEST_F(ImportImageTest, DllProcedureIsHookedInTheLoadedModulesOfTheList) {
  FakeModules modules;
  uint32_t previous = 0;
  EXPECT_FALSE(hooks_.HookDLLProcedure(modules, {"missing.dll"}, "kernel32.dll",
                                       "RaiseException", kHook, previous, false));
  // The old address is reported although no listed module was loaded and nothing was patched.
  EXPECT_EQ(previous, kOld);
  modules.Images["app"] = &image_;
  // Cleared so that the next check cannot pass on the value of the first call.
  previous = 0;
  EXPECT_TRUE(hooks_.HookDLLProcedure(modules, {"missing.dll", "app"}, "kernel32.dll",
                                      "RaiseException", kHook, previous, false));
  EXPECT_EQ(previous, kOld);
  EXPECT_EQ(At(0x400), kHook);
}

}  // namespace
}  // namespace qm::crashreport
