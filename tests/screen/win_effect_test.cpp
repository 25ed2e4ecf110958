// The transition effects: which rectangles each step copies, and that every effect ends
// with exactly the rectangle on the screen.
#include <string>
#include <vector>

#include "pc/pcport.h"
#include "win_fixture.h"

using namespace wintest;

namespace {

// Log shared by the tests of this fixture: record_step appends to it through scr_effect_probe, and
// SetUp empties it so that one test's steps do not leak into the next.
std::vector<std::string> steps;

void record_step(char kind, int16_t col, int16_t row, int16_t width, int16_t height) {
  steps.push_back(std::string(1, kind) + " " + std::to_string(col) + "," +
                  std::to_string(row) + " " + std::to_string(width) + "x" +
                  std::to_string(height));
}

class EffectTest : public WinTest {
 protected:
  // The base SetUp has to run first, because win_init creates the shadow screen from the picture
  // it finds and would discard an earlier fill. The pattern repeats after 97 cells, not after a
  // row of 80, so a copy taken from the wrong row or column shows up as a wrong value.
  void SetUp() override {
    WinTest::SetUp();
    steps.clear();
    scr_effect_probe = record_step;
    // A shadow screen that differs from video memory in every cell.
    for (int i = 0; i < scr_cells; ++i) scr_shadow[i] = static_cast<uint16_t>(0x4700 + i % 97);
  }
};

TEST_F(EffectTest, ImplodeOnTenByTenRevealsThreeRowPairsThenRings) {
  // Row pairs 3/12, 4/11 and 5/10 close in until rows 6..9 are left, 10 x 4. From there the width
  // shrinks by 2 at each step and the height by 2 at every second one.
  scr_show_rect_effect(EFFECT_IMPLODE, 5, 3, 10, 10);
  const std::vector<std::string> expected = {
      "R 5,3 10x1",  "R 5,12 10x1", "R 5,4 10x1", "R 5,11 10x1", "R 5,5 10x1", "R 5,10 10x1",
      "O 5,6 10x4",  "S 6,6 8x4",   "O 7,7 6x2",  "S 8,7 4x2",
  };
  EXPECT_EQ(steps, expected);
}

TEST_F(EffectTest, ImplodeOnThirtyByFiveRevealsColumnPairsDownToTenColumns) {
  scr_show_rect_effect(EFFECT_IMPLODE, 0, 2, 30, 5);
  std::vector<std::string> expected;
  // Step i copies columns i and 29 - i. After ten steps columns 10..19 remain, and the rings below
  // finish them.
  for (int i = 0; i < 10; ++i) {
    expected.push_back("S " + std::to_string(i) + ",2 " + std::to_string(30 - 2 * i) + "x5");
  }
  for (const char* ring : {"O 10,2 10x5", "S 11,2 8x5", "O 12,3 6x3", "S 13,3 4x3", "O 14,4 2x1"}) {
    expected.push_back(ring);
  }
  EXPECT_EQ(steps, expected);
}

TEST_F(EffectTest, ExplodeOnOneColumnRevealsRowPairsFromTheMiddle) {
  // The rectangle covers rows 2..8. The pairs 4/5 and 3/6 leave rows 2, 7 and 8 open, so a last
  // step over the full height completes it.
  scr_show_rect_effect(EFFECT_EXPLODE, 7, 2, 1, 7);
  const std::vector<std::string> expected = {"R 7,4 1x1", "R 7,5 1x1", "R 7,3 1x1",
                                             "R 7,6 1x1", "O 7,2 1x7"};
  EXPECT_EQ(steps, expected);
}

TEST_F(EffectTest, ExplodeOnOneRowRevealsColumnPairsFromTheMiddle) {
  // Columns 3..11: the pairs reach 4..9, and the closing step over the whole rectangle adds 3, 10
  // and 11.
  scr_show_rect_effect(EFFECT_EXPLODE, 3, 4, 9, 1);
  const std::vector<std::string> expected = {"S 6,4 2x1", "S 5,4 4x1", "S 4,4 6x1",
                                             "O 3,4 9x1"};
  EXPECT_EQ(steps, expected);
}

TEST_F(EffectTest, ExplodeGrowsFourColumnsAndTwoRowsPerPass) {
  // The width goes 4, 6, 8 while the height goes from 2 to 4. Five rows cannot be reached in steps
  // of two, so a second ring from the same corner, one column and one row larger (7x4, then 8x5),
  // picks up the last row. The final pair 19x4 and 20x5 repeats this at full size.
  scr_show_rect_effect(EFFECT_EXPLODE, 0, 0, 20, 5);
  const std::vector<std::string> expected = {
      "O 8,1 4x2", "S 7,1 6x2", "O 6,0 7x4", "O 6,0 8x5", "S 5,0 10x5", "S 4,0 12x5",
      "S 3,0 14x5", "S 2,0 16x5", "S 1,0 18x5", "O 0,0 19x4", "O 0,0 20x5",
  };
  EXPECT_EQ(steps, expected);
}

struct Shape {
  int16_t col, row, width, height;
};

// Every cell of the rectangle reaches the screen, nothing outside it does.
TEST_F(EffectTest, EveryEffectShowsExactlyTheRectangle) {
  const Shape shapes[] = {{5, 3, 10, 10}, {0, 2, 30, 5}, {7, 2, 1, 7}, {3, 4, 9, 1},
                          {40, 10, 1, 1}, {0, 0, 80, 25}, {11, 7, 7, 4}, {2, 2, 2, 9}};
  for (int16_t effect : {EFFECT_PLAIN, EFFECT_EXPLODE, EFFECT_IMPLODE}) {
    for (const Shape& s : shapes) {
      // The fill differs from the shadow pattern in its attribute (07h against 47h), so a cell the
      // effect missed and a cell it wrongly touched both count as wrong.
      for (int i = 0; i < scr_cells; ++i) scr_video[i] = cell('.', 0x07);
      scr_show_rect_effect(effect, s.col, s.row, s.width, s.height);
      int wrong = 0;
      for (int r = 0; r < scr_rows; ++r) {
        for (int c = 0; c < scr_cols; ++c) {
          bool inside = c >= s.col && c < s.col + s.width && r >= s.row && r < s.row + s.height;
          wrong += video(c, r) != (inside ? shadow(c, r) : cell('.', 0x07));
        }
      }
      EXPECT_EQ(wrong, 0) << "effect " << effect << " on " << s.col << "," << s.row << " "
                          << s.width << "x" << s.height;
    }
  }
}

TEST_F(EffectTest, WholeRowsEffectCopiesTheFullWidthOfItsRows) {
  for (int i = 0; i < scr_cells; ++i) scr_video[i] = cell('.', 0x07);
  // Column 30 and width 4 are ignored here: rows 5 and 6 are copied from column 0 to 79, and the
  // neighbouring rows 4 and 7 stay as they were.
  scr_show_rect_effect(EFFECT_ROWS, 30, 5, 4, 2);
  EXPECT_EQ(video(0, 5), shadow(0, 5));
  EXPECT_EQ(video(79, 6), shadow(79, 6));
  EXPECT_EQ(video(30, 7), cell('.', 0x07));
  EXPECT_EQ(video(30, 4), cell('.', 0x07));
}

TEST_F(EffectTest, NoEffectInOffScreenModeOrForUnknownValues) {
  std::vector<uint16_t> before = video_snapshot();
  scr_show_rect_effect(4, 0, 0, 80, 25);
  scr_show_rect_effect(-1, 0, 0, 80, 25);
  scr_set_offscreen(1);
  // Off-screen mode has to stop even the valid values 0..3. Since shadow and video differ in every
  // cell, a single copied cell would break the comparison below.
  for (int16_t effect = 0; effect <= 3; ++effect) scr_show_rect_effect(effect, 0, 0, 80, 25);
  scr_set_offscreen(0);
  EXPECT_EQ(video_snapshot(), before);
  EXPECT_TRUE(steps.empty());
}

// On a CGA the effects never touch video memory outside a retrace: the row copies of
// implode are synced cell by cell, one wait (two status reads) per cell.
TEST(EffectCga, RowStepsWaitForTheRetraceCellByCell) {
  start_toolkit(PC_CGA, 3);
  for (int i = 0; i < scr_cells; ++i) scr_shadow[i] = static_cast<uint16_t>(0x4700 + i % 97);
  // Start-up may have read the status port too, so the test uses the difference: 6 x 3 = 18 cells
  // with two reads each.
  long reads = pc_status_reads();
  scr_show_rect_effect(EFFECT_PLAIN, 10, 5, 6, 3);
  EXPECT_EQ(pc_status_reads() - reads, 2 * 18);
  EXPECT_EQ(video(15, 7), shadow(15, 7));
  // This test does not use the fixture, so no TearDown resets the toolkit for it.
  win_reset();
}

}  // namespace
