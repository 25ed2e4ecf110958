// The view of a 25-row picture on a terminal of fewer rows.
#include "pc/pc_viewport.h"

#include <gtest/gtest.h>

namespace {

TEST(PcViewport, KeepsWhatIsInUseInSightAndMovesOnlyWhenNeeded) {
  struct Case {
    const char* what;
    int terminal_rows, current;
    // First and last row of all windows, then of the one on top; -1 when none is shown.
    PcFocus focus;
    // -1 when there is no cursor row to keep in sight.
    int cursor_row;
    int top;
  };
  // The smallest top that shows row r is r - terminal_rows + 1: row 24 on 20 rows needs top 5,
  // which shows the top window's rows 14-24 though rows 0-24 cannot all fit.
  const Case cases[] = {
      {"the whole picture fits", 25, 0, {2, 24, 2, 24}, -1, 0},
      {"windows in the view stay", 24, 0, {2, 18, 2, 18}, -1, 0},
      {"windows down to the last row", 24, 0, {2, 24, 5, 24}, -1, 1},
      {"the view stays while they fit", 24, 1, {6, 10, 6, 10}, -1, 1},
      {"windows above the view", 24, 1, {0, 12, 0, 12}, -1, 0},
      {"too many rows: the window on top", 20, 0, {0, 24, 14, 24}, -1, 5},
      {"the cursor's row with them", 24, 0, {5, 20, 5, 20}, 24, 1},
      {"nothing shown: the cursor alone", 24, 0, {-1, -1, -1, -1}, 24, 1},
      {"nothing at all: the view stays", 24, 1, {-1, -1, -1, -1}, -1, 1},
      {"a top window taller than the terminal: its first rows", 10, 0, {0, 24, 0, 24}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PcViewportAsk ask{25, c.terminal_rows, c.current, c.focus, c.cursor_row};
    EXPECT_EQ(pc_viewport_top(ask), c.top);
  }
}

}  // namespace
