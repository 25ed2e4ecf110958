#pragma once
// The windows, menus and item lists of the installation screens. Every window and menu
// is created once, hidden, before the main menu is shown, and lives until the end.
#include <cstdint>

#include "menu/menu.h"
#include "menu/menu_values.h"

// The Color Pattern window and the marker that the colour picker moves over it.
extern int16_t pattern_window;
extern int16_t marker_window;
// The line beside the Color Pattern window where the colour picker names the colour under
// the marker (the row above it, since the window reaches the bottom row).
extern int16_t colour_name_window;

extern int16_t main_menu;
// Section menus, in the order of the main menu.
extern int16_t com_menu, display_menu, pointer_menu;
extern int16_t menubar_menu, menu_menu, help_menu, dial_menu, terminal_menu, transfer_menu;
extern int16_t edit_menu, view_menu, back_menu, macro_menu, option_menu, end_menu;
// Value menus of the COM, Display and Mouse sections (the line's lists are the menu
// toolkit's, menu/menu_values.h).
extern int16_t port_menu, baud_menu, parity_menu, data_menu, stop_menu, prefix_menu;
extern int16_t protocol_menu, videotype_menu, videoheight_menu, mousetype_menu, mouseport_menu;

extern const MenuItem main_items[];
extern const MenuItem end_items[];
extern const MenuItem com_items[], display_items[], pointer_items[];
extern MenuItem prefix_items[];  // shows the four dial prefixes of the settings
extern const MenuItem videotype_items[], videoheight_items[];
extern const MenuItem mousetype_items[], mouseport_items[];
extern const MenuItem menubar_items[], menu_items[], help_items[], dial_items[];
extern const MenuItem terminal_items[], transfer_items[], edit_items[], view_items[];
extern const MenuItem back_items[], macro_items[], option_items[];

// The texts of on/off items end in "ON" or "OFF"; they are rewritten as the flag flips.
extern char scroll_bar_text[];
extern char acceleration_text[];
extern char dial_zoom_text[], terminal_zoom_text[], edit_zoom_text[], view_zoom_text[];
extern char back_zoom_text[], macro_zoom_text[];

// Item values of the window sections.
constexpr int16_t ITEM_NORMAL_TEXT = 33;
constexpr int16_t ITEM_BORDER = 34;
constexpr int16_t ITEM_HIGHLIGHT = 35;
constexpr int16_t ITEM_STATUS_LINE = 36;
constexpr int16_t ITEM_ERROR_MESSAGE = 37;
constexpr int16_t ITEM_ZOOM = 38;
constexpr int16_t ITEM_SELECTION_BAR = 4;
constexpr int16_t ITEM_OPTION_TEXT = 14;

// Main-menu values of the sections.
constexpr int16_t SECTION_COM = 1;
constexpr int16_t SECTION_DISPLAY = 2;
constexpr int16_t SECTION_MOUSE = 3;
constexpr int16_t SECTION_END = 15;

// Creates the Color Pattern window (filled with the grid), the marker, the 27 menus and
// the colour name line.
void inst_create_windows();
