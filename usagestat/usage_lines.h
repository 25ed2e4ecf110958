#pragma once
// Lines of the usage log as DOS text: a CR LF pair ends a line like a lone LF, a
// Ctrl-Z ends the file, and only the first USAGE_LINE_MAX - 1 characters of a line
// are kept; the rest of a longer line is dropped, whatever it begins with.
//
// The file is read in large binary blocks and each line is handed out in place,
// without a copy, so the log is read at close to the speed of the disk cache.
#include <cstdint>

#include "dos/dosfile.h"

// Bytes that may be read (never used) past a line's terminator, so that a line can
// be searched a whole word or vector at a time.
constexpr int USAGE_LINE_SLACK = 64;

// Starts reading lines of an open file (any mode; it is read in binary blocks).
void usage_lines_start(DosFile* file);

// The next line, terminated, without its line end; its length in *len. Valid until
// the next call; USAGE_LINE_SLACK readable bytes follow its terminator. Null at the
// end of the file or after a read error.
char* usage_next_line(int32_t* len);
