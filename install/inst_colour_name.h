#pragma once
// The words for a text attribute, as the colour picker names the colour under its marker.
#include <cstddef>

// "light red on blue (1Ch)": the foreground and background by their PC names and the
// attribute in hexadecimal. Bit 7 is named as the adapter shows it: with blinking on
// ("yellow on blue, blinking (9Eh)"), else as a bright background ("yellow on light
// blue, bright background (9Eh)").
void inst_colour_name(char* out, size_t size, int attr, bool blink);
