// Plain console output on the displayed screen, with the BIOS teletype rules.
#include "pc/pccon.h"

#include "pc/pc.h"
#include "pc/pc_machine.h"
#include "pc/pctime.h"

// Writes characters straight into the displayed segment in the current attribute. The position is
// kept nowhere here: pc_con_putc reads it from the BIOS data area, works on it and stores it back,
// so output continues wherever the BIOS cursor services left it. Columns and rows are also looked
// up anew for each character.
static uint8_t text_attr = 0x07;

void pc_con_set_attr(uint8_t attr) { text_attr = attr; }
uint8_t pc_con_attr() { return text_attr; }

static int con_cols() {
  int cols = pc_bda_word(PC_BDA_COLUMNS);
  if (cols < 1) return 1;
  return cols > PC_MAX_COLS ? PC_MAX_COLS : cols;
}

static uint16_t blank() { return static_cast<uint16_t>(text_attr << 8 | ' '); }

static void set_pos(int col, int row) {
  pc_bda_set_word(PC_BDA_CURSOR, static_cast<uint16_t>(row << 8 | col));
}

void pc_con_clear() {
  uint16_t* cells = pc_segment(pc_displayed_seg());
  int count = con_cols() * pc_displayed_rows();
  for (int i = 0; i < count; ++i) cells[i] = blank();
  set_pos(0, 0);
}

// On 80 x 25, 1920 cells each take the one 80 further on, then the last 80 are blanked. Copying
// upwards in index order keeps the overlapping move correct.
static void scroll_up() {
  uint16_t* cells = pc_segment(pc_displayed_seg());
  int cols = con_cols();
  int count = cols * (pc_displayed_rows() - 1);
  for (int i = 0; i < count; ++i) cells[i] = cells[i + cols];
  for (int i = 0; i < cols; ++i) cells[count + i] = blank();
}

// Moves down one row, scrolling at the bottom; returns the new row.
static int line_feed(int row) {
  if (row + 1 < pc_displayed_rows()) return row + 1;
  scroll_up();
  return pc_displayed_rows() - 1;
}

void pc_con_putc(char ch) {
  uint16_t pos = pc_bda_word(PC_BDA_CURSOR);
  int col = pos & 0xFF;
  int row = pos >> 8;
  int cols = con_cols();
  // The stored cursor can lie off the screen, for instance after a font load has reduced the rows;
  // without this the write would land outside the visible cells.
  if (row >= pc_displayed_rows()) row = pc_displayed_rows() - 1;
  if (col >= cols) col = cols - 1;
  switch (ch) {
    case '\r': col = 0; break;
    case '\n': row = line_feed(row); break;
    case '\b': if (col > 0) --col; break;
    case '\a': pc_sound(1000); pc_nosound(); break;
    default: {
      uint16_t* cells = pc_segment(pc_displayed_seg());
      // The cast keeps a character above 7Fh from sign-extending into the attribute byte.
      cells[row * cols + col] = static_cast<uint16_t>(text_attr << 8 | static_cast<uint8_t>(ch));
      // Wrapping happens right after column 79 is filled, so a character in the bottom right
      // corner scrolls at once.
      if (++col >= cols) {
        col = 0;
        row = line_feed(row);
      }
    }
  }
  set_pos(col, row);
}

void pc_con_write(const char* text) {
  while (text && *text) pc_con_putc(*text++);
}
