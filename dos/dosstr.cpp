/*
 * ASCII-only string work, independent of the locale: comparison and case changes share upper and
 * lower, while both number conversions narrow the 32-bit result of read_number.
 */
#include "dos/dosstr.h"

namespace {

unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool is_blank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the optional sign and the digits; the value wraps modulo 2^32.
uint32_t read_number(const char* s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  while (is_blank(*p)) p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<uint32_t>(*p++ - '0');
  // Unsigned negation wraps without undefined behaviour: "-1" gives 0xFFFFFFFF, which dos_atol
  // returns as -1 and dos_atoi cuts to 0xFFFF, also -1.
  return negative ? 0u - value : value;
}

}  // namespace

int dos_stricmp(const char* a, const char* b) {
  // The largest size_t serves as no limit, so a difference or the zero byte ends the comparison.
  return dos_strnicmp(a, b, static_cast<size_t>(-1));
}

int dos_strnicmp(const char* a, const char* b, size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (size_t i = 0; i < n; i++) {
    int c1 = upper(p[i]);
    int c2 = upper(q[i]);
    // Folding to upper case decides the order against '_' (95): 'a' counts as 65 and sorts before
    // it.
    if (c1 != c2) return c1 - c2;
    if (c1 == 0) return 0;
  }
  return 0;
}

char* dos_strupr(char* s) {
  for (char* p = s; *p; p++) *p = static_cast<char>(upper(static_cast<unsigned char>(*p)));
  return s;
}

char* dos_strlwr(char* s) {
  for (char* p = s; *p; p++) *p = static_cast<char>(lower(static_cast<unsigned char>(*p)));
  return s;
}

// The low 16 bits, as DOS's 16-bit int keeps them.
int16_t dos_atoi(const char* s) { return static_cast<int16_t>(static_cast<uint16_t>(read_number(s))); }

int32_t dos_atol(const char* s) { return static_cast<int32_t>(read_number(s)); }
