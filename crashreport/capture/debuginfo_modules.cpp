// The modules of this process through the dynamic loader (see
// debuginfo_modules.h).
#include "crashreport/capture/debuginfo_modules.h"

#include <link.h>

namespace qm::crashreport {
namespace {

struct TImageSearch {
  TModuleHandle module;
  std::span<const uint8_t> image;
};

// The lowest loaded segment is the module's handle (see utils_modules.h);
// only its bytes from the file are certain to be mapped.
int FindImage(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<TImageSearch*>(data);
  const ElfW(Phdr)* lowest = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD && (lowest == nullptr || info->dlpi_phdr[i].p_vaddr < lowest->p_vaddr))
      lowest = &info->dlpi_phdr[i];
  if (lowest == nullptr || info->dlpi_addr + lowest->p_vaddr != search->module) return 0;
  search->image = std::span(reinterpret_cast<const uint8_t*>(search->module), lowest->p_filesz);
  return 1;
}

class TProcessModuleImages final : public TCLModuleImages {
public:
  std::string FileName(TModuleHandle module) const override { return GetModuleFileNameLong(module); }

  std::span<const uint8_t> Image(TModuleHandle module) const override {
    TImageSearch search{module, {}};
    if (module != 0) dl_iterate_phdr(FindImage, &search);
    return search.image;
  }
};

}  // namespace

const TCLModuleImages& ProcessModuleImages() {
  static const TProcessModuleImages images;
  return images;
}

}  // namespace qm::crashreport
