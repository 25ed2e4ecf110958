// The COM Parameter, Display and Mouse sections and their value menus.
#include <cstring>

#include "install/cfg_change.h"
#include "install/cfg_settings.h"
#include "install/inst_menus.h"
#include "install/inst_sections.h"
#include "install/inst_values.h"

namespace {

// The item's value is the code of the setting it edits.
void act(int16_t code) {
  switch (code) {
    case CFG_PORT: inst_pick_port(); break;
    case CFG_MOUSEPORT: inst_pick_mouseport(); break;
    case CFG_SCROLLBAR: inst_toggle_item(scroll_bar_text, &settings.scroll_bar); break;
    case CFG_MOUSEACC: inst_toggle_item(acceleration_text, &settings.pointer_accel); break;
    default: inst_pick_value(code);
  }
}

int16_t start_item(const InstValueSetting& s) {
  int16_t value = settings.*cfg_single_field(s.code);
  if (s.first == INST_AT_ITEM) return menu_item_index(s.items, value);
  return static_cast<int16_t>(value - s.first);
}

}  // namespace

// Flips the flag and writes the new state over the last three characters in place, so the text
// keeps its length: 1 becomes 0 and "Scroll Bar  ON" becomes "Scroll Bar OFF". A text shorter than
// three characters leaves both as they were.
void inst_toggle_item(char* text, int16_t* flag) {
  size_t len = std::strlen(text);
  if (len < 3) return;
  const char* state = *flag ? "OFF" : " ON";
  *flag = *flag ? 0 : 1;
  std::memcpy(text + len - 3, state, 3);
}

// Makes the text agree with the flag and leaves a 0 or 1 as it was: the flip here is undone by the
// one in inst_toggle_item, which writes the text on the way. The text must have at least three
// characters, or that second flip does not happen.
void inst_show_flag(char* text, int16_t* flag) {
  *flag = *flag ? 0 : 1;
  inst_toggle_item(text, flag);
}

void inst_com_section() { inst_section_loop(com_menu, com_items, act); }

void inst_display_section() {
  inst_show_flag(scroll_bar_text, &settings.scroll_bar);
  inst_section_loop(display_menu, display_items, act);
}

void inst_mouse_section() {
  inst_show_flag(acceleration_text, &settings.pointer_accel);
  inst_section_loop(pointer_menu, pointer_items, act);
}

bool inst_pick_value(int16_t code) {
  const InstValueSetting* s = inst_value_setting(code);
  if (!s || !s->menu) return false;
  int16_t v;
  if (!menu_pick(*s->menu, s->items, start_item(*s), &v)) return false;
  settings.*cfg_single_field(s->code) = inst_item_setting(code, v);
  return true;
}

void inst_pick_port() {
  if (!inst_pick_value(CFG_PORT)) return;
  // A mouse on the port just taken moves to the other of COM1 and COM2.
  int16_t v = settings.port;
  if (v == settings.pointer_port) settings.pointer_port = static_cast<int16_t>(v % 2 + 1);
}

void inst_pick_mouseport() {
  // Only a Mouse Systems mouse has a port to choose; "None" and the modem's own port
  // change nothing.
  bool chooses = settings.pointer_type == 1;
  int16_t v;
  // "None" takes row 0, so the port number is itself the row of COM 1 or COM 2.
  if (!menu_pick(mouseport_menu, mouseport_items, chooses ? settings.pointer_port : 0, &v)) return;
  int16_t port = inst_item_setting(CFG_MOUSEPORT, v);
  if (chooses && port >= 0 && port != settings.port) settings.pointer_port = port;
}
