/* A user word filter for the tests: drops THE, turns CATS into CAT and
   keeps every other word as it is. */
#include <stdint.h>
#include <string.h>

static const uint16_t kThe[] = {'T', 'H', 'E', 0};
static const uint16_t kCats[] = {'C', 'A', 'T', 'S', 0};
static const uint16_t kCat[] = {'C', 'A', 'T', 0};

static int SameWide(const uint16_t* a, const uint16_t* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

const void* WordlistChangeWord(const void* word, uint32_t lcid, int32_t unicode) {
  (void)lcid;
  if (unicode == 0) {
    if (strcmp((const char*)word, "THE") == 0) return 0;
    if (strcmp((const char*)word, "CATS") == 0) return "CAT";
    return word;
  }
  if (SameWide((const uint16_t*)word, kThe)) return 0;
  if (SameWide((const uint16_t*)word, kCats)) return kCat;
  return word;
}
