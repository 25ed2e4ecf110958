#pragma once
// Which rows of the picture a terminal with fewer rows shows: a view of whole rows that
// keeps what the program needs in sight and moves only when that leaves it.
//
// A program on the screen toolkit says what it needs through pc_focus_hook: the rows of
// every window it shows over the screen, and those of the window on top. The view keeps
// all of them when they fit, else the window on top; and the cursor's row when the
// cursor shows.

// The rows a program needs in sight; -1 for none.
struct PcFocus {
  int first, last;          // every row in use
  int top_first, top_last;  // the rows of what is on top
};

// Fills in the focus (set by the screen toolkit while it runs; null: the cursor alone).
extern void (*pc_focus_hook)(PcFocus* focus);

struct PcViewportAsk {
  int picture_rows;   // rows the adapter shows
  int terminal_rows;  // rows the terminal has
  int current_top;    // the view's first row now
  PcFocus focus;
  int cursor_row;     // the cursor's row when it shows, else -1
};

// The view's first row: 0 when the terminal holds the whole picture; else the current
// one when it still shows what is needed, or the nearest one that does, between 0 and
// picture_rows - terminal_rows.
int pc_viewport_top(const PcViewportAsk& ask);
