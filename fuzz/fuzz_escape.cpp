// The escape-sequence output handler on arbitrary output, in a small framed window
// over a full-screen one; the cursor must stay inside the buffer.
#include <cstdint>

#include "fuzz/fuzz_scratch.h"
#include "pc/pc.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"

namespace {

void start_toolkit() {
  win_reset();
  pc_reset(PC_VGA, 3);
  vid_reset();
  scr_reset();
  if (win_init() != 0) fuzz::fail("the toolkit did not start");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  start_toolkit();
  // Byte 0: window geometry and the output flags.
  uint8_t g = data[0];
  int16_t w = win_open_virtual(static_cast<int16_t>(g % 8), 2, static_cast<int16_t>(10 + g % 31),
                               static_cast<int16_t>(3 + g % 7), 0x1F, 0x1E, 60, 20);
  if (w <= 0) fuzz::fail("no window");
  win_set_output_mode(w, 1);
  win_set_wrap(w, g >> 3 & 1);
  win_set_newline(w, g >> 4 & 1);
  win_set_overwrite(w, g >> 5 & 1);
  win_set_dim(w, g >> 6 & 1);
  win_set_bell(w, 0);
  for (size_t i = 1; i < size; i++) {
    win_putc(w, data[i]);
    int16_t col = -1;
    int16_t row = -1;
    win_get_cursor(w, &col, &row);
    if (col < 0 || row < 0 || col > 60 || row >= 20) fuzz::fail("text cursor outside the buffer");
  }
  win_delete(w);
  win_reset();
  return 0;
}
