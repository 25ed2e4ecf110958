// The terminal size check made before a full-screen program starts.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "term/termsize.h"

namespace {

// Runs term_check_size(80, 25) with standard output on `fd`; stderr goes to a pipe.
int check_on(int fd, std::string* message) {
  int err[2];
  // The -1 matches neither expected status, 0 or 1, so a failed pipe shows up as a failed case.
  if (pipe(err) != 0) return -1;
  // Text still buffered here would otherwise come out after the swap, on `fd` or in the message
  // pipe.
  fflush(stdout);
  fflush(stderr);
  int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
  dup2(fd, STDOUT_FILENO);
  dup2(err[1], STDERR_FILENO);
  int status = term_check_size("qvinstall", 80, 25);
  fflush(stderr);
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  close(saved_out);
  close(saved_err);
  // The dup2 onto STDERR_FILENO has already dropped the other write end, so this closes the last
  // one. For 80x25, where no message is expected, the read below then returns 0 and the message
  // becomes empty; with a write end still open it would block.
  close(err[1]);
  char buf[512];
  ssize_t n = read(err[0], buf, sizeof buf);
  close(err[0]);
  message->assign(buf, n > 0 ? size_t(n) : 0);
  return status;
}

// A pseudo-terminal of the given size; returns the terminal side, master in *master.
int pty_of(int cols, int rows, int* master) {
  *master = posix_openpt(O_RDWR | O_NOCTTY);
  if (*master < 0 || grantpt(*master) != 0 || unlockpt(*master) != 0) return -1;
  int fd = open(ptsname(*master), O_RDWR | O_NOCTTY);
  winsize ws = {};
  ws.ws_col = uint16_t(cols);
  ws.ws_row = uint16_t(rows);
  if (fd >= 0) ioctl(fd, TIOCSWINSZ, &ws);
  return fd;
}

// 79x25 and 80x24 each miss one limit by one, so a check that ignores either dimension fails.
TEST(TermCheckSize, RefusesSmallTerminalsAndNonTerminals) {
  struct Case {
    int cols, rows;  // 0: not a terminal
    int status;
    const char* message;
  } cases[] = {
      {80, 25, 0, ""},
      {132, 50, 0, ""},
      {79, 25, 1, "qvinstall: needs a terminal of at least 80x25; this one is 79x25\n"},
      {80, 24, 1, "qvinstall: needs a terminal of at least 80x25; this one is 80x24\n"},
      {0, 0, 1, "qvinstall: needs a terminal of at least 80x25; standard output is not a terminal\n"},
  };
  for (const Case& c : cases) {
    int master = -1, fd;
    int fds[2] = {-1, -1};
    if (c.cols > 0) {
      fd = pty_of(c.cols, c.rows, &master);
    } else {
      ASSERT_EQ(pipe(fds), 0);
      // A pipe's write end is a valid descriptor without being a terminal.
      fd = fds[1];
    }
    ASSERT_GE(fd, 0);
    std::string message;
    EXPECT_EQ(check_on(fd, &message), c.status) << c.cols << "x" << c.rows;
    EXPECT_EQ(message, c.message);
    close(fd);
    if (master >= 0) close(master);
    // fds[1] was already closed as fd, which leaves the read end.
    if (fds[0] >= 0) close(fds[0]);
  }
}

}  // namespace
