// The screens of a full-screen program on the terminal: checked, begun, ended, and the
// messages that follow them.
#include "app/app_fullscreen.h"

#include <cstring>

#include "app/app_message.h"
#include "pc/pc.h"
#include "pc/pc_display.h"
#include "term/display.h"
#include "term/termsize.h"
#include "term/tty.h"

namespace {

const char* program = nullptr;  // set when the screens go to the terminal
bool active = false;
bool alt_screen = false;
bool ctrl_c_key = false;  // app_fullscreen_ctrl_c_as_key

// The screens are laid out for an 80 x 25 text screen; a terminal of 24 rows shows a view
// of them that keeps what is in use in sight (pc/pc_viewport.h).
constexpr int LEAST_COLS = 80;
constexpr int LEAST_ROWS = 24;

// Closing messages held while the alternate screen is shown.
constexpr int HELD_MAX = 8;
constexpr size_t HELD_TEXT = 4352;
struct HeldMessage {
  FILE* stream;
  char text[HELD_TEXT];
};
HeldMessage held[HELD_MAX];
int held_count = 0;

void print_message(FILE* stream, const char* text) {
  std::fflush(stdout);
  app_print_line(stream, text);
}

void print_held() {
  for (int i = 0; i < held_count; i++) print_message(held[i].stream, held[i].text);
  held_count = 0;
}

}  // namespace

void app_fullscreen_use_terminal(const char* name) { program = name; }

void app_fullscreen_ctrl_c_as_key(int on) { ctrl_c_key = on != 0; }

int app_fullscreen_check() {
  if (program == nullptr) return 0;
  return term_check_kind(program) != 0 ? 1 : 0;
}

int app_fullscreen_begin() {
  if (program == nullptr || active) return 0;
  if (term_check_size(program, LEAST_COLS, LEAST_ROWS) != 0) return 1;
  if (pc_display_start() != 0) return 1;
  pc_display_require(LEAST_COLS, LEAST_ROWS);
  // Clicks for the menus, where the terminal and the user allow it.
  if (term_display_mouse_allowed()) term_display_mouse();
  // Pasted text is text: never Enter, Esc or a command.
  term_display_paste();
  alt_screen = term_display_options_from_env().altscreen;
  if (ctrl_c_key) term_tty_ctrl_c_as_key(1);
  active = true;
  return 0;
}

void app_fullscreen_end() {
  if (active && ctrl_c_key) term_tty_ctrl_c_as_key(0);
  if (active) pc_display_stop();
  active = false;
  alt_screen = false;
  print_held();
}

int app_fullscreen_active() { return active ? 1 : 0; }

int app_fullscreen_monochrome() {
  if (pc_adapter() == PC_MDA) return 1;
  return program != nullptr && term_no_color();
}

int app_fullscreen_on_alt_screen() { return active && alt_screen ? 1 : 0; }

void app_fullscreen_closing_message(FILE* stream, const char* text) {
  if (!app_fullscreen_on_alt_screen() || held_count == HELD_MAX) {
    print_message(stream, text);
    return;
  }
  held[held_count].stream = stream;
  std::snprintf(held[held_count].text, HELD_TEXT, "%s", text);
  held_count++;
}
