// Reading the process's mappings, once a batch.
#include "crashreport/capture/hook_mappings.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace qm::crashreport {

namespace {

// Turns the text of /proc/self/maps into a list ordered by address and finds the mapping that
// holds an address. Outside a batch, ProcessMappings reads the file anew at each call; inside one,
// the thread's first call fills a list that later calls share until the outermost batch ends. That
// state is thread_local, so it needs no lock. NoteMapping edits the filled list to match page
// changes, which spares another reading.
struct TMappingsBatchState {
  int Depth = 0;
  bool Read = false;
  std::vector<TMapping> Mappings;
};

thread_local TMappingsBatchState gMappingsBatch;

// The hexadecimal number at Text[At], At moved past it; false when none
// begins there.
bool ReadHexNumber(std::string_view Text, size_t& At, uintptr_t& Value) {
  const size_t first = At;
  Value = 0;
  for (; At < Text.size(); ++At) {
    const char c = Text[At];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    Value = Value << 4 | static_cast<uintptr_t>(digit);
  }
  return At > first;
}

// The whole file in one string, in large reads: the C library's stream
// asked for it a kilobyte a call.
std::string ReadMapsFile() {
  std::string text;
  const int file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (file < 0) return text;
  constexpr size_t kBlock = 64 * 1024;
  size_t used = 0;
  for (;;) {
    // Offers a full block past the bytes already filled; after EINTR used has not moved, so the
    // retry reads into the same place.
    text.resize(used + kBlock);
    const ssize_t got = read(file, text.data() + used, kBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    used += static_cast<size_t>(got);
  }
  close(file);
  text.resize(used);
  return text;
}

}  // namespace

std::vector<TMapping> ParseProcessMappings(std::string_view Text) {
  std::vector<TMapping> mappings;
  size_t at = 0;
  while (at < Text.size()) {
    size_t lineEnd = Text.find('\n', at);
    if (lineEnd == std::string_view::npos) lineEnd = Text.size();
    // "start-end rwxp offset device inode path"
    TMapping mapping;
    // A failed step ends the chain and leaves the line out. From "1000-3000 r-xp ..." come Start
    // 0x1000 and End 0x3000, with at left on the space, so the rights begin at at + 1.
    if (ReadHexNumber(Text, at, mapping.Start) && at < lineEnd && Text[at++] == '-' &&
        ReadHexNumber(Text, at, mapping.End) && at + 4 < lineEnd && Text[at] == ' ') {
      const std::string_view rights = Text.substr(at + 1, 3);
      mapping.Protection = (rights[0] == 'r' ? PROT_READ : 0) | (rights[1] == 'w' ? PROT_WRITE : 0) |
                           (rights[2] == 'x' ? PROT_EXEC : 0);
      mappings.push_back(mapping);
    }
    at = lineEnd + 1;
  }
  return mappings;
}

TMappingsBatch::TMappingsBatch() { ++gMappingsBatch.Depth; }

TMappingsBatch::~TMappingsBatch() {
  if (--gMappingsBatch.Depth > 0) return;
  gMappingsBatch.Read = false;
  // Swapping with an empty vector gives the memory back; clear() would keep it for the thread's
  // life.
  std::vector<TMapping>().swap(gMappingsBatch.Mappings);
}

const std::vector<TMapping>& ProcessMappings(std::vector<TMapping>& Fresh) {
  if (gMappingsBatch.Depth == 0) return Fresh = ParseProcessMappings(ReadMapsFile());
  if (!gMappingsBatch.Read) {
    gMappingsBatch.Mappings = ParseProcessMappings(ReadMapsFile());
    gMappingsBatch.Read = true;
  }
  // NoteMapping replaces this list's elements, so pointers into it do not outlive such a call.
  return gMappingsBatch.Mappings;
}

const TMapping* MappingHolding(const std::vector<TMapping>& Mappings, uintptr_t Address) {
  // Relies on address order without overlaps: only the last mapping that starts at or below
  // Address can hold it. With just 0x1000-0x3000 listed, 0x2fff is held but 0x3000 is not, as End
  // is exclusive.
  const auto after = std::upper_bound(Mappings.begin(), Mappings.end(), Address,
                                      [](uintptr_t address, const TMapping& m) { return address < m.Start; });
  if (after == Mappings.begin()) return nullptr;
  const TMapping& holder = *std::prev(after);
  return Address < holder.End ? &holder : nullptr;
}

void NoteMapping(uintptr_t Start, size_t Size, int Protection) {
  // Not read yet: the reading will see the pages as they are.
  if (!gMappingsBatch.Read) return;
  const TMapping noted{Start, Start + Size, Protection};
  std::vector<TMapping> mappings;
  // Noting pages inside one mapping splits it in three, hence two more at most: 0x2000-0x3000
  // noted in 0x1000-0x5000 leaves 0x1000-0x2000, the noted pages and 0x3000-0x5000.
  mappings.reserve(gMappingsBatch.Mappings.size() + 2);
  bool placed = false;
  for (const TMapping& m : gMappingsBatch.Mappings) {
    if (m.End <= noted.Start || m.Start >= noted.End) {
      if (!placed && m.Start >= noted.End) {
        if (Protection != kUnmapped) mappings.push_back(noted);
        placed = true;
      }
      mappings.push_back(m);
      continue;
    }
    // Overlapped: what lies outside the noted pages keeps its protection.
    if (m.Start < noted.Start) mappings.push_back(TMapping{m.Start, noted.Start, m.Protection});
    if (!placed) {
      if (Protection != kUnmapped) mappings.push_back(noted);
      placed = true;
    }
    if (m.End > noted.End) mappings.push_back(TMapping{noted.End, m.End, m.Protection});
  }
  // Still unplaced when the list is empty or the noted pages lie past its last mapping.
  if (!placed && Protection != kUnmapped) mappings.push_back(noted);
  gMappingsBatch.Mappings = std::move(mappings);
}

}  // namespace qm::crashreport
