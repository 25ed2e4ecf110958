// Toolkit options and the window getters.
#include <gtest/gtest.h>

#include <cstring>

#include "screen/wintable.h"

namespace {

// win_option returns the value held before the call, so setting 3 answers 0 and the following
// query answers 3. The last loop shows that the refused indexes changed no entry, and it relies on
// WIN_OPT_SHOW having been set back to 0.
TEST(WinOption, DefaultsSetAndQuery) {
  win_default_options();
  const int16_t defaults[WIN_OPTION_COUNT] = {2, 3, 0, 0, 0, 0, 0, 0, 1, 1, 0};
  for (int16_t i = 0; i < WIN_OPTION_COUNT; ++i) EXPECT_EQ(win_option(i, -1), defaults[i]) << i;

  EXPECT_EQ(win_option(WIN_OPT_SHOW, 3), 0);
  EXPECT_EQ(win_option(WIN_OPT_SHOW, -5), 3) << "a negative value only queries";
  EXPECT_EQ(win_options[WIN_OPT_SHOW], 3);
  EXPECT_EQ(win_option(WIN_OPT_SHOW, 0), 3);

  EXPECT_EQ(win_option(-1, 2), -1);
  EXPECT_EQ(win_option(WIN_OPTION_COUNT, 2), -1);
  for (int16_t i = 0; i < WIN_OPTION_COUNT; ++i) EXPECT_EQ(win_options[i], defaults[i]) << i;
}

TEST(WinDefaultFrame, IsTheSingleLineFrame) {
  // The order is top left, top, top right, left, right, bottom left, bottom, bottom right.
  const unsigned char want[8] = {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
  EXPECT_EQ(std::memcmp(DEFAULT_FRAME, want, 8), 0);
  EXPECT_EQ(DEFAULT_FRAME[8], '\0');
}

TEST(WinGetters, ReadTheRecordAndIgnoreNegativeNumbers) {
  // The getters find records through the global win_table, so the test points it at a table of its
  // own.
  static Window records[WIN_MAX];
  static Window* table[WIN_MAX];
  static uint16_t cells[12];
  for (int i = 0; i < WIN_MAX; ++i) table[i] = &records[i];
  Window& w = records[4];
  w.col = 3; w.row = 2; w.width = 4; w.height = 3;
  w.buf_width = 6; w.buf_height = 2; w.attr = 0x1E; w.frame_attr = 0x70;
  w.buffer = cells;
  Window** saved = win_table;
  win_table = table;

  int16_t a = -9, b = -9;
  win_get_attrs(4, &a, &b);
  EXPECT_EQ(a, 0x1E);
  EXPECT_EQ(b, 0x70);
  win_get_pos(4, &a, &b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 2);
  win_get_size(4, &a, &b);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 3);
  win_get_buffer_size(4, &a, &b);
  EXPECT_EQ(a, 6);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(win_get_buffer(4), cells);

  // -9 marks the outputs as untouched: a getter that wrote anything for a negative number would
  // replace it.
  a = b = -9;
  win_get_attrs(-1, &a, &b);
  win_get_pos(-1, &a, &b);
  win_get_size(-4, &a, &b);
  win_get_buffer_size(-1, &a, &b);
  EXPECT_EQ(a, -9);
  EXPECT_EQ(b, -9);
  EXPECT_EQ(win_get_buffer(-1), nullptr);
  // EXPECT failures do not leave the test, so the saved table is put back even after one.
  win_table = saved;
}

}  // namespace
