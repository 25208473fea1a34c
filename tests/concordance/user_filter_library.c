/* A user line filter for the tests: keeps lines whose hit lies after the
   fifth byte of a text named by an absolute path. */
#include <stdint.h>

int32_t HandleConcordanceLine(const void* line, int32_t midpoint, int32_t hit_characters, uint32_t byte_position,
                              int32_t code_page, int16_t unicode, const uint16_t* filename) {
  (void)line;
  (void)midpoint;
  (void)hit_characters;
  (void)code_page;
  (void)unicode;
  return byte_position > 5 && filename != 0 && filename[0] == '/';
}
