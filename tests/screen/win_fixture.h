#pragma once
// A fresh virtual PC and window toolkit for every test, and views of video memory, the
// shadow screen and the owner map.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"
#include "screen/win_internal.h"

namespace wintest {

inline uint16_t cell(int ch, int attr) { return static_cast<uint16_t>(attr << 8 | ch); }

inline uint16_t video(int col, int row) { return scr_video[row * scr_cols + col]; }
inline uint16_t shadow(int col, int row) { return scr_shadow[row * scr_cols + col]; }
inline int owner(int col, int row) { return win_owner_at(static_cast<int16_t>(col),
                                                         static_cast<int16_t>(row)); }

// The characters video memory shows from (col, row) on.
inline std::string video_text(int col, int row, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(video(col + i, row) & 0xFF);
  return s;
}

// The characters of a buffer line of window w.
inline std::string buffer_text(int16_t w, int col, int row, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) {
    int16_t ch = -1;
    win_get_cell(w, static_cast<int16_t>(col + i), static_cast<int16_t>(row), &ch, nullptr);
    s += static_cast<char>(ch);
  }
  return s;
}

inline std::vector<uint16_t> video_snapshot() {
  return std::vector<uint16_t>(scr_video, scr_video + scr_cells);
}

// Cells where video memory differs from the shadow screen.
inline int cells_off_shadow() {
  int n = 0;
  for (int i = 0; i < scr_cells; ++i) n += scr_video[i] != scr_shadow[i];
  return n;
}

inline Window* rec(int16_t w) { return win_table[w]; }

// Machine, adapter layer and toolkit from scratch; the screen shows a pattern of letters
// in attribute 1Eh before the toolkit starts, so the background is recognisable.
inline void start_toolkit(int kind = PC_VGA, int mode = 3) {
  win_reset();
  pc_reset(kind, mode);
  vid_reset();
  scr_reset();
  uint16_t* vram = kind == PC_MDA || mode == 7 ? pc_vram_mono : pc_vram_color;
  for (int i = 0; i < 80 * 50; ++i) vram[i] = cell('a' + i % 26, 0x1E);
  ASSERT_EQ(win_init(), 0);
}

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override { start_toolkit(); }
  void TearDown() override { win_reset(); }
};

}  // namespace wintest
