#pragma once
// Runs a piece of a test as a user without root's rights over files, so that
// permission checks can be seen failing when the suite runs as root.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

constexpr uid_t PLAIN_USER = 65534;  // nobody
constexpr int PLAIN_USER_UNAVAILABLE = -1000;

// fn's result (0-100), run in a child that has become PLAIN_USER when the tests run as
// root, else here. PLAIN_USER_UNAVAILABLE when the child could not become that user.
// fn must not use gtest assertions (a child's failures are not reported).
inline int as_plain_user(const std::function<int()>& fn) {
  if (geteuid() != 0) return fn();
  pid_t pid = fork();
  if (pid == 0) {
    if (setresgid(PLAIN_USER, PLAIN_USER, PLAIN_USER) != 0 ||
        setresuid(PLAIN_USER, PLAIN_USER, PLAIN_USER) != 0) {
      _exit(200);
    }
    _exit(fn() + 100);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 200) return PLAIN_USER_UNAVAILABLE;
  return WEXITSTATUS(status) - 100;
}
