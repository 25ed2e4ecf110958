#pragma once
// The line the writer makes of a line whose key it owns: the user's text around the
// value is kept, only the value changes.
#include "install/cfg_scan.h"

// The longest line cfg_owned_line makes: a piece of the old line, a value, the blanks
// that keep a comment's column, a comment and the line end.
constexpr int CFG_OWNED_LINE_MAX = 400;

// Makes the new text of the owned line `piece` (as the scanner found it; it may end in
// a line feed) with `value` in place of the old value. Kept as they were: the text
// before the value (leading blanks, the key as spelled, quotes around it, blanks
// before and after the "="), and the comment, to the line's end. Between the value
// and the comment: nothing when the old line had no blank before the "%"; else the
// blanks that keep the comment's old column when at least one is left, or exactly one
// blank. Without a comment the line ends right after the value. The new text ends in a
// line feed when the piece did (a piece of a longer line runs on into the next piece),
// or when the value ends in an escape that needs it. Returns its length.
int cfg_owned_line(const CfgPiece& piece, const char* value, char* out);
