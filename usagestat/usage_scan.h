#pragma once
// Stage 1 of reading, line by line: each line of a span that begins with a digit and
// has a keyword is passed through the day filter and turned into a record, which
// goes to an output: the batch of a block (usage_blocks.cpp), or straight to the
// reading rules when one thread reads (usage_read.cpp). Inline, so that each output
// gets its own copy of the loop.
//
// The usual layout is read a word at a time, every field bounded by the line's
// length (the lines of a span are not terminated); a field in any other layout is
// read by the general field readers, on a terminated copy of the line.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "usagestat/usage_stages.h"

// The eight bytes at p as a word whose lowest byte is the first.
inline uint64_t usage_little8(const char* p) {
  uint64_t w = usage_load8(p);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// A word whose bytes, first to last, are digit_byte at the six digit places of
// "dd?dd?dd" and sep_byte at the two separator places.
constexpr uint64_t usage_pair_word(unsigned char digit_byte, unsigned char sep_byte) {
  uint64_t w = 0;
  for (int i = 0; i < 8; i++) w |= uint64_t{(i == 2 || i == 5) ? sep_byte : digit_byte} << 8 * i;
  return w;
}

// Eight characters "dd?dd?dd" (digits, with SEP at 2 and 5) as three numbers, all
// eight checked at once in one word. False for anything else.
template <char SEP>
bool usage_read_pairs(const char* p, uint8_t out[3]) {
  constexpr uint64_t PATTERN = usage_pair_word('0', static_cast<unsigned char>(SEP));
  // Added to a byte, lifts it to 0x80 once it is over 9 (a digit place) or over 0.
  constexpr uint64_t LIMIT = usage_pair_word(0x76, 0x7F);
  uint64_t x = usage_little8(p) ^ PATTERN;  // digits become 0-9, the separators 0
  if (((x + LIMIT) | x) & 0x8080808080808080ull) return false;
  // Tens times ten plus the units, in the byte of each tens digit (at most 99).
  uint64_t v = x * 10 + (x >> 8);
  for (int i = 0; i < 3; i++) out[i] = static_cast<uint8_t>(v >> (24 * i));
  return true;
}

// "hh:mm:ss" in seconds, or -1 when the eight characters are not in that layout.
inline int32_t usage_read_time(const char* p) {
  constexpr uint64_t PATTERN = usage_pair_word('0', ':');
  constexpr uint64_t LIMIT = usage_pair_word(0x76, 0x7F);
  uint64_t x = usage_little8(p) ^ PATTERN;
  if (((x + LIMIT) | x) & 0x8080808080808080ull) return -1;
  // Hours, minutes and seconds (at most 99 each) in bytes 0, 3 and 6, as in
  // usage_read_pairs; one 128-bit product weighs them and adds them up at its bit 48
  // (the other products of the three fall below it or start past bit 71).
  uint64_t hms = (x * 10 + (x >> 8)) & 0x0000FF0000FF0000FFull;
#ifdef __SIZEOF_INT128__
  constexpr uint64_t WEIGHTS = 3600ull << 48 | 60ull << 24 | 1;
  auto sum = static_cast<uint64_t>((static_cast<unsigned __int128>(hms) * WEIGHTS) >> 48);
  return static_cast<int32_t>(sum & 0xFFFFF);
#else
  return static_cast<int32_t>((hms & 0xFF) * 3600 + (hms >> 24 & 0xFF) * 60 + (hms >> 48));
#endif
}

// The fields read by the general readers, on a terminated copy of the line.
int64_t usage_general_seconds(UsageScanner* s, const char* text, int32_t len);
int32_t usage_general_duration(UsageScanner* s, const char* text, int32_t len);
int32_t usage_general_number(UsageScanner* s, const char* text, int32_t len, int32_t at);

// The head of a line in the cached date's day, for usage_line_in_date.
inline void usage_scan_date_head(UsageScanner* s) {
  s->in_date_head[0] = ':';
  memcpy(s->in_date_head + USAGE_COL_DATE - 2, &s->date_text, 8);
  s->in_date_head[15] = ' ';
}

// The output of a scan that keeps no periods: the date cache's new dates name none.
struct UsageNoPeriods {
  void to_period(int32_t) {}
};

// The key of the period of a seconds value (usage_periods.h): the scanner's last one
// for a time in it, so that a new day of the same period needs no working out.
int32_t usage_scan_new_period(UsageScanner* s, int64_t seconds);
inline int32_t usage_scan_period(UsageScanner* s, int64_t seconds) {
  // One comparison for both ends: a time before the period's start wraps to a large one.
  if (static_cast<uint64_t>(seconds - s->period_from) < static_cast<uint64_t>(s->period_to - s->period_from)) {
    return s->period;
  }
  return usage_scan_new_period(s, seconds);
}

// The day count of the usual date at t, from the scanner's cache when the eight
// characters are the last date's; -1 when they are not a usual date. A new date of
// the cache brings its day's period to hand on out (a scan by periods).
template <class Out = UsageNoPeriods>
inline int64_t usage_usual_days(UsageScanner* s, const char* t, Out* out = nullptr) {
  uint64_t text = usage_load8(t);
  if (text != s->date_text) {
    uint8_t mdy[3];
    if (!usage_read_pairs<'-'>(t, mdy)) return -1;
    UsageDate date = {usage_year_from_field(mdy[2]), mdy[0], mdy[1]};
    s->date_text = text;
    s->days = usage_days(&date);
    if (out != nullptr) {
      s->date_period = usage_scan_period(s, s->days * SECONDS_PER_DAY);
      usage_scan_date_head(s);
      out->to_period(s->date_period);
    }
  }
  return s->days;
}

// A line's seconds value, and whether its day is the day of the cached date: a date
// read through the cache, and a time within its day.
struct UsageLineTime {
  int64_t seconds;
  bool in_date;
};

// The seconds value of a line's date and time. "hh:mm:ss?mm-dd-yy" followed by a
// non-digit is the layout the terminal writes, read here directly; it gives the same
// value as the general field readers, which read every other layout. A new date of the
// cache brings its period to hand on out.
template <class Out = UsageNoPeriods>
inline UsageLineTime usage_line_time(UsageScanner* s, const char* t, int32_t len, Out* out = nullptr) {
  int32_t time = usage_read_time(t);
  if (time >= 0 && !usage_is_digit(t[8]) && !usage_is_digit(t[17])) {
    int64_t days = usage_usual_days(s, t + USAGE_COL_DATE, out);
    if (days >= 0) return {days * SECONDS_PER_DAY + time, time < SECONDS_PER_DAY};
  }
  return {usage_general_seconds(s, t, len), false};
}

inline int64_t usage_line_seconds(UsageScanner* s, const char* t, int32_t len) {
  return usage_line_time(s, t, len).seconds;
}

// Whether a line's hour field is two digits from 00 to 19: the first three characters
// are "0" or "1", a digit, and a character that is none. All three at once in one word:
// each byte, its digits turned to 0-9, is lifted to 0x80 once it is over its limit
// (1, 9, 9) or was 0x80 and over; a carry it makes reaches only a byte that is then
// over its limit too.
inline bool usage_hour_below_20(const char* t) {
  uint64_t x = (usage_little8(t) ^ 0x303030u) & 0xFFFFFFu;
  return (((x + 0x76767Eu) | x) & 0x808080u) == 0x800000u;
}

// Whether a line whose time is not read has its day in the cached date, the cache
// taking its date when it has another: when the hour field, two digits from 00 to 19,
// cannot carry the time into the next day (minutes and seconds read as 8-bit fields
// add at most 15,555 s to 19:00:00), the date alone gives the day.
template <class Out>
inline bool usage_line_in_date(UsageScanner* s, const char* t, Out* out) {
#ifdef __SSE2__
  // The usual line: "0" or "1" first, ":" third (an hour field below 20 whatever the
  // second), the cached date and a blank behind it, in one comparison.
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 2));
  const __m128i want = _mm_load_si128(reinterpret_cast<const __m128i*>(s->in_date_head));
  constexpr int LOOKED_AT = 0xFF81;  // the third character, and the tenth to the 18th
  if ((_mm_movemask_epi8(_mm_cmpeq_epi8(head, want)) & LOOKED_AT) == LOOKED_AT &&
      static_cast<uint8_t>(t[0] - '0') < 2) {
    return true;
  }
#endif
  if (!usage_hour_below_20(t) || usage_is_digit(t[17])) return false;
  return usage_load8(t + USAGE_COL_DATE) == s->date_text || usage_usual_days(s, t + USAGE_COL_DATE, out) >= 0;
}

// The "hh:mm:ss" that ends a transfer line, in seconds (len is at least 8).
inline int32_t usage_line_duration(UsageScanner* s, const char* t, int32_t len) {
  int32_t time = usage_read_time(t + len - USAGE_DURATION_LEN);
  return time >= 0 ? time : usage_general_duration(s, t, len);
}

// The offset of the first "(" of a line of len characters, as strchr finds it (a
// zero byte ends the search), or -1. The line is searched 64 bytes a step (there
// are USAGE_LINE_SLACK readable bytes behind it): a transfer line mostly has its "("
// in the first step.
template <class V>
inline int32_t usage_first_paren(const char* t, int32_t len) {
  static_assert(USAGE_LINE_SLACK >= 64);
  for (int32_t at = 0; at < len; at += 64) {
    uint64_t hits = V::parens(t + at);
    if (len - at < 64) hits &= (uint64_t{1} << (len - at)) - 1;
    if (hits != 0) {
      int32_t hit = at + std::countr_zero(hits);
      return t[hit] == '(' ? hit : -1;
    }
  }
  return -1;
}

// The number at column at of a line of len characters (at <= len), as atol reads
// it: one to seven digits from a word, in a few steps without a branch; any other
// number by the general reader.
inline int32_t usage_line_number(UsageScanner* s, const char* t, int32_t len, int32_t at) {
  uint64_t x = usage_little8(t + at) ^ 0x3030303030303030ull;  // digits become 0-9
  // The top bit of each byte that is no digit (a byte over 9 is lifted to 0x80; a
  // carry it makes reaches only later bytes), and of each past the line's end.
  uint64_t others = ((x + 0x7676767676767676ull) | x) & 0x8080808080808080ull;
  if (len - at < 8) others |= 0x8080808080808080ull << (8 * (len - at));
  // The lowest of those bits is bit 8 n + 7 for n digits (64: eight digits or more).
  auto digit_bits = static_cast<uint32_t>(std::countr_zero(others)) & ~7u;
  if (digit_bits - 8 > 48) return usage_general_number(s, t, len, at);  // none, or eight and more
  x <<= 64 - digit_bits;  // the digits to the top, zeros in front of them
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFull;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFull;
  x = (x * 10000 + (x >> 32)) & 0xFFFFFFFFull;
  return static_cast<int32_t>(x);
}

// The kilobytes of a transfer line: the number right after its first "(" (none: 0).
template <class V>
inline int32_t usage_line_kbytes(UsageScanner* s, const char* t, int32_t len) {
  int32_t paren = usage_first_paren<V>(t, len);
  return paren < 0 ? 0 : usage_line_number(s, t, len, paren + 1);
}

// The character at a column, or 0 past the line's end (where its terminator was).
inline uint8_t usage_line_char(const char* t, int32_t len, int32_t col) {
  return col < len ? static_cast<uint8_t>(t[col]) : 0;
}

// Day filter: keeps lines of the last `days` days, today included, and lines dated
// after today.
inline bool usage_passes_filter(int64_t seconds) {
  auto day = static_cast<int32_t>((seconds - usage_filter.base) / SECONDS_PER_DAY);
  return usage_filter.today - day < usage_filter.days;
}

// The entry of USAGE_KEYWORDS that no keyword takes.
constexpr uint32_t usage_no_keyword_slot() {
  uint32_t slot = 0;
  while (USAGE_KEYWORDS[slot].keyword != KW_NONE) slot++;
  return slot;
}
constexpr uint32_t USAGE_NO_KEYWORD_SLOT = usage_no_keyword_slot();

// The entry of USAGE_KEYWORDS that a line's keyword would have (usage_keyword_slot);
// for a line that does not begin with a digit, and so cannot count, the one no
// keyword takes.
inline uint32_t usage_line_slot(const char* t) {
  uint32_t slot = usage_keyword_slot(usage_first4(t + USAGE_COL_KEYWORD));
  return usage_is_digit(t[0]) ? slot : USAGE_NO_KEYWORD_SLOT;
}

// One line of len characters at t (not terminated; its line end, or more of the
// line, follows it), whose keyword entry is slot (usage_line_slot), into a record for
// out->put(record, key); searches in the width V. FILTERED: whether the day filter
// is on (usage_filter.days is not 0). DATED: whether the scan names to the output the
// period of each record that completes a figure (out->to_period, before the record),
// for the figures by period.
template <class V, bool FILTERED, bool DATED, class Out>
inline void usage_scan_line(UsageScanner* s, const char* t, int32_t len, uint32_t slot, Out* out) {
  // A line too short for a keyword matches none: rest is less than its length.
  const char* word = t + USAGE_COL_KEYWORD;
  const int32_t rest = len - USAGE_COL_KEYWORD;
  constexpr bool filtered = FILTERED;
  int64_t seconds = 0;
  // DATED: the period at hand of the output is the period of the cached date's day
  // (date_period), and it comes to hand with each new date of the cache.
  // A line that completes a figure in the cached date's day needs nothing more; one in
  // another day has its own period at hand for its record alone.
  bool in_date = false;
  auto line_seconds = [&]() {
    if constexpr (!DATED) return usage_line_seconds(s, t, len);
    UsageLineTime time = usage_line_time(s, t, len, out);
    in_date = time.in_date;
    return time.seconds;
  };
  // A period other than the date's to hand for the line's record; whether it was.
  auto apart = [&](int32_t period) {
    if (period == s->date_period) return false;
    out->to_period(period);
    return true;
  };
  // The line's keyword is the one of its entry, if the text matches it; then the day
  // filter.
  auto counts = [&](const UsageKeyword& entry) {
    if (!usage_keyword_at(entry, word, rest)) return false;
    if (!filtered) return true;
    seconds = line_seconds();
    if (usage_passes_filter(seconds)) return true;
    s->filtered_out++;  // for the note when the filter leaves nothing
    return false;
  };
  auto counts_as = [&](int keyword) { return counts(USAGE_KEYWORDS[usage_keyword_slot_of(keyword)]); };
  // Each case puts a record of its own keyword (the transfers' case one of its two),
  // so that an output that acts on the keyword at once has little left to choose.
  auto stamped = [&](int8_t kw) {
    if (!counts_as(kw)) return;
    if (!filtered) seconds = line_seconds();
    bool away = false;
    if constexpr (DATED) {
      if ((kw == KW_END_SESSION || kw == KW_OFFLINE) && !in_date) away = apart(usage_scan_period(s, seconds));
    }
    out->put(UsageRecord{kw, 0, false, 0, seconds}, nullptr);
    if (away) out->to_period(s->date_period);
  };
  // Receive and Send share one case: their lines and totals differ only in data (the
  // code's column, the totals added to), and a log has its transfers in any mix, so
  // one target fewer for the branch to the case to guess.
  auto transfer = [&]() {
    const bool receive = slot == usage_keyword_slot_of(KW_RECEIVE);
    if (!counts(USAGE_KEYWORDS[slot])) return;
    auto kw = static_cast<int8_t>(receive ? KW_RECEIVE : KW_SEND);
    int32_t code_column = receive ? USAGE_COL_RECEIVE_CODE : USAGE_COL_SEND_CODE;
    bool away = false;
    if constexpr (DATED) {
      if (filtered ? !in_date : !usage_line_in_date(s, t, out)) {
        away = apart(usage_scan_period(s, filtered ? seconds : line_seconds()));
      }
    }
    out->put(UsageRecord{kw, usage_line_char(t, len, code_column), false, usage_line_kbytes<V>(s, t, len),
                         usage_line_duration(s, t, len)},
             nullptr);
    if (away) out->to_period(s->date_period);
  };
  auto connect = [&]() {
    if (!counts_as(KW_CONNECT)) return;
    // A name from its column to the end of the line; a Connect without one names no BBS.
    static_assert(USAGE_LINE_SLACK >= sizeof(NameKey));
    if (len > USAGE_COL_BBS_NAME && t[USAGE_COL_BBS_NAME] != '\0') {
      NameKey key = usage_name_key(t + USAGE_COL_BBS_NAME, len - USAGE_COL_BBS_NAME);
      out->put(UsageRecord{KW_CONNECT, 0, true, static_cast<int32_t>(usage_name_hash(&key)), 0}, &key);
    } else {
      out->put(UsageRecord{KW_CONNECT, 0, false, 0, 0}, nullptr);
    }
  };
  switch (slot) {
    case usage_keyword_slot_of(KW_BEGIN_SESSION): stamped(KW_BEGIN_SESSION); break;
    case usage_keyword_slot_of(KW_END_SESSION): stamped(KW_END_SESSION); break;
    case usage_keyword_slot_of(KW_ONLINE): stamped(KW_ONLINE); break;
    case usage_keyword_slot_of(KW_OFFLINE): stamped(KW_OFFLINE); break;
    case usage_keyword_slot_of(KW_CONNECT): connect(); break;
    case usage_keyword_slot_of(KW_RECEIVE):
    case usage_keyword_slot_of(KW_SEND): transfer(); break;
    default: break;  // no keyword: a dated line of some other kind
  }
}

// Every line of a span through usage_scan_line, in the width V. The day filter and
// the periods are the same for a whole log, so the readers build this loop once for
// each of the four ways (FILTERED, DATED), each in a function of its own, and choose
// one per log: a loop without the filter tests it on no line, and no loop is built
// around the variables of another (one such beside it in the same function cost the
// plain loop a tenth more instructions). Each line's keyword
// entry is found while the line before it is read: the branch to its case then has
// its target at hand when it is reached, and a wrongly guessed one is put right
// without waiting for the line's bytes.
template <class V, bool FILTERED, bool DATED, class Out>
inline void usage_scan_lines(UsageScanner* s, UsageSpan* span, Out* out) {
  uint32_t slot = usage_line_slot(span->pos);
  usage_span_lines<V>(span, [&](const char* text, int32_t len, const char* next) {
    uint32_t next_slot = usage_line_slot(next);
    usage_scan_line<V, FILTERED, DATED>(s, text, len, slot, out);
    slot = next_slot;
  });
}
