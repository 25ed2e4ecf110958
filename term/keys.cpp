// Reading keys: bytes from standard input through the key decoder.
#include "term/keys.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include "term/keydecode.h"
#include "term/tty.h"

namespace {

constexpr int DEFAULT_ESC_DELAY_MS = 25;
constexpr int MAX_ESC_DELAY_MS = 10000;

unsigned char input[256];
int input_pos = 0;
int input_len = 0;
bool input_ended = false;

TermKeyDecoder decoder;
bool decoder_ready = false;
bool keys_ended = false;
TermPaste paste;
bool resize_seen = false;     // the terminal changed its size since the last read said so
bool stop_on_resize = false;  // a resize ends the wait (a read between keys)

void poll_events() {
  if (term_tty_poll_events() & TERM_EVENT_RESIZED) resize_seen = true;
}

// Waits up to timeout_ms (-1: for ever) for input; false on a timeout, and on a resize
// while stop_on_resize is set. Pending resume and resize events are handled while
// waiting.
bool wait_for_input(int timeout_ms) {
  for (;;) {
    poll_events();
    if (stop_on_resize && resize_seen) return false;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    int r = poll(&p, 1, timeout_ms);
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return true;  // let read() report the error
  }
}

bool refill(int timeout_ms) {
  if (!wait_for_input(timeout_ms)) return false;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, input, sizeof input);
    if (n > 0) {
      input_pos = 0;
      input_len = static_cast<int>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) {
      poll_events();
      continue;
    }
    input_ended = true;  // end of file, a hung-up terminal, or a read error
    return true;
  }
}

}  // namespace

int term_esc_delay_ms() {
  const char* text = getenv("ESCDELAY");
  if (!text || !*text) return DEFAULT_ESC_DELAY_MS;
  char* end;
  long ms = strtol(text, &end, 10);
  if (*end || ms < 0) return DEFAULT_ESC_DELAY_MS;
  return ms > MAX_ESC_DELAY_MS ? MAX_ESC_DELAY_MS : static_cast<int>(ms);
}

int term_read_byte(int timeout_ms) {
  if (input_pos == input_len) {
    if (input_ended) return TERM_KEY_EOF;
    if (!refill(timeout_ms)) return TERM_BYTE_TIMEOUT;
    if (input_ended) return TERM_KEY_EOF;
  }
  return input[input_pos++];
}

namespace {

long now_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// How long the next byte may take: the Esc wait inside a sequence, else what is left
// of the caller's time (-1 for ever).
int byte_wait(int delay, long deadline) {
  if (term_keydec_waiting(&decoder)) return delay;
  if (deadline < 0) return -1;
  long left = deadline - now_ms();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The rest of a paste, to its end (or the end of input), whatever the time it takes:
// no byte of it may be read as a key.
int gather_paste() {
  term_paste_clear(&paste);
  for (;;) {
    int b = term_read_byte(-1);
    if (b == TERM_KEY_EOF) {
      keys_ended = true;
      return TERM_KEY_PASTE;
    }
    if (term_paste_feed(&paste, &decoder, static_cast<uint8_t>(b))) return TERM_KEY_PASTE;
  }
}

}  // namespace

const TermPaste* term_last_paste() { return &paste; }

int term_read_input(int timeout_ms, TermMouse* mouse) {
  if (keys_ended) return TERM_KEY_EOF;
  if (!decoder_ready) {
    int raw = term_tty_start();
    int flags = raw ? 0 : TERM_KEYDEC_LF_IS_ENTER | TERM_KEYDEC_ESC_ALONE;
    term_keydec_init(&decoder, flags | TERM_KEYDEC_MOUSE | TERM_KEYDEC_UNMAPPED);
    decoder_ready = true;
  }
  int queued = term_keydec_next(&decoder);
  if (queued >= 0) return queued;
  int delay = term_esc_delay_ms();
  long deadline = timeout_ms < 0 ? -1 : now_ms() + timeout_ms;
  for (;;) {
    bool in_sequence = term_keydec_waiting(&decoder);
    // Between keys a resize is reported before anything else is read.
    stop_on_resize = !in_sequence;
    int b = resize_seen && !in_sequence ? TERM_BYTE_TIMEOUT
                                        : term_read_byte(byte_wait(delay, deadline));
    stop_on_resize = false;
    if (b == TERM_BYTE_TIMEOUT && !in_sequence && resize_seen) {
      resize_seen = false;
      return TERM_KEY_RESIZE;
    }
    int key;
    if (b == TERM_BYTE_TIMEOUT) {
      if (!in_sequence) return TERM_BYTE_TIMEOUT;
      key = term_keydec_timeout(&decoder);
    } else if (b == TERM_KEY_EOF) {
      keys_ended = true;
      key = term_keydec_timeout(&decoder);  // a lone Esc at the very end is a key
      return key >= 0 ? key : TERM_KEY_EOF;
    } else {
      key = term_keydec_feed(&decoder, static_cast<uint8_t>(b));
    }
    if (key == TERM_KEY_MOUSE) {
      if (mouse) *mouse = term_keydec_mouse(&decoder);
      return key;
    }
    if (key == TERM_KEY_PASTE_START) return gather_paste();
    if (key >= 0 || key == TERM_KEY_UNMAPPED) return key;
  }
}

int term_read_key() {
  for (;;) {
    int key = term_read_input(-1, nullptr);
    if (key >= 0 || key == TERM_KEY_EOF) return key;
  }
}
