// The screen's rows in sight of the user.
#include "menu/menu_sight.h"

#include "pc/pc_display.h"
#include "screen/scr.h"

int16_t menu_rows_in_sight() {
  int shown = pc_display_rows();
  return shown > 0 && shown < scr_rows ? static_cast<int16_t>(shown) : scr_rows;
}
