// Frames, titles, footers and attributes of a window.
#include <cstring>

#include "screen/scr.h"
#include "screen/win.h"
#include "screen/win_internal.h"

// Keeps a window's border as two prepared lines of cells, with title and footer already merged in,
// plus one character for each side, and paints it. Changes to frame, texts or frame attribute
// rebuild the lines before any redraw, since drawing reads the prepared cells. The top window
// writes straight into the shadow and then refreshes its outline, while a lower one goes cell by
// cell through a writer that respects ownership. A frame whose first character is 0 means no
// frame, which also moves the interior to the window's corner.
void win_copy_frame(uint8_t* dest, const char* frame) {
  int i = 0;
  for (; i < WIN_FRAME_LEN && frame[i]; ++i) dest[i] = static_cast<uint8_t>(frame[i]);
  for (; i < WIN_FRAME_LEN; ++i) dest[i] = 0;
}

static uint16_t frame_cell(int16_t frame_attr, uint8_t ch) {
  return static_cast<uint16_t>((frame_attr & 0xFF) << 8 | ch);
}

void win_build_frame_line(uint16_t* line, const uint8_t* chars, const char* text,
                          int16_t frame_attr, int16_t width) {
  // The line must have room for width + 2 cells: left corner, edge, right corner.
  if (!line || width < 0) return;
  line[0] = frame_cell(frame_attr, chars[0]);
  for (int i = 1; i <= width; ++i) line[i] = frame_cell(frame_attr, chars[1]);
  line[width + 1] = frame_cell(frame_attr, chars[2]);
  if (!text) return;
  size_t length = std::strlen(text);
  // In width 10, a 4-letter text starts at 1 + (10 - 4) / 2 = 4 and fills cells 4 to 7. A text of
  // 10 or more letters starts at 1 and is cut to 9.
  int start = static_cast<size_t>(width) > length
                  ? 1 + (width - static_cast<int>(length)) / 2
                  : 1;
  // The last edge cell before the corner always keeps its edge character.
  for (int i = start; i < width && *text; ++i, ++text) {
    line[i] = frame_cell(frame_attr, static_cast<uint8_t>(*text));
  }
}

void win_rebuild_frame_lines(Window* win) {
  // Frame characters 0 to 2 make the top line, 3 and 4 the left and right sides, 5 to 7 the bottom
  // line.
  win_build_frame_line(win->top_line, &win->frame[0], win->title, win->frame_attr,
                       win->width);
  win_build_frame_line(win->bottom_line, &win->frame[5], win->footer, win->frame_attr,
                       win->width);
}

static void put_shadow(int c, int r, uint16_t cell) {
  // Cells off the screen are dropped, so a bad position cannot write outside the shadow.
  if (scr_shadow && c >= 0 && r >= 0 && c < scr_cols && r < scr_rows) {
    scr_shadow[r * scr_cols + c] = cell;
  }
}

// The top window owns its whole outer rectangle: compose the frame and copy its outline.
static void draw_frame_on_top(const Window* win) {
  int right = win->col + win->width + 1;
  int bottom = win->row + win->height + 1;
  for (int i = 0; i < win->width + 2; ++i) {
    put_shadow(win->col + i, win->row, win->top_line[i]);
    put_shadow(win->col + i, bottom, win->bottom_line[i]);
  }
  // The corner rows are left out because the two prepared lines already cover them.
  for (int r = win->row + 1; r < bottom; ++r) {
    put_shadow(win->col, r, frame_cell(win->frame_attr, win->frame[3]));
    put_shadow(right, r, frame_cell(win->frame_attr, win->frame[4]));
  }
  scr_refresh_outline(win->col, win->row, static_cast<int16_t>(win->width + 2),
                      static_cast<int16_t>(win->height + 2));
}

// A window lower in the stack writes only the frame cells it owns.
static void draw_frame_owned(int16_t w, const Window* win) {
  auto put = [&](int c, int r, uint16_t cell) {
    // Only the character is taken from the cell; the writer gets the attribute separately.
    scr_cell_writer(w, static_cast<int16_t>(c), static_cast<int16_t>(r),
                    static_cast<int16_t>(cell & 0xFF), win->frame_attr);
  };
  int right = win->col + win->width + 1;
  int bottom = win->row + win->height + 1;
  for (int i = 0; i < win->width + 2; ++i) {
    put(win->col + i, win->row, win->top_line[i]);
    put(win->col + i, bottom, win->bottom_line[i]);
  }
  for (int r = win->row + 1; r < bottom; ++r) {
    put(win->col, r, win->frame[3]);
    put(right, r, win->frame[4]);
  }
}

void win_draw_frame(int16_t w) {
  Window* win = win_existing(w);
  // Frozen windows are not filtered here, so callers that must respect freezing check it first.
  if (!win || !win->frame[0] || win->hidden || !win->top_line) return;
  if (win_on_top(w)) {
    draw_frame_on_top(win);
  } else {
    draw_frame_owned(w, win);
  }
}

// Gaining a frame keeps the corner, so the framed window must still fit on the screen.
static bool frame_fits(const Window* win) {
  return win->width + 2 <= scr_cols && win->height + 2 <= scr_rows &&
         win->col + win->width + 2 <= scr_cols && win->row + win->height + 2 <= scr_rows;
}

const char* win_set_frame(int16_t w, const char* frame) {
  Window* win = win_record(w);
  if (!win) return nullptr;
  // A null frame is a query. The result points into the record itself, so a later frame change
  // shows through it.
  if (!frame) return reinterpret_cast<const char*>(win->frame);
  if (w == 0) {
    // Window 0 stands for the default, which create copies into new windows; existing ones keep
    // their frames.
    win_copy_frame(win_default_frame, frame);
    return nullptr;
  }
  if (!win->buffer) return nullptr;
  // Must be read before the copy below overwrites the old frame.
  bool had = win->frame[0] != 0;
  bool has = frame[0] != 0;
  if (!had && has && !frame_fits(win)) return nullptr;
  win_copy_frame(win->frame, frame);
  win_rebuild_frame_lines(win);
  if (win->hidden) return nullptr;
  if (had != has) {
    // The interior moves: repaint the whole framed area, whole rows at once.
    win_recompose(EFFECT_ROWS, win->col, win->row, static_cast<int16_t>(win->width + 2),
                  static_cast<int16_t>(win->height + 2), 0);
    // The interior has shifted by one cell each way, so the hardware cursor needs placing again.
    win_goto(w, -1, -1);
  } else if (!win->frozen) {
    win_draw_frame(w);
  }
  return nullptr;
}

static const char* set_frame_text(int16_t w, const char* text, bool top) {
  Window* win = win_existing(w);
  if (w <= 0 || !win) return nullptr;
  const char*& slot = top ? win->title : win->footer;
  if (!text) return slot;
  // Only the pointer is stored, and later rebuilds read the text again, so it must stay valid as
  // long as the window uses it.
  slot = text;
  win_rebuild_frame_lines(win);
  if (win_live(win)) win_draw_frame(w);
  return nullptr;
}

const char* win_set_title(int16_t w, const char* text) { return set_frame_text(w, text, true); }

const char* win_set_footer(int16_t w, const char* text) {
  return set_frame_text(w, text, false);
}

void win_set_attrs(int16_t w, int16_t attr, int16_t frame_attr) {
  Window* win = win_record(w);
  if (!win) return;
  // Here -1 means leave unchanged. Only the stored attribute changes; cells already in the buffer
  // keep theirs.
  if (attr != -1 && attr != win->attr) {
    win->attr = attr;
    // With dim_ok at 0, attribute 0x07 is stored as 0x0F.
    if (win->dim_ok == 0 && attr != 0) win->attr |= 0x08;
  }
  if (frame_attr != -1 && frame_attr != win->frame_attr) {
    win->frame_attr = frame_attr;
    // The prepared cells contain the attribute, so without a rebuild the top and bottom lines
    // would keep the old colour.
    win_rebuild_frame_lines(win);
    if (win_live(win)) win_draw_frame(w);
  }
}
