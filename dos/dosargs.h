#pragma once
// The programs' edges as Linux tools: the options every program takes before its own
// arguments (--help, -h, --version, and "--" to end them), and diagnostics on
// standard error.
#include <cstdio>

// What a program says about itself. Its --help is the usage, what the program does
// (`about`), the options every program takes, then `details`; each text is lines
// ended by a line feed, and the paragraphs are set apart by blank lines. A column of
// names in the help texts begins at column 2, its explanations at column 19, as in
// the options' paragraph.
struct DosProgram {
  const char* name;     // the command's name: "qvstat"
  const char* version;  // the program's own version, the one its banner shows
  const char* usage;    // the synopsis
  const char* about;    // what the program does, and its arguments
  const char* details;  // where its output goes, the environment, the exit statuses
};

// Returned by dos_options when the program is to run on its arguments.
constexpr int DOS_RUN = -1;

// Takes the options out of the command line. Every word that begins with "-" and is
// not "-" alone is an option, up to a word "--", which ends them and is dropped;
// the words after it are arguments whatever they look like. The first option decides:
// "--help" or "-h" prints the help on standard output, "--version" one
// line with the program's and the project's versions; both return 0 (1 when standard
// output cannot be written). Any other option is refused with the usage on standard
// error: 1. Without an option DOS_RUN, and argv[1 .. *argc - 1] holds the arguments
// in their order, argv[*argc] null.
int dos_options(const DosProgram* program, int* argc, char** argv);

// The project's version, as the build defines it.
const char* dos_project_version();

// One diagnostic line: flushes `out` first, so that what the program printed before
// it shows before it on a shared terminal, then writes the message and a line end
// on `err`.
void dos_error(FILE* out, FILE* err, const char* format, ...) __attribute__((format(printf, 3, 4)));
