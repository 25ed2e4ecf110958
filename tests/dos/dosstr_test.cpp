#include "dos/dosstr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

TEST(DosStr, CaseInsensitiveCompareOrdersAsUpperCase) {
  struct Case {
    const char* a;
    const char* b;
    size_t n;
    int whole;    // dos_stricmp
    int counted;  // dos_strnicmp with n
  };
  const Case cases[] = {
      {"Hello", "hELLO", 5, 0, 0},
      {"abc", "abd", 2, -1, 0},
      {"abc", "ab", 3, 1, 1},          // a prefix comes first
      {"", "a", 1, -1, -1},
      {"a_", "A[", 2, 1, 1},           // '_' (5Fh) > '[' (5Bh): letters as upper case
      {"a", "\xe9", 1, -1, -1},        // bytes compare unsigned
      {"same\0x", "same\0y", 10, 0, 0},  // stops at the terminator
      {"zeta", "Alpha", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(sign(dos_stricmp(c.a, c.b)), c.whole);
    EXPECT_EQ(sign(dos_strnicmp(c.a, c.b, c.n)), c.counted);
  }
}

TEST(DosStr, UpperAndLowerTouchOnlyAsciiLetters) {
  char s[] = "qv.Cfg 9,\xe4z";
  EXPECT_EQ(dos_strupr(s), s);
  EXPECT_STREQ(s, "QV.CFG 9,\xe4Z");
  EXPECT_STREQ(dos_strlwr(s), "qv.cfg 9,\xe4z");
}

TEST(DosStr, AtoiAndAtolReadLikeDos) {
  struct Case {
    const char* text;
    int16_t i;
    int32_t l;
  };
  const Case cases[] = {
      {"42", 42, 42},
      {"  \t\n-17xyz", -17, -17},
      {"+8", 8, 8},
      {"   ", 0, 0},
      {"x12", 0, 0},
      {"- 5", 0, 0},           // the sign must touch the digits
      {"32767", 32767, 32767},
      {"32768", -32768, 32768},     // 16-bit int wraps
      {"65537", 1, 65537},
      {"-40000", 25536, -40000},
      {"2147483648", 0, INT32_MIN},  // 32-bit long wraps
      {"  0012:30", 12, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dos_atoi(c.text), c.i);
    EXPECT_EQ(dos_atol(c.text), c.l);
  }
}

}  // namespace
