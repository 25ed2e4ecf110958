#pragma once
// qvphone's command-line forms besides the sort: the directory listed, written out as
// CSV, and read in from CSV. Each returns the program's exit status (fonsort.h).
#include <cstddef>

// The status of a refused CSV file or option, or of output that could not be written
// (the same as a wrong call's, FON_EXIT_USAGE).
constexpr int FON_EXIT_REFUSED = 1;

struct DosOptionUses;

// Runs the form that qvphone's own options (--list, --export, --all, --import) ask
// for on the arguments left (argv[1] the directory); a wrong combination is refused
// with FON_EXIT_USAGE.
int fon_command(const DosOptionUses* uses, int argc, char** argv);

// Loads the directory and its memo file as the sort does, with its messages on
// standard error: FON_EXIT_OK, or FON_EXIT_NO_DIRECTORY.
int fon_open(const char* path);
// The memo file's path for the directory path, for messages: the directory's own when
// it has none.
void fon_memo_path_for_message(const char* path, char* out, size_t out_size);

// --list: a table of the entries in use on standard output, UTF-8, at most `width`
// columns wide (names are cut to fit, with a marker).
int fon_list(const char* path, int width);
// --export [--all]: the entries in use, or all 100, as CSV on standard output.
int fon_export(const char* path, bool all);
// --import: the rows of the CSV file csv_path ("-": standard input) into the
// directory, every value checked before either file is written.
int fon_import(const char* csv_path, const char* path);
