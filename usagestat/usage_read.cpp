// The one pass over the usage log, and stage 2 of reading: the reading rules, which
// act on each line that counts by its keyword, in log order.
#include <cstring>

#include "usagestat/usage_periods.h"
#include "usagestat/usage_scan.h"

UsageTotals usage_totals;
UsageFilter usage_filter;
DosFile* usage_log = nullptr;
bool usage_log_handed = false;
bool usage_baseline_only = false;
int64_t usage_lines_folded = 0;
int64_t usage_lines_filtered_out = 0;

void usage_set_baseline(bool baseline) { usage_baseline_only = baseline; }

namespace {

// What the reader remembers between lines.
struct ReaderState {
  int64_t session_begin;  // seconds value of the last "Begin session"
  int64_t online_start;   // of the last "Online"
  int64_t offline_at;     // of the last "Offline"
  int32_t current_bbs;    // slot named by the last "Connect", or -1
};

ReaderState reader;  // between the batches of a log

void reset(ReaderState* r) {
  r->session_begin = NO_TIME;
  r->online_start = NO_TIME;
  r->offline_at = NO_TIME;
  r->current_bbs = -1;
}

// PERIODS: whether the figures are also kept by period (usage_periods.h); each goes
// to the period of the line that completes it (the key its record carries), which
// has to be at hand before the figure is added to the totals.
template <bool PERIODS>
void period_to(int32_t period) {
  if constexpr (PERIODS) usage_period_to(period);
}

template <bool PERIODS>
void add_online(const ReaderState* r, int64_t span, int32_t period) {
  if (span <= 0) return;
  period_to<PERIODS>(period);
  usage_add32(&usage_totals.online_seconds, span);
  if (r->current_bbs >= 0) usage_add32(&usage_totals.bbs[r->current_bbs].online_seconds, span);
}

template <bool PERIODS>
void on_end_session(ReaderState* r, int64_t t, int32_t period) {
  if (r->session_begin != NO_TIME) {
    int64_t session = t - r->session_begin;
    if (session > 0) {
      period_to<PERIODS>(period);
      usage_add32(&usage_totals.session_seconds, session);
      // An online period still open when the session ends closes with it.
      if (r->offline_at == NO_TIME && r->online_start > 0) add_online<PERIODS>(r, t - r->online_start, period);
    }
  }
  reset(r);
}

template <bool PERIODS>
void on_offline(ReaderState* r, int64_t t, int32_t period) {
  r->offline_at = t;
  if (r->online_start != NO_TIME) add_online<PERIODS>(r, r->offline_at - r->online_start, period);
  r->current_bbs = -1;
}

// A "Connect" with no name at its column names no BBS: nothing is counted and
// transfers after it belong to no BBS.
int on_connect(ReaderState* r, const UsageRecord* rec, const NameKey* key) {
  r->current_bbs = -1;
  if (!rec->named) return 0;
  int32_t slot = usage_bbs_slot(key, static_cast<uint32_t>(rec->number));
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
};

// Indexed by the keyword: KW_RECEIVE, then KW_SEND.
const TransferTotals TRANSFERS[2] = {
    {&usage_totals.receive_seconds, usage_totals.proto_receive_count, usage_totals.proto_receive_kbytes,
     &BbsStat::received_kbytes},
    {&usage_totals.send_seconds, usage_totals.proto_send_count, usage_totals.proto_send_kbytes,
     &BbsStat::sent_kbytes},
};
static_assert(KW_SEND == KW_RECEIVE + 1);

// Codes of 128 and above count in the time total only.
template <bool PERIODS>
void on_transfer(const ReaderState* r, const UsageRecord* rec) {
  const TransferTotals* to = &TRANSFERS[rec->keyword - KW_RECEIVE];
  period_to<PERIODS>(usage_transfer_period(rec));
  usage_add32(to->seconds, usage_transfer_duration(rec));
  if (rec->code < USAGE_PROTOCOLS) {
    usage_add32(&to->proto_kbytes[rec->code], rec->number);
    usage_add32(&to->proto_count[rec->code], 1);
  }
  if (r->current_bbs >= 0) usage_add32(&(usage_totals.bbs[r->current_bbs].*to->bbs_kbytes), rec->number);
}

// The reading rules for one line that counts, by its keyword. 0, or -1 when memory
// for a larger BBS table could not be had.
template <bool PERIODS>
inline int fold_record(ReaderState* r, const UsageRecord* rec, const NameKey* key) {
  switch (rec->keyword) {
    case KW_BEGIN_SESSION:
      reset(r);
      r->session_begin = rec->value;
      break;
    case KW_END_SESSION: on_end_session<PERIODS>(r, rec->value, rec->number); break;
    case KW_CONNECT: return on_connect(r, rec, key);
    case KW_ONLINE:
      r->online_start = rec->value;
      r->offline_at = NO_TIME;
      break;
    case KW_OFFLINE: on_offline<PERIODS>(r, rec->value, rec->number); break;
    // One way for both, whichever of the two comes.
    case KW_RECEIVE:
    case KW_SEND: on_transfer<PERIODS>(r, rec); break;
    default: break;
  }
  return 0;
}

// The output of stage 1 when one thread reads: each record goes through the rules
// at once, in the scan's own case for its keyword.
template <bool PERIODS>
struct FoldOut {
  ReaderState state;
  int status;
  int64_t folded;
  void put(const UsageRecord& rec, const NameKey* key) {
    folded++;
    if (fold_record<PERIODS>(&state, &rec, key) != 0) status = -1;
  }
};

// The numbers too wide for 32 bits of the last log read on this thread.
UsageOverflow stream_overflow;

template <class V, bool FILTERED, bool PERIODS>
int read_stream_as(DosFile* log) {
  UsageScanner scanner;
  usage_scan_start(&scanner);
  usage_lines_start(log);
  FoldOut<PERIODS> out = {reader, 0, 0};
  UsageSpan span;
  while (out.status == 0 && usage_next_span(&span)) usage_scan_lines<V, FILTERED, PERIODS>(&scanner, &span, &out);
  reader = out.state;
  usage_lines_folded += out.folded;
  usage_lines_filtered_out += scanner.filtered_out;
  stream_overflow.count = 0;
  usage_overflow_add(&stream_overflow, &scanner.overflow);
  return out.status;
}

// Flattened: the whole scan and the rules in one loop, in each width and for each
// way of reading a function of its own (usage_scan_lines). The loop without the
// periods has nothing of them in it.
template <bool FILTERED, bool PERIODS>
[[gnu::flatten]] int read_stream_baseline(DosFile* log) {
  return read_stream_as<UsageBaseline, FILTERED, PERIODS>(log);
}

#ifdef USAGE_HAS_WIDE
template <bool FILTERED, bool PERIODS>
[[gnu::flatten, USAGE_WIDE_TARGET]] int read_stream_overflow(DosFile* log) {
  return read_stream_as<UsageWide, FILTERED, PERIODS>(log);
}
#endif

template <bool FILTERED, bool PERIODS>
int read_stream_in(DosFile* log) {
#ifdef USAGE_HAS_WIDE
  if (usage_wide()) return read_stream_overflow<FILTERED, PERIODS>(log);
#endif
  return read_stream_baseline<FILTERED, PERIODS>(log);
}

int read_stream(DosFile* log) {
  bool periods = usage_by != USAGE_BY_NONE;
  if (usage_filter.days != 0) return periods ? read_stream_in<true, true>(log) : read_stream_in<true, false>(log);
  return periods ? read_stream_in<false, true>(log) : read_stream_in<false, false>(log);
}

}  // namespace

void usage_fold_start() {
  reset(&reader);
  usage_lines_folded = 0;
  usage_lines_filtered_out = 0;
}

namespace {

// Flattened, each way a function of its own: the rules inline in the loop over the
// records (the fold is the slower stage when several threads read).
template <bool PERIODS>
[[gnu::flatten, gnu::noinline]] int fold_batch(const UsageBatch* batch) {
  ReaderState r = reader;  // kept in registers over the batch
  const NameKey* key = batch->keys;
  const UsageRecord* end = batch->records + batch->count;
  usage_lines_folded += batch->count;
  int status = 0;
  for (const UsageRecord* rec = batch->records; rec < end && status == 0; rec++) {
    status = fold_record<PERIODS>(&r, rec, key);
    if (rec->named) key++;
  }
  reader = r;
  return status;
}

}  // namespace

int usage_fold(const UsageBatch* batch) {
  return usage_by != USAGE_BY_NONE ? fold_batch<true>(batch) : fold_batch<false>(batch);
}

namespace {

// One log on this thread, its lines counted. 0, or -1 as usage_fold.
int read_stream_counted(UsageLogFile* log) {
  int64_t before = usage_lines_folded + usage_lines_filtered_out;
  int result = read_stream(log->file);
  log->lines += usage_lines_folded + usage_lines_filtered_out - before;
  usage_overflow_add(&log->overflow, &stream_overflow);
  return result;
}

bool in_blocks(const UsageLogFile* log) { return !log->handed && usage_blocks_readable(log->file); }

// Logs that can all be read in blocks, in turn: on several threads together, or one
// after the other on this one. 0 or -1; a read error stops the reading.
int read_group(UsageLogFile* logs, int32_t count) {
  int result = usage_read_blocks(logs, count);
  for (int32_t k = 0; result == 1 && k < count; k++) {
    int r = read_stream_counted(&logs[k]);
    if (r != 0 || dos_ferror(logs[k].file)) result = r;
  }
  return result == 1 ? 0 : result;
}

bool any_failed(const UsageLogFile* logs, int32_t count) {
  for (int32_t k = 0; k < count; k++) {
    if (dos_ferror(logs[k].file)) return true;
  }
  return false;
}

}  // namespace

int usage_read_logs(UsageLogFile* logs, int32_t count) {
  usage_bbs_prepare();
  usage_fold_start();
  for (int32_t k = 0; k < count;) {
    // The longest stretch of logs from k on that can be read in blocks, or a stream.
    int32_t n = 0;
    while (k + n < count && in_blocks(&logs[k + n])) n++;
    int result = n > 0 ? read_group(&logs[k], n) : read_stream_counted(&logs[k]);
    if (n == 0) n = 1;
    if (result != 0) return result;
    if (any_failed(&logs[k], n)) return 0;
    k += n;
  }
  usage_bbs_sort();
  if (usage_by != USAGE_BY_NONE) {
    usage_periods_flush();
    usage_periods_sort();
  }
  return 0;
}

int usage_read_log() {
  UsageLogFile log = {usage_log, usage_log_handed, 0, {}};
  return usage_read_logs(&log, 1);
}

void usage_clear() {
  usage_bbs_reset();  // releases a grown table first
  BbsStat* slots = usage_totals.bbs;
  memset(&usage_totals, 0, sizeof usage_totals);
  usage_totals.bbs = slots;
  usage_totals.bbs_slots = USAGE_MAX_BBS;
  usage_periods_clear();
}
