// Plays a short text with escape sequences into a framed window, so the escape-sequence
// output of the window toolkit can be watched on a real terminal. With a file argument
// the bytes of that file are played instead. A key ends the demonstration.
//
//   build/bin/ansi_demo [file]
#include <cstdio>
#include <string>

#include "pc/pc.h"
#include "pc/pc_display.h"
#include "pc/pcbios.h"
#include "pc/pckbd.h"
#include "pc/pctime.h"
#include "screen/win.h"
#include "term/termsize.h"

namespace {

// Each step is played, then the screen rests for a moment. A rest is a pause of the PC
// clock, which presents the screen while it waits.
const char* const STEPS[] = {
    "\x1b[1;33;44m Colours \x1b[0m\r\n",
    "\x1b[31mred \x1b[32mgreen \x1b[33myellow \x1b[34mblue \x1b[35mmagenta \x1b[36mcyan\x1b[0m\r\n",
    "\x1b[1;37;41m bright on red \x1b[0m \x1b[7m reversed \x1b[0m \x1b[5;32mblinking\x1b[0m\r\n",
    "\x1b[6;1H\x1b[1;36mCursor moves\x1b[0m",
    "\x1b[8;30Hrow 8, column 30",
    "\x1b[s\x1b[10;3Hthe cursor saved, then here",
    "\x1b[u\x1b[B\x1b[5D<- and back below it",
    "\x1b[12;1H\x1b[1;36mErasing\x1b[0m\r\n",
    "0123456789 this line loses its end\r\n0123456789 this one loses its start",
    "\x1b[13;11H\x1b[K",
    "\x1b[14;11H\x1b[1K",
    "\x1b[15;1H\x1b[1;36mLines and characters\x1b[0m\r\nfirst\r\nsecond\r\nthird",
    "\x1b[17;1H\x1b[L\x1b[33minserted\x1b[0m",
    "\x1b[19;1H\x1b[M",
    "\x1b[16;1H\x1b[3Pst (3 characters deleted)",
};

void rest(int32_t ticks) {
  int32_t start = pc_bios_ticks();
  for (;;) {
    int32_t now = pc_bios_ticks();
    if (now < start || now - start >= ticks) break;  // also ends when midnight passes
  }
}

std::string read_file(const char* path, bool* ok) {
  std::string bytes;
  std::FILE* f = std::fopen(path, "rb");
  *ok = f != nullptr;
  if (!f) return bytes;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file_text;
  if (argc > 1) {
    bool ok = false;
    file_text = read_file(argv[1], &ok);
    if (!ok) {
      std::fprintf(stderr, "ansi_demo: cannot read %s\n", argv[1]);
      return 1;
    }
  }
  if (term_check_size("ansi_demo", 80, 25) != 0) return 1;
  pc_start();
  if (pc_display_start() != 0) return 1;
  win_init();
  win_clear(0);
  int16_t w = win_open(8, 2, 62, 20, 0x07, 0x1F);
  win_set_title(w, " Escape sequences ");
  win_set_footer(w, " any key ends ");
  win_set_output_mode(w, 1);
  if (argc > 1) {
    // One byte at a time, as a terminal would receive them.
    for (char ch : file_text) win_putc(w, static_cast<uint8_t>(ch));
  } else {
    for (const char* step : STEPS) {
      win_puts(w, step);
      rest(8);
    }
  }
  pc_bios_read_key();
  win_delete(w);
  pc_bios_set_cursor_pos(0, 24, 0);
  win_term(1);
  pc_display_stop();
  return 0;
}
