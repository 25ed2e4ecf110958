#pragma once
// The settings of the COM, Display and Mouse sections and what their value menus can
// put into them.
#include <cstdint>

#include "install/cfg_settings.h"
#include "menu/menu.h"

// first of a setting whose value menu opens on the item of the setting's value.
constexpr int16_t INST_AT_ITEM = INT16_MIN;

// A setting that an item of the COM, Display or Mouse menu edits (its code is the
// item's value).
struct InstValueSetting {
  int16_t code;            // its field is cfg_single_field(code)
  const int16_t* menu;     // its value menu; null for an on/off item
  const MenuItem* items;   // that menu's items
  // The value of the first item when the items count on from it (1, 2, 3 ...): the
  // menu opens on the value's place in that count. INST_AT_ITEM: it opens on the item
  // of the value (the first when there is none).
  int16_t first;
};

// The setting of `code`, or null when no item of these menus edits it (the colour
// lists, the text keys).
const InstValueSetting* inst_value_setting(int16_t code);

// The item list of the value menu that edits the setting of `code`, or null when no
// value menu does (the on/off items, the colour lists, the text keys).
const MenuItem* inst_value_items(int16_t code);

// The value that choosing the item of value `item_value` stores in the setting of
// `code`, or -1 when choosing it stores nothing (the mouse port's "None").
int16_t inst_item_setting(int16_t code, int16_t item_value);

// Whether some item of the setting's value menu stores `value`.
bool inst_menu_offers(int16_t code, int16_t value);
