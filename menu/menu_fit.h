#pragma once
// A line of text fitted to a width without cutting a word: a status line or a question
// that is too long keeps its words whole and ends in a marker where it was shortened.
#include <cstddef>

constexpr char MENU_FIT_MARK = '\xAF';  // the code page 437 "»" that marks a shortened text

// Writes `text` into out (size bytes, at least width + 1) in at most `width` characters.
// A longer text is shortened at a blank, the marker after its last word. When it ends in
// an answer after its last ": " (the keys of a question, a system's reason) that takes at
// most two thirds of the width, that answer is kept whole and the part before it is
// shortened.
// A single word longer than the width is cut all the same, the marker at its end.
void menu_fit_line(char* out, size_t size, const char* text, int width);
