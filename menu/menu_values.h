#pragma once
// The value lists of a serial line and a transfer, shared by every program that lets
// the user choose them (the installation screens, the phone directory editor), and the
// pop-up choice of one value from such a list.
#include <cstdint>

#include "menu/menu.h"

// Item values: the port number 1-8, the speed in hundreds of bit/s, the parity letter,
// the data and stop bits, the protocol letter.
extern const MenuItem menu_port_items[];
extern const MenuItem menu_baud_items[];
extern const MenuItem menu_parity_items[];
extern const MenuItem menu_data_items[];
extern const MenuItem menu_stop_items[];
extern const MenuItem menu_protocol_items[];

// The number of items of a list (up to its ending item).
int16_t menu_item_count(const MenuItem* items);
// The index of the item of value v, or -2 when there is none.
int16_t menu_item_index(const MenuItem* items, int16_t v);
// The text of the item of value v, or null when there is none.
const char* menu_item_text(const MenuItem* items, int16_t v);

// Pops up a value menu with the bar first on item start (an index that names no item
// starts on the first; -1 is the menu's last current item). True with the chosen value
// in *value after Enter (or a click); false after Esc, *value unchanged.
bool menu_pick(int16_t menu, const MenuItem* items, int16_t start, int16_t* value);

// A hidden value menu for a list, as the installation screens make them: a scrolling
// list as wide as the longest text and as high as the list, plain text, the bar in
// reverse, the single-line frame, its corner at (col, row). 0 when it does not fit.
int16_t menu_create_values(const MenuItem* items, int16_t col, int16_t row);
