#pragma once
// Helpers shared by the qvstat sources; not part of the module's interface.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The rows of the transfer table, in its order.
struct UsageProtocolRow {
  const char* label;  // 12 characters
  char code;
};
inline constexpr UsageProtocolRow USAGE_PROTOCOL_ROW[] = {
    {"Zmodem      ", 'Z'}, {"SEAlink     ", 'S'}, {"Telink      ", 'T'},
    {"Ymodem      ", 'Y'}, {"Ymodem-G    ", 'G'}, {"Batch Ymodem", 'B'},
    {"Xmodem      ", 'X'}, {"Modem7      ", 'M'}, {"Xmodem-Relax", 'R'},
    {"CIS QuickB  ", 'C'}, {"External #1 ", '1'}, {"External #2 ", '2'},
};

constexpr std::array<bool, 256> usage_listed_codes() {
  std::array<bool, 256> listed = {};
  for (const UsageProtocolRow& row : USAGE_PROTOCOL_ROW) listed[static_cast<uint8_t>(row.code)] = true;
  return listed;
}
inline constexpr std::array<bool, 256> USAGE_LISTED_CODES = usage_listed_codes();

// Whether the transfer table has a row for a protocol code.
inline bool usage_protocol_listed(uint8_t code) { return USAGE_LISTED_CODES[code]; }

// The figures of a protocol's row; false when the row is not printed (all four 0).
struct UsageProtocolFigures {
  int32_t received;
  int32_t received_kbytes;
  int32_t sent;
  int32_t sent_kbytes;
};
bool usage_protocol_figures(char code, UsageProtocolFigures* figures);

// Whether the report prints the transfer table: only when there was transfer time.
inline bool usage_has_transfer_table() { return usage_totals.receive_seconds != 0 || usage_totals.send_seconds != 0; }

// The total line of the BBS table: the sums of its rows, and their number.
struct UsageBbsTotals {
  int32_t count;
  int32_t connections;
  int32_t online_seconds;
  int32_t received_kbytes;
  int32_t sent_kbytes;
};
UsageBbsTotals usage_bbs_totals();

// Two-digit years: 80-99 are 1980-1999, 00-79 are 2000-2079. Any other value is
// read as an offset from 1900, as the field has always been read.
inline int16_t usage_year_from_field(int16_t yy) {
  int32_t base = (yy >= 0 && yy < 80) ? 2000 : 1900;
  return static_cast<int16_t>(base + yy);
}

// Days from 1 January 1970 to a date; usage_seconds counts on from midnight.
int64_t usage_days(const UsageDate* date);

// The proleptic Gregorian calendar: days from 1 January 1970 to a day, and back.
int64_t usage_days_from_civil(int64_t y, int64_t m, int64_t d);
struct UsageCivil {
  int64_t year;
  int32_t month;  // 1-12
  int32_t day;    // 1-31
};
UsageCivil usage_civil_from_days(int64_t days);

// Division rounding down, also for a negative a (b > 0).
inline int64_t usage_floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0); }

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

// The two digits of n (0 to 99) at out, from a table.
inline void usage_put_pair(char* out, uint32_t n) {
  static constexpr char PAIRS[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  memcpy(out, PAIRS + 2 * n, 2);
}

// The two digits of n (0 to 99) written to end before end; their first.
inline char* usage_pair_before(char* end, uint32_t n) {
  usage_put_pair(end - 2, n);
  return end - 2;
}

// The decimal digits of n written to end before end, two a step; the first.
inline char* usage_digits_before(char* end, uint32_t n) {
  for (; n >= 100; n /= 100) end = usage_pair_before(end, n % 100);
  if (n >= 10) return usage_pair_before(end, n);
  *--end = static_cast<char>('0' + n);
  return end;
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

// The keywords by their KW_ index.
constexpr const char* USAGE_KEYWORD_TEXT[] = {"Begin session", "End session", "Connect", "Online",
                                              "Offline",       "Receive",     "Send"};

// The entry of a text whose first four characters, the first lowest, are first4.
constexpr uint32_t usage_keyword_slot(uint32_t first4) { return (first4 * 0x28B7BC6Fu) >> 29; }

// The entry of a keyword.
constexpr uint32_t usage_keyword_slot_of(int keyword) {
  const char* w = USAGE_KEYWORD_TEXT[keyword];
  auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(w[i])); };
  return usage_keyword_slot(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}

constexpr std::array<UsageKeyword, 8> usage_keyword_table() {
  std::array<UsageKeyword, 8> table = {};
  for (UsageKeyword& k : table) k.keyword = KW_NONE;
  for (int kw = 0; kw < 7; kw++) {
    const char* w = USAGE_KEYWORD_TEXT[kw];
    UsageKeyword& k = table[usage_keyword_slot_of(kw)];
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

// The first four characters of a text as a word, the first lowest.
inline uint32_t usage_first4(const char* text) {
  uint32_t w;
  memcpy(&w, text, 4);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  return w;
}

// Whether a text of len characters begins with the keyword of entry k; 16 bytes must
// be readable at text.
inline bool usage_keyword_at(const UsageKeyword& k, const char* text, int32_t len) {
  uint64_t differ = (usage_load8(text) ^ k.text[0]) & k.mask[0];
  if (k.len > 8) differ |= (usage_load8(text + 8) ^ k.text[1]) & k.mask[1];
  return differ == 0 && len >= k.len;
}

// The KW_ index of the keyword a text of len characters begins with, or KW_NONE. 16
// bytes must be readable at text.
inline int usage_keyword_of(const char* text, int32_t len) {
  const UsageKeyword& k = USAGE_KEYWORDS[usage_keyword_slot(usage_first4(text))];
  return usage_keyword_at(k, text, len) ? k.keyword : KW_NONE;
}

// A BBS name as the table keys it: cut to the field and padded with zero bytes, so
// that names compare and hash as whole words. A key's bytes are only ever read back
// as the words they were written as: a read that spans several narrower writes (or
// a part of a wider one) has to wait until they have reached the cache.
struct NameKey {
  uint64_t words[4];
};

// The key of a name of at most max_chars characters that ends there or at a zero
// byte; 32 bytes must be readable at it (a line of a span has them behind it, a
// slot's name field its counters).
inline NameKey usage_name_key(const char* text, int32_t max_chars) {
  static_assert(sizeof(BbsStat) >= sizeof(NameKey));
  if (max_chars > BBS_NAME_LEN - 1) max_chars = BBS_NAME_LEN - 1;
  NameKey k;
#if defined(__SSE2__) && defined(__x86_64__)
  // The name cut in two vector registers, then taken out word by word.
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
  const __m128i zero = _mm_setzero_si128();
  uint32_t ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, zero))) |
                  static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, zero))) << 16 |
                  uint32_t{1} << max_chars;
  auto kept = _mm_set1_epi8(static_cast<char>(std::countr_zero(ends)));  // characters kept
  const __m128i place_lo = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i place_hi = _mm_add_epi8(place_lo, _mm_set1_epi8(16));
  lo = _mm_and_si128(lo, _mm_cmpgt_epi8(kept, place_lo));
  hi = _mm_and_si128(hi, _mm_cmpgt_epi8(kept, place_hi));
  k.words[0] = static_cast<uint64_t>(_mm_cvtsi128_si64(lo));
  k.words[1] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lo, lo)));
  k.words[2] = static_cast<uint64_t>(_mm_cvtsi128_si64(hi));
  k.words[3] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(hi, hi)));
#else
  char bytes[sizeof k.words] = {};
  memcpy(bytes, text, strnlen(text, static_cast<size_t>(max_chars)));
  memcpy(k.words, bytes, sizeof bytes);
#endif
  return k;
}

// Four independent products, so the hash does not wait on a chain of multiplies.
inline uint32_t usage_name_hash(const NameKey* k) {
  uint64_t h = k->words[0] * 0x9E3779B97F4A7C15ull ^ k->words[1] * 0xC2B2AE3D27D4EB4Full ^
               k->words[2] * 0x165667B19E3779F9ull ^ k->words[3] * 0xD6E8FEB86659FD93ull;
  return static_cast<uint32_t>(h >> 32);
}

inline bool usage_same_key(const NameKey* a, const NameKey* b) {
  return ((a->words[0] ^ b->words[0]) | (a->words[1] ^ b->words[1]) | (a->words[2] ^ b->words[2]) |
          (a->words[3] ^ b->words[3])) == 0;
}

// Open-addressing index from a name to its slot; at least twice as many entries as
// slots, a power of two (mask = entries - 1). Each entry keeps its name's key, so a
// look-up compares whole words that were written long before.
struct IndexEntry {
  NameKey key;
  int32_t slot;  // -1 = empty
};
extern IndexEntry* usage_bbs_index;
extern uint32_t usage_bbs_index_mask;

// Takes the next free slot for a name that is not in the table yet (or finds it);
// the table grows when it would lose its last free slot. The slot index, or -1 when
// a larger table could not be allocated.
int32_t usage_bbs_add(const NameKey* key, uint32_t hash);

// The slot of an exact (case-sensitive) name by its key and hash; a new one for a
// name not seen before. The slot index, or -1 as usage_bbs_add.
inline int32_t usage_bbs_slot(const NameKey* key, uint32_t hash) {
  const IndexEntry* entry = &usage_bbs_index[hash & usage_bbs_index_mask];
  if (entry->slot >= 0 && usage_same_key(&entry->key, key)) return entry->slot;
  return usage_bbs_add(key, hash);  // a name further along its probe, or a new one
}

// Sorts the used slots by name, case-insensitively; names that differ only in case
// keep a fixed order (by character code) so the report is the same on every run.
// The index is left out of date until usage_bbs_prepare or usage_bbs_reset.
void usage_bbs_sort();

// Before names are looked up: the static table and its index at the program's first
// read, the index made anew after a sort; else nothing to do.
void usage_bbs_prepare();

// Releases a grown table and returns to the static slots, all free.
void usage_bbs_reset();
