// Start-up of the machine a program runs on: adapter from QV_VIDEO, terminal keys,
// system clock. Kept apart so that tests, which never call it, need no terminal.
#include <strings.h>

#include <cstdlib>

#include "pc/pc.h"
#include "pc/pc_machine.h"
#include "pc/pckbd.h"
#include "pc/pctime.h"
#include "term/keys.h"

// The terminal's keys and mouse reports, in the codes of pc_read_input.
static int terminal_input(int timeout_ms, TermMouse* mouse) {
  int key = term_read_input(timeout_ms, mouse);
  if (key == TERM_KEY_MOUSE) return PC_INPUT_MOUSE;
  if (key == TERM_BYTE_TIMEOUT) return PC_INPUT_TIMEOUT;
  if (key == TERM_KEY_UNMAPPED) return PC_INPUT_UNMAPPED;
  if (key == TERM_KEY_PASTE) return PC_INPUT_PASTE;
  if (key == TERM_KEY_RESIZE) return PC_INPUT_RESIZE;
  return key;  // a key word, or TERM_KEY_EOF (-1)
}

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
  pc_input_from(terminal_input);
  pc_paste_source(term_last_paste);
  pc_key_scripted(0);
  pc_clock_system();
  return kind < 0 ? -1 : 0;
}
