// Machine state, reset, video memory and the BIOS data area.
#include "pc/pc.h"

#include <cstring>

#include "pc/pc_machine.h"
#include "pc/pctime.h"

// Holds the state the rest of the machine works on: both text segments, the BIOS data area and the
// adapter's registers. pc_reset wipes it and lets pc_apply_mode fill in what depends on the mode.
// Displayed segment and rows are worked out afresh on each call, so a mode or font change takes
// effect at once.
uint16_t pc_vram_mono[PC_VRAM_CELLS];
uint16_t pc_vram_color[PC_VRAM_CELLS];
uint8_t pc_bda[256];
PcMachine pc_machine;

static void fill_cells(uint16_t* cells, uint16_t value) {
  for (int i = 0; i < PC_VRAM_CELLS; ++i) cells[i] = value;
}

void pc_reset(int kind, int mode) {
  if (kind < PC_MDA || kind > PC_VGA) kind = PC_VGA;
  if (mode < 0 || (mode & 0x7F) > 7) mode = (kind == PC_MDA) ? 7 : 3;
  std::memset(&pc_machine, 0, sizeof pc_machine);
  std::memset(pc_bda, 0, sizeof pc_bda);
  pc_machine.kind = kind;
  fill_cells(pc_vram_mono, 0x0720);
  fill_cells(pc_vram_color, 0x0720);
  pc_apply_mode(static_cast<uint8_t>(mode | 0x80));  // memory already blank
  // pc_apply_mode has just stored the bit 7 forced on above to skip its clearing, so the caller's
  // own bit must be put back after it.
  pc_machine.keep_memory_bit = static_cast<uint8_t>(mode & 0x80);
  pc_keyboard_reset();
  pc_clock_reset();
}

int pc_adapter() { return pc_machine.kind; }

uint16_t* pc_segment(uint16_t seg) {
  if (seg == PC_SEG_COLOR) return pc_vram_color;
  if (seg == PC_SEG_MONO) return pc_vram_mono;
  return nullptr;
}

uint16_t pc_bda_word(uint16_t offset) {
  offset &= 0xFF;
  // Low byte first; offset 255 has no byte after it, so its high half reads as 0.
  uint16_t high = offset < 255 ? pc_bda[offset + 1] : 0;
  return static_cast<uint16_t>(pc_bda[offset] | high << 8);
}

void pc_bda_set_word(uint16_t offset, uint16_t value) {
  offset &= 0xFF;
  pc_bda[offset] = static_cast<uint8_t>(value);
  if (offset < 255) pc_bda[offset + 1] = static_cast<uint8_t>(value >> 8);
}

uint8_t pc_current_mode() { return pc_bda[PC_BDA_MODE] & 0x7F; }

bool pc_has_ega_bios() { return pc_machine.kind == PC_EGA || pc_machine.kind == PC_VGA; }

uint16_t pc_displayed_seg() {
  if (pc_machine.kind == PC_MDA) return PC_SEG_MONO;
  if (pc_machine.kind == PC_CGA) return PC_SEG_COLOR;
  return pc_current_mode() == 7 ? PC_SEG_MONO : PC_SEG_COLOR;
}

int pc_displayed_rows() {
  int rows = 25;
  // Whole rows only: 350 / 14 gives 25, 350 / 8 gives 43. A mode set must have stored a height
  // first, or this divides by 0.
  if (pc_machine.kind == PC_EGA) rows = 350 / pc_machine.font_height;
  if (pc_machine.kind == PC_VGA) rows = 400 / pc_machine.font_height;
  // Bit 1 is set in graphics modes, where register 6 is loaded with 100 rather than a text row
  // count; they stay at 25.
  if (pc_machine.kind == PC_CGA && !(pc_machine.mode_control & 0x02)) {
    rows = pc_machine.crtc[6];
  }
  if (rows < 1) rows = 1;
  return rows > PC_MAX_ROWS ? PC_MAX_ROWS : rows;
}
