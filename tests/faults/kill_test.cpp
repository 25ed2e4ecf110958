// qvinstall and qvphone killed (SIGKILL) at random moments of their saves: each file
// they replace is afterwards its old self or its new self whole, never neither, and a
// file written later is never new while one written before it is old.
//
// The programs run as built, with a preload library that makes every write to a file,
// sync and rename a little slow, so that the kills spread over the save.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "fault_sweep.h"
#include "piped_child.h"
#include "scratch_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ROUNDS = 100;

std::string sample(const char* name) {
  return read_bytes(std::string(QV_SOURCE_DIR) + "/examples/" + name);
}

void clear_folder(const ScratchDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::filesystem::remove_all(entry.path());
  }
}

// In the child: the slow file layer, then the program.
[[noreturn]] void exec_slowed(const ScratchDir& dir, const char* program, const char* arg) {
  if (chdir(dir.path().c_str()) != 0) _exit(126);
  setenv("LD_PRELOAD", QV_SLOWIO_LIB, 1);
  setenv("QV_SLOW_US", "2000", 1);
  // A sanitizer runtime wants to come first; the preload library carries none.
  setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
  unsetenv("QVCFG");
  std::string path = std::string(QV_BIN_DIR) + "/" + program;
  execl(path.c_str(), program, arg, static_cast<char*>(nullptr));
  _exit(127);
}

// Reads and drops whatever fd offers until the deadline; true once `wanted` was seen.
bool drain(int fd, Clock::time_point deadline, const std::string& wanted = "") {
  std::string seen;
  char buf[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;  // the program has closed the terminal
    if (!wanted.empty()) {
      seen.append(buf, static_cast<size_t>(n));
      if (seen.find(wanted) != std::string::npos) return true;
      if (seen.size() > 65536) seen.erase(0, seen.size() - 1024);
    }
  }
}

// Waits for the child; SIGKILL first when `kill_after` is not negative. True when the
// program ended by itself (then *status is its exit status).
bool finish(pid_t pid, int fd, std::chrono::microseconds kill_after, int* status) {
  if (kill_after.count() >= 0) {
    drain(fd, Clock::now() + kill_after);
    kill(pid, SIGKILL);
  } else {
    drain(fd, Clock::now() + std::chrono::seconds(60));
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) *status = WEXITSTATUS(wstatus);
  return WIFEXITED(wstatus);
}

// One qvphone run: sort by name, ascending, save.
bool run_qvphone(const ScratchDir& dir, std::chrono::microseconds kill_after, int* status) {
  PipedChild child = spawn_piped([&dir] { exec_slowed(dir, "qvphone", "qv.fon"); }, false, "1AS");
  bool ended = finish(child.pid, child.out, kill_after, status);
  close(child.out);
  return ended;
}

// One qvinstall run on an 80 x 25 pseudo-terminal: once the main menu is up, End
// Installation and Save Setup.
bool run_qvinstall(const ScratchDir& dir, std::chrono::microseconds kill_after, int* status) {
  winsize size = {25, 80, 0, 0};
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    exec_slowed(dir, "qvinstall", nullptr);
  }
  EXPECT_TRUE(drain(master, Clock::now() + std::chrono::seconds(60), "Main Menu"));
  // COM Parameter, Baud Rate, 2400 -> 9600, the right button (Esc) back to the main
  // menu, then End, Enter, Enter: Save Setup.
  const char keys[] = "\r\x1b[B\r\x1b[B\x1b[B\r\x1b[<2;70;20M\x1b[<2;70;20m\x1b[F\r\r";
  EXPECT_EQ(write(master, keys, sizeof keys - 1), static_cast<ssize_t>(sizeof keys - 1));
  bool ended = finish(pid, master, kill_after, status);
  close(master);
  return ended;
}

struct Files {
  const char* first;   // replaced first
  const char* second;  // replaced after it
  std::string old_first, old_second;
};

using Runner = bool (*)(const ScratchDir&, std::chrono::microseconds, int*);

void kill_during_saves(Runner run, Files f) {
  ScratchDir dir;
  auto fresh = [&] {
    clear_folder(dir);
    write_bytes(dir.path(f.first), f.old_first);
    write_bytes(dir.path(f.second), f.old_second);
  };
  // A whole run gives the new files and the length of a run.
  fresh();
  int status = -1;
  auto start = Clock::now();
  ASSERT_TRUE(run(dir, std::chrono::microseconds(-1), &status));
  auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  ASSERT_EQ(status, 0);
  const std::string new_first = read_bytes(dir.path(f.first));
  const std::string new_second = read_bytes(dir.path(f.second));
  ASSERT_NE(new_first, f.old_first);
  ASSERT_NE(new_second, f.old_second);

  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delay(0, whole.count());
  int killed = 0, halfway = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    fresh();
    auto kill_after = std::chrono::microseconds(delay(random));
    SCOPED_TRACE("kill after " + std::to_string(kill_after.count()) + " us");
    bool ended = run(dir, kill_after, &status);
    if (ended) {
      EXPECT_EQ(status, 0);
    } else {
      killed++;
    }
    std::string first = which(read_bytes(dir.path(f.first)), f.old_first, new_first);
    std::string second = which(read_bytes(dir.path(f.second)), f.old_second, new_second);
    EXPECT_TRUE(first == "old" || first == "new") << f.first << ": " << first;
    EXPECT_TRUE(second == "old" || second == "new") << f.second << ": " << second;
    EXPECT_FALSE(first == "old" && second == "new") << f.second << " replaced before " << f.first;
    if (first == "new" && second == "old") halfway++;
  }
  EXPECT_GT(killed, 0) << "no kill landed before the end of a run";
  std::printf("%d rounds of %ld us: %d killed, %d between the two files\n", ROUNDS,
              static_cast<long>(whole.count()), killed, halfway);
}

TEST(KilledDuringSave, QvphoneLeavesEachFileOldOrNew) {
  kill_during_saves(run_qvphone, {"qv.fon", "qv.mem", sample("qv.fon"), sample("qv.mem")});
}

TEST(KilledDuringSave, QvinstallLeavesEachFileOldOrNew) {
  // The save changes the speed: its line and the entries' speed.
  const std::string config = "% modem\r\n  Baud = 2400   % speed\r\nParity=even\r\nPort=1\r\n";
  kill_during_saves(run_qvinstall, {"qv.cfg", "qv.fon", config, sample("qv.fon")});
}

}  // namespace
