// PC speaker and the BIOS tick count.
#include "pc/pctime.h"

#include <ctime>

#include "pc/pc_machine.h"
#include "pc/pcview.h"

// Records the speaker's frequency and serves the BIOS tick count from a manual counter or from
// local time. Both clocks pass through wrap_day, so a count stays between 0 and PC_TICKS_PER_DAY -
// 1. pc_clock_reset returns to the manual clock at 0 with step 1.
void (*pc_speaker_hook)(unsigned hz) = nullptr;
static unsigned speaker_hz = 0;
static long speaker_tones = 0;

static bool manual_clock = true;
static int32_t manual_ticks = 0;
static int32_t manual_step = 1;
static long tick_reads = 0;

void pc_sound(unsigned hz) {
  if (hz == 0) {
    pc_nosound();
    return;
  }
  speaker_hz = hz;
  ++speaker_tones;
  if (pc_speaker_hook) pc_speaker_hook(hz);
}

void pc_nosound() {
  speaker_hz = 0;
  if (pc_speaker_hook) pc_speaker_hook(0);
}

unsigned pc_speaker_hz() { return speaker_hz; }
long pc_speaker_tones() { return speaker_tones; }

void pc_clock_reset() {
  speaker_hz = 0;
  speaker_tones = 0;
  tick_reads = 0;
  pc_clock_manual(0, 1);
}

void pc_clock_system() { manual_clock = false; }

static int32_t wrap_day(int64_t ticks) {
  // The remainder takes the sign of `ticks`, so -1 stays -1 here and becomes 1573039 below.
  int64_t t = ticks % PC_TICKS_PER_DAY;
  return static_cast<int32_t>(t < 0 ? t + PC_TICKS_PER_DAY : t);
}

void pc_clock_manual(int32_t ticks, int32_t step) {
  manual_clock = true;
  manual_ticks = wrap_day(ticks);
  manual_step = step;
}

void pc_clock_advance(int32_t ticks) {
  // The sum is made in 64 bits, so a large step cannot overflow before it is wrapped.
  manual_ticks = wrap_day(static_cast<int64_t>(manual_ticks) + ticks);
}

long pc_tick_reads() { return tick_reads; }

// Ticks since local midnight: the PC's timer runs at 1193180 / 65536 Hz.
static int32_t system_ticks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t secs = now.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  double since_midnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                          now.tv_nsec / 1e9;
  // Noon gives 786520. A whole day comes to about 1573040.04, so the last instants before midnight
  // already wrap to 0.
  return wrap_day(static_cast<int64_t>(since_midnight * 1193180.0 / 65536.0));
}

int32_t pc_bios_ticks() {
  ++tick_reads;
  pc_present();
  if (!manual_clock) {
    timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
    return system_ticks();
  }
  int32_t now = manual_ticks;
  // The clock moves after `now` is taken: from 0 with step 1, reads give 0, 1, 2.
  pc_clock_advance(manual_step);
  return now;
}
