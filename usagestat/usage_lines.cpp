// DOS text lines over binary block reads.
#include "usagestat/usage_lines.h"

#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "usagestat/usage.h"

namespace {

constexpr size_t BLOCK = 128 * 1024;  // past the stream's buffer: read straight into it
constexpr size_t PIECE = USAGE_LINE_MAX - 1;  // characters kept of a line
constexpr char CTRL_Z = 0x1A;
constexpr size_t STEP = 64;  // bytes looked at per step of the line feed search

// A whole block to read into; behind the data a step of zero bytes (no line feed
// for the search to find there), room for a terminator and USAGE_LINE_SLACK bytes
// of reading past a line.
alignas(64) char block[BLOCK + STEP + USAGE_LINE_SLACK];
DosFile* file = nullptr;
size_t pos = 0;         // next unread byte of block
size_t len = 0;         // bytes of data in block
bool at_end = true;     // nothing more comes from the file
bool dropping = false;  // inside the rest of an over-long line

// Bit i set where block[at + i] is a line feed.
uint64_t line_feeds_at(size_t at) {
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  auto bits = [&](size_t i) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at + i));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << i;
  };
  return bits(0) | bits(16) | bits(32) | bits(48);
#else
  uint64_t m = 0;
  for (size_t i = 0; i < STEP; i++) m |= static_cast<uint64_t>(block[at + i] == '\n') << i;
  return m;
#endif
}

// The first line feed of block[from, len), or len; from < len. Each line is searched
// for on its own, a step at a time from its first byte: a log line mostly ends in
// its first or second step, and its bytes are still in the cache when it is read.
// A step that reaches behind the data sees the zero step there, no line feed.
size_t next_line_feed(size_t from) {
  for (size_t at = from;; at += STEP) {
    uint64_t lfs = line_feeds_at(at);
    if (lfs != 0) return at + static_cast<size_t>(std::countr_zero(lfs));
    if (at + STEP >= len) return len;
  }
}

// Moves the unread tail (without a line feed) to the front and reads behind it.
void refill() {
  size_t tail = len - pos;
  memmove(block, block + pos, tail);
  pos = 0;
  len = tail;
  size_t got = dos_fread(block + len, 1, BLOCK - len, file);
  if (got == 0) at_end = true;
  // A Ctrl-Z ends the data there and the file with it. It is looked for once per
  // read, by the library's search, which is faster than a test in every step.
  if (const void* z = memchr(block + len, CTRL_Z, got)) {
    got = static_cast<size_t>(static_cast<const char*>(z) - (block + len));
    at_end = true;
  }
  len += got;
  memset(block + len, 0, STEP);  // no line feed behind the data for the search to see
}

// Cuts a line of raw characters at start to the kept piece and terminates it.
char* piece(char* start, size_t chars, int32_t* out_len) {
  if (chars > PIECE) chars = PIECE;
  start[chars] = '\0';
  *out_len = static_cast<int32_t>(chars);
  return start;
}

// The line from pos up to the line feed at lf.
char* line_to(size_t lf, int32_t* out_len) {
  char* start = block + pos;
  size_t chars = lf - pos;
  pos = lf + 1;
  if (chars > 0 && start[chars - 1] == '\r') chars--;  // CR LF reads as LF
  return piece(start, chars, out_len);
}

}  // namespace

void usage_lines_start(DosFile* f) {
  file = f;
  pos = len = 0;
  at_end = false;
  dropping = false;
}

namespace {

// Every case but the usual one: a line end in a later block, the rest of an
// over-long line, a last line without a line end, the end of the file.
[[gnu::noinline]] char* next_line_slow(int32_t* out_len) {
  for (;;) {
    size_t lf = pos < len ? next_line_feed(pos) : len;
    if (lf < len) {
      if (!dropping) return line_to(lf, out_len);
      pos = lf + 1;
      dropping = false;
      continue;
    }
    char* start = block + pos;
    size_t avail = len - pos;
    if (dropping) {
      pos = len;
      avail = 0;
    } else if (avail > PIECE + 1) {
      // No line end after more than a piece: keep the piece, drop the rest.
      dropping = true;
      pos = len;
      return piece(start, PIECE, out_len);
    }
    if (at_end) {
      if (avail == 0) return nullptr;
      pos = len;  // a last line without a line end
      return piece(start, avail, out_len);
    }
    refill();
  }
}

}  // namespace

char* usage_next_line(int32_t* out_len) {
  // The usual case: the whole line is in the block.
  if (!dropping && pos < len) {
    size_t lf = next_line_feed(pos);
    if (lf < len) return line_to(lf, out_len);
  }
  return next_line_slow(out_len);
}
