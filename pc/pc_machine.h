#pragma once
// Internal state of the virtual PC, shared by the files of pc/. Not for other modules.
#include <cstdint>

constexpr int PC_CRTC_REGS = 32;
constexpr int PC_GLYPH_STRIDE = 32;  // bytes reserved per glyph in the character generator

struct PcMachine {
  int kind;
  uint8_t keep_memory_bit;   // bit 7 of the last mode set (reported by get mode)
  uint8_t crtc_index;
  uint8_t crtc[PC_CRTC_REGS];
  uint8_t mode_control;
  long status_reads;
  long port_writes[4];       // 3D4h, 3D5h, 3D8h, 3DAh
  uint8_t font[256 * PC_GLYPH_STRIDE];
  int font_height;
  int font_loads;
  int mode_sets;
};

extern PcMachine pc_machine;

// The BIOS mode byte now (without bit 7).
uint8_t pc_current_mode();
// 1 when the adapter has an EGA/VGA BIOS.
bool pc_has_ega_bios();
// The segment the adapter decodes for the current mode.
uint16_t pc_displayed_seg();
// The rows the adapter shows now: font cell height on EGA (350 lines) and VGA (400),
// CRTC register 6 on a CGA in a text mode, else 25; at most PC_MAX_ROWS.
int pc_displayed_rows();
// Mode set without counting it as a service call (used by reset as well).
void pc_apply_mode(uint8_t mode);
// Synthetic ROM font tables of 8, 14 and 16 lines.
const uint8_t* pc_rom_font(int height);
// Keyboard and clock parts of a reset.
void pc_keyboard_reset();
void pc_clock_reset();
// Input of a machine on the terminal (set by pc_start), with the results of
// pc_read_input.
struct TermMouse;
using PcInputSource = int (*)(int timeout_ms, TermMouse* mouse);
extern PcInputSource pc_input_source;
