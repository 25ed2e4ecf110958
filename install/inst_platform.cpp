#include "install/inst_platform.h"

#include <cstring>

#include "pc/pc_display.h"
#include "term/display.h"
#include "term/termsize.h"

namespace {

bool use_terminal = false;
bool active = false;
bool alt_screen = false;

// The screens are laid out for an 80 x 25 text screen.
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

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
  std::fputs(text, stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void print_held() {
  for (int i = 0; i < held_count; i++) print_message(held[i].stream, held[i].text);
  held_count = 0;
}

}  // namespace

void inst_platform_use_terminal() { use_terminal = true; }

int inst_display_check() {
  if (!use_terminal) return 0;
  return term_check_kind("qvinstall") != 0 ? 1 : 0;
}

int inst_display_begin() {
  if (!use_terminal || active) return 0;
  if (term_check_size("qvinstall", SCREEN_COLS, SCREEN_ROWS) != 0) return 1;
  if (pc_display_start() != 0) return 1;
  // Clicks for the menus and the colour grid, where the terminal and the user allow it.
  if (term_display_mouse_allowed()) term_display_mouse();
  alt_screen = term_display_options_from_env().altscreen;
  active = true;
  return 0;
}

void inst_display_end() {
  if (active) pc_display_stop();
  active = false;
  alt_screen = false;
  print_held();
}

int inst_display_active() { return active ? 1 : 0; }

int inst_display_on_alt_screen() { return active && alt_screen ? 1 : 0; }

void inst_closing_message(FILE* stream, const char* text) {
  if (!inst_display_on_alt_screen() || held_count == HELD_MAX) {
    print_message(stream, text);
    return;
  }
  held[held_count].stream = stream;
  std::snprintf(held[held_count].text, HELD_TEXT, "%s", text);
  held_count++;
}
