// The table of periods and its JSON.
#include "usagestat/usage_by.h"

#include <pthread.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "term/display.h"
#include "term/palette.h"
#include "term/termsize.h"
#include "usagestat/usage_impl.h"
#include "usagestat/usage_json.h"
#include "usagestat/usage_periods.h"
#include "usagestat/usage_stages.h"

namespace {

constexpr int32_t DEFAULT_WIDTH = 80;
constexpr int32_t MIN_BAR_ROOM = 8;  // a terminal narrower than the table still gets bars
constexpr int32_t GAP = 2;           // blanks between the columns
constexpr int BAR_COLOUR = 3;        // cyan: the bars set apart from the figures

// One figure column of the table: its heading and where its value is.
struct Column {
  const char* heading;
  int32_t UsagePeriod::*figure;
  bool time;  // h:mm:ss, else a number
};

constexpr Column COLUMNS[] = {
    {"Session", &UsagePeriod::session_seconds, true},  {"Online", &UsagePeriod::online_seconds, true},
    {"Receive", &UsagePeriod::receive_seconds, true},  {"Send", &UsagePeriod::send_seconds, true},
    {"Recv (K)", &UsagePeriod::received_kbytes, false}, {"Send (K)", &UsagePeriod::sent_kbytes, false},
};
constexpr int32_t FIGURES = sizeof COLUMNS / sizeof COLUMNS[0];

const char* const PERIOD_HEADING[] = {"", "Month", "Week", "Day"};

// Eighth blocks, one eighth to seven eighths of a column, and the whole block.
const char* const EIGHTHS[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
const char FULL_BLOCK[] = "█";

// Room for a cell or a label: a 32-bit number or time, a period of any year.
constexpr int CELL = 48;

// A figure of a period as the table shows it: a time as the report prints it
// (usage_print_hms) without the padding, or a number; written to end before the end
// of text (CELL bytes). Its first character, and its length in *len.
// Made by hand for the values of 0 and more, two digits a step: a table may have a
// row for every day of many years.
const char* cell(const Column& c, const UsagePeriod* p, char* text, size_t* len) {
  int32_t v = p->*c.figure;
  char* end = text + CELL;
  char* first;
  if (v < 0) {
    int n = c.time ? snprintf(text, CELL, "%d:%02d:%02d", static_cast<int>(v / 3600), static_cast<int>(v / 60 % 60),
                              static_cast<int>(v % 60))
                   : snprintf(text, CELL, "%ld", static_cast<long>(v));
    *len = static_cast<size_t>(n);
    return text;
  }
  auto value = static_cast<uint32_t>(v);
  if (c.time) {
    first = usage_pair_before(end, value % 60);
    *--first = ':';
    first = usage_pair_before(first, value / 60 % 60);
    *--first = ':';
    first = usage_digits_before(first, value / 3600);
  } else {
    first = usage_digits_before(end, value);
  }
  *len = static_cast<size_t>(end - first);
  return first;
}

// The same, made right-aligned before end; false for a value below 0, which only
// cell makes.
bool cell_before(const Column& c, const UsagePeriod* p, char* end) {
  int32_t v = p->*c.figure;
  if (v < 0) return false;
  auto value = static_cast<uint32_t>(v);
  if (c.time) {
    end = usage_pair_before(end, value % 60);
    *--end = ':';
    end = usage_pair_before(end, value / 60 % 60);
    *--end = ':';
    usage_digits_before(end, value / 3600);
  } else {
    usage_digits_before(end, value);
  }
  return true;
}

int decimal_digits(int64_t v) {
  int n = 1;
  for (; v >= 10; v /= 10) n++;
  return n;
}

// The length of a cell, without making it where that is plain.
int cell_width(const Column& c, const UsagePeriod* p) {
  int32_t v = p->*c.figure;
  if (v < 0) {
    char text[CELL];
    size_t len;
    cell(c, p, text, &len);
    return static_cast<int>(len);
  }
  return c.time ? decimal_digits(v / 3600) + 6 : decimal_digits(v);
}

void label_of(const UsagePeriod* p, char* out) { usage_period_label(usage_by, p->key, out, CELL); }

// The widths of the label column and of each figure column: the widest of the
// heading, the periods and the total.
struct Layout {
  int32_t label;
  int32_t figure[FIGURES];
  int32_t fixed;     // the table without the bars
  int32_t bar_room;  // columns for the longest bar
};

void widen(int32_t* width, size_t len) {
  if (static_cast<int32_t>(len) > *width) *width = static_cast<int32_t>(len);
}

void widen(int32_t* width, int len) { widen(width, static_cast<size_t>(len)); }

// A column's width is its widest cell, and of the cells of 0 and more the widest is
// the largest value's: those are looked at once, each cell below 0 (a sum gone past
// 32 bits) on its own.
void widen_column(int32_t* width, const Column& c) {
  int32_t largest = -1;
  for (int32_t p = 0; p < usage_periods.count; p++) {
    const UsagePeriod* period = &usage_periods.periods[p];
    int32_t v = period->*c.figure;
    if (v > largest) largest = v;
    if (v < 0) widen(width, cell_width(c, period));
  }
  if (largest < 0) return;
  UsagePeriod widest = {};
  widest.*c.figure = largest;
  widen(width, cell_width(c, &widest));
}

Layout layout_for(const UsagePeriod* total) {
  Layout l;
  l.label = static_cast<int32_t>(strlen("Total"));
  widen(&l.label, strlen(PERIOD_HEADING[usage_by]));
  for (int32_t c = 0; c < FIGURES; c++) {
    l.figure[c] = 0;
    widen(&l.figure[c], strlen(COLUMNS[c].heading));
    widen(&l.figure[c], cell_width(COLUMNS[c], total));
    widen_column(&l.figure[c], COLUMNS[c]);
  }
  // The periods are in date order, and a label is wider only for a year before 0 or
  // after 9999: the widest labels are the first and the last.
  for (int32_t p : {0, usage_periods.count - 1}) {
    if (p < 0 || p >= usage_periods.count) continue;
    char label[CELL];
    label_of(&usage_periods.periods[p], label);
    widen(&l.label, strlen(label));
  }
  l.fixed = l.label;
  for (int32_t w : l.figure) l.fixed += GAP + w;
  l.bar_room = usage_table_width() - l.fixed - GAP;
  if (l.bar_room < MIN_BAR_ROOM) l.bar_room = MIN_BAR_ROOM;
  return l;
}

void print_headings(FILE* out, const Layout& l) {
  fprintf(out, "%-*s", static_cast<int>(l.label), PERIOD_HEADING[usage_by]);
  for (int32_t c = 0; c < FIGURES; c++) fprintf(out, "%*s%*s", GAP, "", static_cast<int>(l.figure[c]), COLUMNS[c].heading);
  fprintf(out, "%*sOnline time\n", GAP, "");
}

// Room for a row without its bar: the label and the figures with their gaps.
constexpr size_t ROW_FIGURES = CELL + FIGURES * (GAP + CELL);

// A period's row, or the total's (label "Total"), without its bar and line end, into
// line (ROW_FIGURES bytes); its length. The row is blanks first, and each figure is
// made in place, right-aligned at its column's end (no figure is wider than its
// column).
size_t row_figures(char* line, const Layout& l, const char* label, const UsagePeriod* p) {
  auto n = static_cast<size_t>(l.fixed);
  memset(line, ' ', n);
  memcpy(line, label, strlen(label));
  auto end = static_cast<size_t>(l.label);
  for (int32_t c = 0; c < FIGURES; c++) {
    end += GAP + static_cast<size_t>(l.figure[c]);
    if (!cell_before(COLUMNS[c], p, line + end)) {
      char text[CELL];
      size_t len;
      const char* figure = cell(COLUMNS[c], p, text, &len);
      memcpy(line + end - len, figure, len);
    }
  }
  return n;
}

void print_figures(FILE* out, const Layout& l, const char* label, const UsagePeriod* p) {
  char line[ROW_FIGURES];
  fwrite(line, 1, row_figures(line, l, label, p), out);
}

// How the bars are drawn, the same for every row.
struct Bars {
  int32_t max_online;
  bool utf8;
  const char* colour_on;   // the bars' colour, or ""
  const char* colour_off;  // back to plain text, or ""
};

// The text of a stretch of the periods, from `from` to before `to`, made by one
// thread: into out as it is made, or, when out is null, held in text (used bytes of
// it) to be written in its turn. `how` is what the maker needs.
struct Stretch {
  int32_t from;
  int32_t to;
  FILE* out;
  std::string text;
  size_t used;
  const void* how;
  void (*make)(Stretch*);
  pthread_t thread;
  bool started;
};

void flush_stretch(Stretch* s) {
  if (s->out != nullptr) fwrite(s->text.data(), 1, s->used, s->out);
  s->used = 0;
}

void* stretch_thread(void* s) {
  auto* stretch = static_cast<Stretch*>(s);
  stretch->make(stretch);
  return nullptr;
}

// The periods' text is made on several threads, a stretch each, when there are many
// periods, and written in order; a round of stretches at a time, so that the text
// held stays within bounds. The table is printed once the log has been read, while
// the readers' processors have nothing left to do.
constexpr int32_t PERIODS_PER_STRETCH = 4096;  // the fewest a thread is started for
constexpr int32_t ROUND_PER_THREAD = 8192;     // the most a thread makes in a round

void write_stretches(FILE* out, void (*make)(Stretch*), const void* how) {
  int32_t count = usage_periods.count;
  int32_t jobs = count / PERIODS_PER_STRETCH;
  if (jobs > usage_large_log_threads()) jobs = usage_large_log_threads();
  if (jobs <= 1) {
    Stretch one = {0, count, out, {}, 0, how, make, {}, false};
    make(&one);
    flush_stretch(&one);
    return;
  }
  std::vector<Stretch> stretch(static_cast<size_t>(jobs));
  for (int32_t done = 0; done < count;) {
    int32_t round = count - done < jobs * ROUND_PER_THREAD ? count - done : jobs * ROUND_PER_THREAD;
    for (int32_t k = 0; k < jobs; k++) {
      Stretch* s = &stretch[static_cast<size_t>(k)];
      auto from = done + static_cast<int32_t>(int64_t{round} * k / jobs);
      auto to = done + static_cast<int32_t>(int64_t{round} * (k + 1) / jobs);
      *s = {from, to, nullptr, std::move(s->text), 0, how, make, {}, false};
    }
    for (int32_t k = 1; k < jobs; k++) {
      stretch[k].started = pthread_create(&stretch[k].thread, nullptr, stretch_thread, &stretch[k]) == 0;
    }
    make(&stretch[0]);
    for (int32_t k = 0; k < jobs; k++) {
      if (k > 0 && stretch[k].started) pthread_join(stretch[k].thread, nullptr);
      if (k > 0 && !stretch[k].started) make(&stretch[k]);  // no thread to be had
      stretch[k].out = out;
      flush_stretch(&stretch[k]);
    }
    done += round;
  }
}

// What the rows of the table are made with.
struct RowsHow {
  const Layout* layout;
  const Bars* bars;
  size_t row_room;
};

// A period's row with its bar and line end, made in place in the stretch's text
// (room for the figures, a bar of room columns of eighth blocks and the colour).
void print_period(Stretch* rows, size_t row_room, const Layout& l, const UsagePeriod* p, const Bars& bars) {
  if (rows->used + row_room > rows->text.size()) {
    if (rows->out != nullptr) flush_stretch(rows);
    if (rows->used + row_room > rows->text.size()) rows->text.resize(2 * rows->text.size() + 64 * row_room);
  }
  char label[CELL];
  label_of(p, label);
  char* line = rows->text.data() + rows->used;
  size_t n = row_figures(line, l, label, p);
  char* bar = line + n + GAP + strlen(bars.colour_on);
  bar[0] = '\0';
  if (bars.max_online > 0) usage_bar(p->online_seconds, bars.max_online, l.bar_room, bars.utf8, bar);
  if (bar[0] != '\0') {
    // Colour only sets the bar apart from the figures.
    memset(line + n, ' ', GAP);
    memcpy(line + n + GAP, bars.colour_on, strlen(bars.colour_on));
    n = static_cast<size_t>(bar - line) + strlen(bar);
    memcpy(line + n, bars.colour_off, strlen(bars.colour_off));
    n += strlen(bars.colour_off);
  }
  line[n++] = '\n';
  rows->used += n;
}

void make_rows(Stretch* s) {
  const auto* how = static_cast<const RowsHow*>(s->how);
  for (int32_t p = s->from; p < s->to; p++) {
    print_period(s, how->row_room, *how->layout, &usage_periods.periods[p], *how->bars);
  }
}

void print_rule(FILE* out, int32_t width) {
  for (int32_t i = 0; i < width; i++) fputc('-', out);
  fputc('\n', out);
}

bool colour_wanted(FILE* out) {
  int fd = fileno(out);
  return fd >= 0 && isatty(fd) && !term_no_color();
}

// The six figures of a period, or of the total, as JSON members.
void put_figures(UsageJson* j, const UsagePeriod* p) {
  const UsageJsonInt figures[] = {
      {"session_seconds", p->session_seconds}, {"online_seconds", p->online_seconds},
      {"receive_seconds", p->receive_seconds}, {"send_seconds", p->send_seconds},
      {"received_kbytes", p->received_kbytes}, {"sent_kbytes", p->sent_kbytes},
  };
  usage_json_ints(j, figures, sizeof figures / sizeof figures[0]);
}

}  // namespace

int32_t usage_table_width() {
  int cols = 0, rows = 0;
  int fd = fileno(usage_output());
  if (fd >= 0 && term_size(fd, &cols, &rows) && cols > 0) return cols;
  const char* columns = getenv("COLUMNS");
  if (columns != nullptr) {
    char* end = nullptr;
    long n = strtol(columns, &end, 10);
    if (end != columns && *end == '\0' && n > 0 && n <= 10000) return static_cast<int32_t>(n);
  }
  return DEFAULT_WIDTH;
}

bool usage_locale_utf8() {
  // The first that is set and not empty names the character set, as for the C library.
  const char* set[] = {getenv("LC_ALL"), getenv("LC_CTYPE"), getenv("LANG")};
  for (const char* v : set) {
    if (v == nullptr || *v == '\0') continue;
    std::string lower;
    for (const char* p = v; *p != '\0'; p++) {
      if (*p != '-') lower += static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    }
    return lower.find("utf8") != std::string::npos;
  }
  return false;
}

void usage_bar(int64_t value, int64_t max, int32_t room, bool utf8, char* out) {
  out[0] = '\0';
  if (value <= 0 || max <= 0) return;
  if (value > max) value = max;
  int64_t steps = utf8 ? 8 : 1;  // pieces of a column
  int64_t pieces = (2 * value * room * steps + max) / (2 * max);  // rounded to the nearest
  if (pieces < 1) pieces = 1;
  if (utf8) {
    static_assert(sizeof FULL_BLOCK == 4);
    for (int64_t i = 0; i < pieces / steps; i++, out += 3) memcpy(out, FULL_BLOCK, 3);
  } else {
    memset(out, '#', static_cast<size_t>(pieces));
    out += pieces;
  }
  const char* part = utf8 ? EIGHTHS[pieces % 8] : "";
  memcpy(out, part, strlen(part) + 1);
}

void usage_report_periods() {
  FILE* out = usage_output();
  UsagePeriod total = usage_periods_total();
  Layout l = layout_for(&total);
  int32_t max_online = 0;
  for (int32_t p = 0; p < usage_periods.count; p++) {
    if (usage_periods.periods[p].online_seconds > max_online) max_online = usage_periods.periods[p].online_seconds;
  }
  print_headings(out, l);
  int32_t width = l.fixed + GAP + l.bar_room;
  print_rule(out, width);
  bool colour = colour_wanted(out);
  const Bars bars = {max_online, usage_locale_utf8(), colour ? term_palette_text_colour(BAR_COLOUR) : "",
                     colour ? TERM_TEXT_PLAIN : ""};
  size_t row_room = ROW_FIGURES + GAP + strlen(bars.colour_on) + static_cast<size_t>(l.bar_room) * 3 + 1 +
                    strlen(bars.colour_off) + 1;
  const RowsHow how = {&l, &bars, row_room};
  write_stretches(out, make_rows, &how);
  print_rule(out, width);
  print_figures(out, l, "Total", &total);
  fputc('\n', out);
}

namespace {

// The periods of a stretch as elements of the list open in the writer `how`.
void make_json(Stretch* s) {
  s->text.clear();
  UsageJson j;
  usage_json_part(static_cast<const UsageJson*>(s->how), s->from > 0, s->out, &s->text, &j);
  for (int32_t p = s->from; p < s->to; p++) {
    const UsagePeriod* period = &usage_periods.periods[p];
    usage_json_open(&j, nullptr, '{');
    char label[CELL];
    label_of(period, label);
    usage_json_string(&j, "period", label);
    put_figures(&j, period);
    usage_json_close(&j);
  }
  usage_json_flush(&j);
  s->used = s->text.size();
}

}  // namespace

void usage_report_periods_json() {
  UsageJson j;
  usage_json_start(&j, usage_output());
  usage_json_open(&j, nullptr, '{');
  usage_json_string(&j, "period", usage_by_name(usage_by));
  usage_json_open(&j, "periods", '[');
  usage_json_flush(&j);
  write_stretches(usage_output(), make_json, &j);
  if (usage_periods.count > 0) usage_json_went_on(&j);
  usage_json_close(&j);
  UsagePeriod total = usage_periods_total();
  usage_json_open(&j, "total", '{');
  put_figures(&j, &total);
  usage_json_close(&j);
  usage_json_close(&j);
}
