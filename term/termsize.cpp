/*
 * Decides whether a full-screen program can start, and says why not. term_check_screen asks about
 * the kind of terminal first, then its size, and stops at the first refusal. The message functions
 * only build text, while the check functions gather the facts, print to standard error and return
 * the exit status.
 */
#include "term/termsize.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "term/terminfo.h"

// On false, *cols and *rows are left as they were.
bool term_size(int fd, int* cols, int* rows) {
  winsize ws = {};
  if (!isatty(fd) || ioctl(fd, TIOCGWINSZ, &ws) != 0) return false;
  *cols = ws.ws_col;
  *rows = ws.ws_row;
  return true;
}

void term_size_message(char* out, size_t size, const char* program, int need_cols,
                       int need_rows, bool is_tty, int have_cols, int have_rows) {
  if (!is_tty) {
    snprintf(out, size, "%s: needs a terminal of at least %dx%d; standard output is not a terminal",
             program, need_cols, need_rows);
  } else {
    snprintf(out, size, "%s: needs a terminal of at least %dx%d; this one is %dx%d", program,
             need_cols, need_rows, have_cols, have_rows);
  }
}

int term_check_size(const char* program, int cols, int rows) {
  int have_cols = 0, have_rows = 0;
  bool is_tty = term_size(STDOUT_FILENO, &have_cols, &have_rows);
  if (is_tty && have_cols >= cols && have_rows >= rows) return 0;
  char line[256];
  term_size_message(line, sizeof line, program, cols, rows, is_tty, have_cols, have_rows);
  fprintf(stderr, "%s\n", line);
  return 1;
}

void term_kind_message(char* out, size_t size, const char* program, const char* term) {
  // An empty text means "able", which term_check_kind tests, so `size` must be at least 1.
  out[0] = 0;
  // Only a definite NO refuses; an unknown entry passes.
  bool able = term && *term && strcmp(term, "dumb") != 0 &&
              term_cursor_addressing(term) != TERM_ADDRESSING_NO;
  if (able) return;
  if (term && *term) {
    snprintf(out, size, "%s: the terminal (TERM=%s) cannot show full-screen menus", program, term);
  } else {
    snprintf(out, size, "%s: the terminal (TERM not set) cannot show full-screen menus", program);
  }
}

int term_check_kind(const char* program) {
  char line[512];
  // getenv gives null when TERM is unset, which the message function accepts.
  term_kind_message(line, sizeof line, program, getenv("TERM"));
  if (line[0] == 0) return 0;
  fprintf(stderr, "%s\n", line);
  return 1;
}

int term_check_screen(const char* program, int cols, int rows) {
  if (term_check_kind(program) != 0) return 1;
  return term_check_size(program, cols, rows);
}
