#pragma once
// The piped-child helper: every test that runs a child process (a built program, or a
// program's main in a fork) with its standard input on a pipe goes through here.
//
// A child may end before it reads its input: a file it cannot open ends it at once.
// A write into a pipe that has no reader left raises SIGPIPE, which would end the test
// process itself, without a word. So:
//  - the input goes into the pipe before the fork, as far as the pipe holds it (64 KB
//    on Linux); the rest is fed while the child's output is read;
//  - the test process ignores SIGPIPE, and a write that meets EPIPE means the child had
//    already ended: feeding stops, and the test judges the child by its exit status and
//    the files it left, as always;
//  - the child gets SIGPIPE back at its default before its body runs, as a shell
//    would start it.
//
//   PipedRun r = piped_run("1AS", [] { execl(...); });          // run to its end
//   PipedChild c = spawn_piped([] { ... }, false, "1AS");        // read c.out yourself
//
// Include it as "tests/faults/piped_child.h" from any test folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

struct PipedChild {
  pid_t pid;
  int in;   // the parent's end of the child's standard input; -1 once it is closed
  int out;  // the parent's end of the child's standard output
  int err;  // the parent's end of the child's standard error, or -1 when inherited
  std::string unfed;  // the input the pipe could not hold yet; piped_finish feeds it
};

// How a child ended, with all it wrote.
struct PipedRun {
  int status;  // its exit status, or -1 when a signal ended it
  int signal;  // the signal that ended it, else 0
  std::string out;
  std::string err;  // empty when standard error was inherited
};

// The test process lives on when a child it feeds has gone.
inline void piped_ignore_sigpipe() { signal(SIGPIPE, SIG_IGN); }

// Writes what the pipe takes now, without waiting for more room. False once the
// reader has gone (EPIPE): the child has ended, and the rest of the input is dropped.
inline bool piped_feed_some(int fd, std::string* bytes) {
  while (!bytes->empty()) {
    ssize_t n = write(fd, bytes->data(), bytes->size());
    if (n > 0) {
      bytes->erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      return true;
    } else {
      bytes->clear();
      return false;
    }
  }
  return true;
}

// Forks; the child runs body (which must exec or _exit) with standard input and output
// on pipes, and standard error too when `capture_err`. The input is put into the pipe
// before the fork; when it all fits, the parent's end is closed at once (in is -1) and
// the child reads it and then the end of input. With no input the parent's end stays
// open (non-blocking), for the test's own piped_feed_some, until piped_finish or the
// test closes it.
template <typename Body>
PipedChild spawn_piped(Body body, bool capture_err = false, const std::string& input = "") {
  piped_ignore_sigpipe();
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  if (capture_err) {
    EXPECT_EQ(pipe(err), 0);
  }
  fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
  PipedChild child = {-1, in[1], out[0], err[0], input};
  piped_feed_some(child.in, &child.unfed);
  if (!input.empty() && child.unfed.empty()) {
    close(child.in);
    child.in = -1;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  child.pid = fork();
  if (child.pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    dup2(in[0], 0);
    dup2(out[1], 1);
    if (capture_err) dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
      if (fd >= 0) close(fd);
    }
    body();
    _exit(127);
  }
  EXPECT_GT(child.pid, 0) << "no fork";
  close(in[0]);
  close(out[1]);
  if (capture_err) close(err[1]);
  return child;
}

// Waits for the child; how it ended.
inline PipedRun piped_wait(pid_t pid) {
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  PipedRun r = {-1, 0, "", ""};
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  return r;
}

// Feeds the rest of the input while reading standard output and standard error to
// their ends (so that neither side waits on a full pipe), closes the parent's ends and
// waits for the child. A child that says nothing for `quiet` is killed, a failure.
inline PipedRun piped_finish(PipedChild* c, std::chrono::seconds quiet = std::chrono::seconds(60)) {
  if (c->in >= 0 && c->unfed.empty()) close(c->in), c->in = -1;
  std::string out, err;
  std::string* sinks[] = {&out, &err};
  int from_child[] = {c->out, c->err};
  while (from_child[0] >= 0 || from_child[1] >= 0) {
    pollfd p[3] = {{from_child[0], POLLIN, 0}, {from_child[1], POLLIN, 0}, {c->in, POLLOUT, 0}};
    int ready = poll(p, 3, static_cast<int>(std::chrono::milliseconds(quiet).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      ADD_FAILURE() << "the child said nothing for " << quiet.count() << " s";
      kill(c->pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; i++) {
      if (p[i].revents == 0) continue;
      char buf[65536];
      ssize_t n = read(from_child[i], buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(from_child[i]);
        from_child[i] = -1;
      }
    }
    if (p[2].revents != 0 && (!piped_feed_some(c->in, &c->unfed) || c->unfed.empty())) {
      close(c->in), c->in = -1;
    }
  }
  for (int fd : {c->in, from_child[0], from_child[1]}) {
    if (fd >= 0) close(fd);
  }
  c->in = c->out = c->err = -1;
  PipedRun r = piped_wait(c->pid);
  r.out = out;
  r.err = err;
  return r;
}

// spawn_piped and piped_finish: the child run to its end on the input, standard error
// captured unless `capture_err` is false.
template <typename Body>
PipedRun piped_run(const std::string& input, Body body, bool capture_err = true) {
  PipedChild c = spawn_piped(body, capture_err, input);
  return piped_finish(&c);
}
