#pragma once
// Helpers shared by the qvstat sources; not part of the module's interface.
#include <cstdint>
#include <cstring>

#include "usagestat/usage.h"

// The text at column col of a line, or the empty tail when the line is shorter:
// fields are read from fixed columns, never past the end of the text.
inline const char* usage_column(const char* line, int32_t len, int32_t col) {
  return col <= len ? line + col : line + len;
}

// Adds to a 32-bit total, wrapping around as a 32-bit count does.
inline void usage_add32(int32_t* total, int64_t value) {
  *total = static_cast<int32_t>(static_cast<uint32_t>(*total) + static_cast<uint32_t>(value));
}

// Finds the slot of an exact (case-sensitive) name, or takes the next free slot for
// it; the table grows when it would lose its last free slot. The slot index, or -1
// when a larger table could not be allocated.
int32_t usage_bbs_slot(const char* name);

// Sorts the used slots by name, case-insensitively; names that differ only in case
// keep a fixed order (by character code) so the report is the same on every run.
void usage_bbs_sort();

// Releases a grown table and returns to the static slots, all free.
void usage_bbs_reset();
