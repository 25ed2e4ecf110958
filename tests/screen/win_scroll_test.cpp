// Scrolling and clearing buffer rectangles in the four directions.
#include <functional>

#include "win_fixture.h"

using namespace wintest;

namespace {

// Cell (c, r) of the 10 x 10 test buffer before scrolling: row letter, column attribute.
uint16_t original(int c, int r) { return cell('a' + r, 0x10 + c); }
// Attribute 4Eh and the space occur nowhere in the pattern, whose attributes are 10h..19h, so a
// blanked cell cannot be mistaken for a moved one.
const uint16_t BLANK = cell(' ', 0x4E);

class ScrollTest : public WinTest {
 protected:
  int16_t w = 0;
  // Tests also call this in mid-run to get the untouched pattern back. That works because the base
  // SetUp restarts the whole toolkit, after which the window is created and filled anew.
  void SetUp() override {
    WinTest::SetUp();
    w = win_create(0, 0, 10, 10, 0x07, 0);
    for (int r = 0; r < 10; ++r) {
      for (int c = 0; c < 10; ++c) {
        win_put_cell(w, static_cast<int16_t>(c), static_cast<int16_t>(r),
                     static_cast<int16_t>(original(c, r) & 0xFF),
                     static_cast<int16_t>(original(c, r) >> 8));
      }
    }
  }
  // Number of cells that differ from `expected`.
  int mismatches(const std::function<uint16_t(int, int)>& expected) const {
    // Reads the record's buffer directly, so hidden windows can be checked as well. The factor 10
    // is the buffer width chosen in SetUp.
    int n = 0;
    for (int r = 0; r < 10; ++r) {
      for (int c = 0; c < 10; ++c) n += rec(w)->buffer[r * 10 + c] != expected(c, r);
    }
    return n;
  }
};

// Directions are 0 up, 1 down, 2 left and 3 right; right and bottom belong to the region.
struct ScrollCase {
  const char* name;
  int16_t dir, n, left, top, right, bottom;
  std::function<uint16_t(int, int)> expected;
};

bool inside(int c, int r, int left, int top, int right, int bottom) {
  return c >= left && c <= right && r >= top && r <= bottom;
}

TEST_F(ScrollTest, RegionsMoveAndBlankInEachDirection) {
  const ScrollCase cases[] = {
      {"up 3 over the whole buffer: 7 rows move, the last 3 are blank", 0, 3, 0, 0, 9, 9,
       [](int c, int r) { return r <= 6 ? original(c, r + 3) : BLANK; }},
      {"down 2 inside columns 2..6, rows 1..8", 1, 2, 2, 1, 6, 8,
       [](int c, int r) {
         // Rows 1 and 2 go blank and row 3 receives row 1. The old rows 7 and 8 drop out at the
         // region's edge instead of running on into row 9.
         if (!inside(c, r, 2, 1, 6, 8)) return original(c, r);
         return r <= 2 ? BLANK : original(c, r - 2);
       }},
      {"left 3 on rows 4..5", 2, 3, 0, 4, 9, 5,
       [](int c, int r) {
         if (r < 4 || r > 5) return original(c, r);
         return c <= 6 ? original(c + 3, r) : BLANK;
       }},
      {"right 2: the leftmost two columns are blank", 3, 2, 0, 0, 9, 9,
       [](int c, int r) { return c <= 1 ? BLANK : original(c - 2, r); }},
      {"up inside a partial-width region", 0, 1, 3, 2, 5, 4,
       [](int c, int r) {
         // Rows 2 and 3 receive 3 and 4. Row 4 is blanked and does not pull in row 5, which lies
         // outside the region.
         if (!inside(c, r, 3, 2, 5, 4)) return original(c, r);
         return r < 4 ? original(c, r + 1) : BLANK;
       }},
      {"n = 0 blanks the region with spaces", 0, 0, 1, 1, 2, 2,
       [](int c, int r) { return inside(c, r, 1, 1, 2, 2) ? BLANK : original(c, r); }},
      {"n beyond the region's height clears it", 1, 5, 0, 2, 9, 4,
       [](int c, int r) { return r >= 2 && r <= 4 ? BLANK : original(c, r); }},
      {"n beyond the region's width clears it", 3, 9, 4, 0, 5, 9,
       [](int c, int r) { return c == 4 || c == 5 ? BLANK : original(c, r); }},
  };
  for (const ScrollCase& s : cases) {
    // A fresh pattern for each case, since the expected cells are computed from the original and
    // not from the previous result.
    SetUp();
    win_scroll_region(w, s.dir, s.n, s.left, s.top, s.right, s.bottom, 0x4E);
    EXPECT_EQ(mismatches(s.expected), 0) << s.name;
    EXPECT_EQ(rec(w)->cur_col, 0) << "the cursor stays";
  }
}

TEST_F(ScrollTest, InvalidRequestsChangeNothing) {
  // The values are dir, n, left, top, right, bottom. The limit for n is the size of the buffer,
  // not of the region: 11 is refused here, while 5 on a region of three rows is accepted above and
  // clears it. The rest are a negative n, an unknown direction, crossed edges and edges just
  // outside 0..9.
  const int16_t requests[][7] = {
      {0, 11, 0, 0, 9, 9},  // n beyond the buffer's height
      {2, 11, 0, 0, 9, 9},  // n beyond its width
      {0, -1, 0, 0, 9, 9},  {4, 1, 0, 0, 9, 9},  {0, 1, -1, 0, 9, 9}, {0, 1, 5, 0, 4, 9},
      {0, 1, 0, 5, 9, 4},   {0, 1, 0, 0, 10, 9}, {0, 1, 0, 0, 9, 10},
  };
  // There is no SetUp between the requests, so a change made by one of them would also fail the
  // checks after it.
  for (const auto& q : requests) {
    win_scroll_region(w, q[0], q[1], q[2], q[3], q[4], q[5], 0x4E);
    EXPECT_EQ(mismatches(original), 0) << "dir " << q[0] << " n " << q[1];
  }
  win_scroll_region(-1, 0, 1, 0, 0, 9, 9, 0x4E);
  EXPECT_EQ(mismatches(original), 0);
}

TEST_F(ScrollTest, ClearInsertAndDeleteLine) {
  // Row 2 becomes blank, rows 2..8 move down by one and row 9 is lost. The blanks carry the
  // window's own attribute 07h, as no fill attribute is passed.
  win_insert_line(w, 2);
  EXPECT_EQ(mismatches([](int c, int r) {
              return r < 2 ? original(c, r) : r == 2 ? cell(' ', 0x07) : original(c, r - 1);
            }),
            0);
  SetUp();
  win_delete_line(w, 2);
  EXPECT_EQ(mismatches([](int c, int r) {
              return r < 2 ? original(c, r) : r == 9 ? cell(' ', 0x07) : original(c, r + 1);
            }),
            0);
  // The cursor is moved away first, otherwise its return to 0,0 by win_clear could not be seen.
  win_goto(w, 4, 4);
  win_clear(w);
  EXPECT_EQ(mismatches([](int, int) { return cell(' ', 0x07); }), 0);
  EXPECT_EQ(rec(w)->cur_col, 0);
  EXPECT_EQ(rec(w)->cur_row, 0);
}

TEST_F(ScrollTest, AShownWindowShowsTheScrolledBufferAndOptionsAreRestored) {
  win_show(w);
  win_scroll_region(w, 0, 1, 0, 0, 9, 9, 0x4E);
  EXPECT_EQ(video(0, 0), original(0, 1));
  EXPECT_EQ(video(9, 9), BLANK);
  win_clear(w);
  EXPECT_EQ(video(3, 3), cell(' ', 0x07));
  // win_options is shared by all windows, so a value changed for the duration of a call and left
  // behind would affect later calls on other windows.
  EXPECT_EQ(win_options[WIN_OPT_SCROLL], 1);
  EXPECT_EQ(win_options[WIN_OPT_DRAW], 0);
  EXPECT_EQ(cells_off_shadow(), 0);
}

}  // namespace
