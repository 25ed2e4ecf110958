/*
 * Checks the message for a file that cannot be opened, from its text to what lands on the streams.
 * One table drives the text, the drive hint and the printed result, so that the three are held to
 * the same expectation for each path. The drive mappings come from environment variables, which
 * the first test sets and removes itself.
 */
#include "app/app_message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/dosfail.h"

namespace {

// Reads the stream from its start, whatever was written last, and leaves it at its end.
std::string stream_text(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(AppFail, MessageNamesThePathAsGivenAndTheReason) {
  // C: mapped and D: not, so that of the two drive paths below only the D: one earns a hint.
  setenv("QV_DRIVE_C", "/tmp", 1);
  unsetenv("QV_DRIVE_D");
  struct Case {
    const char* path;
    int err;
    const char* line;
    const char* hint;  // the second line, "" for none
  };
  // The error number is given with each path, so the test opens none of them; 0 leaves the reason
  // out.
  const Case cases[] = {
      {"/tmp/nope.log", ENOENT, "Cannot open usage file: /tmp/nope.log: No such file or directory", ""},
      {"C:\\QV\\usage.log", EACCES, "Cannot open usage file: C:\\QV\\usage.log: Permission denied", ""},
      {"d:\\QV\\USAGE.LOG", ENOENT, "Cannot open usage file: d:\\QV\\USAGE.LOG: No such file or directory",
       "drive D: is not mapped (set QV_DRIVE_D)"},
      {"qv.cfg", DOS_EREADONLY, "Cannot open usage file: qv.cfg: Permission denied (the file is read-only)", ""},
      {"/dev/full", ENOSPC, "Cannot open usage file: /dev/full: No space left on device", ""},
      {"D", ENOENT, "Cannot open usage file: D: No such file or directory", ""},  // no drive
      {"x.log", 0, "Cannot open usage file: x.log", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    char text[256];
    app_fail_text(text, sizeof text, "Cannot open usage file: ", c.path, c.err);
    EXPECT_STREQ(text, c.line);
    char hint[DOS_DRIVE_HINT_SIZE];
    // The return value and the text must agree: 0 goes with an empty hint.
    EXPECT_EQ(dos_drive_hint(c.path, hint, sizeof hint), c.hint[0] ? 1 : 0);
    EXPECT_STREQ(hint, c.hint);

    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    std::fputs("report so far", out);
    app_fail(out, err, "Cannot open usage file: ", c.path, c.err);
    std::string want = std::string(c.line) + "\n" + (c.hint[0] ? std::string(c.hint) + "\n" : "");
    EXPECT_EQ(stream_text(err), want);
    EXPECT_EQ(stream_text(out), "report so far");  // flushed before the message
    std::fclose(out);
    std::fclose(err);
  }
  // Empty must count the same as unset.
  setenv("QV_DRIVE_D", "", 1);  // set but empty maps nothing
  EXPECT_EQ(dos_unmapped_drive("D:\\x"), 'D');
  unsetenv("QV_DRIVE_D");
  unsetenv("QV_DRIVE_C");
}

// Sixteen bytes hold 15 characters and the terminator, so the text ends inside "usage".
TEST(AppFail, MessageLongerThanItsBufferIsCutAndTerminated) {
  char text[16];
  app_fail_text(text, sizeof text, "Cannot open usage file: ", "x.log", ENOENT);
  EXPECT_STREQ(text, "Cannot open usa");
}

}  // namespace
