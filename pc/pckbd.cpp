// BIOS keyboard read and the mouse, from the terminal or from a test script.
#include "pc/pckbd.h"

#include "pc/pc_machine.h"
#include "pc/pcview.h"

namespace {

// Hands out key words and mouse reports from one of two sources: a ring buffer filled by the push
// functions, or the function in pc_input_source. Both read calls show the screen and then go
// through next_input, which looks at `scripted` on every read. A reset empties the buffer and
// selects it again, but leaves pc_input_source as it is.
constexpr int QUEUE_SIZE = 1024;

// One entry of the script: a key word, or PC_INPUT_MOUSE with its report, or a pause
// (PC_INPUT_TIMEOUT).
struct Input {
  int key;
  TermMouse mouse;
};

Input queue[QUEUE_SIZE];
int queue_head = 0;
int queue_count = 0;
int scripted = 1;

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
    return in.key;
  }
}

}  // namespace

PcInputSource pc_input_source = nullptr;

void pc_keyboard_reset() {
  queue_head = 0;
  queue_count = 0;
  scripted = 1;
}

void pc_key_scripted(int on) { scripted = on ? 1 : 0; }

int pc_push_key(int key) { return push({key, TermMouse{}}); }

int pc_push_keys(const int* keys, int count) {
  for (int i = 0; i < count; ++i) {
    // Keys queued before the buffer filled up stay queued, so -1 can mean that a part was taken.
    if (pc_push_key(keys[i]) != 0) return -1;
  }
  return 0;
}

int pc_push_mouse(const TermMouse& mouse) { return push({PC_INPUT_MOUSE, mouse}); }

int pc_push_pause() { return push({PC_INPUT_TIMEOUT, TermMouse{}}); }

int pc_push_unmapped() { return push({PC_INPUT_UNMAPPED, TermMouse{}}); }

int pc_keys_pending() { return queue_count; }

namespace {

int next_input(int timeout_ms, TermMouse* mouse) {
  if (scripted) return scripted_input(timeout_ms, mouse);
  return pc_input_source ? pc_input_source(timeout_ms, mouse) : -1;
}

}  // namespace

int pc_read_input(int timeout_ms, TermMouse* mouse) {
  pc_present();
  return next_input(timeout_ms, mouse);
}

int pc_bios_read_key() {
  pc_present();
  for (;;) {
    int key = next_input(-1, nullptr);
    // End of input (-1) leaves the loop too, so an exhausted script cannot hang it.
    if (key != PC_INPUT_MOUSE && key != PC_INPUT_UNMAPPED) return key;
  }
}
