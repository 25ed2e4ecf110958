// Start-up of the machine a program runs on: adapter from QV_VIDEO, terminal keys,
// system clock. Kept apart so that tests, which never call it, need no terminal.
#include <strings.h>

#include <cstdlib>

#include "pc/pc.h"
#include "pc/pc_machine.h"
#include "pc/pckbd.h"
#include "pc/pctime.h"
#include "term/keys.h"

static int adapter_named(const char* name) {
  static const char* const NAMES[] = {"mono", "cga", "ega", "vga"};
  for (int kind = PC_MDA; kind <= PC_VGA; ++kind) {
    if (strcasecmp(name, NAMES[kind]) == 0) return kind;
  }
  return -1;
}

int pc_start() {
  const char* name = std::getenv("QV_VIDEO");
  int kind = (name && *name) ? adapter_named(name) : PC_VGA;
  pc_reset(kind < 0 ? PC_VGA : kind, -1);
  pc_key_source = term_read_key;
  pc_key_scripted(0);
  pc_clock_system();
  return kind < 0 ? -1 : 0;
}
