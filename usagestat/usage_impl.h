#pragma once
// Helpers shared by the qvstat sources; not part of the module's interface.
#include <bit>
#include <cstdint>
#include <cstring>

#include "dos/dosstr.h"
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

// Two-digit years: 80-99 are 1980-1999, 00-79 are 2000-2079. Any other value is
// read as an offset from 1900, as the field has always been read.
inline int16_t usage_year_from_field(int16_t yy) {
  int32_t base = (yy >= 0 && yy < 80) ? 2000 : 1900;
  return static_cast<int16_t>(base + yy);
}

// Days from 1 January 1970 to a date; usage_seconds counts on from midnight.
int64_t usage_days(const UsageDate* date);

inline int32_t usage_time_seconds(const UsageTime* time) {
  return time->hours * 3600 + time->minutes * 60 + time->seconds;
}

inline bool usage_is_digit(char c) { return c >= '0' && c <= '9'; }

// A field read as atoi reads it, the usual two digits without a call.
inline int16_t usage_field(const char* s) {
  if (usage_is_digit(s[0]) && usage_is_digit(s[1]) && !usage_is_digit(s[2])) {
    return static_cast<int16_t>((s[0] - '0') * 10 + (s[1] - '0'));
  }
  return dos_atoi(s);
}

// A number read as atol reads it (32 bits, wrapping), plain digits without a call.
inline int32_t usage_long_field(const char* s) {
  if (!usage_is_digit(*s)) return dos_atol(s);
  uint32_t value = 0;
  for (; usage_is_digit(*s); s++) value = value * 10u + static_cast<uint32_t>(*s - '0');
  return static_cast<int32_t>(value);
}

// The first four characters of a text as one word, for comparing them at once.
constexpr uint32_t usage_word4(const char* s) {
  uint32_t b0 = static_cast<unsigned char>(s[0]), b1 = static_cast<unsigned char>(s[1]);
  uint32_t b2 = static_cast<unsigned char>(s[2]), b3 = static_cast<unsigned char>(s[3]);
  if constexpr (std::endian::native == std::endian::little) {
    return b0 | b1 << 8 | b2 << 16 | b3 << 24;
  } else {
    return b3 | b2 << 8 | b1 << 16 | b0 << 24;
  }
}

// The keyword a text of len characters begins with: its first four characters pick
// the one candidate (they differ for all seven), the rest must follow.
inline int usage_keyword_of(const char* text, int32_t len) {
  if (len < 4) return KW_NONE;
  uint32_t first;
  memcpy(&first, text, 4);
  auto rest = [&](const char* tail, int32_t n, int kw) {
    return len >= 4 + n && memcmp(text + 4, tail, static_cast<size_t>(n)) == 0 ? kw : KW_NONE;
  };
  switch (first) {
    case usage_word4("Begi"): return rest("n session", 9, KW_BEGIN_SESSION);
    case usage_word4("End "): return rest("session", 7, KW_END_SESSION);
    case usage_word4("Conn"): return rest("ect", 3, KW_CONNECT);
    case usage_word4("Onli"): return rest("ne", 2, KW_ONLINE);
    case usage_word4("Offl"): return rest("ine", 3, KW_OFFLINE);
    case usage_word4("Rece"): return rest("ive", 3, KW_RECEIVE);
    case usage_word4("Send"): return KW_SEND;
    default: return KW_NONE;
  }
}

// Finds the slot of an exact (case-sensitive) name, or takes the next free slot for
// it; the table grows when it would lose its last free slot. The slot index, or -1
// when a larger table could not be allocated. The name is cut to BBS_NAME_LEN - 1
// characters; 32 bytes must be readable at it (a line of usage_next_line has them
// behind its terminator).
int32_t usage_bbs_slot(const char* name);

// Sorts the used slots by name, case-insensitively; names that differ only in case
// keep a fixed order (by character code) so the report is the same on every run.
void usage_bbs_sort();

// Releases a grown table and returns to the static slots, all free.
void usage_bbs_reset();
