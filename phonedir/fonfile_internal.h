#pragma once
// Shared by the files of the phone directory module only.
#include "dos/dosfile.h"
#include "phonedir/foncheck.h"

// The 11200 bytes of the record buffer.
char* fon_buffer();
// Reads the directory into the buffer, checks its format and closes f: up to 11200
// bytes (bytes past a short file keep what the buffer held), the rest only looked at.
// A directory with LF line ends is turned into CR LF records. 0 when the file was read
// (check->format says what it is), or -1 on a read error (errno says why).
int fon_read_checked(DosFile* f, FonCheck* check);
// True (errno DOS_ENOTREG) when the file at path is there but is no regular file: a
// device or FIFO would block the read or never end, so nothing reads it.
bool fon_not_regular(const char* path);
// Replaces the file at path with the buffer's 11200 bytes. 0, or -1 (old file intact).
int fon_write_whole(const char* path);
// Writes the memo file's lines, one per non-empty memo, ascending, to f. 0, or -1.
int fon_memo_write(DosFile* f);
// Whether the memo file began with a UTF-8 byte-order mark (written again on saving).
bool fon_memo_bom();
void fon_memo_set_bom(bool bom);
