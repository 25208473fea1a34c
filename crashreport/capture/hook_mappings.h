// The process's mappings as the kernel lists them (/proc/self/maps): where
// each lies and its protection. Placing one hook asks about them some eight
// times (the code and stub bytes readable, a free page near the code, the
// protection of each page written); a TMappingsBatch lets a run of hooks
// placed or removed together read them once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qm::crashreport {

struct TMapping {
  uintptr_t Start = 0;
  uintptr_t End = 0;
  int Protection = 0;  // PROT_ flags
};

// The mappings of the text of /proc/self/maps, in its order (the
// kernel's, by address); a line that does not read is left out.
std::vector<TMapping> ParseProcessMappings(std::string_view Text);

// While a batch lives on a thread, that thread's questions read the
// mappings at the first of them and take that list for the rest of the
// batch, the pages mapped and sealed through NoteMapping counted in. For
// work during which nothing else in the process maps, unmaps or protects
// the pages asked about: a stale list could make a write fail (an
// unmapped page does not take a protection), never write elsewhere.
// Batches nest: an inner one takes the outer one's list.
class TMappingsBatch {
public:
  TMappingsBatch();
  ~TMappingsBatch();
  TMappingsBatch(const TMappingsBatch&) = delete;
  TMappingsBatch& operator=(const TMappingsBatch&) = delete;
};

// The process's mappings in address order: the batch's list on this
// thread, or else read now into Fresh.
const std::vector<TMapping>& ProcessMappings(std::vector<TMapping>& Fresh);

// The mapping that holds Address in Mappings; null when none does.
const TMapping* MappingHolding(const std::vector<TMapping>& Mappings, uintptr_t Address);

// Tells this thread's batch, if any, that the pages from Start for Size
// bytes now have Protection, or are no longer mapped (kUnmapped).
inline constexpr int kUnmapped = -1;
void NoteMapping(uintptr_t Start, size_t Size, int Protection);

}  // namespace qm::crashreport
