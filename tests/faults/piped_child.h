#pragma once
// A child process with its standard input and output on pipes, for running a program
// that reads its answers from a pipe.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

struct PipedChild {
  pid_t pid;
  int in;   // the parent's end of the child's standard input
  int out;  // the parent's end of the child's standard output
  int err;  // the parent's end of the child's standard error, or -1 when inherited
};

// Forks; the child runs body (which must not return) with stdin and stdout on the
// pipes, and stderr too when `capture_err`; the parent gets the child's number and
// its own ends.
template <typename Body>
PipedChild spawn_piped(Body body, bool capture_err = false) {
  int in[2], out[2], err[2] = {-1, -1};
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  if (capture_err) {
    EXPECT_EQ(pipe(err), 0);
  }
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    if (capture_err) {
      dup2(err[1], 2);
      close(err[0]), close(err[1]);
    }
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    body();
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  if (capture_err) close(err[1]);
  return {pid, in[1], out[0], err[0]};
}

// Writes the child's input. A child that has ended already (a refused file ends it
// before it reads a key) takes none of it: EPIPE is no failure, and SIGPIPE is
// ignored so that the test lives on to see how the child ended.
inline void feed_child(const PipedChild& child, const char* bytes, size_t n) {
  signal(SIGPIPE, SIG_IGN);
  ssize_t w = write(child.in, bytes, n);
  if (w < 0) {
    EXPECT_EQ(errno, EPIPE);
  } else {
    EXPECT_EQ(static_cast<size_t>(w), n);
  }
}
