#pragma once
// Sorting the phone directory, and the qvphone program around it.
#include <cstdint>

#include "phonedir/fonfile.h"

constexpr const char* FON_VERSION = "1.00";  // the banner's and --version's

// Sort keys, in the order of the program's menu ("1" to "5").
constexpr int SORT_NAME = 0;
constexpr int SORT_PHONE = 1;
constexpr int SORT_BAUD = 2;
constexpr int SORT_CONNECTIONS = 3;
constexpr int SORT_LAST_CALL = 4;

// Exit statuses of qvphone.
constexpr int FON_EXIT_OK = 0;          // "Finished", after a save or a chosen Quit
constexpr int FON_EXIT_USAGE = 1;       // not exactly one argument
constexpr int FON_EXIT_NO_DIRECTORY = 2;  // the directory could not be opened
constexpr int FON_EXIT_SAVE_FAILED = 3;   // the directory or memo file could not be written
constexpr int FON_EXIT_END_OF_INPUT = 4;  // input ended at a question: nothing saved

// Sets the key and direction that fon_compare reads.
void fon_sort_order(int key, bool ascending);

// Order of two records under the current key and direction: negative when a goes
// before b, positive after, 0 equal. Empty entries, empty phone numbers and empty dates
// go last in both directions; ties are broken by name, ascending.
int16_t fon_compare(const PhoneEntry* a, const PhoneEntry* b);

// Selection sort of the 100 records in place; each memo moves with its record.
// Among equal records the one met first in the current order is taken first.
void fon_sort(int key, bool ascending);

// The whole program: three one-key questions on standard output, keys from dos_getch,
// the usage line and failures on standard error. Returns the exit status.
int fon_main(int argc, char** argv);
