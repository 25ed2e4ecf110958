#pragma once
// Random well-formed records and memos, for the round-trip tests.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "tests/phonedir/fon_fixture.h"

// Characters a text field may hold: code page 437 without the control codes, or with
// them (every code but the line ends, which a record holds only at its end).
inline char fon_random_char(std::mt19937& rng, bool controls = false) {
  std::uniform_int_distribution<int> pick(controls ? 0 : 32, 255);
  int c;
  do c = pick(rng);
  while (controls ? c == '\r' || c == '\n' : c == 127);
  return static_cast<char>(c);
}

inline std::string fon_random_text(std::mt19937& rng, size_t max_len, bool controls = false) {
  std::uniform_int_distribution<size_t> len(0, max_len);
  std::string s;
  for (size_t n = len(rng); s.size() < n;) s += fon_random_char(rng, controls);
  return s;
}

inline int fon_random_int(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

inline char fon_random_of(std::mt19937& rng, const std::string& choices) {
  return choices[fon_random_int(rng, 0, static_cast<int>(choices.size()) - 1)];
}

// A 112-byte record whose every field holds a value of its kind; one in five is an
// empty entry as a new directory has it, one in four has no phone, one in three no date.
// With `odd_bytes` the text fields hold control codes too and the columns 84 and 94,
// which belong to no field, any byte but a line end.
inline std::string fon_random_record(std::mt19937& rng, bool odd_bytes = false) {
  std::string name =
      fon_random_int(rng, 0, 4) == 0 ? std::string(29, '-') : fon_random_text(rng, 30, odd_bytes);
  std::string phone = ". ... ... ....";
  if (fon_random_int(rng, 0, 3) != 0) {
    phone = fon_random_text(rng, 15, odd_bytes);
    for (char& c : phone)
      if (c == '.' && fon_random_int(rng, 0, 1)) c = '-';
    if (std::count(phone.begin(), phone.end(), '.') > 10) phone = "555-0199";
  }
  char comm[16];
  std::snprintf(comm, sizeof comm, "%4d00%c%c%c ", fon_random_int(rng, 1, 9999),
                fon_random_of(rng, "NOE"), fon_random_of(rng, "78"), fon_random_of(rng, "12"));
  std::string options;
  while (options.size() < 4) options += fon_random_char(rng, odd_bytes);
  std::string switches;
  while (switches.size() < 2) switches += fon_random_char(rng, odd_bytes);
  char connections[8];
  std::snprintf(connections, sizeof connections, "%5d", fon_random_int(rng, 0, 99999));
  char date[16] = "  ..-..-..";
  if (fon_random_int(rng, 0, 2) != 0) {
    int month = fon_random_int(rng, 1, 12);
    int days = month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
    std::snprintf(date, sizeof date, "  %02d-%02d-%02d", month, fon_random_int(rng, 1, days),
                  fon_random_int(rng, 0, 99));
  }
  std::string ppp = {fon_random_of(rng, "1234"), fon_random_of(rng, "ZSTYGBXMRC12"),
                     fon_random_of(rng, "12345678")};
  std::string s = fon_col(name, 30) + fon_col(fon_random_text(rng, 30, odd_bytes), 30) +
                  fon_col(phone, 15) + comm + options + ppp + switches + " " + connections + date +
                  "\r\n";
  EXPECT_EQ(s.size(), 112u);
  if (odd_bytes) {
    s[84] = fon_random_char(rng, true);
    s[94] = fon_random_char(rng, true);
  }
  return s;
}

// A memo of up to 30 characters without control codes (with `controls`, with every one
// a memo line can hold: all but NUL and the line ends); empty one time in three.
inline std::string fon_random_memo(std::mt19937& rng, bool controls = false) {
  if (fon_random_int(rng, 0, 2) == 0) return "";
  std::string m = fon_random_text(rng, 30, controls);
  m.erase(std::remove(m.begin(), m.end(), '\0'), m.end());
  return m.empty() ? "x" : m;
}
