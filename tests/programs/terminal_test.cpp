// The programs as a user's shell sees them at the edges: qvinstall refuses a terminal
// it cannot drive before it reads or writes anything, and a program ended by a signal
// ends by that signal (the shell's status 128 + N), for all three programs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "run_program.h"
#include "tests/faults/piped_child.h"

namespace {

std::string sample(const char* name) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Edges : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/qv-edges-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Refused with one line and status 1 before the configuration is read (a missing one is
// not even named) or the phone directory created.
TEST_F(Edges, QvinstallRefusesATerminalItCannotDrive) {
  write("qv.cfg", sample("qv.cfg"));
  struct Case {
    const char* term;  // nullptr: unset
    const char* line;
  };
  const Case cases[] = {
      {"dumb", "qvinstall: the terminal (TERM=dumb) cannot show full-screen menus\n"},
      {nullptr, "qvinstall: the terminal (TERM not set) cannot show full-screen menus\n"},
      {"", "qvinstall: the terminal (TERM not set) cannot show full-screen menus\n"},
  };
  for (const Case& c : cases) {
    for (const char* config : {"qv.cfg", "missing.cfg"}) {
      SCOPED_TRACE(std::string("TERM=") + (c.term ? c.term : "(unset)") + " " + config);
      ProgramRun r = run_program_with("qvinstall", {config}, "", dir, [&c] {
        if (c.term) setenv("TERM", c.term, 1);
        else unsetenv("TERM");
      });
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, c.line);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(read("qv.cfg"), sample("qv.cfg"));
      struct stat st;
      EXPECT_NE(stat((dir + "/qv.fon").c_str(), &st), 0) << "a phone directory was written";
    }
  }
}

// Waits up to a minute (far longer than a loaded machine takes) for `text` on the
// child's standard output.
bool wait_for_output(int fd, const std::string& text) {
  std::string seen;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, int(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, size_t(n));
  }
  return true;
}

// qvphone waiting for its answer and qvstat reading a log that never ends, each sent
// an ending signal: each ends by that signal (what a shell reports as 128 + N).
TEST_F(Edges, EndingSignalsEndTheProgramsByTheSignal) {
  write("qv.fon", sample("qv.fon"));
  ASSERT_EQ(mkfifo((dir + "/endless.log").c_str(), 0600), 0);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    for (const char* program : {"qvphone", "qvstat"}) {
      SCOPED_TRACE(std::string(program) + " " + strsignal(sig));
      bool phone = !strcmp(program, "qvphone");
      std::string path = std::string(QV_BIN_DIR) + "/" + program;
      std::string where = dir;
      PipedChild child = spawn_piped([&] {
        struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (chdir(where.c_str()) != 0) _exit(126);
        execl(path.c_str(), program, phone ? "qv.fon" : "endless.log", nullptr);
      });
      int writer = -1;
      if (phone) {
        EXPECT_TRUE(wait_for_output(child.out, "Which one ? "));
      } else {
        writer = open((dir + "/endless.log").c_str(), O_WRONLY);  // qvstat has it open
        EXPECT_GE(writer, 0);
      }
      kill(child.pid, sig);
      int status = 0;
      waitpid(child.pid, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
      if (writer >= 0) close(writer);
      close(child.in);
      close(child.out);
    }
  }
  EXPECT_EQ(read("qv.fon"), sample("qv.fon"));
}

}  // namespace
