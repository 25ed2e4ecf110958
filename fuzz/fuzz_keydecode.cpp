// The key decoder on arbitrary input bytes, with the short wait for a sequence's next
// byte running out at points the input chooses, with mouse reports and characters the
// code page lacks reported or dropped, and bracketed pastes, inside which only text
// comes out.
#include <cstdint>

#include "fuzz/fuzz_scratch.h"
#include "term/keydecode.h"

namespace {

void check_mouse(const TermMouse& m) {
  if (m.action > TERM_MOUSE_WHEEL_RIGHT) fuzz::fail("mouse action out of range");
  if (m.button < TERM_MOUSE_NO_BUTTON || m.button > 6) fuzz::fail("mouse button out of range");
  if (m.mods < 0 || m.mods > 7) fuzz::fail("mouse modifiers out of range");
  if (m.col < 0 || m.row < 0) fuzz::fail("mouse cell before the first");
}

bool is_pasted(int key) {
  return (key > TERM_KEY_PASTED && key <= TERM_KEY_PASTED + 0xFF) ||
         key == TERM_KEY_PASTED_LINE_END || key == TERM_KEY_PASTED_DROPPED;
}

// `pasting`: the decoder was inside a paste before the byte. There only text, or the
// paste's end, comes out; never a key.
void check_key(const TermKeyDecoder& d, bool pasting, int key) {
  if (key == TERM_KEY_NONE) return;
  if (pasting) {
    if (!is_pasted(key) && key != TERM_KEY_PASTE_END) fuzz::fail("a key inside a paste");
    return;
  }
  if (key == TERM_KEY_PASTE_START) return;
  if (key == TERM_KEY_MOUSE && (d.flags & TERM_KEYDEC_MOUSE)) return check_mouse(term_keydec_mouse(&d));
  if (key == TERM_KEY_UNMAPPED && (d.flags & TERM_KEYDEC_UNMAPPED)) return;
  if (key != TERM_KEY_NONE && (key < 0 || key > 0xFFFF)) fuzz::fail("key word out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0: decoder flags. Byte 1: a mask; input byte i is followed by a timeout when
  // the decoder waits and bit (i % 8) of the mask is set.
  TermKeyDecoder d;
  term_keydec_init(&d, data[0] & (TERM_KEYDEC_LF_IS_ENTER | TERM_KEYDEC_MOUSE |
                                  TERM_KEYDEC_UNMAPPED));
  uint8_t timeouts = data[1];
  for (size_t i = 2; i < size; i++) {
    bool pasting = d.pasting;
    int key = term_keydec_feed(&d, data[i]);
    check_key(d, pasting, key);
    // A second result of the same byte (a byte read afresh after a broken sequence).
    if (key != TERM_KEY_NONE) check_key(d, pasting, term_keydec_next(&d));
    if (d.len < 0 || d.len > TERM_KEYDEC_SEQ_MAX) fuzz::fail("sequence length out of bounds");
    if (term_keydec_waiting(&d) && (timeouts >> (i % 8) & 1)) {
      check_key(d, d.pasting, term_keydec_timeout(&d));
      if (term_keydec_waiting(&d)) fuzz::fail("still waiting after a timeout");
    }
  }
  check_key(d, d.pasting, term_keydec_timeout(&d));
  if (term_keydec_waiting(&d)) fuzz::fail("still waiting after the last timeout");
  return 0;
}
