#pragma once
// A fresh virtual PC (VGA, 80 x 25, keys from a script) for the installation screens,
// with the screen recorded at every key read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "install/cfg_settings.h"
#include "install/inst_keys.h"
#include "menu/menu.h"
#include "pc/pc.h"
#include "pc/pckbd.h"
#include "pc/pcview.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"

// PC key words.
constexpr int K_ENTER = 0x1C0D;
constexpr int K_ESC = 0x011B;
constexpr int K_UP = 0x4800;
constexpr int K_DOWN = 0x5000;
constexpr int K_LEFT = 0x4B00;
constexpr int K_RIGHT = 0x4D00;
constexpr int K_HOME = 0x4700;
constexpr int K_END = 0x4F00;

// A picture of the screen: 25 rows of 80 cells, and the cursor.
struct Picture {
  std::vector<uint16_t> cells;
  int cursor_col = 0, cursor_row = 0;
  bool cursor_hidden = false;
  // Row text, trailing blanks removed.
  std::string row(int r) const {
    std::string t;
    for (int c = 0; c < 80; ++c) t += static_cast<char>(cells[r * 80 + c] & 0xFF);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  // `len` characters of row r from column c.
  std::string text(int c, int r, int len) const {
    std::string t;
    for (int i = 0; i < len; ++i) t += static_cast<char>(cells[r * 80 + c + i] & 0xFF);
    return t;
  }
  int attr(int c, int r) const { return cells[r * 80 + c] >> 8; }
  unsigned char ch(int c, int r) const { return static_cast<unsigned char>(cells[r * 80 + c]); }
};

Picture picture_now();

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues keys for the BIOS keyboard; when they run out, input has ended.
  void keys(const std::vector<int>& list);
  // The windows and menus of the screens alone, with the key reader bound, for running
  // one picker or one menu.
  void windows();
  // The screen as it was at each key read.
  std::vector<Picture> at_read;
};

// The keys that choose item `index` of the main menu: Home, Down to it, Enter.
std::vector<int> main_item(int index);
// From the main menu: End Installation, then Save Setup (save) or Abort.
std::vector<int> finish(bool save);
// Concatenation of key lists.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b);
