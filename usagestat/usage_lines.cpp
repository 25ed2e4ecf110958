// DOS text lines over binary block reads.
#include "usagestat/usage_lines.h"

#include <cstring>

#include "usagestat/usage.h"

namespace {

constexpr size_t BLOCK = 64 * 1024;
constexpr size_t PIECE = USAGE_LINE_MAX - 1;  // characters kept of a line
constexpr char CTRL_Z = 0x1A;

// A whole block to read into, and room for a terminator behind the data.
char block[BLOCK + 1];
DosFile* file = nullptr;
size_t pos = 0;         // next unread byte of block
size_t len = 0;         // bytes of data in block
bool at_end = true;     // nothing more comes from the file
bool dropping = false;  // inside the rest of an over-long line

// Moves the unread tail to the front and reads behind it, up to a Ctrl-Z.
void refill() {
  size_t tail = len - pos;
  memmove(block, block + pos, tail);
  pos = 0;
  len = tail;
  size_t got = dos_fread(block + len, 1, BLOCK - len, file);
  const void* ctrl_z = memchr(block + len, CTRL_Z, got);
  if (ctrl_z != nullptr) {
    got = static_cast<size_t>(static_cast<const char*>(ctrl_z) - (block + len));
    at_end = true;
  }
  if (got == 0) at_end = true;
  len += got;
}

// Cuts a line of raw characters at start to the kept piece and terminates it.
char* piece(char* start, size_t chars, int32_t* out_len) {
  if (chars > PIECE) chars = PIECE;
  start[chars] = '\0';
  *out_len = static_cast<int32_t>(chars);
  return start;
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
    char* start = block + pos;
    size_t avail = len - pos;
    auto* lf = static_cast<char*>(memchr(start, '\n', avail));
    if (lf != nullptr) {
      auto chars = static_cast<size_t>(lf - start);
      pos += chars + 1;
      if (dropping) {
        dropping = false;
        continue;
      }
      if (chars > 0 && start[chars - 1] == '\r') chars--;  // CR LF reads as LF
      return piece(start, chars, out_len);
    }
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
  char* start = block + pos;
  auto* lf = static_cast<char*>(memchr(start, '\n', len - pos));
  if (lf == nullptr || dropping) return next_line_slow(out_len);
  auto chars = static_cast<size_t>(lf - start);
  pos += chars + 1;
  if (chars > 0 && start[chars - 1] == '\r') chars--;  // CR LF reads as LF
  return piece(start, chars, out_len);
}
