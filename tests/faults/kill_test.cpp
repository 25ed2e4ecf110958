// qvinstall, qvphone's sort, --import and --edit ended by SIGKILL, SIGTERM, SIGINT and
// SIGHUP at random moments of their saves of two files: each file is afterwards its old self or its new self
// whole, a signal the program may catch leaves no temporary file, and once the next
// program has opened the pair (finishing or undoing a save that a SIGKILL cut between
// the two renames, and removing what it left) both files are old or both new, and
// nothing else is left in the folder.
//
// The programs run as built, with a preload library that makes every write to a file,
// sync and rename a little slow, so that the signals spread over the save.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>
#include <cstdlib>
#include <random>
#include <string>

#include "fault_sweep.h"
#include "piped_child.h"
#include "scratch_dir.h"
#include "slowed_exec.h"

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

// The signal of each round, in turn.
int signal_of(int round) {
  const int signals[] = {SIGKILL, SIGTERM, SIGINT, SIGHUP};
  return signals[round % 4];
}
int round_signal = SIGKILL;

// Waits for the child; round_signal first when `kill_after` is not negative. True when
// the program ended by itself (then *status is its exit status).
bool finish(pid_t pid, int fd, std::chrono::microseconds kill_after, int* status) {
  if (kill_after.count() >= 0) {
    drain(fd, Clock::now() + kill_after);
    kill(pid, round_signal);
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
  PipedChild child = spawn_piped([&dir] { exec_slowed(dir.path(), "qvphone", {"qv.fon"}); }, false, "1AS");
  bool ended = finish(child.pid, child.out, kill_after, status);
  close(child.out);
  return ended;
}

// One qvphone --import run: a row that renames entry 3 and gives it a memo.
bool run_import(const ScratchDir& dir, std::chrono::microseconds kill_after, int* status) {
  write_bytes(dir.path("in.csv"), "number,name,memo\r\n3,Renamed Board,a memo of its own\r\n");
  PipedChild child = spawn_piped([&dir] { exec_slowed(dir.path(), "qvphone", {"--import", "in.csv", "qv.fon"}); }, false, "");
  bool ended = finish(child.pid, child.out, kill_after, status);
  close(child.out);
  return ended;
}

// The next program to open the pair: qvphone, which finishes or undoes a save cut
// short and removes stale temporary files, then quits at its first question.
void open_next(const ScratchDir& dir) {
  PipedRun r = piped_run("q", [&dir] {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    std::string path = std::string(QV_BIN_DIR) + "/qvphone";
    execl(path.c_str(), "qvphone", "qv.fon", static_cast<char*>(nullptr));
    _exit(127);
  });
  EXPECT_EQ(r.status, 0) << r.err;
}

// One qvphone --edit run on an 80 x 25 pseudo-terminal: entry 1 moved down (with its
// memo), F2, then Esc to leave.
bool run_edit(const ScratchDir& dir, std::chrono::microseconds kill_after, int* status) {
  winsize size = {25, 80, 0, 0};
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    exec_slowed(dir.path(), "qvphone", {"--edit", "qv.fon"});
  }
  EXPECT_TRUE(drain(master, Clock::now() + std::chrono::seconds(60), "F2 save"));
  const char keys[] = "\x1b[1;5B\x1bOQ\x1b";  // Ctrl+Down, F2, Esc
  EXPECT_EQ(write(master, keys, sizeof keys - 1), static_cast<ssize_t>(sizeof keys - 1));
  bool ended = finish(pid, master, kill_after, status);
  close(master);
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
    exec_slowed(dir.path(), "qvinstall", {});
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

// qvinstall on the pseudo-terminal again, left by Abort: it opens the configuration and
// the directory as a save would (finishing or undoing a save cut short, removing the
// temporary files an interrupted one left), and writes nothing.
void open_next_qvinstall(const ScratchDir& dir) {
  winsize size = {25, 80, 0, 0};
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    unsetenv("QVCFG");
    std::string path = std::string(QV_BIN_DIR) + "/qvinstall";
    execl(path.c_str(), "qvinstall", static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_TRUE(drain(master, Clock::now() + std::chrono::seconds(60), "Main Menu"));
  const char keys[] = "\x1b[F\r\x1b[B\r";  // End, Enter, Down, Enter: Abort
  EXPECT_EQ(write(master, keys, sizeof keys - 1), static_cast<ssize_t>(sizeof keys - 1));
  int status = -1;
  EXPECT_TRUE(finish(pid, master, std::chrono::microseconds(-1), &status));
  EXPECT_EQ(status, 1);
  close(master);
}

struct Files {
  const char* first;   // replaced first
  const char* second;  // replaced after it
  std::string old_first, old_second;
  void (*next)(const ScratchDir&);  // the next program to open the pair
};

using Runner = bool (*)(const ScratchDir&, std::chrono::microseconds, int*);

// The folder's names, sorted, one string.
std::string names(const ScratchDir& dir) {
  std::vector<std::string> all;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) all.push_back(e.path().filename());
  std::sort(all.begin(), all.end());
  std::string joined;
  for (const std::string& n : all) joined += n + " ";
  return joined;
}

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
  const std::string only = names(dir);

  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delay(0, whole.count());
  int killed = 0, halfway = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    fresh();
    round_signal = signal_of(round);
    auto kill_after = std::chrono::microseconds(delay(random));
    SCOPED_TRACE("signal " + std::to_string(round_signal) + " after " + std::to_string(kill_after.count()) + " us");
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
    // A signal that can be caught waits for the save's end: nothing half done, nothing left.
    if (round_signal != SIGKILL) {
      EXPECT_EQ(first, second) << "the two files parted";
      EXPECT_EQ(names(dir), only) << "left behind";
    }
    if (first != second) halfway++;
    (round_signal == SIGKILL ? f.next : open_next)(dir);
    first = which(read_bytes(dir.path(f.first)), f.old_first, new_first);
    second = which(read_bytes(dir.path(f.second)), f.old_second, new_second);
    EXPECT_EQ(first, second) << "the two files parted, after the next program opened them";
    EXPECT_TRUE(first == "old" || first == "new") << f.first << ": " << first;
    EXPECT_EQ(names(dir), only) << "left behind, after the next program opened the files";
  }
  EXPECT_GT(killed, 0) << "no signal landed before the end of a run";
  std::printf("%d rounds of %ld us: %d ended by a signal, %d between the two files until the next program\n",
              ROUNDS, static_cast<long>(whole.count()), killed, halfway);
}

TEST(KilledDuringSave, QvphoneLeavesEachFileOldOrNew) {
  kill_during_saves(run_qvphone, {"qv.fon", "qv.mem", sample("qv.fon"), sample("qv.mem"), open_next});
}

TEST(KilledDuringSave, QvphoneEditLeavesBothOldOrBothNew) {
  kill_during_saves(run_edit, {"qv.fon", "qv.mem", sample("qv.fon"), sample("qv.mem"), open_next});
}

TEST(KilledDuringSave, QvphoneImportLeavesBothOldOrBothNew) {
  kill_during_saves(run_import, {"qv.fon", "qv.mem", sample("qv.fon"), sample("qv.mem"), open_next});
}

TEST(KilledDuringSave, QvinstallLeavesEachFileOldOrNew) {
  // The save changes the speed: its line and the entries' speed.
  const std::string config = "% modem\r\n  Baud = 2400   % speed\r\nParity=even\r\nPort=1\r\n";
  kill_during_saves(run_qvinstall, {"qv.cfg", "qv.fon", config, sample("qv.fon"), open_next_qvinstall});
}

}  // namespace
