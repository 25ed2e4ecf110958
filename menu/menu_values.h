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
// reverse, the single-line frame, its corner at (col, row). 0 when it does not fit. Its
// window has room for one item more than the list (MENU_VALUES_EXTRA), so that a list
// with a value of its own (menu_items_with) fits too.
int16_t menu_create_values(const MenuItem* items, int16_t col, int16_t row);
// Gives a menu made by menu_create_values the size of another list of the same width
// (the list with one item more or fewer); a list that does not fit its window is left
// to scroll.
void menu_fit_values(int16_t menu, const MenuItem* items);

// The rows a value menu's window has beyond its own list.
constexpr int16_t MENU_VALUES_EXTRA = 1;
// The most items a list built by menu_items_with can have.
constexpr int MENU_VALUES_MAX = 16;
// Builds into out (MENU_VALUES_MAX + 1 items) the list `items` with one item more, of
// value v and the text, unless the list has that value already (then out is a copy):
// for a value that a field holds and its menu does not offer (a speed of 14400), so
// that it is shown, chosen and stepped through like the others. The new item goes
// before the first item of a greater value when the list's values ascend, else at its
// end. Returns out.
const MenuItem* menu_items_with(const MenuItem* items, int16_t v, const char* text, MenuItem* out);
