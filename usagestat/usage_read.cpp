// The one pass over the usage log: each line that begins with a digit is dated,
// passed through the day filter and acted on by its keyword.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "usagestat/usage_impl.h"
#include "usagestat/usage_lines.h"

UsageTotals usage_totals;
UsageFilter usage_filter;
DosFile* usage_log = nullptr;

namespace {

// What the reader remembers between lines.
struct ReaderState {
  int64_t session_begin;  // seconds value of the last "Begin session"
  int64_t online_start;   // of the last "Online"
  int64_t offline_at;     // of the last "Offline"
  int32_t current_bbs;    // slot named by the last "Connect", or -1
};

// One examined line: its text without the line feed, and the seconds value of its
// date and time, worked out the first time it is needed.
struct LogLine {
  const char* text;
  int32_t len;
  bool dated;
  int64_t seconds;
};

void reset(ReaderState* r) {
  r->session_begin = NO_TIME;
  r->online_start = NO_TIME;
  r->offline_at = NO_TIME;
  r->current_bbs = -1;
}

// A word whose bytes, in memory order, are digit_byte at the six digit places of
// "dd?dd?dd" and sep_byte at the two separator places.
constexpr uint64_t pair_word(unsigned char digit_byte, unsigned char sep_byte) {
  uint64_t w = 0;
  for (int i = 0; i < 8; i++) {
    uint64_t b = (i == 2 || i == 5) ? sep_byte : digit_byte;
    w |= b << (std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i);
  }
  return w;
}

// Eight characters "dd?dd?dd" (digits, with SEP at 2 and 5) as three numbers, all
// eight checked at once in one word. False for anything else.
template <char SEP>
bool read_pairs(const char* p, uint8_t out[3]) {
  constexpr uint64_t PATTERN = pair_word('0', static_cast<unsigned char>(SEP));
  // Added to a byte, lifts it to 0x80 once it is over 9 (a digit place) or over 0.
  constexpr uint64_t LIMIT = pair_word(0x76, 0x7F);
  uint64_t w;
  memcpy(&w, p, 8);
  uint64_t x = w ^ PATTERN;  // digits become 0-9, the separators 0
  if (((x + LIMIT) | x) & 0x8080808080808080ull) return false;
  if constexpr (std::endian::native == std::endian::little) {
    // Tens times ten plus the units, in the byte of each tens digit (at most 99).
    uint64_t v = x * 10 + (x >> 8);
    for (int i = 0; i < 3; i++) out[i] = static_cast<uint8_t>(v >> (24 * i));
  } else {
    for (int i = 0; i < 3; i++) {
      out[i] = static_cast<uint8_t>((p[3 * i] - '0') * 10 + (p[3 * i + 1] - '0'));
    }
  }
  return true;
}

// Consecutive lines mostly share their date: the day count of the last usual date
// is kept with the eight characters it was read from, so a line with the same text
// there needs neither its date read nor its days counted.
struct DayCache {
  uint64_t text;  // "mm-dd-yy" as in the line, always a date that was read
  int64_t days;
};

DayCache day_cache;

// Each log starts with a real date kept: any eight bytes may come from a line, zero
// ones too, so no value can stand for "nothing kept".
void start_day_cache() {
  const UsageDate date = {1980, 1, 1};
  memcpy(&day_cache.text, "01-01-80", 8);
  day_cache.days = usage_days(&date);
}

// The day count of the usual date at t ("mm-dd-yy" followed by a non-digit, checked
// by the caller), false when the eight characters are not such a date.
bool usual_days(const char* t, int64_t* days) {
  uint64_t text;
  memcpy(&text, t, 8);
  if (text != day_cache.text) {
    uint8_t mdy[3];
    if (!read_pairs<'-'>(t, mdy)) return false;
    UsageDate date = {usage_year_from_field(mdy[2]), mdy[0], mdy[1]};
    day_cache = {text, usage_days(&date)};
  }
  *days = day_cache.days;
  return true;
}

// "hh:mm:ss?mm-dd-yy" followed by a non-digit: the layout the terminal writes, read
// here directly. Such a line gives the same value as the general field readers.
bool usual_seconds(const LogLine* line, int64_t* seconds) {
  const char* t = line->text;
  uint8_t hms[3];
  int64_t days;
  if (line->len < 17 || !read_pairs<':'>(t, hms) || usage_is_digit(t[8]) || usage_is_digit(t[17]) ||
      !usual_days(t + USAGE_COL_DATE, &days)) {
    return false;
  }
  *seconds = days * SECONDS_PER_DAY + hms[0] * 3600 + hms[1] * 60 + hms[2];
  return true;
}

int64_t seconds_of(LogLine* line) {
  if (!line->dated) {
    if (!usual_seconds(line, &line->seconds)) {
      UsageTime time;
      UsageDate date;
      usage_parse_time(usage_column(line->text, line->len, USAGE_COL_TIME), &time);
      usage_parse_date(usage_column(line->text, line->len, USAGE_COL_DATE), &date);
      line->seconds = usage_days(&date) * SECONDS_PER_DAY + usage_time_seconds(&time);
    }
    line->dated = true;
  }
  return line->seconds;
}

void add_online(const ReaderState* r, int64_t span) {
  if (span <= 0) return;
  usage_add32(&usage_totals.online_seconds, span);
  if (r->current_bbs >= 0) usage_add32(&usage_totals.bbs[r->current_bbs].online_seconds, span);
}

void on_end_session(ReaderState* r, LogLine* line) {
  if (r->session_begin != NO_TIME) {
    int64_t t = seconds_of(line);
    int64_t session = t - r->session_begin;
    if (session > 0) {
      usage_add32(&usage_totals.session_seconds, session);
      // An online period still open when the session ends closes with it.
      if (r->offline_at == NO_TIME && r->online_start > 0) add_online(r, t - r->online_start);
    }
  }
  reset(r);
}

void on_offline(ReaderState* r, LogLine* line) {
  r->offline_at = seconds_of(line);
  if (r->online_start != NO_TIME) add_online(r, r->offline_at - r->online_start);
  r->current_bbs = -1;
}

// A "Connect" with no name at its column names no BBS: nothing is counted and
// transfers after it belong to no BBS.
int on_connect(ReaderState* r, const LogLine* line) {
  const char* name = usage_column(line->text, line->len, USAGE_COL_BBS_NAME);
  r->current_bbs = -1;
  if (*name == '\0') return 0;
  int32_t slot = usage_bbs_slot(name);
  if (slot < 0) return -1;
  usage_add32(&usage_totals.bbs[slot].connections, 1);
  r->current_bbs = slot;
  return 0;
}

struct TransferTotals {
  int32_t* seconds;
  int32_t* proto_count;
  int32_t* proto_kbytes;
  int32_t BbsStat::*bbs_kbytes;
  int32_t code_column;
};

const TransferTotals RECEIVE = {&usage_totals.receive_seconds, usage_totals.proto_receive_count,
                                usage_totals.proto_receive_kbytes, &BbsStat::received_kbytes,
                                USAGE_COL_RECEIVE_CODE};
const TransferTotals SEND = {&usage_totals.send_seconds, usage_totals.proto_send_count,
                             usage_totals.proto_send_kbytes, &BbsStat::sent_kbytes,
                             USAGE_COL_SEND_CODE};

// The "hh:mm:ss" that ends a transfer line, in seconds.
int32_t duration_of(const LogLine* line) {
  if (line->len < USAGE_DURATION_LEN) {
    UsageTime time;
    return usage_parse_time(line->text, &time);
  }
  const char* t = line->text + line->len - USAGE_DURATION_LEN;
  uint8_t hms[3];
  if (read_pairs<':'>(t, hms)) return hms[0] * 3600 + hms[1] * 60 + hms[2];
  UsageTime time;
  return usage_parse_time(t, &time);
}

// The first "(" of a line before its terminator, as strchr finds it (a zero byte
// inside the line ends the search too), or null. The reader's lines have
// USAGE_LINE_SLACK readable bytes behind their terminator, so a line is searched
// 64 bytes a step: a transfer line mostly has its "(" in the first step.
const char* first_paren(const char* text) {
#ifdef __SSE2__
  static_assert(USAGE_LINE_SLACK >= 64);
  auto hits16 = [](const char* p) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('(')), _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hit)));
  };
  for (const char* p = text;; p += 64) {
    uint64_t hits = hits16(p) | hits16(p + 16) << 16 | hits16(p + 32) << 32 | hits16(p + 48) << 48;
    if (hits != 0) {
      const char* at = p + std::countr_zero(hits);
      return *at == '(' ? at : nullptr;
    }
  }
#else
  return strchr(text, '(');
#endif
}

// A transfer line: the protocol code at its column, the kilobytes after the first
// "(" (none: 0), the duration "hh:mm:ss" that ends the line. Codes of 128 and above
// count in the time total only.
void on_transfer(const ReaderState* r, const LogLine* line, const TransferTotals* to) {
  usage_add32(to->seconds, duration_of(line));
  const char* paren = first_paren(line->text);
  int32_t kbytes = paren != nullptr ? usage_long_field(paren + 1) : 0;
  auto code = static_cast<unsigned char>(*usage_column(line->text, line->len, to->code_column));
  if (code < USAGE_PROTOCOLS) {
    usage_add32(&to->proto_kbytes[code], kbytes);
    usage_add32(&to->proto_count[code], 1);
  }
  if (r->current_bbs >= 0) usage_add32(&(usage_totals.bbs[r->current_bbs].*to->bbs_kbytes), kbytes);
}

// Day filter: keeps lines of the last `days` days, today included, and lines dated
// after today.
bool passes_filter(LogLine* line) {
  if (usage_filter.days == 0) return true;
  auto day = static_cast<int32_t>((seconds_of(line) - usage_filter.base) / SECONDS_PER_DAY);
  return usage_filter.today - day < usage_filter.days;
}

int examine(ReaderState* r, LogLine* line) {
  if (!passes_filter(line)) return 0;
  int keyword = line->len > USAGE_COL_KEYWORD
                    ? usage_keyword_of(line->text + USAGE_COL_KEYWORD, line->len - USAGE_COL_KEYWORD)
                    : KW_NONE;
  switch (keyword) {
    case KW_BEGIN_SESSION:
      reset(r);
      r->session_begin = seconds_of(line);
      break;
    case KW_END_SESSION: on_end_session(r, line); break;
    case KW_CONNECT: return on_connect(r, line);
    case KW_ONLINE:
      r->online_start = seconds_of(line);
      r->offline_at = NO_TIME;
      break;
    case KW_OFFLINE: on_offline(r, line); break;
    case KW_RECEIVE: on_transfer(r, line, &RECEIVE); break;
    case KW_SEND: on_transfer(r, line, &SEND); break;
    default: break;  // a dated line of some other kind
  }
  return 0;
}

}  // namespace

int usage_read_log() {
  if (usage_totals.bbs == nullptr) usage_bbs_reset();
  ReaderState r;
  reset(&r);
  start_day_cache();
  usage_lines_start(usage_log);
  int32_t len;
  while (char* text = usage_next_line(&len)) {
    if (text[0] < '0' || text[0] > '9') continue;
    LogLine line = {text, len, false, 0};
    if (examine(&r, &line) != 0) return -1;
  }
  usage_bbs_sort();
  return 0;
}

void usage_clear() {
  usage_bbs_reset();  // releases a grown table first
  BbsStat* slots = usage_totals.bbs;
  memset(&usage_totals, 0, sizeof usage_totals);
  usage_totals.bbs = slots;
  usage_totals.bbs_slots = USAGE_MAX_BBS;
}
