#pragma once
// What the virtual PC's adapter shows, as text, for checking screens.
#include <string>

#include "pc/pcview.h"

// Row `row` of the displayed screen, trailing blanks removed.
inline std::string screen_row(int row) {
  PcView v = pc_view();
  std::string text;
  for (int c = 0; c < v.cols; ++c) text += static_cast<char>(v.cells[row * v.cols + c] & 0xFF);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The attribute of screen cell (col, row).
inline int screen_attr(int col, int row) {
  PcView v = pc_view();
  return v.cells[row * v.cols + col] >> 8;
}

// The character of screen cell (col, row).
inline unsigned char screen_char(int col, int row) {
  PcView v = pc_view();
  return static_cast<unsigned char>(v.cells[row * v.cols + col] & 0xFF);
}
