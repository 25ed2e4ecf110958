#pragma once
// Helpers shared by the window toolkit's source files, and the seams its tests use.
#include <cstddef>
#include <cstdint>

#include "screen/wintable.h"

// The record of window w; nullptr when the toolkit is not started or w is outside 0..99.
Window* win_record(int16_t w);
// The record of an existing window (slot in use); nullptr otherwise.
Window* win_existing(int16_t w);

// f: 2 for a framed window, else 0; the interior starts f / 2 cells in.
inline int16_t win_frame_size(const Window* win) { return win->frame[0] ? 2 : 0; }
inline int16_t win_inset(const Window* win) { return win->frame[0] ? 1 : 0; }
// Neither hidden nor frozen: screen updates of the window are wanted.
inline bool win_live(const Window* win) { return !win->hidden && !win->frozen; }
// w is first on the stacking list (window 0 when the list is empty).
bool win_on_top(int16_t w);

// Stacking list: position of w, or -1 when it is not on the list (w != 0). For w = 0 the
// position of the terminator.
int win_stack_find(int16_t w);
// Removes the first entry w, the rest move up and the tail fills with 0.
void win_stack_remove(int16_t w);
// Inserts w at position pos, the entries from pos on move down one place.
void win_stack_insert(int16_t w, int pos);

// Sets option `index` to the value of option `from` and returns the old value, for an
// operation that borrows another kind of change's effect for one call.
int16_t win_borrow_option(int16_t index, int16_t from);

// Gives the hardware cursor w's shape and places it at w's text cursor.
void win_cursor_to_hardware(int16_t w);
// Draws w's contents with the WIN_OPT_DRAW effect set for the call to that of option
// `effect_option`.
void win_draw_content_with(int16_t w, int16_t effect_option);

// Copies a frame string (up to 8 characters, the rest 0) into a frame array.
void win_copy_frame(uint8_t* dest, const char* frame);
// Rebuilds both prepared frame lines from the frame, attribute, title, footer and width.
void win_rebuild_frame_lines(Window* win);

// Heap allocation of the toolkit. Tests make the n-th allocation from now fail by
// setting win_alloc_fail_at to n (1 = the next one); 0 never fails.
extern int win_alloc_fail_at;
void* win_alloc(size_t bytes);

// Test probe of the transition effects: when set, called for every rectangle an effect
// step copies (kind 'O' outline, 'S' side columns, 'R' one-row rectangle), before it is
// copied. Rectangles of zero width or height copy nothing and are not reported.
extern void (*scr_effect_probe)(char kind, int16_t col, int16_t row, int16_t width,
                                int16_t height);

// The rows of the shown windows (pc/pc_viewport.h); win_init makes it the focus hook.
struct PcFocus;
void win_focus(PcFocus* focus);
