#pragma once
// qvphone's forms on the command line, on the phone directory module (phonedir/) and,
// with --edit, its editor (phoneedit/): the sort's three questions, the directory
// listed, written out as CSV and read in from CSV. Each prints its own messages and
// returns the program's exit status.
#include <cstdio>

constexpr const char* QVPHONE_VERSION = "1.00";  // the banner's and --version's

// Exit statuses of qvphone.
constexpr int QVPHONE_EXIT_OK = 0;            // "Finished", after a save or a chosen Quit
constexpr int QVPHONE_EXIT_USAGE = 1;         // not exactly one argument
constexpr int QVPHONE_EXIT_NO_DIRECTORY = 2;  // the directory could not be opened
constexpr int QVPHONE_EXIT_SAVE_FAILED = 3;   // the directory or memo file could not be written
constexpr int QVPHONE_EXIT_END_OF_INPUT = 4;  // input ended at a question: nothing saved
// The status of a refused CSV file or option, or of output that could not be written
// (the same as a wrong call's, QVPHONE_EXIT_USAGE).
constexpr int QVPHONE_EXIT_REFUSED = 1;

struct AppOptionUses;
struct AppProgram;

// The sort of the directory at path: three one-key questions on standard output
// (after the banner, once the directory is open), keys from dos_getch, failures on
// standard error.
int qvphone_sort_main(const char* path);

// Refuses, with the usage, own options that do not go together: two of --list,
// --export and --import, one given twice, --all without --export. QVPHONE_EXIT_OK when
// they do (--edit is checked by the main).
int qvphone_check_forms(const AppProgram* program, const AppOptionUses* uses);
// Runs the form that qvphone's own options (--list, --export, --all, --import) ask
// for on the directory at path.
int qvphone_command(const AppOptionUses* uses, const char* path);

// --list: a table of the entries in use on standard output, UTF-8, at most `width`
// columns wide (names are cut to fit, with a marker).
int qvphone_list(const char* path, int width);
// --export [--all]: the entries in use, or all 100, as CSV on standard output.
int qvphone_export(const char* path, bool all);
// --import: the rows of the CSV file csv_path ("-": standard input) into the
// directory, every value checked before either file is written.
int qvphone_import(const char* csv_path, const char* path);
// --edit: the directory loaded as every form loads it, then the editor's screens.
int qvphone_edit(const char* path);

// What a form will do with the files it opens.
enum QvphoneUse {
  QVPHONE_READ,         // --list, --export: nothing is written
  QVPHONE_SAVE_ASKING,  // the sort: a save the user may still refuse with Q
  QVPHONE_SAVE,         // --import: never asks
  QVPHONE_EDIT,         // --edit: asks, on a terminal, whether to wait for another program
};
// Loads the directory and its memo file, with the messages and notes on standard
// error, as every form does: QVPHONE_EXIT_OK, or QVPHONE_EXIT_NO_DIRECTORY. A form that
// will save first checks both files (dos_save_target_check): one that is no regular
// file gives "Cannot save phone directory: <path>: not a regular file" (or "Cannot
// save memo file: ...") and QVPHONE_EXIT_SAVE_FAILED, nothing read; then it takes the
// directory's lock, finishes or undoes a change cut short and removes stale temporary
// files (app/app_guard.h), QVPHONE_EXIT_SAVE_FAILED when the lock is not had. A form that
// only reads does the same but for the temporary files, and only when a journal is
// there. A memo file with CR line ends is refused for QVPHONE_SAVE and QVPHONE_EDIT
// (status QVPHONE_EXIT_NO_DIRECTORY), named in a note for the others.
int qvphone_open(const char* path, QvphoneUse use);
// The directory alone into the buffer (fon_load), with its messages: "Cannot open
// phone directory: <path>: <reason>", "qvphone: <path>: not a phone directory: ...",
// or the note "qvphone: <path>: LF line ends read as CR LF". 0, or -1.
int qvphone_load(const char* path);
// The memo file beside the directory (fon_memo_load), each line a save would drop or
// cut told as "qvphone: <memo path>:<line>: ..." on the stream of qvphone_memo_notes;
// fon_memo_load's result.
int qvphone_memo_load(const char* path);
// "Cannot save memo file: <memo path>: <reason>", and when the directory went in
// without it and could not be put back (split), a second line that says which file
// is new and which old.
void qvphone_tell_memo_failed(const char* path, int err, bool split);
// Where qvphone_memo_load tells about the lines a save would drop or cut: standard
// error unless set; null tells nothing.
void qvphone_memo_notes(FILE* err);
