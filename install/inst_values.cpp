/*
 * Finds a setting's value menu by its code in one constant table and turns the values menu items
 * carry into the values settings store; the check for an offered value applies that same
 * conversion to the listed items.
 */
#include "install/inst_values.h"

#include "install/inst_menus.h"
#include "menu/menu_values.h"

namespace {

// Rows hold the address of a menu's handle, so reading through it gives the handle's current
// value. With first 7, a data setting of 8 is the second item.
const InstValueSetting SETTINGS[] = {
    {CFG_PORT, &port_menu, menu_port_items, 1},
    {CFG_BAUD, &baud_menu, menu_baud_items, INST_AT_ITEM},
    {CFG_PARITY, &parity_menu, menu_parity_items, INST_AT_ITEM},
    {CFG_DATA, &data_menu, menu_data_items, 7},
    {CFG_STOP, &stop_menu, menu_stop_items, 1},
    {CFG_PREFIX, &prefix_menu, prefix_items, 1},
    {CFG_PROTOCOL, &protocol_menu, menu_protocol_items, INST_AT_ITEM},
    {CFG_VIDEOTYPE, &videotype_menu, videotype_items, 0},
    {CFG_VIDEOHEIGHT, &videoheight_menu, videoheight_items, INST_AT_ITEM},
    {CFG_SCROLLBAR, nullptr, nullptr, 0},
    {CFG_MOUSETYPE, &mousetype_menu, mousetype_items, 0},
    {CFG_MOUSEPORT, &mouseport_menu, mouseport_items, 0},
    {CFG_MOUSEACC, nullptr, nullptr, 0},
};

}  // namespace

const InstValueSetting* inst_value_setting(int16_t code) {
  for (const InstValueSetting& s : SETTINGS) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

const MenuItem* inst_value_items(int16_t code) {
  const InstValueSetting* s = inst_value_setting(code);
  return s ? s->items : nullptr;
}

// A menu item's value is never 0, so the lists whose settings start at 0 count from 1
// ("Default" 1 is video type 0) or carry 3 for 0 ("None" of the mouse type).
int16_t inst_item_setting(int16_t code, int16_t item_value) {
  switch (code) {
    case CFG_VIDEOTYPE: return static_cast<int16_t>(item_value - 1);
    // Item 3 becomes 0, while 1 and 2 stay as they are.
    case CFG_MOUSETYPE: return static_cast<int16_t>(item_value % 3);
    case CFG_MOUSEPORT: return item_value == 3 ? -1 : item_value;
    default: return item_value;
  }
}

bool inst_menu_offers(int16_t code, int16_t value) {
  const MenuItem* items = inst_value_items(code);
  // Null items, as for an on/off setting, skip the loop and give false.
  for (int i = 0; items && items[i].text; ++i) {
    // Without the sign test, a value of -1 would match the mouse port's item 3, which stores
    // nothing.
    if (value >= 0 && inst_item_setting(code, items[i].value) == value) return true;
  }
  return false;
}
