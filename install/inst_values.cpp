#include "install/inst_values.h"

#include "install/cfg_settings.h"
#include "install/inst_menus.h"
#include "menu/menu_values.h"

const MenuItem* inst_value_items(int16_t code) {
  switch (code) {
    case CFG_PORT: return menu_port_items;
    case CFG_BAUD: return menu_baud_items;
    case CFG_PARITY: return menu_parity_items;
    case CFG_DATA: return menu_data_items;
    case CFG_STOP: return menu_stop_items;
    case CFG_PREFIX: return prefix_items;
    case CFG_PROTOCOL: return menu_protocol_items;
    case CFG_VIDEOTYPE: return videotype_items;
    case CFG_VIDEOHEIGHT: return videoheight_items;
    case CFG_MOUSETYPE: return mousetype_items;
    case CFG_MOUSEPORT: return mouseport_items;
    default: return nullptr;
  }
}

// A menu item's value is never 0, so the lists whose settings start at 0 count from 1
// ("Default" 1 is video type 0) or carry 3 for 0 ("None" of the mouse type).
int16_t inst_item_setting(int16_t code, int16_t item_value) {
  switch (code) {
    case CFG_VIDEOTYPE: return static_cast<int16_t>(item_value - 1);
    case CFG_MOUSETYPE: return static_cast<int16_t>(item_value % 3);
    case CFG_MOUSEPORT: return item_value == 3 ? -1 : item_value;
    default: return item_value;
  }
}

bool inst_menu_offers(int16_t code, int16_t value) {
  const MenuItem* items = inst_value_items(code);
  for (int i = 0; items && items[i].text; ++i) {
    if (value >= 0 && inst_item_setting(code, items[i].value) == value) return true;
  }
  return false;
}
