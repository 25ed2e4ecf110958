#pragma once
// Runs a built program of build/bin as a shell would: its input on a pipe, its
// standard output and standard error each collected on a pipe of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct ProgramRun {
  int status;       // exit status, or -1 when the program did not exit normally
  std::string out;  // what it wrote on standard output
  std::string err;  // what it wrote on standard error
};

// Runs build/bin/<program> with the arguments in the folder `dir` (empty: the test's
// own) with QVCFG unset, feeding `input` to its standard input. `setup` runs in the
// child just before the program starts, to change what it inherits.
template <typename Setup>
ProgramRun run_program_with(const std::string& program, std::vector<std::string> args,
                            const std::string& input, const std::string& dir, Setup setup) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
    ADD_FAILURE() << "no pipes";
    return {-1, "", ""};
  }
  std::string path = std::string(QV_BIN_DIR) + "/" + program;
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0), dup2(out[1], 1), dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    unsetenv("QVCFG");
    setup();
    std::vector<char*> argv{path.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]), close(out[1]), close(err[1]);
  // The input is fed while the output is read, so that neither side waits on a full pipe.
  signal(SIGPIPE, SIG_IGN);
  size_t fed = 0;
  int to_child = in[1];
  if (input.empty()) close(to_child), to_child = -1;
  ProgramRun r = {-1, "", ""};
  std::string* sinks[] = {&r.out, &r.err};
  int from_child[] = {out[0], err[0]};
  while (from_child[0] >= 0 || from_child[1] >= 0) {
    pollfd p[3] = {{from_child[0], POLLIN, 0}, {from_child[1], POLLIN, 0}, {to_child, POLLOUT, 0}};
    int ready = poll(p, 3, 30000);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      ADD_FAILURE() << program << " said nothing for 30 s";
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; i++) {
      if (p[i].revents == 0) continue;
      char buf[65536];
      ssize_t n = read(from_child[i], buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else {
        close(from_child[i]);
        from_child[i] = -1;
      }
    }
    if (p[2].revents != 0) {
      ssize_t n = (p[2].revents & POLLOUT) ? write(to_child, input.data() + fed, input.size() - fed) : -1;
      if (n > 0) fed += static_cast<size_t>(n);
      if (n <= 0 || fed == input.size()) close(to_child), to_child = -1;
    }
  }
  if (to_child >= 0) close(to_child);
  for (int fd : from_child) {
    if (fd >= 0) close(fd);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return r;
}

inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                              const std::string& input = "", const std::string& dir = "") {
  return run_program_with(program, args, input, dir, [] {});
}
