/*
 * Checks how text is told apart by its first bytes and where reading starts afterwards.
 * dos_text_kind judges a buffer; dos_text_begin does so on an open DosFile and must leave the next
 * dos_fgets at the right byte, even on a pipe, which cannot seek back.
 */
#include "dos/dostext.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "scratch.h"

namespace {

TEST(DosText, KindOfTheFirstBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    DosTextKind kind;
  };
  // NULs in every other place mean UTF-16, but a single NUL or nothing but NULs does not. Strings
  // with a NUL inside need their length given, or they would end at the first one; in "=\0001\0"
  // the escape stops after three octal digits, so the 1 is text.
  const Case cases[] = {
      {"plain", "port=1\r\n", DOS_TEXT_PLAIN},
      {"empty", "", DOS_TEXT_PLAIN},
      {"one byte", "p", DOS_TEXT_PLAIN},
      {"utf-8 mark", "\xEF\xBB\xBFport=1\r\n", DOS_TEXT_UTF8_BOM},
      {"utf-8 mark alone", "\xEF\xBB\xBF", DOS_TEXT_UTF8_BOM},
      {"half a mark", "\xEF\xBB", DOS_TEXT_PLAIN},
      {"utf-16le mark", std::string("\xFF\xFEp\0", 4), DOS_TEXT_UTF16},
      {"utf-16be mark", std::string("\xFE\xFF\0p", 4), DOS_TEXT_UTF16},
      {"utf-16le unmarked", std::string("p\0o\0r\0t\0=\0001\0", 12), DOS_TEXT_UTF16},
      {"utf-16be unmarked", std::string("\0p\0o\0r\0t", 8), DOS_TEXT_UTF16},
      {"utf-16le odd length", std::string("p\0o\0r", 5), DOS_TEXT_UTF16},
      {"all nul", std::string(8, '\0'), DOS_TEXT_PLAIN},
      {"a nul among text", std::string("port\0=1\r\n", 9), DOS_TEXT_PLAIN},
      {"latin-1 text", "\xE9t\xE9=1\r\n", DOS_TEXT_PLAIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dos_text_kind(c.bytes.data(), c.bytes.size()), c.kind);
  }
  // Only the sample counts: a NUL pattern that breaks beyond it is still UTF-16.
  std::string long16;
  for (size_t i = 0; i < DOS_TEXT_SAMPLE; i++) long16 += i % 2 ? '\0' : 'a';
  long16 += "xyz";
  EXPECT_EQ(dos_text_kind(long16.data(), long16.size()), DOS_TEXT_UTF16);
}

// A mark is read past, so the first line reads as the line it is; UTF-16 reads nothing.
TEST(DosText, BeginSkipsTheMarkOnlyAndLeavesTheRestToRead) {
  Scratch s;
  struct Case {
    const char* name;
    std::string bytes;
    DosTextKind kind;
    std::string first_line;
  };
  const Case cases[] = {
      {"plain", "port=3\r\nbaud=2400\r\n", DOS_TEXT_PLAIN, "port=3\n"},
      {"marked", "\xEF\xBB\xBFport=3\r\n", DOS_TEXT_UTF8_BOM, "port=3\n"},
      {"mark then ctrl-z", "\xEF\xBB\xBF\x1Arest", DOS_TEXT_UTF8_BOM, ""},
      {"utf-16", std::string("\xFF\xFEp\0o\0", 6), DOS_TEXT_UTF16, "\xFF\xFEp"},
      {"empty", "", DOS_TEXT_PLAIN, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(s.path("t"), c.bytes);
    DosFile* f = dos_fopen(s.path("t").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos_text_begin(f), c.kind);
    char line[80];
    // dos_fgets gives null when Ctrl-Z or the end comes first, hence the "". In the UTF-16 case
    // the mark is still there, and the conversion to a string stops at the NUL after p.
    EXPECT_EQ(std::string(dos_fgets(line, sizeof line, f) ? line : ""), c.first_line);
    EXPECT_EQ(dos_ferror(f), 0);
    dos_fclose(f);
  }
}

TEST(DosText, BeginWorksOnAPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The literal is split because a hex escape would swallow the digits 12 after \xBF.
  const char bytes[] = "\xEF\xBB\xBF" "12:00:00 line\n";
  ASSERT_EQ(write(fds[1], bytes, sizeof bytes - 1), static_cast<ssize_t>(sizeof bytes - 1));
  close(fds[1]);
  DosFile* f = dos_fdopen(fds[0], "r");
  // The reads below still work, so f must hold a descriptor of its own.
  close(fds[0]);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dos_text_begin(f), DOS_TEXT_UTF8_BOM);
  char line[80];
  ASSERT_NE(dos_fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "12:00:00 line\n");
  dos_fclose(f);
}

}  // namespace
