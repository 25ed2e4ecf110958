#pragma once
// A program run as the foreground job of a small job-control "shell" on an 80 x 25
// pseudo-terminal: the shell (a forked process) leads the terminal's session and waits
// for the job, so that Ctrl-Z can really stop it. The test reads what the job writes
// and types at it through the master side.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

struct PtyJob {
  int master = -1;
  int slave = -1;    // kept open here to look at the terminal's mode
  pid_t shell = -1;  // our child: the session leader, waits for the job
  pid_t job = -1;
  std::string out;   // what the job wrote so far
};

// Starts the job: in it, standard input, output and error are the terminal, and then
// `body` runs, which must exec the program (or _exit). The shell ends with the job's
// exit status, or 128 + the signal that ended it.
template <typename Body>
PtyJob pty_job_start(Body body) {
  PtyJob j;
  struct winsize ws = {25, 80, 0, 0};
  EXPECT_EQ(openpty(&j.master, &j.slave, nullptr, nullptr, &ws), 0);
  int report[2];
  EXPECT_EQ(pipe(report), 0);
  std::fflush(stdout);
  j.shell = fork();
  if (j.shell == 0) {
    close(j.master);
    close(report[0]);
    setsid();
    ioctl(j.slave, TIOCSCTTY, 0);
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(j.slave, getpid());
      signal(SIGTTOU, SIG_DFL);
      dup2(j.slave, 0);
      dup2(j.slave, 1);
      dup2(j.slave, 2);
      body();
      _exit(127);
    }
    setpgid(job, job);
    (void)!write(report[1], &job, sizeof job);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  close(report[1]);
  EXPECT_EQ(read(report[0], &j.job, sizeof j.job), static_cast<ssize_t>(sizeof j.job));
  close(report[0]);
  return j;
}

// Reads what the job writes for up to `limit`: false once the terminal has no writer
// left, else true (whether or not anything came).
inline bool pty_read_some(PtyJob& j, std::chrono::milliseconds limit) {
  struct pollfd p = {j.master, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(limit.count())) <= 0) return true;
  char buf[4096];
  ssize_t n = read(j.master, buf, sizeof buf);
  if (n <= 0) return false;
  j.out.append(buf, static_cast<size_t>(n));
  return true;
}

// How long the tests wait for a job to show something or to change state before they
// give up: far more than a loaded machine under the sanitizers takes, and spent only
// when the job fails.
constexpr std::chrono::milliseconds PTY_PATIENCE{30000};

// Reads the job's output until it holds `needle` (after what was already seen).
inline bool pty_wait_for(PtyJob& j, const std::string& needle,
                         std::chrono::milliseconds limit = PTY_PATIENCE) {
  size_t from = j.out.size();
  auto end = std::chrono::steady_clock::now() + limit;
  while (j.out.find(needle, from) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !pty_read_some(j, left)) return false;
  }
  return true;
}

inline void pty_type(const PtyJob& j, const std::string& bytes) {
  ASSERT_EQ(write(j.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// The job's state letter from /proc ('T' when stopped).
inline char pty_job_state(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return '?';
  char state = '?';
  if (std::fscanf(f, "%*d (%*[^)]) %c", &state) != 1) state = '?';
  std::fclose(f);
  return state;
}

// Waits (PTY_PATIENCE at most) for the job to be in state `want`.
inline bool pty_wait_state(pid_t pid, char want) {
  auto end = std::chrono::steady_clock::now() + PTY_PATIENCE;
  while (pty_job_state(pid) != want) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
