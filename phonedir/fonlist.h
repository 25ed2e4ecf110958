#pragma once
// The directory's entries in use as a table for the terminal or a pipe.
#include <cstdio>

// Writes the table of the entries in use to out, UTF-8, one entry a line under a line
// of headings, at most `width` columns wide (names are cut to fit, with a marker).
// 0, or -1 when out could not be written (errno says why).
int fon_list_put(FILE* out, int width);
