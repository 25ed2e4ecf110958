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

// Every line a program writes on standard error begins with its name ("qvstat: "), so
// that what a script or a pipeline of programs prints says who said it. app_options
// sets the name from the program's own table; a text that begins with the name and
// ": " already is printed as it is.
void app_set_program(const char* name);
// The name set, or "" (nothing is put before a message then).
const char* app_program();
// `text` as one line on `err`, the program's name before it, flushed.
void app_print_line(FILE* err, const char* text);

// One diagnostic line: flushes `out` first, so that what the program printed before
// it shows before it on a shared terminal, then writes the message (after the
// program's name) and a line end on `err`.
void app_error(FILE* out, FILE* err, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Flushes standard output: 0 when everything printed there was written; else 1 after
// "<program>: cannot write <what>: <reason>" on standard error (a full disk, a closed
// pipe), so that a failed write never passes for a run that printed nothing.
int app_output_written(const char* what);

// "<stem><path>: <reason>" into out, cut to fit and always terminated; err 0 leaves
// ": <reason>" out. For programs that show the text themselves (on their screen).
void app_fail_text(char* out, size_t size, const char* stem, const char* path, int err);

// Prints the message as one line on `err` after flushing `out` (as app_error does),
// then the drive hint as a second line when the path's drive is unmapped.
void app_fail(FILE* out, FILE* err, const char* stem, const char* path, int err_no);

// The same for a file that could not be saved: the reason as dos_save_reason gives it,
// which names the folder when no file could be created there.
void app_save_fail_text(char* out, size_t size, const char* stem, const char* path, int err);
void app_save_fail(FILE* out, FILE* err, const char* stem, const char* path, int err_no);
