// Mouse reports. The button value b is the same in every encoding (bar urxvt's and
// X10's added 32): bits 0-1 the button (3: none, a release in the old encodings),
// 4 Shift, 8 Alt, 16 Ctrl, 32 a move, 64 the wheel (bits 0-1 its direction), 128 the
// extra buttons 8-11.
#include "term/mousereport.h"

#include "term/keymap.h"

namespace {

constexpr int B_SHIFT = 4, B_ALT = 8, B_CTRL = 16, B_MOVE = 32, B_WHEEL = 64, B_EXTRA = 128;

int mods_of(int b) {
  int mods = 0;
  if (b & B_SHIFT) mods |= TERM_MOD_SHIFT;
  if (b & B_ALT) mods |= TERM_MOD_ALT;
  if (b & B_CTRL) mods |= TERM_MOD_CTRL;
  return mods;
}

// `release`: the report says a button was let go (SGR's final m).
bool decode_button(int b, bool release, TermMouse* out) {
  int low = b & 3;
  out->mods = mods_of(b);
  out->button = TERM_MOUSE_NO_BUTTON;
  switch (b & (B_WHEEL | B_EXTRA)) {
    case B_WHEEL:
      if (release) return false;  // some terminals report the wheel's "release": nothing
      out->action = static_cast<TermMouseAction>(TERM_MOUSE_WHEEL_UP + low);
      return true;
    case B_EXTRA: out->button = 3 + low; break;
    case 0:
      if (low != 3) out->button = low;
      break;
    default: return false;
  }
  if (release) {
    out->action = TERM_MOUSE_RELEASE;
  } else if (b & B_MOVE) {
    out->action = out->button == TERM_MOUSE_NO_BUTTON ? TERM_MOUSE_MOVE : TERM_MOUSE_DRAG;
  } else {
    // Without a button and without a move: a release in the old encodings.
    out->action = out->button == TERM_MOUSE_NO_BUTTON ? TERM_MOUSE_RELEASE : TERM_MOUSE_PRESS;
  }
  return true;
}

// Exactly three decimal numbers separated by ';'.
bool three_numbers(const uint8_t* p, int len, int n[3]) {
  int count = 0;
  bool digits = false;
  n[0] = n[1] = n[2] = 0;
  for (int i = 0; i < len; ++i) {
    if (p[i] >= '0' && p[i] <= '9') {
      if (n[count] < 100000) n[count] = n[count] * 10 + (p[i] - '0');
      digits = true;
    } else if (p[i] == ';' && digits && count < 2) {
      ++count;
      digits = false;
    } else {
      return false;
    }
  }
  return count == 2 && digits;
}

// An X10 coordinate byte: 32 + the 1-based cell. Past cell 223 terminals run out of
// byte values: xterm sends 0 for every cell beyond, others let the value wrap around
// (0 for cell 224, 1 for 225 ...). Both read as the cell the wrap gives.
int x10_cell(uint8_t byte) { return byte > 32 ? byte - 33 : byte + 223; }

}  // namespace

bool term_mouse_from_params(const uint8_t* params, int len, uint8_t final, TermMouse* out) {
  bool sgr = len > 0 && params[0] == '<';
  if (sgr) {
    ++params;
    --len;
  }
  int n[3];
  if (!three_numbers(params, len, n) || n[1] < 1 || n[2] < 1) return false;
  int b = n[0];
  if (!sgr) {
    if (final != 'M' || b < 32) return false;
    b -= 32;
  }
  if (b > 255) return false;
  if (!decode_button(b, final == 'm', out)) return false;
  out->col = n[1] - 1;
  out->row = n[2] - 1;
  return true;
}

bool term_mouse_from_x10(const uint8_t bytes[3], TermMouse* out) {
  if (bytes[0] < 32) return false;
  if (!decode_button(bytes[0] - 32, false, out)) return false;
  out->col = x10_cell(bytes[1]);
  out->row = x10_cell(bytes[2]);
  return true;
}
