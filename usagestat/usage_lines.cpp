// Spans of whole lines from a stream, over binary block reads.
#include "usagestat/usage_lines.h"

#include <cstring>

namespace {

constexpr size_t BLOCK = USAGE_STREAM_SPAN;

// A whole block to read into, and behind the data the room of a span's end.
alignas(64) char block[BLOCK + USAGE_SPAN_ROOM];
DosFile* file = nullptr;
size_t pos = 0;         // next unread byte of block
size_t len = 0;         // bytes of data in block
bool at_end = true;     // nothing more comes from the file
bool dropping = false;  // inside the rest of an over-long line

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
  if (const void* z = memchr(block + len, USAGE_CTRL_Z, got)) {
    got = static_cast<size_t>(static_cast<const char*>(z) - (block + len));
    at_end = true;
  }
  len += got;
  memset(block + len, 0, USAGE_LF_STEP);  // no line feed behind the data for a search to see
}

// Passes over the rest of an over-long line, up to and with its line feed.
void drop_rest() {
  if (const void* lf = memchr(block + pos, '\n', len - pos)) {
    pos = static_cast<size_t>(static_cast<const char*>(lf) - block) + 1;
    dropping = false;
  } else {
    pos = len;
  }
}

void take(UsageSpan* span, size_t to) {
  span->pos = block + pos;
  span->end = block + to;
  pos = to;
}

}  // namespace

void usage_lines_start(DosFile* f) {
  file = f;
  pos = len = 0;
  at_end = false;
  dropping = false;
}

bool usage_next_span(UsageSpan* span) {
  for (;;) {
    if (dropping) drop_rest();
    if (!dropping && pos < len) {
      // Whole lines up to the block's last line feed; the tail waits for the next read.
      if (const void* lf = memrchr(block + pos, '\n', len - pos)) {
        take(span, static_cast<size_t>(static_cast<const char*>(lf) - block) + 1);
        return true;
      }
      // No line end in the tail: it is the last line, or a line longer than the kept
      // piece, whose piece is taken now and whose rest is passed over.
      if (at_end || len - pos > static_cast<size_t>(USAGE_LINE_PIECE) + 1) {
        dropping = !at_end;
        take(span, len);
        return true;
      }
    }
    if (at_end) return false;
    refill();
  }
}
