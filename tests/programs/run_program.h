#pragma once
// Runs a built program of build/bin as a shell would: its input on a pipe, its
// standard output and standard error each collected on a pipe of its own.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/faults/piped_child.h"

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
  std::string path = std::string(QV_BIN_DIR) + "/" + program;
  PipedRun r = piped_run(input, [&] {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    unsetenv("QVCFG");
    setup();
    std::vector<char*> argv{path.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  });
  return {r.status, r.out, r.err};
}

inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                              const std::string& input = "", const std::string& dir = "") {
  return run_program_with(program, args, input, dir, [] {});
}
