#pragma once
// Shared by the files of the phone directory module only.
#include "dos/dosfile.h"

// The 11200 bytes of the record buffer.
char* fon_buffer();
// Reads up to 11200 bytes into the buffer and closes f. 0, or -1 on a read error.
int fon_read_whole(DosFile* f);
// Replaces the file at path with the buffer's 11200 bytes. 0, or -1 (old file intact).
int fon_write_whole(const char* path);
// Writes the memo file's lines, one per non-empty memo, ascending, to f. 0, or -1.
int fon_memo_write(DosFile* f);
