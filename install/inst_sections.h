#pragma once
// The sections of the main menu: COM Parameter, Display, Mouse, the eleven window
// sections and End, with their value menus, the on/off items and the colour picker.
#include <cstdint>

#include "menu/menu.h"

// Runs a section menu: shows it, selects (the first item at first, then the item last
// used) and hands each chosen value to act, until Esc hides it again.
void inst_section_loop(int16_t menu, const MenuItem* items, void (*act)(int16_t value));

void inst_com_section();
void inst_display_section();
void inst_mouse_section();

void inst_pick_port();
void inst_pick_baud();
void inst_pick_parity();
void inst_pick_data();
void inst_pick_stop();
void inst_pick_prefix();
void inst_pick_protocol();
void inst_pick_videotype();
void inst_pick_videoheight();
void inst_pick_mousetype();
void inst_pick_mouseport();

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
