// Test helper: reads keys and prints what it got, one line each.
//   keyecho keys   term_read_key() as hex key words, "EOF" twice at the end;
//                  'q' ends the program normally (status 0).
//   keyecho getch  dos_getch() as decimal values, "EOF" twice at the end.
//   keyecho input  term_read_input() with a time limit of 300 ms: key words as in
//                  "keys", mouse reports as "mouse <action> <button> <col>,<row>",
//                  "timeout" when the time ran out; 'q' ends it.
// It reports the terminal hooks as "[restore]", "[resume]" and "[resize]".
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "dos/doscon.h"
#include "term/keys.h"
#include "term/tty.h"

namespace {

void say(const char* text) { (void)!write(STDOUT_FILENO, text, strlen(text)); }

void on_restore() { say("[restore]\n"); }
void on_resume() { say("[resume]\n"); }
void on_resize() { say("[resize]\n"); }

int echo_keys() {
  for (;;) {
    int key = term_read_key();
    if (key == TERM_KEY_EOF) {
      say("EOF\n");
      say(term_read_key() == TERM_KEY_EOF ? "EOF\n" : "more\n");
      return 0;
    }
    char line[16];
    snprintf(line, sizeof line, "%04X\n", key);
    say(line);
    if (key == 0x1071) return 0;
  }
}

int echo_input() {
  for (;;) {
    TermMouse m;
    int key = term_read_input(300, &m);
    char line[64];
    if (key == TERM_BYTE_TIMEOUT) {
      snprintf(line, sizeof line, "timeout\n");
    } else if (key == TERM_KEY_MOUSE) {
      snprintf(line, sizeof line, "mouse %d %d %d,%d\n", m.action, m.button, m.col, m.row);
    } else if (key == TERM_KEY_EOF) {
      say("EOF\n");
      return 0;
    } else {
      snprintf(line, sizeof line, "%04X\n", key);
    }
    say(line);
    if (key == 0x1071) return 0;
  }
}

int echo_getch() {
  for (;;) {
    int c = dos_getch();
    if (c == DOS_KEY_EOF) {
      say("EOF\n");
      say(dos_getch() == DOS_KEY_EOF ? "EOF\n" : "more\n");
      return 0;
    }
    printf("%d\n", c);
    if (c == 'q') return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  term_tty_on_restore(on_restore);
  term_tty_on_resume(on_resume);
  term_tty_on_resize(on_resize);
  bool getch = argc > 1 && strcmp(argv[1], "getch") == 0;
  bool input = argc > 1 && strcmp(argv[1], "input") == 0;
  if (!getch) {
    term_tty_start();
    say("ready\n");
  }
  if (input) return echo_input();
  return getch ? echo_getch() : echo_keys();
}
