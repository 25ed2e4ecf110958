#pragma once
// What the value menus of the COM, Display and Mouse sections can put into a setting.
#include <cstdint>

#include "menu/menu.h"

// The item list of the value menu that edits the setting of `code`, or null when no
// value menu does (the on/off items, the colour lists, the text keys).
const MenuItem* inst_value_items(int16_t code);

// The value that choosing the item of value `item_value` stores in the setting of
// `code`, or -1 when choosing it stores nothing (the mouse port's "None").
int16_t inst_item_setting(int16_t code, int16_t item_value);

// Whether some item of the setting's value menu stores `value`.
bool inst_menu_offers(int16_t code, int16_t value);
