/*
 * Splits a text attribute into two indexes into one table of sixteen names and prints both names
 * with the byte in hexadecimal.
 */
#include "install/inst_colour_name.h"

#include <cstdio>

namespace {

const char* const PC_COLOUR_NAMES[16] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",
    "brown",     "light grey", "dark grey",   "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",   "white",
};

}  // namespace

void inst_colour_name(char* out, size_t size, int attr, bool blink) {
  // Keeps attr >> 4 within the table's 0 to 15.
  attr &= 0xFF;
  const char* fore = PC_COLOUR_NAMES[attr & 15];
  bool bit7 = attr & 0x80;
  // C4h gives 12, light red, with blinking off, but 4, red, with it on.
  int back = bit7 && !blink ? attr >> 4 : (attr >> 4) & 7;
  const char* note = !bit7 ? "" : (blink ? ", blinking" : ", bright background");
  std::snprintf(out, size, "%s on %s%s (%02Xh)", fore, PC_COLOUR_NAMES[back], note, attr);
}
