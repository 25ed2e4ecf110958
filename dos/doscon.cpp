// getch: one key without echo, as DOS's console gives it.
#include "dos/doscon.h"

#include <cstdio>
#include <unistd.h>

#include "term/keys.h"

namespace {

int pending_scan = -1;  // the second half of a key without a character code
bool ended = false;

}  // namespace

int dos_getch() {
  if (pending_scan >= 0) {
    int scan = pending_scan;
    pending_scan = -1;
    return scan;
  }
  if (ended) return DOS_KEY_EOF;
  // What was printed (a question without a line end) must be seen before the wait.
  fflush(stdout);
  int key;
  if (isatty(STDIN_FILENO)) {
    key = term_read_key();
  } else {
    key = term_read_byte(-1);  // piped answers are taken byte for byte
    if (key >= 0) return key;
  }
  if (key < 0) {
    ended = true;
    return DOS_KEY_EOF;
  }
  if ((key & 0xFF) == 0) {
    pending_scan = key >> 8;
    return 0;
  }
  return key & 0xFF;
}
