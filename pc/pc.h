#pragma once
// The virtual PC: adapter kind, start-up, video memory and the BIOS data area.
//
// The PC is module state. A program starts it once with pc_start(); every test starts
// from a fresh machine with pc_reset(kind, mode). Other services of the machine:
//   pc/pcbios.h  BIOS video services (interrupt 10h)
//   pc/pcport.h  the adapter's I/O ports (CRTC, status, mode control)
//   pc/pckbd.h   BIOS keyboard (interrupt 16h), real or scripted keys
//   pc/pctime.h  PC speaker and BIOS tick count
//   pc/pccon.h   plain console output (clear, text attribute, teletype)
//   pc/pcview.h  what the adapter shows now, and the presentation hook
#include <cstdint>

// Adapter kinds, as chosen when the machine starts.
constexpr int PC_MDA = 0;  // monochrome display adapter: 80 x 25, segment B000h
constexpr int PC_CGA = 1;  // colour graphics adapter: no EGA BIOS, snow, CRTC rows
constexpr int PC_EGA = 2;  // 350 scan lines, EGA BIOS
constexpr int PC_VGA = 3;  // 400 scan lines, EGA/VGA BIOS (the default)

// Video memory: the two text segments as arrays of cells (character code in the low
// byte, attribute in the high byte). Each holds 16384 cells, far more than the 80 x 50
// the toolkit ever uses; cell (col, row) of a screen with c columns is index row*c+col.
constexpr uint16_t PC_SEG_MONO = 0xB000;
constexpr uint16_t PC_SEG_COLOR = 0xB800;
constexpr int PC_VRAM_CELLS = 16384;
extern uint16_t pc_vram_mono[PC_VRAM_CELLS];
extern uint16_t pc_vram_color[PC_VRAM_CELLS];

// The cells of a video segment (PC_SEG_MONO or PC_SEG_COLOR), or nullptr for any other
// segment value. Writing through the pointer is writing video memory directly.
uint16_t* pc_segment(uint16_t seg);

// The largest text screen the virtual adapters display.
constexpr int PC_MAX_COLS = 80;
constexpr int PC_MAX_ROWS = 50;

// Power on a fresh machine: adapter `kind` (PC_MDA..PC_VGA) in BIOS mode `mode`
// (0..7; bit 7 may be set to leave the mode byte's "keep memory" bit, which the get-mode
// service reports; -1 = the kind's usual mode: 7 for PC_MDA, else 3). Any mode is
// accepted on any kind, so tests can start a VGA in a graphics mode or a CGA in mode 0.
// Everything is reset: both segments filled with blanks in attribute 07h, cursor at
// (0, 0) with the mode's default shape, CRTC and mode control registers as after the
// mode set, status reads and counters zero, the default fonts loaded, no key in the
// queue and the keyboard scripted (an empty script reads as end of input), the speaker
// off, the tick clock manual at 0 (see pc/pctime.h). The presentation and speaker hooks
// are kept, since they belong to the terminal display, not to the machine.
void pc_reset(int kind, int mode);

// Start the machine the programs run on: the adapter named by the environment variable
// QV_VIDEO ("mono", "cga", "ega", "vga"; any case), default a VGA, in its usual mode;
// keys and mouse reports come from the terminal (term_read_input) and the clock from
// the system time.
// Returns 0, or -1 when QV_VIDEO holds another value (the machine is then a VGA).
int pc_start();

// The adapter kind of the running machine.
int pc_adapter();

// The BIOS data area (segment 0040h), 256 bytes. The words the machine keeps:
constexpr uint16_t PC_BDA_MODE = 0x49;      // byte: current video mode
constexpr uint16_t PC_BDA_COLUMNS = 0x4A;   // word: text columns
constexpr uint16_t PC_BDA_CURSOR = 0x50;    // word: page 0 cursor, column low, row high
constexpr uint16_t PC_BDA_SHAPE = 0x60;     // word: cursor end line low, start line high
constexpr uint16_t PC_BDA_ROWS = 0x84;      // byte: rows - 1 (EGA/VGA)
constexpr uint16_t PC_BDA_CHAR_HEIGHT = 0x85;  // word: scan lines per character (EGA/VGA)
extern uint8_t pc_bda[256];
uint16_t pc_bda_word(uint16_t offset);
void pc_bda_set_word(uint16_t offset, uint16_t value);
