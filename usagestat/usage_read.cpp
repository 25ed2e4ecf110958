// The one pass over the usage log, and stage 2 of reading: the reading rules, which
// act on each line that counts by its keyword, in log order.
#include <cstring>

#include "usagestat/usage_periods.h"
#include "usagestat/usage_rules.h"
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

UsageReaderState reader;  // between the batches of a log

// Where the figures go besides the totals: nowhere (the report alone), session and
// online time into runs of its period (the fold of a block before its first session
// line, whose scan gave the rest: UsagePeriodRuns), or counted, the periods taking the
// totals' gains (a log read on this thread: StreamPeriods).
enum PeriodMode { PERIODS_NONE, PERIODS_SESSIONS, PERIODS_COUNTED };

// A "Connect" with no name at its column names no BBS: nothing is counted and
// transfers after it belong to no BBS.
int on_connect(UsageReaderState* r, const UsageRecord* rec, const NameKey* key) {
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

// The periods of a log read on this thread, by difference: the scan names the period
// of each record that completes a figure before it (mostly it is the one at hand), and
// the period at hand gets what the totals gained while it was at hand. It has a cell
// only when a figure came then (the sink counts them). So a figure costs the rules a
// count, and a change of period the sums.
struct StreamPeriods {
  int64_t key;           // the period at hand
  int64_t figures_then;  // the sink's count of figures when it came to hand
  UsagePeriod then;      // the totals then
};
StreamPeriods stream_periods;

// The figures of the totals as they stand; the kilobytes those of the transfer table's
// rows.
UsagePeriod totals_now() {
  UsagePeriod now = {0, usage_totals.session_seconds, usage_totals.online_seconds, usage_totals.receive_seconds,
                     usage_totals.send_seconds, 0, 0, 0};
  for (const UsageProtocolRow& row : USAGE_PROTOCOL_ROW) {
    auto code = static_cast<uint8_t>(row.code);
    usage_add32(&now.received_kbytes, usage_totals.proto_receive_kbytes[code]);
    usage_add32(&now.sent_kbytes, usage_totals.proto_send_kbytes[code]);
  }
  return now;
}

// a - b in 32-bit arithmetic, wrapping as the sums do.
int32_t gained(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// What the totals gained since the period at hand came, into its cell when a figure
// came (figures: the sink's count); the totals as they are now the start of what
// follows.
void take_gains(int64_t figures) {
  StreamPeriods* p = &stream_periods;
  UsagePeriod now = totals_now();
  if (figures != p->figures_then) {
    const UsagePeriod gains = {0,
                               gained(now.session_seconds, p->then.session_seconds),
                               gained(now.online_seconds, p->then.online_seconds),
                               gained(now.receive_seconds, p->then.receive_seconds),
                               gained(now.send_seconds, p->then.send_seconds),
                               gained(now.received_kbytes, p->then.received_kbytes),
                               gained(now.sent_kbytes, p->then.sent_kbytes),
                               0};
    usage_period_add(usage_period_cell(static_cast<int32_t>(p->key)), &gains);
  }
  p->then = now;
  p->figures_then = figures;
}

[[gnu::noinline]] void change_stream_period(int32_t key, int64_t figures) {
  take_gains(figures);
  stream_periods.key = key;
}

// The figures into the report's totals and, as MODE says, session and online time into
// runs of a batch's list (PERIODS_SESSIONS), or counted for the stream's periods
// (PERIODS_COUNTED).
template <int MODE, class Cells = UsageRunList>
struct TotalsSink {
  UsagePeriodAtHand<Cells> at;
  int64_t figures = 0;  // PERIODS_COUNTED: the figures found

  void session(int64_t seconds, int32_t period) {
    usage_add32(&usage_totals.session_seconds, seconds);
    if constexpr (MODE == PERIODS_COUNTED) figures++;
    if constexpr (MODE == PERIODS_SESSIONS) usage_period_add_session(at.at(period), seconds);
  }
  void online(const UsageReaderState* r, int64_t span, int32_t period) {
    usage_add32(&usage_totals.online_seconds, span);
    if (r->current_bbs >= 0) usage_add32(&usage_totals.bbs[r->current_bbs].online_seconds, span);
    if constexpr (MODE == PERIODS_COUNTED) figures++;
    if constexpr (MODE == PERIODS_SESSIONS) usage_period_add_online(at.at(period), span);
  }
  // Codes of 128 and above count in the time total only.
  void transfer(const UsageReaderState* r, const UsageRecord* rec) {
    const TransferTotals* to = &TRANSFERS[rec->keyword - KW_RECEIVE];
    usage_add32(to->seconds, usage_transfer_duration(rec));
    if (rec->code < USAGE_PROTOCOLS) {
      usage_add32(&to->proto_kbytes[rec->code], rec->number);
      usage_add32(&to->proto_count[rec->code], 1);
    }
    if (r->current_bbs >= 0) usage_add32(&(usage_totals.bbs[r->current_bbs].*to->bbs_kbytes), rec->number);
    if constexpr (MODE == PERIODS_COUNTED) figures++;
  }
  int connect(UsageReaderState* r, const UsageRecord* rec, const NameKey* key) { return on_connect(r, rec, key); }
};

// The output of stage 1 when one thread reads: each record goes through the rules
// at once, in the scan's own case for its keyword.

template <bool PERIODS>
struct FoldOut {
  UsageReaderState state;
  int status;
  int64_t folded;
  TotalsSink<PERIODS ? PERIODS_COUNTED : PERIODS_NONE> sink;
  void put(const UsageRecord& rec, const NameKey* key) {
    folded++;
    if (usage_rules_fold(&state, &rec, key, &sink) != 0) status = -1;
  }
  // The scan names the period of the records that follow.
  void to_period(int32_t key) {
    if constexpr (PERIODS) {
      if (key != stream_periods.key) change_stream_period(key, sink.figures);
    }
  }
};

// The numbers too wide for 32 bits of the last log read on this thread.
UsageOverflow stream_overflow;

template <class V, bool FILTERED, bool PERIODS>
int read_stream_as(DosFile* log) {
  UsageScanner scanner;
  usage_scan_start(&scanner);
  usage_lines_start(log);
  FoldOut<PERIODS> out = {reader, 0, 0, {{nullptr}}};
  if constexpr (PERIODS) {
    stream_periods.figures_then = 0;  // the sink counts from 0: no gains before the log
    take_gains(0);
    stream_periods.key = scanner.date_period;  // the period of the scanner's first date
  }
  UsageSpan span;
  while (out.status == 0 && usage_next_span(&span)) usage_scan_lines<V, FILTERED, PERIODS>(&scanner, &span, &out);
  if constexpr (PERIODS) take_gains(out.sink.figures);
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
  usage_reader_reset(&reader);
  usage_lines_folded = 0;
  usage_lines_filtered_out = 0;
}

namespace {

// Flattened, each way a function of its own: the rules inline in the loop over the
// records (the fold is the slower stage when several threads read). The records from
// from to before to; key is the name key of the first named one among them.
template <int MODE, class Cells>
[[gnu::flatten, gnu::noinline]] int fold_records(const UsageRecord* from, const UsageRecord* to, const NameKey* key,
                                                 Cells* cells) {
  UsageReaderState r = reader;  // kept in registers over the batch
  TotalsSink<MODE, Cells> sink = {{cells}};
  int status = 0;
  for (const UsageRecord* rec = from; rec < to && status == 0; rec++) {
    status = usage_rules_fold(&r, rec, key, &sink);
    if (rec->named) key++;
  }
  reader = r;
  return status;
}

// The name keys of the named records from from to before to.
int64_t named_among(const UsageRecord* from, const UsageRecord* to) {
  int64_t named = 0;
  for (const UsageRecord* rec = from; rec < to; rec++) named += rec->named;
  return named;
}

}  // namespace

int usage_fold(UsageBatch* batch) {
  UsageRunList* const no_runs = nullptr;  // the fold of the report alone keeps no periods
  const NameKey* key = batch->keys;
  const UsageRecord* records = batch->records;
  usage_lines_folded += batch->count;
  if (usage_by == USAGE_BY_NONE) return fold_records<PERIODS_NONE>(records, records + batch->count, key, no_runs);
  // Before the first "Begin session" or "End session", session and online time depend
  // on what the reader remembers from the blocks before: they go to runs of their own
  // behind the batch's (a run per record at most, all told). After it, the scan found
  // them.
  const UsageRecord* synced = records + batch->synced_from;
  UsageRunList list = {batch->runs, batch->run_count, batch->far_runs};
  if (fold_records<PERIODS_SESSIONS>(records, synced, key, &list) != 0) return -1;
  batch->run_count = list.count;
  batch->far_runs = list.far;
  key += named_among(records, synced);
  if (fold_records<PERIODS_NONE>(synced, records + batch->count, key, no_runs) != 0) return -1;
  if (batch->far_runs) usage_period_add_runs(batch->runs, batch->run_count, true);
  return 0;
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
  if (usage_by != USAGE_BY_NONE) usage_periods_start();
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
  if (usage_by != USAGE_BY_NONE) usage_periods_flush();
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
