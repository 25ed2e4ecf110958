#pragma once
// Helpers shared by the qvstat sources; not part of the module's interface.
#include <array>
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

inline uint64_t usage_load8(const char* p) {
  uint64_t w;
  memcpy(&w, p, 8);
  return w;
}

// The keywords, found by their first four characters (they differ for all seven):
// a multiplication picks the one candidate's entry, and the text is compared with it
// under a mask, two words at a time.
struct UsageKeyword {
  uint64_t text[2];  // the keyword's bytes as they stand in memory, zero behind it
  uint64_t mask[2];  // all ones over the keyword's bytes
  int32_t len;
  int32_t keyword;  // KW_NONE for the one entry that no keyword takes
};

// The entry of a text whose first four characters are b0 to b3.
constexpr uint32_t usage_keyword_slot(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
  return ((b0 | b1 << 8 | b2 << 16 | b3 << 24) * 0x28B7BC6Fu) >> 29;
}

constexpr std::array<UsageKeyword, 8> usage_keyword_table() {
  const char* const words[] = {"Begin session", "End session", "Connect", "Online", "Offline", "Receive", "Send"};
  std::array<UsageKeyword, 8> table = {};
  for (UsageKeyword& k : table) k.keyword = KW_NONE;
  for (int kw = 0; kw < 7; kw++) {
    const char* w = words[kw];
    UsageKeyword& k = table[usage_keyword_slot(static_cast<unsigned char>(w[0]), static_cast<unsigned char>(w[1]),
                                              static_cast<unsigned char>(w[2]), static_cast<unsigned char>(w[3]))];
    k.keyword = kw;
    for (; w[k.len] != '\0'; k.len++) {
      int shift = std::endian::native == std::endian::little ? 8 * (k.len % 8) : 56 - 8 * (k.len % 8);
      k.text[k.len / 8] |= uint64_t{static_cast<unsigned char>(w[k.len])} << shift;
      k.mask[k.len / 8] |= uint64_t{0xFF} << shift;
    }
  }
  return table;
}

inline constexpr std::array<UsageKeyword, 8> USAGE_KEYWORDS = usage_keyword_table();

// Each keyword has an entry of its own (none was written over by another).
constexpr bool usage_keywords_apart() {
  int taken = 0;
  for (const UsageKeyword& k : USAGE_KEYWORDS) taken += k.keyword != KW_NONE;
  return taken == 7;
}
static_assert(usage_keywords_apart());

// The KW_ index of the keyword a text of len characters begins with, or KW_NONE. 16
// bytes must be readable at text.
inline int usage_keyword_of(const char* text, int32_t len) {
  auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
  const UsageKeyword& k = USAGE_KEYWORDS[usage_keyword_slot(byte(0), byte(1), byte(2), byte(3))];
  uint64_t differ = ((usage_load8(text) ^ k.text[0]) & k.mask[0]) | ((usage_load8(text + 8) ^ k.text[1]) & k.mask[1]);
  return differ == 0 && len >= k.len ? k.keyword : KW_NONE;
}

// A BBS name as the table keys it: cut to the field and padded with zero bytes, so
// that names compare and hash as whole words.
struct NameKey {
  uint64_t words[4];
};

// The key of a name of at most max_chars characters that ends there or at a zero
// byte; 32 bytes must be readable at it (a line of a span has them behind it, a
// slot's name field its counters).
NameKey usage_name_key(const char* name, int32_t max_chars);
uint32_t usage_name_hash(const NameKey* key);

// Finds the slot of an exact (case-sensitive) name by its key and hash, or takes the
// next free slot for it; the table grows when it would lose its last free slot. The
// slot index, or -1 when a larger table could not be allocated.
int32_t usage_bbs_slot(const NameKey* key, uint32_t hash);

// Sorts the used slots by name, case-insensitively; names that differ only in case
// keep a fixed order (by character code) so the report is the same on every run.
void usage_bbs_sort();

// Releases a grown table and returns to the static slots, all free.
void usage_bbs_reset();
