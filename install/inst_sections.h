#pragma once
// The sections of the main menu: COM Parameter, Display, Mouse, the eleven window
// sections and End, with their value menus, the on/off items and the colour picker.
#include <cstdint>

#include "install/cfg_settings.h"
#include "menu/menu.h"

// Runs a section menu: shows it, selects (the first item at first, then the item last
// used) and hands each chosen value to act, until Esc hides it again.
void inst_section_loop(int16_t menu, const MenuItem* items, void (*act)(int16_t value));

void inst_com_section();
void inst_display_section();
void inst_mouse_section();

// Opens the value menu of the setting of `code` on the item of its value (see
// InstValueSetting) and stores the item chosen; Esc keeps the value. False when nothing
// was chosen or no value menu edits the setting. The two ports have rules of their own,
// in the two pickers below.
bool inst_pick_value(int16_t code);
// The modem's port; a mouse on the port taken moves to the other of COM1 and COM2.
void inst_pick_port();
// Only a Mouse Systems mouse has a port to choose, and not the modem's.
void inst_pick_mouseport();

// The value menus one by one, for a caller that holds a picker as a function.
template <int16_t CODE>
void inst_pick() {
  inst_pick_value(CODE);
}
inline constexpr void (*inst_pick_baud)() = inst_pick<CFG_BAUD>;
inline constexpr void (*inst_pick_parity)() = inst_pick<CFG_PARITY>;
inline constexpr void (*inst_pick_data)() = inst_pick<CFG_DATA>;
inline constexpr void (*inst_pick_stop)() = inst_pick<CFG_STOP>;
inline constexpr void (*inst_pick_prefix)() = inst_pick<CFG_PREFIX>;
inline constexpr void (*inst_pick_protocol)() = inst_pick<CFG_PROTOCOL>;
inline constexpr void (*inst_pick_videotype)() = inst_pick<CFG_VIDEOTYPE>;
inline constexpr void (*inst_pick_videoheight)() = inst_pick<CFG_VIDEOHEIGHT>;
inline constexpr void (*inst_pick_mousetype)() = inst_pick<CFG_MOUSETYPE>;

// Flips the flag (nonzero becomes 0, 0 becomes 1) and shows the new state in the last
// three characters of text: " ON" or "OFF".
void inst_toggle_item(char* text, int16_t* flag);
// Brings an on/off item's text up to date with its flag (which ends as 0 or 1).
void inst_show_flag(char* text, int16_t* flag);

void inst_menubar_section();
void inst_menu_section();
void inst_help_section();
void inst_dial_section();
void inst_terminal_section();
void inst_transfer_section();
void inst_edit_section();
void inst_view_section();
void inst_back_section();
void inst_macro_section();
void inst_option_section();
void inst_end_section();

// The colour picker over the Color Pattern window; *field changes only on Enter.
void inst_pick_colour(int16_t* field);
