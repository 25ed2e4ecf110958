#pragma once
// What the virtual adapter displays, for the terminal display that presents it.
#include <cstdint>

struct PcView {
  const uint16_t* cells;   // the displayed segment from offset 0, row by row
  int16_t cols;            // text columns (40 or 80)
  int16_t rows;            // rows displayed now (may differ from what the toolkit counts)
  int16_t cursor_col;      // page 0 cursor
  int16_t cursor_row;
  uint8_t cursor_start;    // scan lines as set through the BIOS
  uint8_t cursor_end;
  bool cursor_hidden;      // bit 5 of the start line
  uint8_t char_height;     // scan lines per character cell (8 CGA, 14 MDA/EGA, 16 VGA...)
  bool mono;               // monochrome attributes (segment B000h)
  bool blink;              // attribute bit 7 blinks (else bright background)
  bool enabled;            // display enabled (a CGA blanks it through mode control)
  int kind;                // PC_MDA .. PC_VGA
};

// The adapter's picture now. `cells` points into video memory and stays valid.
PcView pc_view();

// Presentation: the terminal display sets the hook; pc_present() calls it when set.
// The machine calls pc_present() before every blocking key read and on every tick-count
// poll (the program pauses there); programs call it once more before they end.
extern void (*pc_present_hook)();
void pc_present();
