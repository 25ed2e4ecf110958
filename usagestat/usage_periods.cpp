// The period store of qvstat --by: the periods of a log in a table that grows, found
// by key through a hash index, with one period at hand that gets the totals' gains
// while the log's figures stay in it (a log mostly goes on in the same day for many
// lines).
#include "usagestat/usage_periods.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "usagestat/usage_impl.h"

int32_t usage_by = USAGE_BY_NONE;
UsagePeriods usage_periods = {nullptr, 0, false, USAGE_NO_PERIOD_KEY, -1, {}};

namespace {

constexpr int32_t NO_PERIOD = -1;
constexpr int32_t FIRST_CAPACITY = 64;

struct Store {
  int32_t capacity;  // periods the table has room for
  int32_t* index;    // period number by key hash; NO_PERIOD = empty; 2 x capacity entries
  uint32_t index_mask;
};

Store store = {0, nullptr, 0};

// 1 January 1970 was a Thursday: day d's week (Monday to Sunday) has its Thursday on
// day 7 * floor((d + 3) / 7), and the week is known by that number.
int64_t week_of_day(int64_t day) { return usage_floor_div(day + 3, 7); }

// The key of a day's period, and the days of that period: from *from to before *to.
int32_t key_of_day(int64_t day, int64_t* from, int64_t* to) {
  if (usage_by == USAGE_BY_MONTH) {
    UsageCivil c = usage_civil_from_days(day);
    *from = day - c.day + 1;
    *to = usage_days_from_civil(c.year + (c.month == 12), c.month % 12 + 1, 1);
    return static_cast<int32_t>(c.year * 12 + c.month - 1);
  }
  if (usage_by == USAGE_BY_WEEK) {
    int64_t week = week_of_day(day);
    *from = week * 7 - 3;  // its Monday
    *to = *from + 7;
    return static_cast<int32_t>(week);
  }
  *from = day;
  *to = day + 1;
  return static_cast<int32_t>(day);
}

uint32_t key_hash(int32_t key) { return static_cast<uint32_t>(key) * 0x9E3779B1u; }

int32_t* index_entry(int32_t key) {
  uint32_t i = key_hash(key) & store.index_mask;
  while (store.index[i] != NO_PERIOD && usage_periods.periods[store.index[i]].key != key) {
    i = (i + 1) & store.index_mask;
  }
  return &store.index[i];
}

// The index made anew from the table, where the periods have moved.
void rebuild_index() {
  for (uint32_t i = 0; store.index != nullptr && i <= store.index_mask; i++) store.index[i] = NO_PERIOD;
  for (int32_t p = 0; p < usage_periods.count; p++) *index_entry(usage_periods.periods[p].key) = p;
}

// Twice the room (FIRST_CAPACITY at first), the index made anew. False when memory
// runs short; the store is then as it was.
bool grow() {
  int32_t capacity = store.capacity == 0 ? FIRST_CAPACITY : store.capacity * 2;
  auto* periods = static_cast<UsagePeriod*>(
      realloc(usage_periods.periods, sizeof(UsagePeriod) * static_cast<size_t>(capacity)));
  if (periods == nullptr) return false;
  usage_periods.periods = periods;
  auto* index = static_cast<int32_t*>(malloc(sizeof(int32_t) * 2 * static_cast<size_t>(capacity)));
  if (index == nullptr) return false;
  free(store.index);
  store.index = index;
  store.index_mask = static_cast<uint32_t>(2 * capacity - 1);
  store.capacity = capacity;
  rebuild_index();
  return true;
}

int32_t period_of_key(int32_t key) {
  if (store.capacity > 0) {
    int32_t* entry = index_entry(key);
    if (*entry != NO_PERIOD) return *entry;
  }
  if (usage_periods.count == store.capacity && !grow()) return NO_PERIOD;
  int32_t p = usage_periods.count++;
  usage_periods.periods[p] = {key, 0, 0, 0, 0, 0, 0};
  *index_entry(key) = p;
  return p;
}

int compare_keys(const void* a, const void* b) {
  int32_t x = static_cast<const UsagePeriod*>(a)->key, y = static_cast<const UsagePeriod*>(b)->key;
  return (x > y) - (x < y);
}

// The figures of the totals as they stand; the kilobytes those of the transfer
// table's rows, summed here at each change of period rather than by the rules at
// each transfer.
UsagePeriod totals_now() {
  UsagePeriod now = {0, usage_totals.session_seconds, usage_totals.online_seconds, usage_totals.receive_seconds,
                     usage_totals.send_seconds, 0, 0};
  for (const UsageProtocolRow& row : USAGE_PROTOCOL_ROW) {
    auto code = static_cast<uint8_t>(row.code);
    usage_add32(&now.received_kbytes, usage_totals.proto_receive_kbytes[code]);
    usage_add32(&now.sent_kbytes, usage_totals.proto_send_kbytes[code]);
  }
  return now;
}

// a - b in 32-bit arithmetic, wrapping as the sums do.
int32_t gained(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

// What the totals gained since the period at hand came, into it.
void add_gains(const UsagePeriod& now) {
  if (usage_periods.at < 0) return;
  const UsagePeriod& base = usage_periods.base;
  UsagePeriod* p = &usage_periods.periods[usage_periods.at];
  usage_add32(&p->session_seconds, gained(now.session_seconds, base.session_seconds));
  usage_add32(&p->online_seconds, gained(now.online_seconds, base.online_seconds));
  usage_add32(&p->receive_seconds, gained(now.receive_seconds, base.receive_seconds));
  usage_add32(&p->send_seconds, gained(now.send_seconds, base.send_seconds));
  usage_add32(&p->received_kbytes, gained(now.received_kbytes, base.received_kbytes));
  usage_add32(&p->sent_kbytes, gained(now.sent_kbytes, base.sent_kbytes));
}


}  // namespace

void usage_periods_clear() {
  free(usage_periods.periods);
  free(store.index);
  usage_periods = {nullptr, 0, false, USAGE_NO_PERIOD_KEY, -1, {}};
  store = {0, nullptr, 0};
}

void usage_periods_flush() {
  add_gains(totals_now());
  usage_periods.at = -1;
  usage_periods.at_key = USAGE_NO_PERIOD_KEY;
}

int32_t usage_period_key(int64_t seconds, int64_t* from, int64_t* to) {
  int32_t key = key_of_day(usage_floor_div(seconds, SECONDS_PER_DAY), from, to);
  *from *= SECONDS_PER_DAY;
  *to *= SECONDS_PER_DAY;
  return key;
}

void usage_period_change(int32_t key) {
  UsagePeriod now = totals_now();
  add_gains(now);
  int32_t next = usage_periods.at + 1;
  usage_periods.at = -1;
  usage_periods.at_key = USAGE_NO_PERIOD_KEY;
  // The periods are in the order of their first figure, so a log read on from where
  // it went before (a period to the next one, as time goes on) finds the new one right
  // after the one it leaves, without a look-up in an index that mostly misses the
  // caches.
  int32_t p = next > 0 && next < usage_periods.count && usage_periods.periods[next].key == key ? next
                                                                                              : period_of_key(key);
  if (p == NO_PERIOD) {
    usage_periods.failed = true;
    return;
  }
  usage_periods.at = p;
  usage_periods.at_key = key;
  usage_periods.base = now;
}

namespace {

// The number of the first period whose key is below the one before it, from the
// period from on; count when the keys go up to the end.
int32_t key_order_ends(int32_t from) {
  for (int32_t p = from + 1; p < usage_periods.count; p++) {
    if (usage_periods.periods[p - 1].key > usage_periods.periods[p].key) return p;
  }
  return usage_periods.count;
}

}  // namespace

// A log mostly comes in date order, and so do its periods: then they stay as they are.
// A log whose years' two digits went round (an 80, 1980, after a 79, 2079) has them in two runs in
// date order, the later dates first: then the runs change places. No period is looked
// up after the sort, so the index is left as it was.
void usage_periods_sort() {
  int32_t count = usage_periods.count;
  UsagePeriod* periods = usage_periods.periods;
  int32_t second = key_order_ends(0);
  if (second == count) return;
  if (key_order_ends(second) == count && periods[count - 1].key < periods[0].key) {
    std::rotate(periods, periods + second, periods + count);
    return;
  }
  qsort(periods, static_cast<size_t>(count), sizeof(UsagePeriod), compare_keys);
}

namespace {

// A label's parts: the year, then one or two numbers after it ("-12", "-W52", "-12-25").
void put_label(char* out, int size, int64_t year, const char* first_sep, int64_t first, int64_t second) {
  auto n = static_cast<size_t>(size);
  if (year < 0 || year > 9999 || first > 99 || second > 99 || size < 16) {
    // Years of odd fields, as printf writes them: few, so the library may do it.
    if (second < 0) {
      snprintf(out, n, "%04lld%s%02lld", static_cast<long long>(year), first_sep, static_cast<long long>(first));
    } else {
      snprintf(out, n, "%04lld%s%02lld-%02lld", static_cast<long long>(year), first_sep,
               static_cast<long long>(first), static_cast<long long>(second));
    }
    return;
  }
  // Made by hand, two digits a step: a table may have a label for every day of many
  // years.
  auto y = static_cast<uint32_t>(year);
  usage_put_pair(out, y / 100);
  usage_put_pair(out + 2, y % 100);
  char* p = out + 4;
  for (const char* c = first_sep; *c != '\0'; c++) *p++ = *c;
  usage_put_pair(p, static_cast<uint32_t>(first));
  p += 2;
  if (second >= 0) {
    *p++ = '-';
    usage_put_pair(p, static_cast<uint32_t>(second));
    p += 2;
  }
  *p = '\0';
}

}  // namespace

void usage_period_label(int32_t by, int32_t key, char* out, int size) {
  if (by == USAGE_BY_MONTH) {
    int64_t year = usage_floor_div(key, 12);
    put_label(out, size, year, "-", key - year * 12 + 1, -1);
  } else if (by == USAGE_BY_WEEK) {
    // The ISO year of a week is its Thursday's; its number counts that year's
    // Thursdays up to it.
    int64_t thursday = int64_t{key} * 7;
    UsageCivil c = usage_civil_from_days(thursday);
    int64_t week = (thursday - usage_days_from_civil(c.year, 1, 1)) / 7 + 1;
    put_label(out, size, c.year, "-W", week, -1);
  } else {
    UsageCivil c = usage_civil_from_days(key);
    put_label(out, size, c.year, "-", c.month, c.day);
  }
}

const char* usage_by_name(int32_t by) {
  switch (by) {
    case USAGE_BY_MONTH: return "month";
    case USAGE_BY_WEEK: return "week";
    case USAGE_BY_DAY: return "day";
    default: return "";
  }
}

int32_t usage_by_parse(const char* word) {
  for (int32_t by = USAGE_BY_MONTH; by <= USAGE_BY_DAY; by++) {
    if (strcmp(word, usage_by_name(by)) == 0) return by;
  }
  return USAGE_BY_NONE;
}

UsagePeriod usage_periods_total() {
  UsagePeriod total = {0, 0, 0, 0, 0, 0, 0};
  for (int32_t p = 0; p < usage_periods.count; p++) {
    const UsagePeriod* s = &usage_periods.periods[p];
    usage_add32(&total.session_seconds, s->session_seconds);
    usage_add32(&total.online_seconds, s->online_seconds);
    usage_add32(&total.receive_seconds, s->receive_seconds);
    usage_add32(&total.send_seconds, s->send_seconds);
    usage_add32(&total.received_kbytes, s->received_kbytes);
    usage_add32(&total.sent_kbytes, s->sent_kbytes);
  }
  return total;
}
