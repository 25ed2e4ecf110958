#include "install/inst_platform.h"

#include "pc/pc_display.h"
#include "term/display.h"
#include "term/termsize.h"

namespace {

bool use_terminal = false;
bool active = false;

// The screens are laid out for an 80 x 25 text screen.
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

}  // namespace

void inst_platform_use_terminal() { use_terminal = true; }

int inst_display_begin() {
  if (!use_terminal || active) return 0;
  if (term_check_size("qvinstall", SCREEN_COLS, SCREEN_ROWS) != 0) return 1;
  if (pc_display_start() != 0) return 1;
  // Clicks for the menus and the colour grid, where the terminal and the user allow it.
  if (term_display_mouse_allowed()) term_display_mouse();
  active = true;
  return 0;
}

void inst_display_end() {
  if (!active) return;
  pc_display_stop();
  active = false;
}

int inst_display_active() { return active ? 1 : 0; }
