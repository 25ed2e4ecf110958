#pragma once
// PC speaker and BIOS tick count of the virtual PC.
#include <cstdint>

// Speaker on at `hz` (sound) and off (nosound). Each change calls pc_speaker_hook, when
// set, with the new frequency (0 = off), so the terminal display can ring its bell.
void pc_sound(unsigned hz);
void pc_nosound();
unsigned pc_speaker_hz();    // current frequency, 0 = off
long pc_speaker_tones();     // times switched on since reset
extern void (*pc_speaker_hook)(unsigned hz);

// BIOS tick count (biostime): ticks since midnight, about 18.2 a second, wrapping to 0
// after PC_TICKS_PER_DAY. A program pauses by polling it, so every read first shows the
// screen (pc_present) and, on the system clock, sleeps a millisecond.
constexpr int32_t PC_TICKS_PER_DAY = 0x1800B0;
int32_t pc_bios_ticks();

// Tick clock sources. The system clock (pc_start) counts from local midnight. The
// manual clock (pc_reset) starts at the given count and moves by `step` ticks after
// every read (step 1 by default, so tick waits end); pc_clock_advance moves it by hand.
void pc_clock_system();
void pc_clock_manual(int32_t ticks, int32_t step);
void pc_clock_advance(int32_t ticks);
long pc_tick_reads();        // reads of the tick count since reset
