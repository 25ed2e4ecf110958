// Transition effects: how a composed shadow rectangle reaches the screen.
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"
#include "screen/win_internal.h"

void (*scr_effect_probe)(char kind, int16_t col, int16_t row, int16_t width,
                         int16_t height) = nullptr;

namespace {

void report(char kind, int x, int y, int w, int h) {
  if (scr_effect_probe && w > 0 && h > 0) {
    scr_effect_probe(kind, static_cast<int16_t>(x), static_cast<int16_t>(y),
                     static_cast<int16_t>(w), static_cast<int16_t>(h));
  }
}

void outline(int x, int y, int w, int h) {
  report('O', x, y, w, h);
  scr_refresh_outline(static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<int16_t>(w), static_cast<int16_t>(h));
}

void sides(int x, int y, int w, int h) {
  report('S', x, y, w, h);
  scr_refresh_sides(static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<int16_t>(w), static_cast<int16_t>(h));
}

// One row of the rectangle, synced to the retrace on a CGA.
void one_row(int x, int y, int w) {
  report('R', x, y, w, 1);
  auto copy = snow_wait ? scr_refresh_rect_synced : scr_refresh_rect;
  copy(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), 1);
}

// Grows an outline from the centre: four columns and two rows wider per pass, the 2:1
// aspect of a character cell; whichever dimension runs out first finishes alone.
void explode(int x, int y, int w, int h) {
  int cx = x + w / 2;
  int cy = y + h / 2;
  int cw = 0;
  int ch = 0;
  while (cx != x && cy != y) {
    outline(cx, cy, cw, ch);
    if (--cx < x) cx = x; else cw += 2;
    sides(cx, cy, cw, ch);
    if (--cx < x) cx = x; else cw += 2;
    if (--cy < y) cy = y; else ch += 2;
  }
  if (cx == x) {
    outline(x, cy, w - 1, ch - 1);
    outline(x, cy, w, ch);
    --cy;
    ch += 2;
    while (cy > y) {
      one_row(x, cy, w);
      one_row(x, cy + ch - 1, w);
      --cy;
      ch += 2;
    }
  } else {
    outline(cx, y, cw - 1, h - 1);
    outline(cx, y, cw, h);
    --cx;
    cw += 2;
    while (cx > x) {
      sides(cx, y, cw, h);
      --cx;
      cw += 2;
    }
  }
  outline(x, y, w - 1, h - 1);
  outline(x, y, w, h);
}

// Closes in from the edges: first down to the 2:1 aspect, then ring by ring.
void implode(int x, int y, int w, int h) {
  int cx = x;
  int cy = y;
  int cw = w;
  int ch = h;
  if (2 * h < w) {
    while (2 * h < cw) {
      sides(cx, y, cw, h);
      ++cx;
      cw -= 2;
    }
  } else {
    while (cw < 2 * ch) {
      one_row(x, cy, cw);
      one_row(x, cy + ch - 1, cw);
      ++cy;
      ch -= 2;
    }
  }
  while (cw != 0 || ch != 0) {
    outline(cx, cy, cw, ch);
    if ((cw -= 2) < 0) cw = 0; else ++cx;
    sides(cx, cy, cw, ch);
    if ((cw -= 2) < 0) cw = 0; else ++cx;
    if ((ch -= 2) < 0) ch = 0; else ++cy;
  }
}

}  // namespace

void scr_show_rect_effect(int16_t effect, int16_t col, int16_t row, int16_t width,
                          int16_t height) {
  if (effect < 0 || effect > 3 || scr_offscreen) return;
  switch (effect) {
    case EFFECT_PLAIN:
      if (snow_wait) {
        scr_refresh_rect_synced(col, row, width, height);
      } else {
        scr_refresh_rect(col, row, width, height);
      }
      break;
    case EFFECT_ROWS:
      scr_copy_rows(scr_video, scr_shadow, row, height);
      break;
    case EFFECT_EXPLODE:
      if (width > 0 && height > 0) explode(col, row, width, height);
      break;
    default:
      if (width > 0 && height > 0) implode(col, row, width, height);
      break;
  }
}
