// DOS text lines over binary block reads.
#include "usagestat/usage_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "usagestat/usage.h"

namespace {

constexpr size_t BLOCK = 64 * 1024;
constexpr size_t PIECE = USAGE_LINE_MAX - 1;  // characters kept of a line
constexpr char CTRL_Z = 0x1A;
constexpr size_t STEP = 64;  // bytes looked at per step of the line feed scan

// A whole block to read into; behind the data room for a terminator and for the
// line feed scan's last step and USAGE_LINE_SLACK bytes of reading past a line.
alignas(64) char block[BLOCK + STEP + USAGE_LINE_SLACK];
DosFile* file = nullptr;
size_t pos = 0;         // next unread byte of block
size_t len = 0;         // bytes of data in block
size_t scanned = 0;     // block[pos, scanned) is scanned for line feeds
bool at_end = true;     // nothing more comes from the file
bool dropping = false;  // inside the rest of an over-long line

// Where the line feeds of block[pos, scanned) are, in order: found for a chunk of
// lines at once, so each line costs no search of its own. A chunk is small enough
// to stay in the first-level cache until its lines are read.
constexpr size_t CHUNK = 4096;
uint32_t lf_at[CHUNK + 4];
size_t lf_count = 0;
size_t lf_next = 0;  // the next entry of lf_at not yet handed out

// Bit i set where block[at + i] is a line feed.
uint64_t line_feeds_at(size_t at) {
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  auto bits = [&](size_t i) {
    __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(block + at + i));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << i;
  };
  return bits(0) | bits(16) | bits(32) | bits(48);
#else
  uint64_t m = 0;
  for (size_t i = 0; i < STEP; i++) m |= static_cast<uint64_t>(block[at + i] == '\n') << i;
  return m;
#endif
}

// Set bits of a word. std::popcount becomes a library call where the target has no
// population count instruction (plain x86-64), which cost more than this.
int count_bits(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// The place of the lowest set bit; for no bit at all some place (the four places
// below write one that is never used), so no test for zero is needed.
uint32_t lowest_bit(uint64_t x) { return static_cast<uint32_t>(__builtin_ctzll(x | uint64_t{1} << 63)); }

// Notes the line feeds of one step, marked in lfs. Lines are seldom shorter than
// 16 characters: four places are written whether there are that many or not (the
// extra ones are overwritten later), so the usual step takes no branch per line.
void note_line_feeds(uint32_t at, uint64_t lfs) {
  uint32_t* out = lf_at + lf_count;
  lf_count += static_cast<size_t>(count_bits(lfs));
  out[0] = at + lowest_bit(lfs);
  lfs &= lfs - 1;
  out[1] = at + lowest_bit(lfs);
  lfs &= lfs - 1;
  out[2] = at + lowest_bit(lfs);
  lfs &= lfs - 1;
  out[3] = at + lowest_bit(lfs);
  lfs &= lfs - 1;
  for (out += 4; lfs != 0; lfs &= lfs - 1) *out++ = at + lowest_bit(lfs);
}

// Notes the line feeds of block[scanned, to), all earlier ones handed out.
void scan(size_t to) {
  size_t at = scanned & ~(STEP - 1);  // aligned steps; bits before scanned are cleared
  uint64_t skip = ~uint64_t{0} << (scanned - at);
  lf_count = lf_next = 0;
  // A chunk ends on a step boundary or at the end of the data, which refill() follows
  // with a step of zero bytes: the last step needs no mask.
  for (; at < to; at += STEP, skip = ~uint64_t{0}) {
    note_line_feeds(static_cast<uint32_t>(at), line_feeds_at(at) & skip);
  }
  scanned = to;
}

// Scans the next chunk of the block, from the step where the last one ended.
void scan_chunk() { scan(std::min(len, (scanned & ~(STEP - 1)) + CHUNK)); }

// Moves the unread tail (scanned, without a line feed) to the front and reads
// behind it; the new bytes are scanned chunk by chunk as lines are taken.
void refill() {
  size_t tail = len - pos;
  memmove(block, block + pos, tail);
  pos = 0;
  len = scanned = tail;
  lf_count = lf_next = 0;
  size_t got = dos_fread(block + len, 1, BLOCK - len, file);
  if (got == 0) at_end = true;
  // A Ctrl-Z ends the data there and the file with it. It is looked for once per
  // read, by the library's search, which is faster than a test in every scan step.
  if (const void* z = memchr(block + len, CTRL_Z, got)) {
    got = static_cast<size_t>(static_cast<const char*>(z) - (block + len));
    at_end = true;
  }
  len += got;
  memset(block + len, 0, STEP);  // no line feed behind the data for the scan to see
}

// Cuts a line of raw characters at start to the kept piece and terminates it.
char* piece(char* start, size_t chars, int32_t* out_len) {
  if (chars > PIECE) chars = PIECE;
  start[chars] = '\0';
  *out_len = static_cast<int32_t>(chars);
  return start;
}

// The line up to the next noted line feed, which there must be.
char* line_to_next_lf(int32_t* out_len) {
  char* start = block + pos;
  size_t lf = lf_at[lf_next++];
  size_t chars = lf - pos;
  pos = lf + 1;
  if (chars > 0 && start[chars - 1] == '\r') chars--;  // CR LF reads as LF
  return piece(start, chars, out_len);
}

}  // namespace

void usage_lines_start(DosFile* f) {
  file = f;
  pos = len = scanned = 0;
  lf_count = lf_next = 0;
  at_end = false;
  dropping = false;
}

namespace {

// Every case but the usual one: a line end in a later chunk or block, the rest of an
// over-long line, a last line without a line end, the end of the file.
[[gnu::noinline]] char* next_line_slow(int32_t* out_len) {
  for (;;) {
    if (lf_next < lf_count) {
      if (!dropping) return line_to_next_lf(out_len);
      pos = lf_at[lf_next++] + 1;
      dropping = false;
      continue;
    }
    if (scanned < len) {
      scan_chunk();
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
  if (lf_next < lf_count && !dropping) return line_to_next_lf(out_len);
  return next_line_slow(out_len);
}
