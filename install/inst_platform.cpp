// The installation screens run as every full-screen program's do (pc/pc_fullscreen.h).
#include "install/inst_platform.h"

#include "pc/pc_fullscreen.h"

void inst_platform_use_terminal() { pc_fullscreen_use_terminal("qvinstall"); }

int inst_display_check() { return pc_fullscreen_check(); }

int inst_display_begin() { return pc_fullscreen_begin(); }

void inst_display_end() { pc_fullscreen_end(); }

int inst_display_active() { return pc_fullscreen_active(); }

int inst_display_on_alt_screen() { return pc_fullscreen_on_alt_screen(); }

void inst_closing_message(FILE* stream, const char* text) {
  pc_fullscreen_closing_message(stream, text);
}
