#pragma once
// The line the writer makes of a line whose key it owns: the user's text around the
// value is kept, only the value changes.
#include <cstddef>
#include <cstdint>

// The setting code of the key that a line piece sets, as the writer takes the key (0:
// the line sets no key of the table), with the key as the line spells it (case kept,
// without blanks or quotes around it) in `key` (CFG_TOKEN_SIZE bytes) and the index
// right after its "=" in *after_equals.
int16_t cfg_line_key(const char* line, char* key, int* after_equals);

// The longest line cfg_owned_line makes: a piece of the old line, a value, the blanks
// that keep a comment's column, a comment and the line end.
constexpr int CFG_OWNED_LINE_MAX = 400;

// Makes the new text of the owned line `line` (a piece of `len` bytes as the reader
// reads it, which may end in a line feed) with `value` in place of the old value.
// `after_equals` is the index right after the key's "=". Kept as they were: the text
// up to and including the "=" and the blanks right after it (leading blanks, the key
// as spelled, quotes around it, blanks before "="), and a comment, from the first "%"
// outside double quotes after the "=" (the tokenizer's quote and escape rules) to the
// line's end. Between the value and the comment: nothing when the old line had no
// blank before the "%"; else the blanks that keep the comment's old column when at
// least one is left, or exactly one blank. Without a comment the line ends right after
// the value. The new line always ends in a line feed. Returns its length.
int cfg_owned_line(const char* line, size_t len, int after_equals, const char* value,
                   char* out);
