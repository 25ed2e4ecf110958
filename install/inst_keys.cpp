// The key reader of the installation screens: the toolkit's, waiting without a limit.
#include "install/inst_keys.h"

#include "menu/menu_keys.h"

int16_t inst_get_key() { return menu_read_key(-1); }

int inst_input_gone() { return menu_input_gone(); }

void inst_input_reset() { menu_input_reset(); }

int16_t inst_get_main_menu_key() {
  int16_t key = inst_get_key();
  return key == MENU_KEY_F10 || key == 'q' || key == 'Q' ? MENU_KEY_ESC : key;
}

void inst_scroll_hook1(int16_t, int16_t) {}
void inst_scroll_hook2(int16_t, int16_t) {}
