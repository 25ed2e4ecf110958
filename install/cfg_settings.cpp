/*
 * Holds the settings record, gives it its start values and maps configuration keys to setting
 * codes. The reader turns a key into a code with cfg_key_code, then lets the code's class choose
 * between list and single value; the writer copies lines of the text class unchanged. cfg_defaults
 * has to run before reading, since a key absent from the file leaves its field as it was.
 */
#include "install/cfg_settings.h"

#include <cstring>

Settings settings;

namespace {

// The text must have at most CFG_DIAL_PREFIX_LEN characters: "ATDP" becomes 4 letters, 16 spaces
// and a terminator at index 20.
void set_dial_prefix(char* field, const char* text) {
  std::memset(field, ' ', CFG_DIAL_PREFIX_LEN);
  std::memcpy(field, text, std::strlen(text));
  field[CFG_DIAL_PREFIX_LEN] = '\0';
}

// A colour is packed as 16 * background + foreground, so 0x5F is background 5 with foreground 15;
// the zoom fields are flags.
void set_colour_defaults(Settings* s) {
  s->menubar_text = 0x70, s->menubar_bar = 0x1F;
  s->menu_text = 0x1F, s->menu_border = 0x17, s->menu_bar = 0x5F;
  s->help_text = 0x20, s->help_border = 0x20, s->help_status = 0x20, s->help_error = 0x4F;
  s->dial_text = 0x1B, s->dial_border = 0x13, s->dial_highlight = 0x1F, s->dial_zoom = 0;
  s->terminal_text = 0x0F, s->terminal_border = 0x02;
  s->transfer_text = 0x0B, s->transfer_border = 0x30, s->terminal_zoom = 0;
  s->edit_text = 0x0A, s->edit_border = 0x02, s->edit_marked = 0x20;
  s->edit_status = 0x17, s->edit_error = 0x4F, s->edit_zoom = 0;
  s->view_text = 0x0A, s->view_border = 0x02, s->view_marked = 0x20;
  s->view_status = 0x17, s->view_error = 0x4F, s->view_zoom = 0;
  s->back_text = 0x0A, s->back_border = 0x02, s->back_marked = 0x20;
  s->back_status = 0x17, s->back_error = 0x4F, s->back_zoom = 0;
  s->macro_text = 0x30, s->macro_border = 0x30, s->macro_zoom = 0;
  s->option_text = 0x31, s->option_border = 0x31, s->option_item_text = 0x13;
}

}  // namespace

void cfg_defaults(Settings* s) {
  s->config_path = "qv.cfg";
  s->phone_path = "qv.fon";
  s->end_choice = 0;
  s->port = 1;
  // In hundreds even 115200 fits an int16_t, as 1152; 12 means 1200 baud.
  s->baud_hundreds = 12;
  s->parity = 'N';
  s->data_bits = 8;
  s->stop_bits = 1;
  s->protocol = 'S';
  s->prefix = 1;
  set_dial_prefix(s->dial_prefix[0], "ATDP");
  set_dial_prefix(s->dial_prefix[1], "ATDT");
  set_dial_prefix(s->dial_prefix[2], "ATDT 001,");
  set_dial_prefix(s->dial_prefix[3], "ATDT 9,");
  s->display_type = 0;
  // List slots start from this value, so "/2" gives 13 here; a videoheight line affects only lists
  // read after it.
  s->display_rows = 26;
  s->scroll_bar = 1;
  s->pointer_type = 0;
  s->pointer_port = 2;
  s->pointer_accel = 0;
  set_colour_defaults(s);
}

// Names are lower case because the reader folds unquoted keys down before the exact comparison.
// The dial prefix codes must stay consecutive, as code - CFG_DIALPREFIX1 indexes the array.
const ConfigKey cfg_keys[] = {
    {"scrollbar", CFG_SCROLLBAR},     {"prefix", CFG_PREFIX},
    {"dialprefix1", 22},              {"dialprefix2", 23},
    {"dialprefix3", 24},              {"dialprefix4", 25},
    {"protocol", CFG_PROTOCOL},       {"port", CFG_PORT},
    {"baud", CFG_BAUD},               {"parity", CFG_PARITY},
    {"data", CFG_DATA},               {"stop", CFG_STOP},
    {"videotype", CFG_VIDEOTYPE},     {"videoheight", CFG_VIDEOHEIGHT},
    {"mousetype", CFG_MOUSETYPE},     {"mouseport", CFG_MOUSEPORT},
    {"mouseacc", CFG_MOUSEACC},       {"menubar", CFG_MENUBAR},
    {"menu", CFG_MENU},               {"help", CFG_HELP},
    {"dial", CFG_DIAL},               {"terminal", CFG_TERMINAL},
    {"edit", CFG_EDIT},               {"view", CFG_VIEW},
    {"back", CFG_BACK},               {"macro", CFG_MACRO},
    {"option", CFG_OPTION},           {"dirquorvane", CFG_DIRQUORVANE},
    {nullptr, 0},
};

int16_t cfg_key_code(const char* key) {
  for (const ConfigKey* k = cfg_keys; k->name; ++k) {
    if (std::strcmp(k->name, key) == 0) return k->code;
  }
  return 0;
}

// Code 9 lies between the two ranges and is no list.
bool cfg_is_list_code(int16_t code) {
  return (code >= CFG_MENUBAR && code <= CFG_TERMINAL) || (code >= CFG_EDIT && code <= CFG_OPTION);
}

bool cfg_is_text_code(int16_t code) {
  return (code >= CFG_DIALPREFIX1 && code <= CFG_DIALPREFIX4) || code == CFG_DIRQUORVANE;
}
