#pragma once
// A bracketed paste as one piece of text: what the key decoder gives between the
// paste's start and end, gathered into code page 437 text with line ends as blanks.
#include <cstdint>

#include "term/keydecode.h"

constexpr int TERM_PASTE_MAX = 255;  // characters kept of one paste; the rest is dropped

struct TermPaste {
  uint8_t text[TERM_PASTE_MAX];  // code page 437 codes, never 0
  int len;
  // Something of the paste was left out: a character code page 437 lacks, a control
  // character, broken UTF-8, or text beyond TERM_PASTE_MAX.
  bool dropped;
  bool blank_pending;  // a line end after text: a blank before the next character
};

void term_paste_clear(TermPaste* p);

// Adds one result of the key decoder inside a paste (TERM_KEY_PASTED + code,
// TERM_KEY_PASTED_LINE_END or TERM_KEY_PASTED_DROPPED). The line ends between two pieces
// of text become one blank; line ends before the first text or after the last add
// nothing, so that a line copied with its line end pastes as the line.
void term_paste_add(TermPaste* p, int pasted);

// One byte of a paste (after its start, TERM_KEY_PASTE_START) through the decoder into
// the paste; true once it was the last byte of the paste's end.
bool term_paste_feed(TermPaste* p, TermKeyDecoder* d, uint8_t byte);
