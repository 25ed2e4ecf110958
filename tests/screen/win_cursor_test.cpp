// The text cursor and the view that follows it, the cursor shape, freezing and thawing.
#include "pc/pcview.h"
#include "win_fixture.h"

using namespace wintest;

namespace {

struct FollowCase {
  int16_t view_col;  // view before
  int16_t target;    // column of win_goto
  int16_t expected;  // view after
};

// A 40-column view on an 80-column buffer jumps a quarter of its width beyond the cursor.
TEST_F(WinTest, TheViewFollowsTheCursorSideways) {
  // Leaving the view on the right puts the cursor 30 columns into it (40 - 30 = 10), leaving on
  // the left 10 columns in (20 - 10 = 10). The result is clamped to 0..40, so target 5 gives 0 and
  // target 79 gives 40 instead of 49. Targets 30 and 39 are still visible and move nothing.
  const FollowCase cases[] = {
      {0, 40, 10}, {10, 5, 0}, {0, 79, 40}, {20, 30, 20}, {30, 20, 10}, {0, 39, 0},
  };
  int16_t w = win_create_virtual(0, 0, 40, 5, 0x07, 0, 80, 5);
  for (const FollowCase& c : cases) {
    rec(w)->view_col = c.view_col;
    win_goto(w, c.target, 0);
    EXPECT_EQ(rec(w)->view_col, c.expected) << c.view_col << " -> " << c.target;
    EXPECT_EQ(rec(w)->cur_col, c.target);
  }
}

TEST_F(WinTest, TheViewFollowsTheCursorDownByExactlyTheRowsNeeded) {
  int16_t w = win_create_virtual(0, 0, 10, 4, 0x07, 0, 10, 9);
  // Rows have no extra jump: row 4 needs 4 - 3 = 1 as first row, row 8 needs 8 - 3 = 5, and going
  // back up to 2 makes row 2 the first.
  win_goto(w, 0, 4);
  EXPECT_EQ(rec(w)->view_row, 1);
  win_goto(w, 0, 8);
  EXPECT_EQ(rec(w)->view_row, 5);
  win_goto(w, 0, 2);
  EXPECT_EQ(rec(w)->view_row, 2);
}

TEST_F(WinTest, GotoOutsideTheBufferChangesNothing) {
  int16_t w = win_create(0, 0, 80, 5, 0x07, 0);
  win_goto(w, 7, 3);
  // Column 80 and row 5 are the first values past an 80 x 5 buffer. -2 is refused like them, while
  // -1 has a meaning of its own below.
  for (auto [c, r] : {std::pair<int16_t, int16_t>{100, 0}, {80, 0}, {0, 5}, {-2, 0}}) {
    win_goto(w, c, r);
    EXPECT_EQ(rec(w)->cur_col, 7) << c << "," << r;
    EXPECT_EQ(rec(w)->cur_row, 3);
  }
  win_goto(w, -1, 0);
  EXPECT_EQ(rec(w)->cur_col, 7) << "-1 keeps the cursor";
}

TEST_F(WinTest, AShownViewIsRedrawnAndTheHardwareCursorPlacedWhenOnTop) {
  int16_t w = win_create_virtual(10, 5, 20, 3, 0x17, 0x17, 60, 3);
  win_put_text_at(w, 40, 1, "far", 0x17, 3);
  win_show(w);
  win_goto(w, 42, 1);
  // A width of 20 gives a jump of 5, so 42 - 15 = 27. Buffer column 40 then lies 13 columns into
  // the interior, which starts at column 11 behind the frame.
  EXPECT_EQ(rec(w)->view_col, 27);
  EXPECT_EQ(video_text(11 + 13, 7, 3), "far");
  PcView view = pc_view();
  EXPECT_EQ(view.cursor_col, 11 + 42 - 27);
  EXPECT_EQ(view.cursor_row, 7);

  int16_t top = win_open(50, 15, 5, 2, 0x70, 0x70);
  win_goto(w, 0, 0);
  view = pc_view();
  EXPECT_EQ(view.cursor_col, 51) << "the hardware cursor stays with the top window";
  EXPECT_EQ(view.cursor_row, 16);
  win_delete(top);
}

TEST_F(WinTest, SetViewClampsAndPutsTheCursorAtTheViewOrigin) {
  int16_t w = win_create_virtual(0, 0, 20, 5, 0x07, 0, 50, 10);
  win_set_view(w, 12, 3);
  EXPECT_EQ(rec(w)->view_col, 12);
  EXPECT_EQ(rec(w)->cur_col, 12);
  EXPECT_EQ(rec(w)->cur_row, 3);
  // Both values end at the largest origin that keeps the view inside the buffer: 50 - 20 = 30 and
  // 10 - 5 = 5. A negative row is not raised to 0.
  win_set_view(w, 45, -1);
  EXPECT_EQ(rec(w)->view_col, 30);
  EXPECT_EQ(rec(w)->view_row, 5);
}

TEST_F(WinTest, CursorShapeBelongsToEachWindowAndReachesTheHardwareOnTop) {
  int16_t a = win_open(0, 0, 10, 3, 0x07, 0x07);
  int16_t b = win_create(20, 0, 10, 3, 0x07, 0x07);
  win_cursor(b, 0);
  EXPECT_FALSE(pc_view().cursor_hidden) << "b is not on top: only its record changes";
  int16_t start = -1;
  int16_t end = -1;
  // Mode 2 reads the shape back through the pointers. Bit 20h of the start line is the adapter's
  // cursor-off bit, so hiding lives in the shape itself.
  win_cursor(b, 2, &start, &end);
  EXPECT_NE(start & 0x20, 0);
  win_show(b);
  EXPECT_TRUE(pc_view().cursor_hidden);
  win_show(a);
  EXPECT_FALSE(pc_view().cursor_hidden);
  int16_t new_start = 2;
  int16_t keep = -1;
  win_cursor(a, 1, &new_start, &keep);
  EXPECT_EQ(pc_view().cursor_start, 2);
  EXPECT_EQ(rec(a)->cursor_bottom, rec(b)->cursor_bottom) << "-1 keeps the end line";
  win_cursor(b, 3);
  EXPECT_EQ(rec(b)->cursor_top & 0x20, 0);
}

TEST_F(WinTest, FrozenWindowsChangeTheirBufferOnlyUntilThawed) {
  int16_t w = win_open(10, 5, 10, 2, 0x17, 0x17);
  std::vector<uint16_t> screen = video_snapshot();
  win_freeze(w);
  win_puts(w, "frozen");
  win_set_title(w, "T");
  EXPECT_EQ(video_snapshot(), screen);
  EXPECT_EQ(buffer_text(w, 0, 0, 6), "frozen");

  // Thawing and drawing are separate, so the text stays in the buffer until a later redraw.
  win_thaw(w, 2);
  EXPECT_EQ(video_snapshot(), screen) << "how 2 shows nothing until the next redraw";
  win_freeze(w);
  win_thaw(w, 1);
  EXPECT_EQ(video_text(11, 6, 6), "frozen");
  EXPECT_EQ(video(15, 5), cell(0xC4, 0x17)) << "how 1 draws only the contents";
  win_freeze(w);
  win_thaw(w, 0);
  EXPECT_EQ(video(15, 5), cell('T', 0x17)) << "how 0 draws the whole window";
  EXPECT_EQ(cells_off_shadow(), 0);
}

}  // namespace
