#pragma once
// Messages about a file that could not be opened, created, read or written.
//
// Every such message names the path exactly as the user gave it (never the Linux path
// it was resolved to, never changed in case) and ends with the system's reason:
//
//   Cannot open usage file: C:\QV\USAGE.LOG: No such file or directory
//
// When the path begins with a drive letter that no QV_DRIVE_X maps, the reason alone
// would send the user looking for a missing file, so a second line names the drive and
// the variable that maps it:
//
//   drive C: is not mapped (set QV_DRIVE_C)
//
// The message stem is the program's own words before the path ("Cannot open usage
// file: "), so what scripts look for keeps matching.
#include <cstddef>
#include <cstdio>

// An errno value of this layer besides the system's: the file exists and the user
// running the program may not write it (dos_save_begin and dos_save_check give it).
// dos_strerror names it; strerror does not know it.
constexpr int DOS_EREADONLY = 0x4000;

// The text of the hint line's size, terminator included, at most.
constexpr size_t DOS_DRIVE_HINT_SIZE = 48;

// The system's reason for an errno value (as strerror gives it); DOS_EREADONLY gives
// "Permission denied (the file is read-only)".
const char* dos_strerror(int err);

// The drive letter ('C', upper case) when path begins with "X:" and no QV_DRIVE_X
// (set and not empty) maps it; 0 otherwise.
char dos_unmapped_drive(const char* path);

// "drive C: is not mapped (set QV_DRIVE_C)" into out when the path's drive is
// unmapped: returns 1. Otherwise out is empty and the result 0.
int dos_drive_hint(const char* path, char* out, size_t size);

// "<stem><path>: <reason>" into out, cut to fit and always terminated; err 0 leaves
// ": <reason>" out. For programs that show the text themselves (on their screen).
void dos_fail_text(char* out, size_t size, const char* stem, const char* path, int err);

// Prints the message as one line on `err` after flushing `out` (as dos_error does),
// then the drive hint as a second line when the path's drive is unmapped.
void dos_fail(FILE* out, FILE* err, const char* stem, const char* path, int err_no);
