// Video adapter state, classification, mode and row-count changes, hardware cursor.
#include "screen/vid.h"

#include "pc/pc.h"
#include "pc/pcbios.h"
#include "pc/pcport.h"
#include "screen/scr.h"

// Keeps track of the text mode, the row count and the cursor shape, and changes them through the
// BIOS and the adapter's ports. The first request for a mode or row count records the start-up
// mode, so that code -2 can return to it later. vid_classify_adapter then derives the video
// segment and the need for retrace waits from that mode, and the shadow screen layer relies on
// both. Rows and columns are recorded here, not measured on each use, so screen changes should go
// through vid_set_screen.
int16_t cur_mode = -1;
int16_t screen_cols = 80;
int16_t screen_rows = 25;
int16_t orig_mode = 0;
int16_t orig_rows = 0;
int16_t snow_wait = 0;
uint16_t screen_seg = 0;
uint8_t cursor_start = 0;
uint8_t cursor_end = 0;

void vid_reset() {
  cur_mode = -1;
  screen_cols = 80;
  screen_rows = 25;
  orig_mode = 0;
  orig_rows = 0;
  snow_wait = 0;
  screen_seg = 0;
  cursor_start = 0;
  cursor_end = 0;
}

int16_t vid_is_ega() {
  uint16_t bx = 0x0010;
  // A BIOS without this call leaves CX alone, so finding FFFFh still there means no EGA or VGA.
  uint16_t cx = 0xFFFF;
  pc_bios_ega_info(&bx, &cx);
  return cx != 0xFFFF ? 1 : 0;
}

void vid_classify_adapter() {
  // Colour text modes are first taken for a CGA; an EGA or VGA BIOS then clears the wait. Mode 3
  // without one gives snow_wait 1 and B800h, mode 7 gives 0 and B000h.
  snow_wait = (cur_mode >= 0 && cur_mode <= 3) ? 1 : 0;
  if (snow_wait == 1 && vid_is_ega()) {
    snow_wait = 0;
    screen_seg = PC_SEG_COLOR;
    vid_cursor_shape(0xFD, nullptr, nullptr);
    return;
  }
  screen_seg = snow_wait ? PC_SEG_COLOR : PC_SEG_MONO;
  vid_cursor_shape(snow_wait ? 0xFF : 0xFE, nullptr, nullptr);
}

static bool is_mode_code(int16_t code) {
  return code == 0 || code == 1 || code == 2 || code == 3 || code == 7;
}

// The CGA shows `rows` text rows when its CRTC displays that many character rows and
// moves the vertical sync to match.
static void cga_program_rows(int16_t rows) {
  if (orig_mode != 2 && orig_mode != 3) return;
  if (vid_is_ega()) return;
  // The sync position moves down with the extra rows: 25 rows give 28, 27 give 29, 30 give 28 + 1
  // + 1 = 30, and 32 give 31.
  int sync = rows <= 26 ? 28 : 28 + (rows - 27) / 2 + 1;
  // Each data write goes to the register selected just before it, so the index and data writes
  // must stay in pairs.
  pc_outb(PC_PORT_CRTC_INDEX, 6);
  pc_outb(PC_PORT_CRTC_DATA, static_cast<uint8_t>(rows));
  pc_outb(PC_PORT_CRTC_INDEX, 7);
  pc_outb(PC_PORT_CRTC_DATA, static_cast<uint8_t>(sync));
  cur_mode = orig_mode;
  screen_rows = rows;
}

static void keep_mode_with_rows(int16_t rows) {
  cur_mode = orig_mode;
  screen_rows = rows;
}

// Requests for a row count; false when the request ends in the tail instead.
static bool set_rows(int16_t code) {
  if (code == 25 && vid_is_ega()) {
    pc_bios_load_rom_8x14(0);
    keep_mode_with_rows(25);
  } else if (code == 26 && vid_is_ega()) {
    vid_load_rom_font(14, 13, 1);
    keep_mode_with_rows(26);
  } else if (code >= 25 && code <= 32) {
    // An EGA or VGA gets here only with 27 to 32, which cga_program_rows turns down, leaving the
    // screen and the recorded state unchanged.
    cga_program_rows(code);
  } else if (code == 35) {
    if (vid_is_ega()) {
      vid_load_rom_font(8, 10, 0);
      keep_mode_with_rows(35);
    }
  } else if (code == 43 || code == 50) {
    if (vid_is_ega()) {
      pc_bios_load_rom_8x8(0);
      keep_mode_with_rows(code);
    }
  } else {
    return false;
  }
  // True also covers a row count the adapter does not offer, such as 43 on a CGA; vid_set_screen
  // then returns and the current row count stays recorded.
  return true;
}

static void restore_startup() {
  if (cur_mode == -1) return;
  if (cur_mode != orig_mode) {
    // Setting the mode ends in vid_set_screen's tail, which records 25 rows as well, so the row
    // count needs a call of its own only when the mode is unchanged.
    vid_set_screen(orig_mode);
  } else if (screen_rows != orig_rows) {
    vid_set_screen(orig_rows);
  }
}

void vid_set_screen(int16_t code) {
  if (cur_mode == -1 && code >= 0) vid_set_screen(-1);
  // Asking for the current mode keeps its row count: mode 3 with 43 rows stays at 43. Code 25 or
  // -2 brings back 25 rows.
  if (is_mode_code(code) && code == cur_mode) return;
  if ((is_mode_code(code) || code == 25 || code == 43 || code == 50) && code == screen_rows) {
    return;
  }
  if (code == -1) {
    if (cur_mode != -1) return;
    // Bit 7 is the BIOS flag for keeping video memory, not part of the mode number: 83h counts as
    // mode 3.
    cur_mode = static_cast<int16_t>(pc_bios_get_mode() & 0x7F);
    orig_mode = cur_mode;
    orig_rows = 25;
    restore_startup();
  } else if (code == -2) {
    restore_startup();
  } else if (is_mode_code(code)) {
    pc_bios_set_mode(static_cast<uint8_t>(code));
    cur_mode = code;
  } else if (set_rows(code)) {
    return;
  }
  // Read after the mode change, since the BIOS updates its column count then. Row requests have
  // returned above, or the next line would overwrite their count with 25.
  screen_cols = static_cast<int16_t>(pc_bda_word(PC_BDA_COLUMNS));
  screen_rows = 25;
}

void vid_set_cursor(int16_t col, int16_t row) {
  if (scr_offscreen) return;
  pc_bios_set_cursor_pos(0, static_cast<uint8_t>(row), static_cast<uint8_t>(col));
}

void vid_get_cursor(int16_t* col, int16_t* row) {
  uint8_t r = 0;
  uint8_t c = 0;
  pc_bios_read_cursor(0, &r, &c, nullptr, nullptr);
  if (col) *col = c;
  if (row) *row = r;
}

void vid_cursor_shape(int16_t op, int16_t* start, int16_t* end) {
  switch (op) {
    case 0:
      // Bit 5 of the start line switches the cursor off. The saved pair is not changed, so op 3
      // can show the same shape again.
      pc_bios_set_cursor_shape(static_cast<uint8_t>(cursor_start | 0x20), cursor_end);
      break;
    case 1:
      // A null pointer leaves that half of the saved pair as it was.
      if (start) cursor_start = static_cast<uint8_t>(*start);
      if (end) cursor_end = static_cast<uint8_t>(*end);
      pc_bios_set_cursor_shape(cursor_start, cursor_end);
      break;
    case 2:
      if (start) *start = cursor_start;
      if (end) *end = cursor_end;
      break;
    case 3:
      pc_bios_set_cursor_shape(cursor_start, cursor_end);
      break;
    case 0xFD:
    case 0xFF:
      pc_bios_read_cursor(0, nullptr, nullptr, &cursor_start, &cursor_end);
      break;
    case 0xFE:
      cursor_start = 11;
      cursor_end = 13;
      break;
    default:
      break;
  }
}
