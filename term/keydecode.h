#pragma once
// The key decoder: terminal input bytes in, PC key words out. A pure state machine
// with no input or clock of its own, so that it can be tested from tables.
//
// Feed it every byte as it arrives. While term_keydec_waiting() is true the bytes so
// far may begin a longer sequence (a lone Esc may still become an arrow key); the
// reader then waits a short time (ESCDELAY) for the next byte and, when none comes,
// calls term_keydec_timeout(). A sequence it does not know is dropped whole; so is a
// mouse report, unless the decoder was asked for mouse events (TERM_KEYDEC_MOUSE).
#include <cstdint>

constexpr int TERM_KEY_NONE = -2;   // this byte completed no key
constexpr int TERM_KEY_MOUSE = -3;  // this byte completed a mouse report: term_keydec_mouse
// This byte completed a character that code page 437 lacks (only with
// TERM_KEYDEC_UNMAPPED; otherwise such a character is dropped).
constexpr int TERM_KEY_UNMAPPED = -4;

// Bracketed paste (mode 2004): the terminal brackets pasted text with CSI 200 ~ and
// CSI 201 ~. Between the two every byte is text and never a key: the decoder gives each
// character as TERM_KEY_PASTED + its code page 437 code (a Tab as a blank), a line end
// (CR, LF or CR LF) as TERM_KEY_PASTED_LINE_END, and a control character, a character
// the code page lacks or broken UTF-8 as TERM_KEY_PASTED_DROPPED.
constexpr int TERM_KEY_PASTE_START = -5;
constexpr int TERM_KEY_PASTE_END = -6;
constexpr int TERM_KEY_PASTED = 0x10000;
constexpr int TERM_KEY_PASTED_LINE_END = 0x10100;
constexpr int TERM_KEY_PASTED_DROPPED = 0x10101;

// Flags for term_keydec_init.
constexpr int TERM_KEYDEC_LF_IS_ENTER = 0x01;  // LF is Enter (input from a pipe or file)
// Esc before a byte that begins no sequence is the Esc key, and that byte the next
// key; without this flag it is Alt with that key. For input from a pipe or file, where
// how soon one byte follows another means nothing.
constexpr int TERM_KEYDEC_ESC_ALONE = 0x02;
// Mouse reports give TERM_KEY_MOUSE instead of being dropped.
constexpr int TERM_KEYDEC_MOUSE = 0x04;
// A character without a code page 437 code gives TERM_KEY_UNMAPPED instead of nothing,
// so that a program can refuse it aloud.
constexpr int TERM_KEYDEC_UNMAPPED = 0x08;

// A mouse report. Terminals send three encodings, all decoded: SGR (CSI < b ; x ; y M,
// and m for a release), the X10/normal one (CSI M and three bytes of 32 + value) and
// urxvt's (CSI b ; x ; y M, b with 32 added).
enum TermMouseAction : uint8_t {
  TERM_MOUSE_PRESS,
  TERM_MOUSE_RELEASE,
  TERM_MOUSE_DRAG,  // moved with a button held
  TERM_MOUSE_MOVE,  // moved with no button held (only with tracking of every move)
  TERM_MOUSE_WHEEL_UP,
  TERM_MOUSE_WHEEL_DOWN,
  TERM_MOUSE_WHEEL_LEFT,
  TERM_MOUSE_WHEEL_RIGHT,
};

// Buttons; 3-6 are the terminal's extra buttons 8-11.
constexpr int TERM_MOUSE_LEFT = 0;
constexpr int TERM_MOUSE_MIDDLE = 1;
constexpr int TERM_MOUSE_RIGHT = 2;
// No button: a move, a wheel, or a release in the X10 and urxvt encodings, which do not
// say which button was let go.
constexpr int TERM_MOUSE_NO_BUTTON = -1;

struct TermMouse {
  TermMouseAction action;
  int button;    // TERM_MOUSE_LEFT ... or TERM_MOUSE_NO_BUTTON
  int mods;      // TERM_MOD_SHIFT | TERM_MOD_ALT | TERM_MOD_CTRL (term/keymap.h)
  int col, row;  // the terminal cell, 0-based from the top left; may lie beyond any screen
};

constexpr int TERM_KEYDEC_SEQ_MAX = 32;  // longest sequence kept; longer ones are dropped

struct TermKeyDecoder {
  int flags;
  int state;
  int need;       // UTF-8: continuation bytes still to come; X10 mouse report: its bytes
  uint32_t code;  // UTF-8: the code point so far
  uint32_t least; // UTF-8: the smallest code point of this length (longer forms are invalid)
  int queued;     // a second key completed by the same byte, or TERM_KEY_NONE
  int len;        // bytes of a CSI or SS3 sequence after its introducer
  uint8_t seq[TERM_KEYDEC_SEQ_MAX];
  TermMouse mouse;  // the last mouse report
  bool pasting;     // between the start and the end of a bracketed paste
  bool paste_cr;    // the last pasted byte was CR (an LF after it is the same line end)
};

void term_keydec_init(TermKeyDecoder* d, int flags);

// The key word that this byte completes (0..FFFFh), TERM_KEY_MOUSE, TERM_KEY_UNMAPPED,
// one of the paste results above, or TERM_KEY_NONE.
//
// A key word tells a key from a character typed: Esc, Tab, Backspace, Enter and the Ctrl
// letters carry their scan codes (011Bh, 0F09h, 0E08h, 1C0Dh, 1E01h ...), while a typed
// character whose code page 437 code lies below 32 or is 7Fh (U+263A for 01h ... U+2302
// for 7Fh) has scan code 0, as the PC gives a character entered on the keypad with Alt:
// term_key_is_glyph tells them apart.
int term_keydec_feed(TermKeyDecoder* d, uint8_t byte);

// The mouse report that the last feed completed (valid after TERM_KEY_MOUSE).
TermMouse term_keydec_mouse(const TermKeyDecoder* d);

// A second key that the last byte completed (with TERM_KEYDEC_ESC_ALONE: Esc, then the
// key of the byte after it; in a paste: the byte after a broken sequence), or
// TERM_KEY_NONE. Call it after every feed that
// returned a key, before feeding more.
int term_keydec_next(TermKeyDecoder* d);

// True while the bytes fed so far are an unfinished sequence.
bool term_keydec_waiting(const TermKeyDecoder* d);

// No byte came in time: the key of the bytes held (Esc for a lone Esc, Alt+[ for
// Esc [, Alt+O for Esc O), or TERM_KEY_NONE when they are dropped.
int term_keydec_timeout(TermKeyDecoder* d);

// The code page 437 code of a Unicode character, or -1 when it has none. Code points
// below 128 give themselves; the PC's symbols (U+263A for 1 ... U+2302 for 127) give
// their codes too, so a typed "\u2665" is the key word 0003h, as the PC gives character 3
// entered on the keypad with Alt.
int term_unicode_to_cp437(uint32_t code_point);

// True for the key word of a typed character whose code lies below 32 or is 7Fh: text,
// never the key that sends that control code.
inline bool term_key_is_glyph(int key) {
  int ch = key & 0xFF;
  return key >= 0 && (key & 0xFF00) == 0 && ((ch >= 1 && ch < 32) || ch == 0x7F);
}
