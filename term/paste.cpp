// Pasted text gathered from the key decoder's results.
#include "term/paste.h"

namespace {

void append(TermPaste* p, uint8_t code) {
  if (p->len == TERM_PASTE_MAX) {
    p->dropped = true;
    return;
  }
  p->text[p->len++] = code;
}

}  // namespace

void term_paste_clear(TermPaste* p) { *p = TermPaste{}; }

void term_paste_add(TermPaste* p, int pasted) {
  if (pasted == TERM_KEY_PASTED_LINE_END) {
    // Only noted here: "a", two line ends and "b" give "a b", and a last line end adds nothing.
    if (p->len > 0) p->blank_pending = true;
    return;
  }
  int code = pasted - TERM_KEY_PASTED;
  if (pasted == TERM_KEY_PASTED_DROPPED || code <= 0 || code > 0xFF) {
    p->dropped = true;
    return;
  }
  // With one place left the blank takes it, and the character only sets `dropped`.
  if (p->blank_pending) append(p, ' ');
  p->blank_pending = false;
  append(p, static_cast<uint8_t>(code));
}

bool term_paste_feed(TermPaste* p, TermKeyDecoder* d, uint8_t byte) {
  // One byte can complete several results, so the decoder is drained until it has none.
  for (int key = term_keydec_feed(d, byte); key != TERM_KEY_NONE; key = term_keydec_next(d)) {
    if (key == TERM_KEY_PASTE_END) return true;
    term_paste_add(p, key);
  }
  return false;
}
