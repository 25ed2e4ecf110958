#pragma once
// Sorting the phone directory by one of five keys.
#include <cstdint>

#include "phonedir/fonfile.h"

// Sort keys, in the order of the sort's question ("1" to "5").
constexpr int SORT_NAME = 0;
constexpr int SORT_PHONE = 1;
constexpr int SORT_BAUD = 2;
constexpr int SORT_CONNECTIONS = 3;
constexpr int SORT_LAST_CALL = 4;

// Sets the key and direction that fon_compare reads.
void fon_sort_order(int key, bool ascending);

// Order of two records under the current key and direction: negative when a goes
// before b, positive after, 0 equal. Empty entries, empty phone numbers and empty dates
// go last in both directions; ties are broken by name, ascending.
int16_t fon_compare(const PhoneEntry* a, const PhoneEntry* b);

// Selection sort of the 100 records in place; each memo moves with its record.
// Among equal records the one met first in the current order is taken first. With
// `from` (FON_RECORDS numbers), from[i] is the number (1-100) the entry that is number
// i + 1 now had before the sort, so that a caller can follow an entry through it.
void fon_sort(int key, bool ascending, int* from = nullptr);
