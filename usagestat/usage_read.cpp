// The one pass over the usage log: each line that begins with a digit is dated,
// passed through the day filter and acted on by its keyword.
#include <cstring>

#include "dos/dosstr.h"
#include "usagestat/usage_impl.h"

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

// One examined line: its text without the line feed, and its date and time.
struct LogLine {
  const char* text;
  int32_t len;
  UsageDate date;
  UsageTime time;
};

void reset(ReaderState* r) {
  r->session_begin = NO_TIME;
  r->online_start = NO_TIME;
  r->offline_at = NO_TIME;
  r->current_bbs = -1;
}

int64_t seconds_of(const LogLine* line) { return usage_seconds(&line->date, &line->time); }

void add_online(const ReaderState* r, int64_t span) {
  if (span <= 0) return;
  usage_add32(&usage_totals.online_seconds, span);
  if (r->current_bbs >= 0) usage_add32(&usage_totals.bbs[r->current_bbs].online_seconds, span);
}

void on_end_session(ReaderState* r, const LogLine* line) {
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

void on_offline(ReaderState* r, const LogLine* line) {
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

// A transfer line: the protocol code at its column, the kilobytes after the first
// "(" (none: 0), the duration "hh:mm:ss" that ends the line. Codes of 128 and above
// count in the time total only.
void on_transfer(const ReaderState* r, const LogLine* line, const TransferTotals* to) {
  int32_t tail = line->len >= USAGE_DURATION_LEN ? line->len - USAGE_DURATION_LEN : 0;
  UsageTime duration;
  usage_add32(to->seconds, usage_parse_time(line->text + tail, &duration));
  const char* paren = strchr(line->text, '(');
  int32_t kbytes = paren != nullptr ? dos_atol(paren + 1) : 0;
  auto code = static_cast<unsigned char>(*usage_column(line->text, line->len, to->code_column));
  if (code < USAGE_PROTOCOLS) {
    usage_add32(&to->proto_kbytes[code], kbytes);
    usage_add32(&to->proto_count[code], 1);
  }
  if (r->current_bbs >= 0) usage_add32(&(usage_totals.bbs[r->current_bbs].*to->bbs_kbytes), kbytes);
}

// Day filter: keeps lines of the last `days` days, today included, and lines dated
// after today.
bool passes_filter(const LogLine* line) {
  if (usage_filter.days == 0) return true;
  auto day = static_cast<int32_t>((seconds_of(line) - usage_filter.base) / SECONDS_PER_DAY);
  return usage_filter.today - day < usage_filter.days;
}

int examine(ReaderState* r, const LogLine* line) {
  if (!passes_filter(line)) return 0;
  switch (usage_keyword(usage_column(line->text, line->len, USAGE_COL_KEYWORD))) {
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
  char text[USAGE_LINE_MAX];
  bool in_long_line = false;  // the last read stopped inside an over-long line
  while (dos_fgets(text, USAGE_LINE_MAX, usage_log) != nullptr) {
    auto len = static_cast<int32_t>(strlen(text));
    bool rest_of_line = in_long_line;
    in_long_line = len == USAGE_LINE_MAX - 1 && text[len - 1] != '\n';
    if (rest_of_line || text[0] < '0' || text[0] > '9') continue;
    if (len > 0 && text[len - 1] == '\n') text[--len] = '\0';
    LogLine line = {text, len, {}, {}};
    usage_parse_time(usage_column(text, len, USAGE_COL_TIME), &line.time);
    usage_parse_date(usage_column(text, len, USAGE_COL_DATE), &line.date);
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
