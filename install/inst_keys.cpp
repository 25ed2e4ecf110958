// The key reader of the installation screens: the BIOS keyboard, and the terminal's
// mouse as the menus' mouse events.
#include "install/inst_keys.h"

#include "menu/menu.h"
#include "pc/pckbd.h"
#include "pc/pcview.h"

namespace {

int input_gone = 0;
bool left_held = false;  // the left button went down on the picture and is not up yet

int16_t key_code(int key) {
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
  if (m.button == TERM_MOUSE_RIGHT) return m.action == TERM_MOUSE_PRESS ? INST_KEY_ESC : 0;
  if (m.button != TERM_MOUSE_LEFT) return 0;
  left_held = true;
  return at_mouse(m, KEY_MOUSE_DOWN);
}

// The event of one mouse report, or 0 when it is passed over.
int16_t mouse_event(const TermMouse& m) {
  switch (m.action) {
    case TERM_MOUSE_WHEEL_UP: return on_picture(m) ? INST_KEY_UP : 0;
    case TERM_MOUSE_WHEEL_DOWN: return on_picture(m) ? INST_KEY_DOWN : 0;
    default: return button_event(m);
  }
}

}  // namespace

int16_t inst_get_key() {
  if (input_gone) return INST_KEY_ESC;
  for (;;) {
    TermMouse mouse;
    int key = pc_read_input(left_held ? INST_MOUSE_REPEAT_MS : -1, &mouse);
    if (key == PC_INPUT_TIMEOUT) {
      if (left_held) return KEY_MOUSE_DOWN;  // at the place of the last report
      continue;
    }
    if (key == PC_INPUT_MOUSE) {
      int16_t event = mouse_event(mouse);
      if (event != 0) return event;
      continue;
    }
    if (key < 0) {
      input_gone = 1;
      return INST_KEY_ESC;
    }
    return key_code(key);
  }
}

int16_t inst_get_main_menu_key() {
  int16_t key = inst_get_key();
  return key == INST_KEY_F10 || key == 'q' || key == 'Q' ? INST_KEY_ESC : key;
}

int inst_input_gone() { return input_gone; }

void inst_input_reset() {
  input_gone = 0;
  left_held = false;
}

void inst_scroll_hook1(int16_t, int16_t) {}
void inst_scroll_hook2(int16_t, int16_t) {}
