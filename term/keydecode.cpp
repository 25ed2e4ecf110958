// Terminal input sequences to PC key words.
//
// Known forms: xterm CSI and SS3 keys (normal and application cursor mode, with the
// modifier parameter "1;m"), the Linux console (Esc [ [ A..E for F1-F5), rxvt (Esc [ n
// with '$' '^' '@' for Shift, Ctrl, Ctrl+Shift; Esc [ a..d and Esc O a..d), the
// vt220 forms screen and tmux send (Esc [ 1 ~ Home, Esc [ 4 ~ End), the keypad in
// application mode, CSI u and xterm's modifyOtherKeys for modified characters, and
// Esc before a key as Alt. Focus reports and answers to queries are dropped; mouse
// reports too, unless the decoder was asked for them (term/mousereport.h decodes them).
#include "term/keydecode.h"

#include "term/keymap.h"
#include "term/mousereport.h"

namespace {

enum State {
  ST_GROUND,
  ST_ESC,       // after Esc
  ST_CSI,       // after Esc [
  ST_SS3,       // after Esc O
  ST_LINUX_F,   // after Esc [ [
  ST_UTF8,      // inside a UTF-8 character
  ST_X10,       // the raw bytes of an X10 mouse report
  ST_DROP,      // an overlong sequence, until its final byte
  ST_PASTE,     // inside a bracketed paste
  ST_PASTE_END, // inside a paste after Esc: perhaps the paste's end, CSI 201 ~
};

// What ends a paste after its Esc.
constexpr char PASTE_END_TAIL[] = "[201~";
constexpr int PASTE_END_TAIL_LEN = 5;

constexpr int ESC = 0x1B;

bool is_final(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The numeric parameters of a sequence ("1;5" -> 1, 5); missing ones are 0.
struct Params {
  int count;
  int value[4];
  bool private_marker;  // '<', '=', '>' or '?' before the numbers
  bool intermediate;    // bytes 20h-2Fh before the final byte
};

Params parse_params(const TermKeyDecoder* d) {
  Params p = {0, {0, 0, 0, 0}, false, false};
  bool in_number = false;
  for (int i = 0; i < d->len; i++) {
    uint8_t b = d->seq[i];
    if (b >= '0' && b <= '9') {
      if (!in_number && p.count < 4) p.count++;
      in_number = true;
      int& v = p.value[p.count - 1];
      if (v < 100000) v = v * 10 + (b - '0');
    } else if (b == ';') {
      if (!in_number && p.count < 4) p.count++;  // an empty parameter
      in_number = false;
    } else if (b >= 0x3C && b <= 0x3F) {
      p.private_marker = true;
    } else if (b >= 0x20 && b <= 0x2F) {
      p.intermediate = true;
    } else {
      p.private_marker = true;  // ':' sub-parameters: not a key form we know
    }
  }
  return p;
}

// Terminals send modifiers as 1 + bits (2 Shift, 3 Alt, 5 Ctrl ...); 0 or 1 is none.
int mods_of(int param) { return param > 1 ? (param - 1) & 7 : 0; }

int special(TermSpecialKey key, int mods) { return term_special_word(key, mods); }

// Esc [ n ~ and its rxvt forms: the key of n.
int tilde_key(int n, int mods) {
  switch (n) {
    case 1: case 7: return special(TERM_SK_HOME, mods);
    case 2: return special(TERM_SK_INS, mods);
    case 3: return special(TERM_SK_DEL, mods);
    case 4: case 8: return special(TERM_SK_END, mods);
    case 5: return special(TERM_SK_PGUP, mods);
    case 6: return special(TERM_SK_PGDN, mods);
    case 11: case 12: case 13: case 14: case 15:
      return special(static_cast<TermSpecialKey>(TERM_SK_F1 + n - 11), mods);
    case 17: case 18: case 19: case 20: case 21:
      return special(static_cast<TermSpecialKey>(TERM_SK_F6 + n - 17), mods);
    case 23: return special(TERM_SK_F11, mods);
    case 24: return special(TERM_SK_F12, mods);
    // F13-F20 of the Linux console and rxvt are Shift+F3 to Shift+F10.
    case 25: case 26: return special(static_cast<TermSpecialKey>(TERM_SK_F3 + n - 25), mods | TERM_MOD_SHIFT);
    case 28: case 29: return special(static_cast<TermSpecialKey>(TERM_SK_F5 + n - 28), mods | TERM_MOD_SHIFT);
    case 31: case 32: case 33: case 34:
      return special(static_cast<TermSpecialKey>(TERM_SK_F7 + n - 31), mods | TERM_MOD_SHIFT);
    default: return TERM_KEY_NONE;
  }
}

// A character that code page 437 lacks: reported or dropped, as the decoder was asked.
int unmapped(const TermKeyDecoder* d) {
  return (d->flags & TERM_KEYDEC_UNMAPPED) ? TERM_KEY_UNMAPPED : TERM_KEY_NONE;
}

// A character given by its code with modifiers (CSI u, modifyOtherKeys).
int coded_char(const TermKeyDecoder* d, int code, int mods) {
  if (code < 0 || code > 0x7F) {
    int c = term_unicode_to_cp437(static_cast<uint32_t>(code));
    return c < 0 ? unmapped(d) : c;
  }
  int w = term_ascii_word(static_cast<uint8_t>(code), mods, d->flags & TERM_KEYDEC_LF_IS_ENTER);
  return w < 0 ? TERM_KEY_NONE : w;
}

// The keys that share their final letter between CSI and SS3.
int letter_key(uint8_t final, int mods) {
  switch (final) {
    case 'A': return special(TERM_SK_UP, mods);
    case 'B': return special(TERM_SK_DOWN, mods);
    case 'C': return special(TERM_SK_RIGHT, mods);
    case 'D': return special(TERM_SK_LEFT, mods);
    case 'H': return special(TERM_SK_HOME, mods);
    case 'F': return special(TERM_SK_END, mods);
    case 'E': case 'G': return special(TERM_SK_CENTER, mods);
    case 'P': return special(TERM_SK_F1, mods);
    case 'Q': return special(TERM_SK_F2, mods);
    case 'R': return special(TERM_SK_F3, mods);
    case 'S': return special(TERM_SK_F4, mods);
    default: return TERM_KEY_NONE;
  }
}

int csi_key(const TermKeyDecoder* d, uint8_t final) {
  Params p = parse_params(d);
  if (p.private_marker || p.intermediate) return TERM_KEY_NONE;
  int first = p.count > 0 ? p.value[0] : 0;
  int mods = p.count > 1 ? mods_of(p.value[1]) : 0;
  switch (final) {
    case '~':
      if (first == 27 && p.count == 3) return coded_char(d, p.value[2], mods);
      return tilde_key(first, mods);
    case '$': return tilde_key(first, TERM_MOD_SHIFT);
    case '^': return tilde_key(first, TERM_MOD_CTRL);
    case '@': return tilde_key(first, TERM_MOD_CTRL | TERM_MOD_SHIFT);
    case 'u': return p.count > 0 ? coded_char(d, first, mods) : TERM_KEY_NONE;
    case 'Z': return term_ascii_word('\t', TERM_MOD_SHIFT, false);
    case 'a': return special(TERM_SK_UP, TERM_MOD_SHIFT);
    case 'b': return special(TERM_SK_DOWN, TERM_MOD_SHIFT);
    case 'c': return special(TERM_SK_RIGHT, TERM_MOD_SHIFT);
    case 'd': return special(TERM_SK_LEFT, TERM_MOD_SHIFT);
    default: break;
  }
  // Esc [ A .. Esc [ S; with "1;m" the modified forms. Plain Esc [ P .. S are not
  // keys of any terminal we know, but taking them costs nothing.
  if (p.count > 2 || (p.count >= 1 && first > 1)) return TERM_KEY_NONE;
  return letter_key(final, mods);
}

// Esc O x: cursor keys in application mode, F1-F4, the keypad in application mode,
// and rxvt's Ctrl+cursor keys.
int ss3_key(const TermKeyDecoder* d, uint8_t final) {
  Params p = parse_params(d);
  if (p.private_marker || p.intermediate) return TERM_KEY_NONE;
  int mods = p.count > 0 ? mods_of(p.value[p.count - 1]) : 0;
  static const char KEYPAD[] = "pqrstuvwxy";  // keypad 0-9
  static const uint8_t KEYPAD_SCAN[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  for (int i = 0; i < 10; i++)
    if (final == KEYPAD[i]) return (KEYPAD_SCAN[i] << 8) | ('0' + i);
  switch (final) {
    case 'M': return 0x1C0D;  // keypad Enter
    case 'j': return 0x372A;  // keypad *
    case 'k': return 0x4E2B;  // keypad +
    case 'l': return 0x332C;  // keypad ,
    case 'm': return 0x4A2D;  // keypad -
    case 'n': return 0x532E;  // keypad .
    case 'o': return 0x352F;  // keypad /
    case 'X': return 0x0D3D;  // keypad =
    case 'a': return special(TERM_SK_UP, TERM_MOD_CTRL);
    case 'b': return special(TERM_SK_DOWN, TERM_MOD_CTRL);
    case 'c': return special(TERM_SK_RIGHT, TERM_MOD_CTRL);
    case 'd': return special(TERM_SK_LEFT, TERM_MOD_CTRL);
    default: return letter_key(final, mods);
  }
}

int ground(TermKeyDecoder* d, uint8_t b);

// A byte that cannot continue the sequence in progress: the sequence is dropped and
// the byte starts afresh.
int abandon(TermKeyDecoder* d, uint8_t b) {
  d->state = ST_GROUND;
  return ground(d, b);
}

int start_utf8(TermKeyDecoder* d, uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) {
    d->need = 1, d->code = b & 0x1F, d->least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    d->need = 2, d->code = b & 0x0F, d->least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    d->need = 3, d->code = b & 0x07, d->least = 0x10000;
  } else {
    return TERM_KEY_NONE;  // a stray continuation byte or an invalid lead byte
  }
  d->state = ST_UTF8;
  return TERM_KEY_NONE;
}

int ground(TermKeyDecoder* d, uint8_t b) {
  if (b == ESC) {
    d->state = ST_ESC;
    return TERM_KEY_NONE;
  }
  if (b >= 0x80) return start_utf8(d, b);
  int w = term_ascii_word(b, 0, d->flags & TERM_KEYDEC_LF_IS_ENTER);
  return w < 0 ? TERM_KEY_NONE : w;
}

int after_esc(TermKeyDecoder* d, uint8_t b) {
  d->len = 0;
  if (b == '[') {
    d->state = ST_CSI;
    return TERM_KEY_NONE;
  }
  if (b == 'O') {
    d->state = ST_SS3;
    return TERM_KEY_NONE;
  }
  if (b == ESC) return 0x011B;  // the first Esc was a key; the second may begin one
  d->state = ST_GROUND;
  if (d->flags & TERM_KEYDEC_ESC_ALONE) {
    d->queued = ground(d, b);
    return 0x011B;
  }
  if (b >= 0x80) return start_utf8(d, b);
  int w = term_ascii_word(b, TERM_MOD_ALT, false);
  return w < 0 ? TERM_KEY_NONE : w;
}

bool wants_mouse(const TermKeyDecoder* d) { return d->flags & TERM_KEYDEC_MOUSE; }

bool keep(TermKeyDecoder* d, uint8_t b) {
  if (d->len == TERM_KEYDEC_SEQ_MAX) return false;
  d->seq[d->len++] = b;
  return true;
}

int in_csi(TermKeyDecoder* d, uint8_t b) {
  if (d->len == 0 && b == '[') {
    d->state = ST_LINUX_F;
    return TERM_KEY_NONE;
  }
  if (b == ESC || b < 0x20 || b >= 0x7F) return abandon(d, b);
  bool rxvt_shift = b == '$' && d->len > 0 && !parse_params(d).private_marker;
  if (!is_final(b) && !rxvt_shift) {
    if (!keep(d, b)) d->state = ST_DROP;
    return TERM_KEY_NONE;
  }
  d->state = ST_GROUND;
  if (b == 'M' && d->len == 0) {  // X10 mouse report: three raw bytes follow
    d->state = ST_X10;
    d->need = 3;
    return TERM_KEY_NONE;
  }
  if ((b == 'M' || b == 'm') && wants_mouse(d) &&
      term_mouse_from_params(d->seq, d->len, b, &d->mouse)) {
    return TERM_KEY_MOUSE;
  }
  if (b == '~' && d->len == 3 && d->seq[0] == '2' && d->seq[1] == '0' && d->seq[2] == '0') {
    d->state = ST_PASTE;
    d->pasting = true;
    d->paste_cr = false;
    return TERM_KEY_PASTE_START;
  }
  return csi_key(d, b);
}

// One byte of an X10 mouse report, kept in seq.
int in_x10(TermKeyDecoder* d, uint8_t b) {
  d->seq[3 - d->need] = b;
  if (--d->need > 0) return TERM_KEY_NONE;
  d->state = ST_GROUND;
  if (wants_mouse(d) && term_mouse_from_x10(d->seq, &d->mouse)) return TERM_KEY_MOUSE;
  return TERM_KEY_NONE;
}

int in_ss3(TermKeyDecoder* d, uint8_t b) {
  if (b == ESC || b < 0x20 || b >= 0x7F) return abandon(d, b);
  if (!is_final(b)) {
    if (!keep(d, b)) d->state = ST_DROP;
    return TERM_KEY_NONE;
  }
  d->state = ST_GROUND;
  return ss3_key(d, b);
}

int in_paste(TermKeyDecoder* d, uint8_t b);

// A pasted character that cannot be kept; the byte that showed it was broken, if any,
// is read afresh as the next result.
int paste_drop(TermKeyDecoder* d, int again) {
  d->state = ST_PASTE;
  if (again >= 0) d->queued = in_paste(d, static_cast<uint8_t>(again));
  return TERM_KEY_PASTED_DROPPED;
}

int in_utf8(TermKeyDecoder* d, uint8_t b) {
  if ((b & 0xC0) != 0x80) return d->pasting ? paste_drop(d, b) : abandon(d, b);
  d->code = (d->code << 6) | (b & 0x3F);
  if (--d->need > 0) return TERM_KEY_NONE;
  d->state = d->pasting ? ST_PASTE : ST_GROUND;
  bool valid = d->code >= d->least && (d->code < 0xD800 || d->code > 0xDFFF);
  int c = valid ? term_unicode_to_cp437(d->code) : -1;
  if (d->pasting) return c < 0 ? TERM_KEY_PASTED_DROPPED : TERM_KEY_PASTED + c;
  if (!valid) return TERM_KEY_NONE;
  return c < 0 ? unmapped(d) : c;
}

// One byte of pasted text: text whatever its value, never a key.
int in_paste(TermKeyDecoder* d, uint8_t b) {
  bool after_cr = d->paste_cr;
  d->paste_cr = b == '\r';
  if (b == ESC) {
    d->state = ST_PASTE_END;
    d->len = 0;
    return TERM_KEY_NONE;
  }
  if (b == '\r') return TERM_KEY_PASTED_LINE_END;
  if (b == '\n') return after_cr ? TERM_KEY_NONE : TERM_KEY_PASTED_LINE_END;
  if (b == '\t') return TERM_KEY_PASTED + ' ';
  if (b < 0x20 || b == 0x7F) return TERM_KEY_PASTED_DROPPED;
  if (b < 0x80) return TERM_KEY_PASTED + b;
  if (start_utf8(d, b) == TERM_KEY_NONE && d->state == ST_UTF8) return TERM_KEY_NONE;
  return TERM_KEY_PASTED_DROPPED;  // a stray continuation byte or an invalid lead byte
}

// After an Esc inside a paste: CSI 201 ~ ends the paste; anything else was an Esc in
// the pasted text, dropped, and the byte that showed it is text again.
int in_paste_end(TermKeyDecoder* d, uint8_t b) {
  if (b == static_cast<uint8_t>(PASTE_END_TAIL[d->len])) {
    if (++d->len < PASTE_END_TAIL_LEN) return TERM_KEY_NONE;
    d->state = ST_GROUND;
    d->pasting = false;
    d->len = 0;
    return TERM_KEY_PASTE_END;
  }
  d->len = 0;
  return paste_drop(d, b);
}

}  // namespace

void term_keydec_init(TermKeyDecoder* d, int flags) {
  *d = TermKeyDecoder{};
  d->flags = flags;
  d->state = ST_GROUND;
  d->queued = TERM_KEY_NONE;
}

int term_keydec_next(TermKeyDecoder* d) {
  int key = d->queued;
  d->queued = TERM_KEY_NONE;
  return key;
}

int term_keydec_feed(TermKeyDecoder* d, uint8_t b) {
  switch (d->state) {
    case ST_ESC: return after_esc(d, b);
    case ST_CSI: return in_csi(d, b);
    case ST_SS3: return in_ss3(d, b);
    case ST_LINUX_F:
      d->state = ST_GROUND;
      if (b >= 'A' && b <= 'E') return special(static_cast<TermSpecialKey>(TERM_SK_F1 + b - 'A'), 0);
      return b == ESC ? abandon(d, b) : TERM_KEY_NONE;
    case ST_UTF8: return in_utf8(d, b);
    case ST_X10: return in_x10(d, b);
    case ST_PASTE: return in_paste(d, b);
    case ST_PASTE_END: return in_paste_end(d, b);
    case ST_DROP:
      if (b == ESC) return abandon(d, b);
      if (is_final(b)) d->state = ST_GROUND;
      return TERM_KEY_NONE;
    default: return ground(d, b);
  }
}

TermMouse term_keydec_mouse(const TermKeyDecoder* d) { return d->mouse; }

bool term_keydec_waiting(const TermKeyDecoder* d) {
  return d->state != ST_GROUND && d->state != ST_PASTE;
}

int term_keydec_timeout(TermKeyDecoder* d) {
  // Inside a paste an unfinished character or Esc is dropped; the paste goes on.
  if (d->pasting) {
    bool held = d->state != ST_PASTE;
    d->state = ST_PASTE;
    d->len = 0;
    return held ? TERM_KEY_PASTED_DROPPED : TERM_KEY_NONE;
  }
  int key = TERM_KEY_NONE;
  if (d->state == ST_ESC) key = 0x011B;
  else if (d->state == ST_CSI && d->len == 0) key = term_ascii_word('[', TERM_MOD_ALT, false);
  else if (d->state == ST_SS3 && d->len == 0) key = term_ascii_word('O', TERM_MOD_ALT, false);
  d->state = ST_GROUND;
  d->len = 0;
  return key;
}
