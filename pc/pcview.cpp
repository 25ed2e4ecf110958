// The adapter's picture for the terminal display, and the presentation hook.
#include "pc/pcview.h"

#include "pc/pc.h"
#include "pc/pc_machine.h"

void (*pc_present_hook)() = nullptr;

void pc_present() {
  if (pc_present_hook) pc_present_hook();
}

PcView pc_view() {
  PcView v{};
  uint16_t seg = pc_displayed_seg();
  uint16_t pos = pc_bda_word(PC_BDA_CURSOR);
  uint16_t shape = pc_bda_word(PC_BDA_SHAPE);
  bool cga = pc_machine.kind == PC_CGA;
  int cols = pc_bda_word(PC_BDA_COLUMNS);
  v.cells = pc_segment(seg);
  v.cols = static_cast<int16_t>(cols < 1 ? 1 : (cols > PC_MAX_COLS ? PC_MAX_COLS : cols));
  v.rows = static_cast<int16_t>(pc_displayed_rows());
  v.cursor_col = static_cast<int16_t>(pos & 0xFF);
  v.cursor_row = static_cast<int16_t>(pos >> 8);
  v.cursor_start = static_cast<uint8_t>(shape >> 8);
  v.cursor_end = static_cast<uint8_t>(shape);
  v.cursor_hidden = (v.cursor_start & 0x20) != 0;
  v.char_height = static_cast<uint8_t>(pc_machine.font_height);
  v.mono = seg == PC_SEG_MONO;
  // Only the CGA switches blink and the display through its mode control register.
  v.blink = cga ? (pc_machine.mode_control & 0x20) != 0 : true;
  v.enabled = cga ? (pc_machine.mode_control & 0x08) != 0 : true;
  v.kind = pc_machine.kind;
  return v;
}
