#pragma once
// The size of the real terminal, and the check a full-screen program makes first.
#include <cstddef>

// Columns and rows of the terminal on `fd`; false when `fd` is not a terminal.
bool term_size(int fd, int* cols, int* rows);

// The one-line refusal (no line end) for a terminal that cannot show `need_cols` x
// `need_rows`: `is_tty` false means standard output is not a terminal at all.
void term_size_message(char* out, size_t size, const char* program, int need_cols,
                       int need_rows, bool is_tty, int have_cols, int have_rows);

// 0 when standard output is a terminal of at least `cols` x `rows`; otherwise prints the
// refusal on standard error and returns 1, the exit status the program should end with.
int term_check_size(const char* program, int cols, int rows);

// The one-line refusal (no line end) of a terminal that cannot be driven full-screen,
// or an empty text when it can: TERM unset or empty, TERM=dumb, or a TERM whose
// description has no cursor addressing (term/terminfo.h). A TERM the database does not
// know is taken as able: the display needs only the common ECMA-48 sequences.
void term_kind_message(char* out, size_t size, const char* program, const char* term);

// What a full-screen program checks before it reads or writes anything: 0 when the
// terminal named by TERM can show full-screen menus; otherwise prints the refusal on
// standard error and returns 1, the exit status the program should end with.
int term_check_kind(const char* program);

// Both checks, the kind first: 0, or 1 after the refusal has been printed.
int term_check_screen(const char* program, int cols, int rows);
