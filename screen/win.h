#pragma once
// The window toolkit: start-up, creation, stacking order, frames, refresh, cursor, output,
// scrolling, transition effects, teletype output and escape sequences.
//
// Windows are named by number (0..99, 0 = the whole screen as found by win_init). Every
// visible change is composed into the shadow screen and owner map (screen/scr.h) and then
// copied to video memory with the transition effect of the matching toolkit option
// (screen/wintable.h). Coordinates called "buffer cells" are positions in a window's text
// buffer; "screen cells" are positions on the screen. In arguments -1 means keep or
// current for a coordinate, an attribute or a cursor line. A negative window number makes
// every operation do nothing; the number must otherwise name an existing window.
#include <cstdint>

#include "screen/wintable.h"

// ---- Transition effects (values of the toolkit options) -------------------------------

constexpr int16_t EFFECT_PLAIN = 0;    // copy the rectangle from the shadow screen
constexpr int16_t EFFECT_ROWS = 1;     // copy its rows over the full screen width
constexpr int16_t EFFECT_EXPLODE = 2;  // grow from the centre as a widening outline
constexpr int16_t EFFECT_IMPLODE = 3;  // close in from the edges as a shrinking outline

// ---- Start and end ---------------------------------------------------------------------

// Starts the toolkit: window table, records, stacking list, formatting buffer, adapter
// classification, shadow screen, options, and window 0 holding the screen as found.
// 0 ready; 1 out of memory (whatever was allocated is released again, so a later call
// retries); -1 already started.
int16_t win_init();
// mode_only = 1: only restores the start-up video mode and rows. Otherwise also deletes
// every window and frees everything win_init allocated. 0, or -1 when not started.
int16_t win_term(int16_t mode_only);
// For tests: frees whatever the toolkit holds, as win_term(0) does, without touching the
// video mode, so that the next win_init starts afresh. Call it before pc_reset, vid_reset
// and scr_reset.
void win_reset();

// ---- Creation and deletion ---------------------------------------------------------------

// A new hidden window with its outer corner at (col, row) and an interior of width x
// height; framed with the current default frame unless frame_attr is 0. The window number
// (1..99), or 0 when it does not fit the screen, no slot is free or memory is short.
int16_t win_create(int16_t col, int16_t row, int16_t width, int16_t height, int16_t attr,
                   int16_t frame_attr);
// The same with a text buffer of buf_width x buf_height (at most the screen's size);
// the window is resizable up to its buffer.
int16_t win_create_virtual(int16_t col, int16_t row, int16_t width, int16_t height,
                           int16_t attr, int16_t frame_attr, int16_t buf_width,
                           int16_t buf_height);
// Create, then show with the WIN_OPT_OPEN effect.
int16_t win_open(int16_t col, int16_t row, int16_t width, int16_t height, int16_t attr,
                 int16_t frame_attr);
int16_t win_open_virtual(int16_t col, int16_t row, int16_t width, int16_t height,
                         int16_t attr, int16_t frame_attr, int16_t buf_width,
                         int16_t buf_height);
// Hides w with the WIN_OPT_CLOSE effect and frees its buffer and frame lines; the number
// is free again. Nothing for w <= 0.
void win_delete(int16_t w);
// Deletes the top window until no window is shown.
void win_delete_all();

// ---- Stacking order ----------------------------------------------------------------------

// Puts w on top of all shown windows and draws it (WIN_OPT_SHOW effect); nothing when w
// is already on top. win_show(0) brings the background over everything.
void win_show(int16_t w);
// Enters the hidden window w directly below / above `other` and draws it. Below 0 does
// nothing; above 0 puts w at the bottom. When `other` is not shown: as win_show(w).
void win_show_below(int16_t w, int16_t other);
void win_show_above(int16_t w, int16_t other);
// Removes w from the screen (WIN_OPT_HIDE effect); its contents stay in its buffer.
void win_hide(int16_t w);
// The window at `depth` in the stacking order (0 = top), 0 at and after its end.
int16_t win_at_depth(int16_t depth);
// Exchanges the records of slots a and b; the record that lands in slot 0 is marked shown.
void win_swap_numbers(int16_t a, int16_t b);

// ---- Geometry, frames, titles and attributes -------------------------------------------

// Moves the outer corner to (col, row), clamped to the screen; a move that needs more than
// two clamps is refused. A hidden window only takes the new position.
void win_move(int16_t w, int16_t col, int16_t row);
// New interior size of a resizable window (cut to its buffer); refused when it would not
// fit on the screen at the current position.
void win_resize(int16_t w, int16_t width, int16_t height);
// New position, interior size (at most the buffer's) and frame string at once (w >= 1).
void win_reshape(int16_t w, int16_t col, int16_t row, int16_t width, int16_t height,
                 const char* frame);
// frame null: returns w's 8 frame characters (first 0 = no frame; not NUL-terminated).
// w = 0: sets the default frame for windows created later. Otherwise gives w the frame
// (up to 8 characters, "" = no frame; a frame that would not fit on the screen is refused)
// and redraws; returns nullptr.
const char* win_set_frame(int16_t w, const char* frame);
// text null: returns the current title (footer). Otherwise keeps the pointer (the text
// must outlive the window), rebuilds the frame line and redraws the frame; returns nullptr.
const char* win_set_title(int16_t w, const char* text);
const char* win_set_footer(int16_t w, const char* text);
// Text and frame attribute (-1 keeps a value). A new text attribute applies to text
// written later; it gets the intensity bit 08h when the window does not allow dim text.
void win_set_attrs(int16_t w, int16_t attr, int16_t frame_attr);
// 0 plain teletype output (win_tty_putc), 1 escape sequences (win_ansi_putc). Returns the
// previous mode.
int16_t win_set_output_mode(int16_t w, int16_t mode);
// Copies the physical screen into window 0's buffer and the hardware cursor into its text
// cursor; the screen does not change. Only for windows whose buffer has the screen's size.
void win_capture_screen(int16_t w);

// ---- Refresh (used by the operations above; offered for the menu toolkit) ----------------

// Shows the shadow rectangle (screen cells) on the screen with an effect; nothing for an
// effect outside 0..3 or in off-screen mode.
void scr_show_rect_effect(int16_t effect, int16_t col, int16_t row, int16_t width,
                          int16_t height);
// Repaints the screen rectangle into the shadow screen and owner map from the stacking
// order, from window `from` up (0 = from the background), and shows it with `effect`.
void win_recompose(int16_t effect, int16_t col, int16_t row, int16_t width, int16_t height,
                   int16_t from);
// Draws w's view into the shadow screen (only the cells it owns when it may be covered)
// and shows the interior with the WIN_OPT_DRAW effect; nothing when a higher window
// covers the interior completely.
void win_draw_content(int16_t w);
// Prepares a frame line of width + 2 cells: corner chars[0], edge chars[1], corner
// chars[2], with `text` centred on the edge (at most width - 1 characters).
void win_build_frame_line(uint16_t* line, const uint8_t* chars, const char* text,
                          int16_t frame_attr, int16_t width);
// Draws w's frame from its prepared lines (only the cells w owns when not on top).
void win_draw_frame(int16_t w);

// ---- Cursor, view and freezing -------------------------------------------------------------

// Sets the text cursor (buffer cell; -1, -1 keeps it), scrolls the view so the cursor is
// inside it and places the hardware cursor when w is on top. Positions outside the buffer
// are refused.
void win_goto(int16_t w, int16_t c, int16_t r);
void win_get_cursor(int16_t w, int16_t* c, int16_t* r);
// Sets the view origin (negative or too large: as far as possible) and puts the text
// cursor there.
void win_set_view(int16_t w, int16_t c, int16_t r);
// Cursor shape: op 0 hide, 1 set *start/*end (a negative value keeps that line), 2 store
// the shape into *start/*end, 3 show. The pointers are used by ops 1 and 2 only.
void win_cursor(int16_t w, int16_t op, int16_t* start = nullptr, int16_t* end = nullptr);
// Suspends screen updates of w (its buffer, title and frame still change).
void win_freeze(int16_t w);
// Resumes them and redraws: how 0 the whole window, 1 the contents, 3 the frame, other
// values nothing (2 also leaves the hardware cursor alone).
void win_thaw(int16_t w, int16_t how);

// ---- Cells ---------------------------------------------------------------------------------

// Buffer cell (c, r) as unsigned bytes; positions outside the buffer are ignored.
void win_get_cell(int16_t w, int16_t c, int16_t r, int16_t* ch, int16_t* attr);
// Writes a buffer cell and, when it is in view and w owns the screen cell, the screen.
void win_put_cell(int16_t w, int16_t c, int16_t r, int16_t ch, int16_t attr);
void win_put_char(int16_t w, int16_t c, int16_t r, int16_t ch);
// Writes `len` characters of `text` (no control characters, no cursor move, no wrap) from
// buffer cell (col, row) on, cut at the end of the buffer line; the visible ones reach
// the screen.
void win_put_text_at(int16_t w, int16_t col, int16_t row, const char* text, int16_t attr,
                     int16_t len);
// The same with `count` copies of one character.
void win_fill_at(int16_t w, int16_t col, int16_t row, int16_t ch, int16_t attr,
                 int16_t count);
// Screen cell (x, y) to the buffer cell shown there, and back.
void win_screen_to_cell(int16_t w, int16_t x, int16_t y, int16_t* col, int16_t* row);
void win_cell_to_screen(int16_t w, int16_t col, int16_t row, int16_t* x, int16_t* y);

// ---- Character and string output (through the window's output handler) -------------------

// One character with the window's attribute (or `attr`); then the view and hardware cursor
// follow the text cursor. Returns the handler's result.
int16_t win_putc(int16_t w, int16_t ch);
int16_t win_putc_attr(int16_t w, int16_t ch, int16_t attr);
// A NUL-terminated text.
void win_puts(int16_t w, const char* text);
void win_puts_attr(int16_t w, int16_t attr, const char* text);
// printf-style, at most FMT_BUF_SIZE - 1 characters (longer results are cut).
void win_printf(int16_t w, const char* format, ...) __attribute__((format(printf, 2, 3)));
void win_printf_attr(int16_t w, int16_t attr, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Up to `max` characters of text (fewer at its NUL).
void win_write(int16_t w, const char* text, int16_t max);
void win_write_attr(int16_t w, int16_t attr, const char* text, int16_t max);

// ---- Scrolling and clearing ----------------------------------------------------------------

constexpr int16_t WIN_SCROLL_UP = 0;
constexpr int16_t WIN_SCROLL_DOWN = 1;
constexpr int16_t WIN_SCROLL_LEFT = 2;
constexpr int16_t WIN_SCROLL_RIGHT = 3;
// Scrolls the buffer rectangle (inclusive bounds) n cells in direction dir, blanks (spaces)
// in `attr` coming in; n = 0, or n beyond the rectangle, blanks the whole rectangle. The
// contents are redrawn with the WIN_OPT_SCROLL effect; the text cursor stays.
void win_scroll_region(int16_t w, int16_t dir, int16_t n, int16_t left, int16_t top,
                       int16_t right, int16_t bottom, int16_t attr);
// Blanks the whole buffer in the window's attribute and homes the cursor.
void win_clear(int16_t w);
// Rows r.. move down one row (row r becomes blank) / rows r+1.. move up one row.
void win_insert_line(int16_t w, int16_t r);
void win_delete_line(int16_t w, int16_t r);

// ---- Output handlers and output flags -----------------------------------------------------

// Teletype output of one character (0..255) at the text cursor: BEL, BS, TAB, LF, VT, FF
// and CR act, other codes are shown; wraps, inserts and scrolls as the flags say. Returns
// ch, or 0 for ch = 0 (nothing done). Does not move the hardware cursor.
int16_t win_tty_putc(int16_t w, int16_t ch, int16_t attr);
// Escape-sequence output: interprets cursor, erase, insert/delete, colour and mode
// sequences, passing other characters to win_tty_putc. Sequences may span calls.
int16_t win_ansi_putc(int16_t w, int16_t ch, int16_t attr);
// Parses the parameter text of a sequence ("5;10") into up to 10 numbers; the count, or
// -1 when malformed (a ';' at the start or after another ';', more than 10 numbers).
constexpr int WIN_CSI_MAX_PARAMS = 10;
int16_t win_parse_csi_params(const char* text, int16_t* values);

// Flag setters: value -1 only queries; each returns the previous value.
int16_t win_set_dim(int16_t w, int16_t value);        // 0 also sets 08h in a non-zero attr
int16_t win_set_bell(int16_t w, int16_t value);
int16_t win_set_wrap(int16_t w, int16_t value);
int16_t win_set_newline(int16_t w, int16_t value);    // LF, VT, FF also return to column 0
int16_t win_set_overwrite(int16_t w, int16_t value);  // 0 = insert mode
