// The period store of qvstat --by: a cell for each period of the usual years, found by
// key at once, and cells for other periods in a table that grows, found through a
// hash index.
#include "usagestat/usage_periods.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t usage_by = USAGE_BY_NONE;
UsagePeriods usage_periods = {nullptr, 0, false, nullptr, 0, 0};

namespace {

constexpr int32_t NO_PERIOD = -1;
constexpr int32_t FIRST_CAPACITY = 64;

// The periods outside the window.
struct FarStore {
  UsagePeriod* cells;  // in the order they came
  int32_t count;
  int32_t capacity;  // cells the table has room for
  int32_t* index;    // cell number by key hash; NO_PERIOD = empty; 2 x capacity entries
  uint32_t index_mask;
};

FarStore far = {nullptr, 0, 0, nullptr, 0};

// Where the figures go when no cell could be had; never listed.
UsagePeriod lost;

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

int32_t key_of(int64_t day) {
  int64_t from, to;
  return key_of_day(day, &from, &to);
}

uint32_t key_hash(int32_t key) { return static_cast<uint32_t>(key) * 0x9E3779B1u; }

int32_t* index_entry(int32_t key) {
  uint32_t i = key_hash(key) & far.index_mask;
  while (far.index[i] != NO_PERIOD && far.cells[far.index[i]].key != key) i = (i + 1) & far.index_mask;
  return &far.index[i];
}

// The index made anew from the table, where the cells have moved.
void rebuild_index() {
  for (uint32_t i = 0; i <= far.index_mask; i++) far.index[i] = NO_PERIOD;
  for (int32_t p = 0; p < far.count; p++) *index_entry(far.cells[p].key) = p;
}

// Twice the room (FIRST_CAPACITY at first), the index made anew. False when memory
// runs short; the store is then as it was.
bool grow() {
  int32_t capacity = far.capacity == 0 ? FIRST_CAPACITY : far.capacity * 2;
  auto* cells = static_cast<UsagePeriod*>(realloc(far.cells, sizeof(UsagePeriod) * static_cast<size_t>(capacity)));
  if (cells == nullptr) return false;
  far.cells = cells;
  auto* index = static_cast<int32_t*>(malloc(sizeof(int32_t) * 2 * static_cast<size_t>(capacity)));
  if (index == nullptr) return false;
  free(far.index);
  far.index = index;
  far.index_mask = static_cast<uint32_t>(2 * capacity - 1);
  far.capacity = capacity;
  rebuild_index();
  return true;
}

int compare_keys(const void* a, const void* b) {
  int32_t x = static_cast<const UsagePeriod*>(a)->key, y = static_cast<const UsagePeriod*>(b)->key;
  return (x > y) - (x < y);
}

void release_cells() {
  free(usage_periods.window);
  free(far.cells);
  free(far.index);
  usage_periods.window = nullptr;
  usage_periods.window_from = 0;
  usage_periods.window_count = 0;
  far = {nullptr, 0, 0, nullptr, 0};
}

// The days of the window's periods: from 1 January 1980, the first day a two-digit
// year names, to a week past 31 December 2079, its last (an hour field of two digits,
// and minutes and seconds of up to 255, carry a line's time less far).
int64_t window_first_day() { return usage_days_from_civil(1980, 1, 1); }
int64_t window_last_day() { return usage_days_from_civil(2080, 1, 1) + 6; }

}  // namespace

void usage_periods_clear() {
  release_cells();
  free(usage_periods.periods);
  usage_periods = {nullptr, 0, false, nullptr, 0, 0};
}

void usage_periods_start() {
  usage_periods_clear();
  int32_t from = key_of(window_first_day());
  int32_t to = key_of(window_last_day()) + 1;
  // Zeroed pages come from the system as they are first written: a log of a few
  // months costs a few pages.
  usage_periods.window = static_cast<UsagePeriod*>(calloc(static_cast<size_t>(to - from), sizeof(UsagePeriod)));
  if (usage_periods.window != nullptr) {
    usage_periods.window_from = from;
    usage_periods.window_count = static_cast<uint32_t>(to - from);
  }
}

int32_t usage_period_key(int64_t seconds, int64_t* from, int64_t* to) {
  int32_t key = key_of_day(usage_floor_div(seconds, SECONDS_PER_DAY), from, to);
  *from *= SECONDS_PER_DAY;
  *to *= SECONDS_PER_DAY;
  return key;
}

UsagePeriod* usage_period_far_cell(int32_t key) {
  if (far.capacity > 0) {
    int32_t* entry = index_entry(key);
    if (*entry != NO_PERIOD) return &far.cells[*entry];
  }
  if (far.count == far.capacity && !grow()) {
    usage_periods.failed = true;
    return &lost;
  }
  int32_t p = far.count++;
  far.cells[p] = {key, 0, 0, 0, 0, 0, 0, 0};
  *index_entry(key) = p;
  return &far.cells[p];
}

void usage_period_add(UsagePeriod* p, const UsagePeriod* sums) {
  usage_add32(&p->session_seconds, sums->session_seconds);
  usage_add32(&p->online_seconds, sums->online_seconds);
  usage_add32(&p->receive_seconds, sums->receive_seconds);
  usage_add32(&p->send_seconds, sums->send_seconds);
  usage_add32(&p->received_kbytes, sums->received_kbytes);
  usage_add32(&p->sent_kbytes, sums->sent_kbytes);
  p->has_figures = 1;
}

void usage_period_add_runs(const UsagePeriod* runs, int32_t count, bool far) {
  for (int32_t k = 0; k < count; k++) {
    if (usage_period_in_window(runs[k].key) != far) usage_period_add(usage_period_cell(runs[k].key), &runs[k]);
  }
}

namespace {

int32_t window_periods() {
  int32_t n = 0;
  for (uint32_t i = 0; i < usage_periods.window_count; i++) n += usage_periods.window[i].has_figures;
  return n;
}

// The far cells with figures and keys from `from` to before `to`, in the order they
// stand, appended at out.
UsagePeriod* put_far(UsagePeriod* out, int64_t from, int64_t to) {
  for (int32_t p = 0; p < far.count; p++) {
    if (far.cells[p].key >= from && far.cells[p].key < to && far.cells[p].has_figures) *out++ = far.cells[p];
  }
  return out;
}

}  // namespace

// The window's periods are in key order as they stand; the few far ones are sorted and
// go before or after them.
void usage_periods_flush() {
  if (usage_periods.failed) return release_cells();
  int32_t count = window_periods() + far.count;
  auto* periods = static_cast<UsagePeriod*>(malloc(sizeof(UsagePeriod) * static_cast<size_t>(count > 0 ? count : 1)));
  if (periods == nullptr) {
    usage_periods.failed = true;
    return release_cells();
  }
  if (far.count > 1) qsort(far.cells, static_cast<size_t>(far.count), sizeof(UsagePeriod), compare_keys);
  int64_t from = usage_periods.window_from, to = from + usage_periods.window_count;
  UsagePeriod* out = put_far(periods, INT32_MIN, from);
  for (uint32_t i = 0; i < usage_periods.window_count; i++) {
    if (!usage_periods.window[i].has_figures) continue;
    *out = usage_periods.window[i];
    out->key = static_cast<int32_t>(from + i);
    out++;
  }
  out = put_far(out, to, int64_t{INT32_MAX} + 1);
  free(usage_periods.periods);
  usage_periods.periods = periods;
  usage_periods.count = static_cast<int32_t>(out - periods);
  release_cells();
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
  UsagePeriod total = {0, 0, 0, 0, 0, 0, 0, 0};
  for (int32_t p = 0; p < usage_periods.count; p++) usage_period_add(&total, &usage_periods.periods[p]);
  return total;
}
