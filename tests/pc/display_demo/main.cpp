// Draws a known picture on the virtual PC and shows every key word it reads, so that a
// test in a real terminal can compare glyphs, colours and keys. F1 hides the cursor;
// Esc ends it with the cursor at row 19, as the installation program leaves it.
#include <cstdio>

#include "pc/pc.h"
#include "pc/pc_display.h"
#include "pc/pcbios.h"
#include "pc/pckbd.h"
#include "term/termsize.h"

namespace {

uint16_t* vram;

void put(int col, int row, uint8_t ch, uint8_t attr) {
  vram[row * 80 + col] = uint16_t(attr << 8 | ch);
}

void text(int col, int row, const char* s, uint8_t attr) {
  for (int i = 0; s[i]; i++) put(col + i, row, uint8_t(s[i]), attr);
}

void draw_picture() {
  for (int c = 0; c < 80; c++) put(c, 0, ' ', 0x1F);
  text(1, 0, "Display check", 0x1F);
  for (int i = 0; i < 16; i++) put(i, 2, 0xDB, uint8_t(i));         // 16 foregrounds
  for (int i = 0; i < 8; i++) put(20 + i, 2, ' ', uint8_t(i << 4));  // 8 backgrounds
  text(30, 2, "blink", 0x8E);
  for (int i = 1; i < 32; i++) put(i - 1, 4, uint8_t(i), 0x07);      // symbols 1-31
  put(31, 4, 127, 0x07);
  for (int i = 176; i < 224; i++) put(i - 176, 5, uint8_t(i), 0x07);  // lines and blocks
  for (int i = 224; i < 255; i++) put(i - 224, 6, uint8_t(i), 0x07);
  const uint8_t box[] = {201, 205, 187, 186, 200, 188};
  put(0, 8, box[0], 0x4E);
  for (int c = 1; c < 11; c++) put(c, 8, box[1], 0x4E);
  put(11, 8, box[2], 0x4E);
  put(0, 9, box[3], 0x4E);
  text(1, 9, " Parity   ", 0x70);
  put(11, 9, box[3], 0x4E);
  put(0, 10, box[4], 0x4E);
  for (int c = 1; c < 11; c++) put(c, 10, box[1], 0x4E);
  put(11, 10, box[5], 0x4E);
  text(0, 12, "Keys:", 0x07);
}

void show_key(int n, int key) {
  char word[12];
  snprintf(word, sizeof word, "%04X", unsigned(key));
  int col = 6 + 5 * n;
  text(col, 12, word, 0x0F);
  pc_bios_set_cursor_pos(0, 12, uint8_t(col + 5));
}

}  // namespace

int main() {
  if (term_check_size("pcdisplay_demo", 80, 25) != 0) return 1;
  pc_start();
  if (pc_display_start() != 0) return 1;
  vram = pc_segment(PC_SEG_COLOR);
  draw_picture();
  pc_bios_set_cursor_pos(0, 12, 6);
  for (int n = 0; n < 14; n++) {
    int key = pc_bios_read_key();
    if (key < 0) break;
    show_key(n, key);
    if (key == 0x3B00) pc_bios_set_cursor_shape(0x20 | 6, 7);  // F1 hides the cursor
    if (key == 0x011B) break;
  }
  pc_bios_set_cursor_pos(0, 19, 0);
  pc_display_stop();
  return 0;
}
