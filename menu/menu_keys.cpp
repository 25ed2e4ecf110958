// The key reader of the full-screen programs: the BIOS keyboard, and the terminal's
// mouse as the menus' mouse events.
#include "menu/menu_keys.h"

#include "menu/menu.h"
#include "pc/pckbd.h"
#include "pc/pctime.h"
#include "pc/pcview.h"

namespace {

int input_gone = 0;
int report_unmapped = 0;
int report_resize = 0;
bool left_held = false;  // the left button went down on the picture and is not up yet

int16_t key_code(int key) {
  if (term_key_is_glyph(key)) return static_cast<int16_t>(MENU_KEY_GLYPH + (key & 0xFF));
  int16_t ch = static_cast<int16_t>(key & 0xFF);
  return ch != 0 ? ch : static_cast<int16_t>(static_cast<uint16_t>(key));
}

bool on_picture(const TermMouse& m) {
  PcView v = pc_view();
  return m.col >= 0 && m.col < v.cols && m.row >= 0 && m.row < v.rows;
}

int16_t at_mouse(const TermMouse& m, int16_t event) {
  menu_mouse_col = static_cast<int16_t>(m.col);
  menu_mouse_row = static_cast<int16_t>(m.row);
  return event;
}

// A release ends the left button's hold; one that does not say which button it was
// (the older encodings) counts as the left button's.
int16_t release_event(const TermMouse& m) {
  if (!left_held || (m.button != TERM_MOUSE_LEFT && m.button != TERM_MOUSE_NO_BUTTON)) return 0;
  left_held = false;
  return on_picture(m) ? at_mouse(m, KEY_MOUSE_UP) : 0;
}

// A press, a move with a button held, or a release.
int16_t button_event(const TermMouse& m) {
  if (m.action == TERM_MOUSE_RELEASE) return release_event(m);
  if (!on_picture(m)) return 0;
  if (m.button == TERM_MOUSE_RIGHT) return m.action == TERM_MOUSE_PRESS ? MENU_KEY_ESC : 0;
  if (m.button != TERM_MOUSE_LEFT) return 0;
  left_held = true;
  return at_mouse(m, KEY_MOUSE_DOWN);
}

// The event of one mouse report, or 0 when it is passed over.
int16_t mouse_event(const TermMouse& m) {
  switch (m.action) {
    case TERM_MOUSE_WHEEL_UP: return on_picture(m) ? MENU_KEY_UP : 0;
    case TERM_MOUSE_WHEEL_DOWN: return on_picture(m) ? MENU_KEY_DOWN : 0;
    default: return button_event(m);
  }
}

}  // namespace

int16_t menu_read_key(int timeout_ms) {
  if (input_gone) return MENU_KEY_ESC;
  for (;;) {
    TermMouse mouse;
    int key = pc_read_input(left_held ? MENU_MOUSE_REPEAT_MS : timeout_ms, &mouse);
    if (key == PC_INPUT_TIMEOUT) {
      if (left_held) return KEY_MOUSE_DOWN;  // at the place of the last report
      if (timeout_ms >= 0) return MENU_KEY_TIMEOUT;
      continue;
    }
    if (key == PC_INPUT_MOUSE) {
      int16_t event = mouse_event(mouse);
      if (event != 0) return event;
      continue;
    }
    if (key == PC_INPUT_PASTE) return MENU_KEY_PASTE;
    if (key == PC_INPUT_RESIZE) {
      if (report_resize) return MENU_KEY_RESIZE;
      continue;
    }
    if (key == PC_INPUT_UNMAPPED) {
      if (report_unmapped) return MENU_KEY_UNMAPPED;
      continue;
    }
    if (key < 0) {
      input_gone = 1;
      return MENU_KEY_ESC;
    }
    return key_code(key);
  }
}

int menu_input_gone() { return input_gone; }

void menu_input_reset() {
  input_gone = 0;
  left_held = false;
}

void menu_keys_report_unmapped(int on) { report_unmapped = on; }

void menu_keys_report_resize(int on) { report_resize = on; }

const TermPaste* menu_paste() { return pc_paste(); }

void menu_bell() {
  pc_sound(1000);
  pc_nosound();
}

namespace {

bool is_glyph_event(int16_t event) {
  return (static_cast<uint16_t>(event) & 0xFF00u) == static_cast<uint16_t>(MENU_KEY_GLYPH);
}

}  // namespace

int menu_key_text(int16_t event) {
  if (is_glyph_event(event)) {
    int code = event & 0xFF;
    return (code >= 1 && code < 32) || code == 0x7F ? code : -1;
  }
  if (event < 32 || event > 255 || event == 127) return -1;
  return event;
}

bool menu_key_is_text_only(int16_t event) {
  return event == MENU_KEY_PASTE || is_glyph_event(event);
}
