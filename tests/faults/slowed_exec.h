#pragma once
// In a child process: a built program of build/bin started in a folder with the slow
// file layer preloaded (slowio.cpp: every write, sync and rename a little slow), so
// that a signal or a second program lands inside a save rather than before or after.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

[[noreturn]] inline void exec_slowed(const std::string& folder, const std::string& program,
                                     std::vector<std::string> args) {
  if (chdir(folder.c_str()) != 0) _exit(126);
  setenv("LD_PRELOAD", QV_SLOWIO_LIB, 1);
  setenv("QV_SLOW_US", "2000", 1);
  // A sanitizer runtime wants to come first; the preload library carries none.
  setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
  unsetenv("QVCFG");
  std::string path = std::string(QV_BIN_DIR) + "/" + program;
  std::vector<char*> argv{path.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  _exit(127);
}
