// Whether a terminal can address the cursor, asked of libtinfo about compiled terminal
// descriptions that the test writes itself, and the refusal of a terminal that cannot.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "term/termsize.h"
#include "term/terminfo.h"

namespace {

void put16(std::string& out, int value) {
  out += char(value & 0xFF);
  out += char((value >> 8) & 0xFF);
}

// A compiled entry: names of odd length (so the numbers need a pad byte), three flags,
// two numbers of 16 or 32 bits, `strings` string offsets of which cup (the 11th) is set
// when `cup` is.
std::string entry(bool wide_numbers, int strings, bool cup) {
  const std::string names = "t|test entry";  // 12 bytes with its NUL: odd with 3 flags
  std::string out;
  put16(out, wide_numbers ? 01036 : 0432);
  put16(out, int(names.size()) + 1);
  put16(out, 3);
  put16(out, 2);
  put16(out, strings);
  put16(out, 8);
  out += names + '\0';
  out += std::string("\1\0\1", 3);
  if (out.size() % 2) out += '\0';
  for (int n = 0; n < 2; n++) {
    put16(out, 80);
    if (wide_numbers) put16(out, 0);
  }
  for (int i = 0; i < strings; i++) put16(out, i == 10 && cup ? 0 : -1);
  out += std::string("\x1b[%i\0\0\0", 8);
  return out;
}

struct Terminfo : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/qv-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    setenv("HOME", dir.c_str(), 1);  // no ~/.terminfo of the machine's
    unsetenv("TERMINFO_DIRS");
    setenv("TERMINFO", (dir + "/db").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TERMINFO");
    unsetenv("TERMINFO_DIRS");
    std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  void write(const std::string& folder, const std::string& sub, const std::string& name,
             const std::string& bytes) {
    mkdir((dir + "/" + folder).c_str(), 0755);
    mkdir((dir + "/" + folder + "/" + sub).c_str(), 0755);
    FILE* f = fopen((dir + "/" + folder + "/" + sub + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
};

TEST_F(Terminfo, CursorAddressingFromTheCompiledEntry) {
  write("db", "a", "able", entry(false, 20, true));
  write("db", "w", "wide", entry(true, 20, true));
  write("db", "n", "nocup", entry(false, 20, false));
  write("db", "f", "few", entry(false, 5, true));
  write("db", "g", "garbage", "not a terminal description");
  write("db", "c", "cut", entry(false, 20, true).substr(0, 30));
  struct Case {
    const char* term;
    TermAddressing expected;
  };
  const Case cases[] = {
      {"able", TERM_ADDRESSING_YES},     {"wide", TERM_ADDRESSING_YES},
      {"nocup", TERM_ADDRESSING_NO},     {"few", TERM_ADDRESSING_NO},
      {"garbage", TERM_ADDRESSING_UNKNOWN},
      {"cut", TERM_ADDRESSING_UNKNOWN},  {"qv-no-such-terminal", TERM_ADDRESSING_UNKNOWN},
      {"../db/a/able", TERM_ADDRESSING_UNKNOWN},
      {"xterm", TERM_ADDRESSING_YES},  // the system's own database, searched after $TERMINFO
  };
  for (const Case& c : cases) EXPECT_EQ(term_cursor_addressing(c.term), c.expected) << c.term;
}

// $TERMINFO first, then ~/.terminfo, then each folder of $TERMINFO_DIRS.
TEST_F(Terminfo, FoldersSearchedInTurn) {
  write("db", "s", "shadowed", entry(false, 20, false));
  write(".terminfo", "s", "shadowed", entry(false, 20, true));
  write(".terminfo", "h", "home", entry(false, 20, true));
  write("second", "l", "listed", entry(false, 20, true));
  setenv("TERMINFO_DIRS", (dir + "/first:" + dir + "/second").c_str(), 1);
  EXPECT_EQ(term_cursor_addressing("shadowed"), TERM_ADDRESSING_NO);
  EXPECT_EQ(term_cursor_addressing("home"), TERM_ADDRESSING_YES);
  EXPECT_EQ(term_cursor_addressing("listed"), TERM_ADDRESSING_YES);
}

// Refused: no TERM, an empty one, dumb, one without cursor addressing. A terminal the
// database does not know is driven all the same.
TEST_F(Terminfo, TerminalsThatCannotShowMenusAreRefused) {
  write("db", "n", "nocup", entry(false, 20, false));
  write("db", "a", "able", entry(false, 20, true));
  struct Case {
    const char* term;
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "qvinstall: the terminal (TERM not set) cannot show full-screen menus"},
      {"", "qvinstall: the terminal (TERM not set) cannot show full-screen menus"},
      {"dumb", "qvinstall: the terminal (TERM=dumb) cannot show full-screen menus"},
      {"nocup", "qvinstall: the terminal (TERM=nocup) cannot show full-screen menus"},
      {"able", ""},
      {"qv-no-such-terminal", ""},
  };
  for (const Case& c : cases) {
    char message[256];
    term_kind_message(message, sizeof message, "qvinstall", c.term);
    EXPECT_EQ(std::string(message), c.message) << (c.term ? c.term : "(unset)");
  }
}

}  // namespace
