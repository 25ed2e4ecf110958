#pragma once
// The reading rules: what the reader remembers from line to line, and how each line
// that counts acts on it by its keyword. Each figure the rules find goes to a sink,
// which adds it where it counts: the report's totals (usage_read.cpp), or the periods
// of a stretch of the log (UsagePeriodRuns).
#include <cstdint>

#include "usagestat/usage_periods.h"
#include "usagestat/usage_stages.h"

// What the reader remembers between lines.
struct UsageReaderState {
  int64_t session_begin;  // seconds value of the last "Begin session"
  int64_t online_start;   // of the last "Online"
  int64_t offline_at;     // of the last "Offline"
  int32_t current_bbs;    // slot named by the last "Connect", or -1
};

inline void usage_reader_reset(UsageReaderState* r) {
  r->session_begin = NO_TIME;
  r->online_start = NO_TIME;
  r->offline_at = NO_TIME;
  r->current_bbs = -1;
}

// The reading rules, as they act on what the reader remembers; each figure they find
// goes to the sink, which adds it where it counts.
template <class Sink>
inline void usage_rules_online(const UsageReaderState* r, int64_t span, int32_t period, Sink* sink) {
  if (span > 0) sink->online(r, span, period);
}

template <class Sink>
inline void usage_rules_end_session(UsageReaderState* r, int64_t t, int32_t period, Sink* sink) {
  if (r->session_begin != NO_TIME) {
    int64_t session = t - r->session_begin;
    if (session > 0) {
      sink->session(session, period);
      // An online period still open when the session ends closes with it.
      if (r->offline_at == NO_TIME && r->online_start > 0) usage_rules_online(r, t - r->online_start, period, sink);
    }
  }
  usage_reader_reset(r);
}

template <class Sink>
inline void usage_rules_offline(UsageReaderState* r, int64_t t, int32_t period, Sink* sink) {
  r->offline_at = t;
  if (r->online_start != NO_TIME) usage_rules_online(r, r->offline_at - r->online_start, period, sink);
  r->current_bbs = -1;
}

// The reading rules for one line that counts, by its keyword. 0, or -1 when memory
// for a larger BBS table could not be had.
template <class Sink>
inline int usage_rules_fold(UsageReaderState* r, const UsageRecord* rec, const NameKey* key, Sink* sink) {
  switch (rec->keyword) {
    case KW_BEGIN_SESSION:
      usage_reader_reset(r);
      r->session_begin = rec->value;
      break;
    case KW_END_SESSION: usage_rules_end_session(r, rec->value, rec->number, sink); break;
    case KW_CONNECT: return sink->connect(r, rec, key);
    case KW_ONLINE:
      r->online_start = rec->value;
      r->offline_at = NO_TIME;
      break;
    case KW_OFFLINE: usage_rules_offline(r, rec->value, rec->number, sink); break;
    // One way for both, whichever of the two comes.
    case KW_RECEIVE:
    case KW_SEND: sink->transfer(r, rec); break;
    default: break;
  }
  return 0;
}

// A transfer's figures in its period.
inline void usage_period_add_transfer_of(UsagePeriod* period, const UsageRecord* rec) {
  usage_period_add_transfer(period, rec->keyword == KW_SEND, rec->code, usage_transfer_duration(rec), rec->number);
}

// Cells for UsagePeriodAtHand that are runs in a list, in log order: a period's
// figures start a run of their own when the one before is another's.
struct UsageRunList {
  UsagePeriod* runs;
  int32_t count;
  bool far;  // whether a run has a key outside the window
  UsagePeriod* cell(int32_t key) {
    far |= !usage_period_in_window(key);
    runs[count] = {key, 0, 0, 0, 0, 0, 0, 0};
    return &runs[count++];
  }
};

// The figures by period of a stretch of the log that its records give whatever came
// before them: its transfers, and from its first "Begin session" or "End session" on,
// where what the reader remembers no longer depends on the lines before the stretch,
// its session and online time, which the rules find here as they will in the fold. In
// runs of one period each, in log order.
struct UsagePeriodRuns {
  UsagePeriodAtHand<UsageRunList> at;

  void session(int64_t seconds, int32_t period) { usage_period_add_session(at.at(period), seconds); }
  void online(const UsageReaderState*, int64_t span, int32_t period) { usage_period_add_online(at.at(period), span); }
  void transfer(const UsageReaderState*, const UsageRecord* rec) {
    usage_period_add_transfer_of(at.at(usage_transfer_period(rec)), rec);
  }
  int connect(UsageReaderState* r, const UsageRecord*, const NameKey*) {
    r->current_bbs = -1;
    return 0;
  }
};

// The runs of count records into list; the number of the first record after the
// first session line (count when there is none).
inline int32_t usage_period_runs(const UsageRecord* records, int32_t count, UsageRunList* list) {
  UsagePeriodRuns sink = {{list}};
  int32_t n = 0;
  for (; n < count && records[n].keyword != KW_BEGIN_SESSION && records[n].keyword != KW_END_SESSION; n++) {
    if (records[n].keyword == KW_RECEIVE || records[n].keyword == KW_SEND) sink.transfer(nullptr, &records[n]);
  }
  if (n == count) return count;
  // Its own figures are the fold's; the reader after it is as the rules leave it.
  UsageReaderState state;
  usage_reader_reset(&state);
  if (records[n].keyword == KW_BEGIN_SESSION) state.session_begin = records[n].value;
  int32_t synced = ++n;
  for (; n < count; n++) usage_rules_fold(&state, &records[n], nullptr, &sink);
  return synced;
}
