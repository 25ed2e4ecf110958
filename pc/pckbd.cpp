// BIOS keyboard read and the mouse, from the terminal or from a test script.
#include "pc/pckbd.h"

#include "pc/pc_display.h"
#include "pc/pc_machine.h"
#include "pc/pcview.h"

namespace {

// Hands out key words and mouse reports from one of two sources: a ring buffer filled by the push
// functions, or the function in pc_input_source. Both read calls show the screen and then go
// through next_input, which looks at `scripted` on every read. A reset empties the buffer and
// selects it again, but leaves pc_input_source as it is.
constexpr int QUEUE_SIZE = 1024;

constexpr int PASTES = 16;

// One entry of the script: a key word, or PC_INPUT_MOUSE with its report, or a pause
// (PC_INPUT_TIMEOUT), or PC_INPUT_PASTE with the paste's place in `pastes`.
struct Input {
  int key;
  TermMouse mouse;
  int paste;
};

Input queue[QUEUE_SIZE];
int queue_head = 0;
int queue_count = 0;
int scripted = 1;

TermPaste pastes[PASTES];  // the script's pastes, used in turn
int pastes_pushed = 0;
const TermPaste* last_paste = nullptr;
const TermPaste* (*terminal_paste)() = nullptr;

int push(const Input& in) {
  if (queue_count == QUEUE_SIZE) return -1;
  // The free slot follows from head and count: with head 1020 and 10 entries waiting, it is 1030 %
  // 1024 = 6.
  queue[(queue_head + queue_count) % QUEUE_SIZE] = in;
  ++queue_count;
  return 0;
}

int scripted_input(int timeout_ms, TermMouse* mouse) {
  for (;;) {
    if (queue_count == 0) return -1;
    Input in = queue[queue_head];
    queue_head = (queue_head + 1) % QUEUE_SIZE;
    --queue_count;
    if (in.key == PC_INPUT_TIMEOUT && timeout_ms < 0) continue;  // nobody waits for it
    if (in.key == PC_INPUT_MOUSE && mouse) *mouse = in.mouse;
    if (in.key == PC_INPUT_PASTE) last_paste = &pastes[in.paste];
    return in.key;
  }
}

}  // namespace

PcInputSource pc_input_source = nullptr;

void pc_keyboard_reset() {
  queue_head = 0;
  queue_count = 0;
  scripted = 1;
  pastes_pushed = 0;
  last_paste = nullptr;
}

void pc_key_scripted(int on) { scripted = on ? 1 : 0; }

int pc_push_key(int key) { return push({key, TermMouse{}, 0}); }

int pc_push_keys(const int* keys, int count) {
  for (int i = 0; i < count; ++i) {
    // Keys queued before the buffer filled up stay queued, so -1 can mean that a part was taken.
    if (pc_push_key(keys[i]) != 0) return -1;
  }
  return 0;
}

int pc_push_mouse(const TermMouse& mouse) { return push({PC_INPUT_MOUSE, mouse, 0}); }

int pc_push_pause() { return push({PC_INPUT_TIMEOUT, TermMouse{}, 0}); }

int pc_push_unmapped() { return push({PC_INPUT_UNMAPPED, TermMouse{}, 0}); }

int pc_push_paste(const TermPaste& paste) {
  int slot = pastes_pushed % PASTES;
  if (push({PC_INPUT_PASTE, TermMouse{}, slot}) != 0) return -1;
  pastes[slot] = paste;
  ++pastes_pushed;
  return 0;
}

const TermPaste* pc_paste() {
  static const TermPaste none{};
  return last_paste != nullptr ? last_paste : &none;
}

void pc_paste_source(const TermPaste* (*source)()) { terminal_paste = source; }

void pc_input_from(int (*source)(int timeout_ms, TermMouse* mouse)) { pc_input_source = source; }

int pc_keys_pending() { return queue_count; }

namespace {

// Keys typed while the terminal is too small for the picture, kept for after.
constexpr int HELD_MAX = 64;
int held[HELD_MAX];
int held_count = 0, held_next = 0;
TermPaste held_paste;  // the one paste kept (another one meanwhile is dropped)
bool paste_held = false;

bool is_ctrl_c(int key) { return (key & 0xFF) == 3 && (key & 0xFF00) != 0; }

void hold(int key) {
  if (key == PC_INPUT_PASTE) {
    if (paste_held || terminal_paste == nullptr) return;
    held_paste = *terminal_paste();
    paste_held = true;
  }
  if (held_count < HELD_MAX) held[held_count++] = key;
}

int next_held() {
  int key = held[held_next++];
  if (key == PC_INPUT_PASTE) last_paste = &held_paste;
  return key;
}

// While the terminal is too small for the picture the keys typed wait for it to be large
// enough again, and so does a paste; mouse reports are dropped (they point at nothing
// shown). The end of input and Ctrl-C (when it is a key) do not wait. Then the size
// change, so that a program laying its screens out can follow it, and the keys in order.
// PC_INPUT_TIMEOUT: nothing held, read on.
int input_after_notice(TermMouse* mouse) {
  bool waited = false;
  while (pc_display_too_small()) {
    waited = true;
    int key = pc_input_source(-1, mouse);
    if (key == -1 || is_ctrl_c(key)) return key;
    if (key >= 0 || key == PC_INPUT_PASTE || key == PC_INPUT_UNMAPPED) hold(key);
  }
  if (waited) return PC_INPUT_RESIZE;
  if (held_next < held_count) return next_held();
  held_count = held_next = 0;
  paste_held = false;
  return PC_INPUT_TIMEOUT;
}

int next_input(int timeout_ms, TermMouse* mouse) {
  if (scripted) return scripted_input(timeout_ms, mouse);
  if (!pc_input_source) return -1;
  int key = input_after_notice(mouse);
  if (key != PC_INPUT_TIMEOUT) return key;
  key = pc_input_source(timeout_ms, mouse);
  if (key == PC_INPUT_PASTE && terminal_paste != nullptr) last_paste = terminal_paste();
  return key;
}

}  // namespace

int pc_read_input(int timeout_ms, TermMouse* mouse) {
  pc_present();
  int key = next_input(timeout_ms, mouse);
  // The terminal's rows are the view's: the picture's row lies view_top lower.
  if (key == PC_INPUT_MOUSE && mouse != nullptr) mouse->row += pc_display_view_top();
  return key;
}

int pc_bios_read_key() {
  pc_present();
  for (;;) {
    int key = next_input(-1, nullptr);
    if (key >= 0 || key == -1) return key;  // a key word, or the end of input
  }
}
