#pragma once
// The programs' messages on standard error: one diagnostic line, and the message about
// a file that could not be opened, created, read or written.
//
// Every such message names the path exactly as the user gave it (never the Linux path
// it was resolved to, never changed in case) and ends with the system's reason:
//
//   Cannot open usage file: C:\QV\USAGE.LOG: No such file or directory
//
// When the path begins with a drive letter that no QV_DRIVE_X maps, the reason alone
// would send the user looking for a missing file, so a second line names the drive and
// the variable that maps it (dos/dosfail.h):
//
//   drive C: is not mapped (set QV_DRIVE_C)
//
// The message stem is the program's own words before the path ("Cannot open usage
// file: "), so what scripts look for keeps matching.
#include <cstddef>
#include <cstdio>

// One diagnostic line: flushes `out` first, so that what the program printed before
// it shows before it on a shared terminal, then writes the message and a line end
// on `err`.
void app_error(FILE* out, FILE* err, const char* format, ...) __attribute__((format(printf, 3, 4)));

// "<stem><path>: <reason>" into out, cut to fit and always terminated; err 0 leaves
// ": <reason>" out. For programs that show the text themselves (on their screen).
void app_fail_text(char* out, size_t size, const char* stem, const char* path, int err);

// Prints the message as one line on `err` after flushing `out` (as app_error does),
// then the drive hint as a second line when the path's drive is unmapped.
void app_fail(FILE* out, FILE* err, const char* stem, const char* path, int err_no);
