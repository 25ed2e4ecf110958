#pragma once
// The installation program's key reader, bound into the menu loops, and its hooks.
#include <cstdint>

// The codes inst_get_key returns for the keys the screens use.
constexpr int16_t INST_KEY_ENTER = 13;
constexpr int16_t INST_KEY_ESC = 27;
constexpr int16_t INST_KEY_UP = 0x4800;
constexpr int16_t INST_KEY_DOWN = 0x5000;
constexpr int16_t INST_KEY_LEFT = 0x4B00;
constexpr int16_t INST_KEY_RIGHT = 0x4D00;

// Waits for a key with the BIOS keyboard service: its character code when that is not
// 0, else the whole key word (scan code in the high byte). At the end of keyboard input
// (a hung-up terminal, a closed pipe) it answers Esc from then on and marks the input
// gone, so that every menu unwinds and the screens end as after "Abort".
int16_t inst_get_key();
// 1 once the keyboard input has ended.
int inst_input_gone();
// For tests: the keyboard is there again.
void inst_input_reset();

// The position hooks of the menu loops; this program does nothing with them.
void inst_scroll_hook1(int16_t menu, int16_t percent);
void inst_scroll_hook2(int16_t menu, int16_t percent);
