#pragma once
// One line of the memo file, as the memo reader takes it, and the notes about lines
// whose memo a save would drop or cut. For the memo reader only.
#include <cstddef>

enum FonMemoLineKind {
  FON_MEMO_LINE_MEMO,       // "<number>:<text>" with a number 1-100
  FON_MEMO_LINE_BLANK,      // nothing but blanks: nothing to lose
  FON_MEMO_LINE_NO_NUMBER,  // no digits where the entry number goes
  FON_MEMO_LINE_NO_COLON,   // a number but no colon after it
  FON_MEMO_LINE_RANGE,      // a number outside 1-100
};

struct FonMemoLine {
  FonMemoLineKind kind;
  int number;          // FON_MEMO_LINE_MEMO, _NO_COLON: the entry number (1-100)
  char digits[12];     // FON_MEMO_LINE_RANGE: the number as written, cut to fit
  const char* text;    // FON_MEMO_LINE_MEMO: the memo, up to the carriage return
  size_t len;          // its length, before it is cut to MEMO_MAX
  bool after_cr;       // more text follows the carriage return that ends the memo
};

// "<number>:<text>", leading colons skipped; the number may have blanks and a '+'
// before it, and anything up to the colon after its digits.
FonMemoLine fon_memo_parse(const char* line);

// What saving does to a line, kept as a note "<line no>: ..." for the caller to tell
// once the whole file has been read (fonfile.h): nothing for a memo kept whole or a
// blank line.
// earlier_line is the line of an earlier memo of the same entry that this one
// replaces (0: none, or it held nothing that is lost).
void fon_memo_note(int line_no, const FonMemoLine* line, int earlier_line);
// Forgets the notes kept.
void fon_memo_notes_forget();
