#pragma once
// Random usage logs for the qvstat tests: every keyword in usual and other layouts,
// CR LF and LF, lines that do not count, over-long lines, zero bytes and Ctrl-Z.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace usage_test {

inline std::string pick(std::mt19937* rng, const std::vector<std::string>& from) {
  return from[(*rng)() % from.size()];
}

inline int between(std::mt19937* rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*rng); }

inline std::string two(int n) {
  char s[8];
  snprintf(s, sizeof s, "%02d", n);
  return s;
}

// Mostly the usual "hh:mm:ss mm-dd-yy  ", within a few days of the fixed today so
// that the day filter keeps some lines; now and then another layout. wide_dates:
// dates of 1998 to 2001 instead, many at the end or start of a month.
inline std::string random_stamp(std::mt19937* rng, bool wide_dates = false) {
  std::string time = two(between(rng, 0, 23)) + ":" + two(between(rng, 0, 59)) + ":" + two(between(rng, 0, 59));
  std::string date;
  if (wide_dates) {
    date = two(between(rng, 1, 12)) + "-" + pick(rng, {"01", "02", "15", "28", "29", "30", "31"}) + "-" +
           pick(rng, {"98", "99", "00", "01"});
  } else {
    date = "12-" + two(between(rng, 15, 24)) + "-26";
  }
  switch (between(rng, 0, 30)) {
    case 0: return " 9:05:00 12/22/26  ";
    case 1: return time + " " + date + "5 ";  // a digit after the date
    case 2: return time + "(" + date + "( ";
    case 3: return "7";
    default: return time + " " + date + "  ";
  }
}

inline const std::vector<std::string> NAMES = {
    "Night Owl BBS", "night owl bbs", "Harbour Lights", "A name far longer than the field holds",
    "A name far longer than the field, again", "X", "Midnight Express Node 2", ""};

inline std::string random_rest(std::mt19937* rng) {
  std::string size = pick(rng, {"(12K)", "(7K, 2400 cps)", "( 33K)", "(-4K)", "(", "no size", "(123456789012K)",
                                "(99999999K)", "A(3).ZIP (5K)"});
  std::string duration = pick(rng, {"00:01:10", "01:00:00", "00:00:00", "1:2:3", "99:99:99", ""});
  std::string code(1, pick(rng, {"Z", "Y", "G", "1", "2", "Q", "\xE9", " "})[0]);
  switch (between(rng, 0, 11)) {
    case 0: return "Begin session";
    case 1: return "End session";
    case 2: return "Online at 2400 baud";
    case 3: return "Offline";
    case 4:
    case 5: return "Connect to " + pick(rng, NAMES);
    case 6: return "Connect";
    case 7: return "Receive " + code + " F.ZIP " + size + "  " + duration;
    case 8: return "Send " + code + " " + size + " " + duration;
    case 9: return "Send";
    case 10: return "Hangup";
    default: return "Receive " + code + " " + size + " " + duration;
  }
}

// A log of about n lines: every keyword, CR LF and LF, blank lines and lines that do
// not count, lone CRs and zero bytes, over-long lines (some with a digit and a
// keyword in their rest), and at times a Ctrl-Z or a last line without a line end.
// wide_dates as for random_stamp.
inline std::string random_log(std::mt19937* rng, int n, bool wide_dates = false) {
  auto random_stamp = [wide_dates](std::mt19937* r) { return usage_test::random_stamp(r, wide_dates); };
  std::string log;
  for (int i = 0; i < n; i++) {
    std::string line;
    switch (between(rng, 0, 24)) {
      case 0: line = ""; break;
      case 1: line = "-- comment --"; break;
      case 2: line = random_stamp(rng) + std::string(static_cast<size_t>(between(rng, 230, 700)), 'x'); break;
      case 3:
        line = random_stamp(rng) + "Receive Z " + std::string(static_cast<size_t>(between(rng, 200, 260)), 'n') +
               " (5K)  00:00:05" + random_stamp(rng) + "Begin session";
        break;
      case 4: line = random_stamp(rng) + random_rest(rng) + "\r" + random_rest(rng); break;
      case 5: line = random_stamp(rng) + "Connect to Gamma" + std::string(1, '\0') + "Node"; break;
      default: line = random_stamp(rng) + random_rest(rng); break;
    }
    log += line + (between(rng, 0, 2) == 0 ? "\n" : "\r\n");
  }
  if (between(rng, 0, 3) == 0) log.insert(log.size() - static_cast<size_t>(between(rng, 0, 200)) % log.size(), "\x1a");
  if (between(rng, 0, 3) == 0) log += random_stamp(rng) + "Send Z (3K) 00:00:03";
  return log;
}

}  // namespace usage_test
