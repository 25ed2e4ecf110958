/*
 * Tells whether a terminal can address the cursor by reading one string offset from its compiled
 * terminfo entry. The search goes from folder to folder, and each file it opens is read into one
 * shared buffer and judged there, so calls must not overlap. The first yes or no ends the search;
 * unknown, which covers both a file that does not open and one that makes no sense, moves it on to
 * the next place.
 */
#include "term/terminfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Compiled entries start with one of two magic numbers: numbers of 16 or of 32 bits.
constexpr int MAGIC_16 = 0432;
constexpr int MAGIC_32 = 01036;
constexpr int CUP_INDEX = 10;  // cursor_address among the string capabilities
constexpr size_t ENTRY_MAX = 32768;

unsigned char entry[ENTRY_MAX];

// A signed little-endian 16-bit number. Past the end it gives -1, the same as a stored FFFFh, so
// callers treat both as absent.
int short_at(size_t offset, size_t size) {
  if (offset + 2 > size) return -1;
  int value = entry[offset] | entry[offset + 1] << 8;
  return value >= 0x8000 ? value - 0x10000 : value;
}

// What the entry of `size` bytes says; UNKNOWN when it is not a compiled entry.
TermAddressing entry_addressing(size_t size) {
  int magic = short_at(0, size);
  if (magic != MAGIC_16 && magic != MAGIC_32) return TERM_ADDRESSING_UNKNOWN;
  int names = short_at(2, size), bools = short_at(4, size), nums = short_at(6, size),
      strings = short_at(8, size);
  if (names < 0 || bools < 0 || nums < 0 || strings < 0) return TERM_ADDRESSING_UNKNOWN;
  // The header is six 16-bit numbers, 12 bytes. With 15 bytes of names, 38 booleans and 15 short
  // numbers: 65, evened to 66, plus 30 puts the string offsets at 96 and cup's at 116.
  size_t offset = 12 + size_t(names) + size_t(bools);
  offset += offset % 2;  // the numbers start on an even byte
  offset += size_t(nums) * (magic == MAGIC_32 ? 4 : 2);
  // An entry may leave out absent capabilities at the end of the table, so a short table is a
  // definite no, not a damaged entry.
  if (strings <= CUP_INDEX) return TERM_ADDRESSING_NO;
  if (offset + 2 * size_t(strings) > size) return TERM_ADDRESSING_UNKNOWN;
  return short_at(offset + 2 * CUP_INDEX, size) >= 0 ? TERM_ADDRESSING_YES : TERM_ADDRESSING_NO;
}

TermAddressing from_file(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file) return TERM_ADDRESSING_UNKNOWN;
  size_t size = fread(entry, 1, sizeof entry, file);
  fclose(file);
  return entry_addressing(size);
}

TermAddressing in_folder(const char* folder, size_t len, const char* term) {
  if (len == 0) return TERM_ADDRESSING_UNKNOWN;
  char path[4096];
  snprintf(path, sizeof path, "%.*s/%c/%s", int(len), folder, term[0], term);
  TermAddressing found = from_file(path);
  if (found != TERM_ADDRESSING_UNKNOWN) return found;
  // The second layout names the folder by the letter's code: xterm is under x, then under 78. The
  // cast keeps a byte above 127 to two digits.
  snprintf(path, sizeof path, "%.*s/%02x/%s", int(len), folder, (unsigned char)term[0], term);
  return from_file(path);
}

const char USUAL_PLACES[] = "/etc/terminfo:/lib/terminfo:/usr/share/terminfo";

// Each folder of a colon-separated list in turn; in $TERMINFO_DIRS an empty element
// stands for the usual places.
TermAddressing in_list(const char* list, const char* term, bool empty_is_usual) {
  for (const char* at = list;; at++) {
    const char* end = strchr(at, ':');
    size_t len = end ? size_t(end - at) : strlen(at);
    // The inner call passes false, so the recursion is one level deep at most.
    TermAddressing found = len == 0 && empty_is_usual ? in_list(USUAL_PLACES, term, false)
                                                      : in_folder(at, len, term);
    if (found != TERM_ADDRESSING_UNKNOWN) return found;
    if (!end) return TERM_ADDRESSING_UNKNOWN;
    at = end;
  }
}

}  // namespace

TermAddressing term_cursor_addressing(const char* term) {
  // The name becomes part of a path, so one that would lead elsewhere than to a file in the
  // letter's folder is turned away first.
  if (!term || !*term || strchr(term, '/') || !strcmp(term, ".") || !strcmp(term, ".."))
    return TERM_ADDRESSING_UNKNOWN;
  const char* terminfo = getenv("TERMINFO");
  if (terminfo) {
    TermAddressing found = in_folder(terminfo, strlen(terminfo), term);
    if (found != TERM_ADDRESSING_UNKNOWN) return found;
  }
  const char* home = getenv("HOME");
  if (home && *home) {
    char folder[4096];
    snprintf(folder, sizeof folder, "%s/.terminfo", home);
    TermAddressing found = in_folder(folder, strlen(folder), term);
    if (found != TERM_ADDRESSING_UNKNOWN) return found;
  }
  const char* dirs = getenv("TERMINFO_DIRS");
  if (dirs) {
    TermAddressing found = in_list(dirs, term, true);
    if (found != TERM_ADDRESSING_UNKNOWN) return found;
  }
  return in_list(USUAL_PLACES, term, false);
}
