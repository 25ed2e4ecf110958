// The COM Parameter, Display and Mouse sections and their value menus.
#include <cstring>

#include "install/cfg_settings.h"
#include "install/inst_menus.h"
#include "install/inst_sections.h"
#include "install/inst_values.h"

namespace {

// The value is the chosen item's CFG_ code from com_items, not its row, so reordering the items
// needs no change here. An unlisted code does nothing.
void com_action(int16_t value) {
  switch (value) {
    case CFG_PORT: inst_pick_port(); break;
    case CFG_BAUD: inst_pick_baud(); break;
    case CFG_PARITY: inst_pick_parity(); break;
    case CFG_DATA: inst_pick_data(); break;
    case CFG_STOP: inst_pick_stop(); break;
    case CFG_PREFIX: inst_pick_prefix(); break;
    case CFG_PROTOCOL: inst_pick_protocol(); break;
  }
}

void display_action(int16_t value) {
  switch (value) {
    case CFG_VIDEOTYPE: inst_pick_videotype(); break;
    case CFG_VIDEOHEIGHT: inst_pick_videoheight(); break;
    case CFG_SCROLLBAR: inst_toggle_item(scroll_bar_text, &settings.scroll_bar); break;
  }
}

void mouse_action(int16_t value) {
  switch (value) {
    case CFG_MOUSETYPE: inst_pick_mousetype(); break;
    case CFG_MOUSEPORT: inst_pick_mouseport(); break;
    case CFG_MOUSEACC: inst_toggle_item(acceleration_text, &settings.pointer_accel); break;
  }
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

void inst_com_section() { inst_section_loop(com_menu, com_items, com_action); }

void inst_display_section() {
  // Comes before the loop because scroll_bar_text starts out with blanks where the state belongs.
  inst_show_flag(scroll_bar_text, &settings.scroll_bar);
  inst_section_loop(display_menu, display_items, display_action);
}

void inst_mouse_section() {
  inst_show_flag(acceleration_text, &settings.pointer_accel);
  inst_section_loop(pointer_menu, pointer_items, mouse_action);
}

// Ports count from 1 and rows from 0, so COM 3 starts at row 2. Leaving the menu without a choice
// returns before either port changes. On a clash, v % 2 + 1 turns 1 into 2 and 2 into 1.
void inst_pick_port() {
  int16_t v;
  if (!menu_pick(port_menu, menu_port_items, static_cast<int16_t>(settings.port - 1), &v)) return;
  settings.port = v;
  // A mouse on the port just taken moves to the other of COM1 and COM2.
  if (v == settings.pointer_port) settings.pointer_port = static_cast<int16_t>(v % 2 + 1);
}

void inst_pick_baud() {
  int16_t v;
  int16_t start = menu_item_index(menu_baud_items, settings.baud_hundreds);
  if (menu_pick(baud_menu, menu_baud_items, start, &v)) {
    settings.baud_hundreds = v;
  }
}

void inst_pick_parity() {
  int16_t v;
  int16_t start = menu_item_index(menu_parity_items, settings.parity);
  if (menu_pick(parity_menu, menu_parity_items, start, &v)) {
    settings.parity = v;
  }
}

void inst_pick_data() {
  int16_t v;
  // 7 and 8 data bits start at rows 0 and 1.
  if (menu_pick(data_menu, menu_data_items, static_cast<int16_t>(settings.data_bits - 7), &v)) {
    settings.data_bits = v;
  }
}

void inst_pick_stop() {
  int16_t v;
  if (menu_pick(stop_menu, menu_stop_items, static_cast<int16_t>(settings.stop_bits - 1), &v)) {
    settings.stop_bits = v;
  }
}

void inst_pick_prefix() {
  int16_t v;
  if (menu_pick(prefix_menu, prefix_items, static_cast<int16_t>(settings.prefix - 1), &v)) {
    settings.prefix = v;
  }
}

void inst_pick_protocol() {
  int16_t v;
  int16_t start = menu_item_index(menu_protocol_items, settings.protocol);
  if (menu_pick(protocol_menu, menu_protocol_items, start, &v)) {
    settings.protocol = v;
  }
}

// The setting counts from 0 and serves as the start row as it stands, while the items carry 1 to
// 3. The chosen value therefore goes through inst_item_setting before it is stored.
void inst_pick_videotype() {
  int16_t v;
  if (menu_pick(videotype_menu, videotype_items, settings.display_type, &v)) {
    settings.display_type = inst_item_setting(CFG_VIDEOTYPE, v);
  }
}

void inst_pick_videoheight() {
  int16_t v;
  // The heights have gaps, so the row cannot be computed by subtraction: 43 lines is row 9.
  int16_t start = menu_item_index(videoheight_items, settings.display_rows);
  if (menu_pick(videoheight_menu, videoheight_items, start, &v)) settings.display_rows = v;
}

void inst_pick_mousetype() {
  int16_t v;
  if (menu_pick(mousetype_menu, mousetype_items, settings.pointer_type, &v)) {
    settings.pointer_type = inst_item_setting(CFG_MOUSETYPE, v);
  }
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
