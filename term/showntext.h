#pragma once
// What a message shows of a text the user gave.
#include <cstddef>

// Control characters, DEL and bytes that are not UTF-8 as escapes (\n, \r, \x01), so
// that a value that differs from another only by an invisible character shows the
// difference; UTF-8 text as it is (a no-break space stays one). A text longer than
// `shown_max` bytes is cut at a character's start and ends in a marker. Always
// terminated; an out_size of 4 * shown_max + 16 holds the whole result.
void term_shown_text(const char* text, size_t len, size_t shown_max, char* out, size_t out_size);
