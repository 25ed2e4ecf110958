#pragma once
// BIOS keyboard service of the virtual PC (interrupt 16h, function 0).
#include <cstdint>

// Read key: the next PC key word (scan code high, character low; see term/keys.h), or
// -1 at end of input. Shows the screen first (pc_present), since it blocks.
// After pc_start keys come from term_read_key(); after pc_reset from the script below.
int pc_bios_read_key();

// Test key script: keys queued here are read in order; with the queue empty a scripted
// machine reads -1 (end of input). Up to 1024 keys wait at once; more are dropped
// (result -1 when full, else 0).
int pc_push_key(int key);
int pc_push_keys(const int* keys, int count);
int pc_keys_pending();
// 1 = read from the script (set by pc_reset), 0 = from the terminal (set by pc_start).
void pc_key_scripted(int on);
