// BIOS keyboard read, from the terminal or from a test script.
#include "pc/pckbd.h"

#include "pc/pc_machine.h"
#include "pc/pcview.h"

constexpr int KEY_QUEUE_SIZE = 1024;

int (*pc_key_source)() = nullptr;
static int queue[KEY_QUEUE_SIZE];
static int queue_head = 0;
static int queue_count = 0;
static int scripted = 1;

void pc_keyboard_reset() {
  queue_head = 0;
  queue_count = 0;
  scripted = 1;
}

void pc_key_scripted(int on) { scripted = on ? 1 : 0; }

int pc_push_key(int key) {
  if (queue_count == KEY_QUEUE_SIZE) return -1;
  queue[(queue_head + queue_count) % KEY_QUEUE_SIZE] = key;
  ++queue_count;
  return 0;
}

int pc_push_keys(const int* keys, int count) {
  for (int i = 0; i < count; ++i) {
    if (pc_push_key(keys[i]) != 0) return -1;
  }
  return 0;
}

int pc_keys_pending() { return queue_count; }

int pc_bios_read_key() {
  pc_present();
  if (!scripted) return pc_key_source ? pc_key_source() : -1;
  if (queue_count == 0) return -1;
  int key = queue[queue_head];
  queue_head = (queue_head + 1) % KEY_QUEUE_SIZE;
  --queue_count;
  return key;
}
