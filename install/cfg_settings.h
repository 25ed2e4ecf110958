#pragma once
// The settings record of the installation program and the configuration key table.
//
// One record exists for the whole run: filled with the defaults at start, read from
// qv.cfg, edited on the screens, written back to qv.cfg and stamped into qv.fon.
#include <cstdint>

// The choice that ends the screens ("Save Setup" / "Abort" in the End menu).
constexpr int16_t END_SAVE = 40;
constexpr int16_t END_ABORT = 41;

// Setting codes. For a single value the code is also the value of the menu item that
// edits it; for a list, the value of the main-menu item of its window section.
constexpr int16_t CFG_MENUBAR = 4;
constexpr int16_t CFG_MENU = 5;
constexpr int16_t CFG_HELP = 6;
constexpr int16_t CFG_DIAL = 7;
constexpr int16_t CFG_TERMINAL = 8;
constexpr int16_t CFG_EDIT = 10;
constexpr int16_t CFG_VIEW = 11;
constexpr int16_t CFG_BACK = 12;
constexpr int16_t CFG_MACRO = 13;
constexpr int16_t CFG_OPTION = 14;
constexpr int16_t CFG_PORT = 16;
constexpr int16_t CFG_BAUD = 17;
constexpr int16_t CFG_PARITY = 18;
constexpr int16_t CFG_DATA = 19;
constexpr int16_t CFG_STOP = 20;
constexpr int16_t CFG_PREFIX = 21;
constexpr int16_t CFG_DIALPREFIX1 = 22;
constexpr int16_t CFG_DIALPREFIX4 = 25;
constexpr int16_t CFG_PROTOCOL = 26;
constexpr int16_t CFG_VIDEOTYPE = 27;
constexpr int16_t CFG_VIDEOHEIGHT = 28;
constexpr int16_t CFG_SCROLLBAR = 29;
constexpr int16_t CFG_MOUSETYPE = 30;
constexpr int16_t CFG_MOUSEPORT = 31;
constexpr int16_t CFG_MOUSEACC = 32;
constexpr int16_t CFG_DIRQUORVANE = 39;

// Codes 4-8 and 10-14 name the colour lists.
bool cfg_is_list_code(int16_t code);
// The text keys (the dial prefixes, dirquorvane): their lines are never rewritten.
bool cfg_is_text_code(int16_t code);

constexpr int CFG_DIAL_PREFIXES = 4;
constexpr int CFG_DIAL_PREFIX_LEN = 20;  // characters, padded with spaces

struct Settings {
  const char* config_path;  // never freed: a literal, an argument or the environment
  const char* phone_path;   // likewise, or the dirquorvane path built by the reader
  int16_t end_choice;       // 0 while the screens run, then END_SAVE or END_ABORT

  int16_t port;
  int16_t baud_hundreds;
  int16_t parity;  // 'N', 'O' or 'E'
  int16_t data_bits;
  int16_t stop_bits;
  int16_t protocol;  // protocol letter
  int16_t prefix;    // which dial prefix (1-4) is in use
  char dial_prefix[CFG_DIAL_PREFIXES][CFG_DIAL_PREFIX_LEN + 1];
  int16_t display_type;  // 0 Default, 1 Color, 2 Black & White
  int16_t display_rows;
  int16_t scroll_bar;
  int16_t pointer_type;  // 0 none, 1 Mouse Systems, 2 Microsoft
  int16_t pointer_port;  // 0 none, 1 COM1, 2 COM2
  int16_t pointer_accel;

  // Text attributes of the terminal's windows, and their zoom flags.
  int16_t menubar_text, menubar_bar;
  int16_t menu_text, menu_border, menu_bar;
  int16_t help_text, help_border, help_status, help_error;
  int16_t dial_text, dial_border, dial_highlight, dial_zoom;
  int16_t terminal_text, terminal_border, transfer_text, transfer_border, terminal_zoom;
  int16_t edit_text, edit_border, edit_marked, edit_status, edit_error, edit_zoom;
  int16_t view_text, view_border, view_marked, view_status, view_error, view_zoom;
  int16_t back_text, back_border, back_marked, back_status, back_error, back_zoom;
  int16_t macro_text, macro_border, macro_zoom;
  int16_t option_text, option_border, option_item_text;
};

// The record of the run.
extern Settings settings;

// Puts the defaults into the record (done once at start; tests call it to start over).
void cfg_defaults(Settings* s);

// An entry of the configuration key table; the table ends with a null name.
struct ConfigKey {
  const char* name;
  int16_t code;
};
extern const ConfigKey cfg_keys[];

// The setting code of a key (compared exactly, in table order), or 0 when unknown.
int16_t cfg_key_code(const char* key);
