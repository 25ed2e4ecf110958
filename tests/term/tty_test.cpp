// The terminal layer on a real pseudo-terminal: raw input, key reading with the Esc
// wait, and the terminal put back on every way out. The helper program keyecho runs
// as a job of a small job-control "shell" (a forked process leading the terminal's
// session), so that Ctrl-Z can really stop it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct PtyJob {
  bool raw_at_end = true;  // the terminal's mode once the job has ended
  int master = -1;
  int slave = -1;   // kept open here to look at the terminal's mode
  pid_t shell = -1; // our child: the session leader, waits for the job
  pid_t job = -1;   // keyecho
  std::string out;
};

[[noreturn]] void run_shell(int slave, int report, const char* mode, const char* esc_delay) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(slave, getpid());
    signal(SIGTTOU, SIG_DFL);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (esc_delay) setenv("ESCDELAY", esc_delay, 1);
    else unsetenv("ESCDELAY");
    execl(QV_BIN_DIR "/keyecho", "keyecho", mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(job, job);
  (void)!write(report, &job, sizeof job);
  int status = 0;
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

PtyJob start(const char* mode, const char* esc_delay = nullptr) {
  PtyJob j;
  struct winsize ws = {25, 80, 0, 0};
  EXPECT_EQ(openpty(&j.master, &j.slave, nullptr, nullptr, &ws), 0);
  int pipefd[2];
  EXPECT_EQ(pipe(pipefd), 0);
  j.shell = fork();
  if (j.shell == 0) {
    close(j.master);
    close(pipefd[0]);
    run_shell(j.slave, pipefd[1], mode, esc_delay);
  }
  close(pipefd[1]);
  EXPECT_EQ(read(pipefd[0], &j.job, sizeof j.job), static_cast<ssize_t>(sizeof j.job));
  close(pipefd[0]);
  return j;
}

// Reads the job's output until it holds `needle` (after what was already seen).
bool wait_for(PtyJob& j, const std::string& needle, std::chrono::milliseconds limit = 5000ms) {
  size_t from = j.out.size();
  auto end = std::chrono::steady_clock::now() + limit;
  while (j.out.find(needle, from) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    struct pollfd p = {j.master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[512];
    ssize_t n = read(j.master, buf, sizeof buf);
    if (n <= 0) return false;
    j.out.append(buf, static_cast<size_t>(n));
  }
  return true;
}

void type(const PtyJob& j, const std::string& bytes) {
  ASSERT_EQ(write(j.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool is_raw(int fd);

// Waits for the end of the job; the terminal's mode is looked at before the master
// side closes (which hangs the terminal up).
int finish(PtyJob& j) {
  int status = 0;
  waitpid(j.shell, &status, 0);
  j.raw_at_end = is_raw(j.slave);
  close(j.master);
  close(j.slave);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool is_raw(int fd) {
  struct termios t;
  EXPECT_EQ(tcgetattr(fd, &t), 0) << strerror(errno);
  return !(t.c_lflag & (ICANON | ECHO));
}

// The job's state letter from /proc ('T' when stopped).
char job_state(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* f = fopen(path, "r");
  if (!f) return '?';
  char state = '?';
  if (fscanf(f, "%*d (%*[^)]) %c", &state) != 1) state = '?';
  fclose(f);
  return state;
}

bool wait_state(pid_t pid, char want) {
  for (int i = 0; i < 500; i++) {
    if (job_state(pid) == want) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(Tty, RawInputDecodesKeysAndExitRestores) {
  PtyJob j = start("keys");
  ASSERT_TRUE(wait_for(j, "ready"));
  struct termios t;
  tcgetattr(j.slave, &t);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  EXPECT_TRUE(t.c_lflag & ISIG);   // Ctrl-C and Ctrl-Z still signal
  EXPECT_TRUE(t.c_oflag & OPOST);  // printf's "\n" still starts a line
  EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));

  type(j, "a\r\x1b[A\x1b[1;5D\x1bOS\x13");
  ASSERT_TRUE(wait_for(j, "1F13\r\n")) << j.out;
  EXPECT_EQ(j.out, "ready\r\n1E61\r\n1C0D\r\n4800\r\n7300\r\n3E00\r\n1F13\r\n");  // no echo

  type(j, "q");
  EXPECT_TRUE(wait_for(j, "[restore]"));
  EXPECT_EQ(finish(j), 0);
  EXPECT_FALSE(j.raw_at_end);
}

TEST(Tty, UnreadInputIsDiscardedAtExit) {
  PtyJob j = start("keys");
  ASSERT_TRUE(wait_for(j, "ready"));
  type(j, "qleft over");
  ASSERT_TRUE(wait_for(j, "[restore]"));
  int status = 0;
  waitpid(j.shell, &status, 0);
  int pending = -1;
  ioctl(j.slave, FIONREAD, &pending);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(finish(j), 0);
  EXPECT_FALSE(j.raw_at_end);
}

TEST(Tty, EndingSignalsRestoreTheTerminalAndEndWithStatus1) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    PtyJob j = start("keys");
    ASSERT_TRUE(wait_for(j, "ready"));
    ASSERT_TRUE(is_raw(j.slave));
    kill(j.job, sig);
    EXPECT_TRUE(wait_for(j, "[restore]"));
    EXPECT_EQ(finish(j), 1);
    EXPECT_FALSE(j.raw_at_end);
  }
}

TEST(Tty, CrashesRestoreTheTerminalAndStillCrash) {
  PtyJob j = start("keys");
  ASSERT_TRUE(wait_for(j, "ready"));
  kill(j.job, SIGSEGV);
  EXPECT_TRUE(wait_for(j, "[restore]"));
  EXPECT_EQ(finish(j), 128 + SIGSEGV);  // the shell saw the job end by the signal
  EXPECT_FALSE(j.raw_at_end);
}

TEST(Tty, CtrlCFromTheKeyboardEndsTheProgram) {
  PtyJob j = start("keys");
  ASSERT_TRUE(wait_for(j, "ready"));
  type(j, "\x03");
  EXPECT_TRUE(wait_for(j, "[restore]"));
  EXPECT_EQ(finish(j), 1);
  EXPECT_FALSE(j.raw_at_end);
}

TEST(Tty, CtrlZSuspendsRestoredAndResumesRaw) {
  PtyJob j = start("keys");
  ASSERT_TRUE(wait_for(j, "ready"));
  type(j, "\x1a");  // Ctrl-Z from the keyboard
  ASSERT_TRUE(wait_for(j, "[restore]"));
  ASSERT_TRUE(wait_state(j.job, 'T'));
  EXPECT_FALSE(is_raw(j.slave));

  kill(j.job, SIGCONT);
  ASSERT_TRUE(wait_for(j, "[resume]")) << j.out;
  EXPECT_TRUE(is_raw(j.slave));
  type(j, "x");
  EXPECT_TRUE(wait_for(j, "2D78"));

  struct winsize ws = {30, 100, 0, 0};
  ioctl(j.master, TIOCSWINSZ, &ws);  // the job gets SIGWINCH
  EXPECT_TRUE(wait_for(j, "[resize]"));
  type(j, "q");
  EXPECT_EQ(finish(j), 0);
}

// A lone Esc waits ESCDELAY milliseconds for the rest of a sequence.
TEST(Tty, LoneEscWaitsForEscDelay) {
  {
    PtyJob j = start("keys", "1000");  // a long wait: Esc then x within it is Alt+X
    ASSERT_TRUE(wait_for(j, "ready"));
    type(j, "\x1b");
    std::this_thread::sleep_for(100ms);
    type(j, "x");
    EXPECT_TRUE(wait_for(j, "2D00\r\n")) << j.out;
    type(j, "q");
    finish(j);
  }
  {
    PtyJob j = start("keys", "30");  // a short wait: the Esc is a key of its own
    ASSERT_TRUE(wait_for(j, "ready"));
    type(j, "\x1b");
    EXPECT_TRUE(wait_for(j, "011B\r\n", 2000ms)) << j.out;  // without waiting for more
    std::this_thread::sleep_for(50ms);
    type(j, "[A");
    EXPECT_TRUE(wait_for(j, "1E41\r\n")) << j.out;
    EXPECT_NE(j.out.find("011B\r\n1A5B\r\n1E41"), std::string::npos) << j.out;
    type(j, "q");
    finish(j);
  }
}

bool wait_raw(int fd) {
  for (int i = 0; i < 500; i++) {
    if (is_raw(fd)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(Tty, GetchGivesZeroThenTheScanCode) {
  PtyJob j = start("getch");
  ASSERT_TRUE(wait_raw(j.slave));  // the first dos_getch switched to raw input
  type(j, "A\x1b[B\x1b[24~");
  ASSERT_TRUE(wait_for(j, "134\r\n")) << j.out;
  type(j, "\x03");  // Ctrl-C signals as soon as it is typed
  ASSERT_TRUE(wait_for(j, "[restore]")) << j.out;
  EXPECT_EQ(finish(j), 1);
  EXPECT_FALSE(j.raw_at_end);
  EXPECT_EQ(j.out.substr(0, j.out.find("[restore]")), "65\r\n0\r\n80\r\n0\r\n134\r\n");
}

// From a pipe: dos_getch gives plain bytes, term_read_key decodes; both report the end
// of input on every call after it.
TEST(Tty, PipedInput) {
  struct Case {
    const char* mode;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"getch", "1a\x1b[A\n", "49\n97\n27\n91\n65\n10\nEOF\nEOF\n"},
      {"keys", "1a\x1b[A\n\x1bx\x1b", "ready\n0231\n1E61\n4800\n1C0D\n011B\n2D78\n011B\nEOF\nEOF\n[restore]\n"},
      {"keys", "", "ready\nEOF\nEOF\n[restore]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + std::string(" ") + c.in);
    std::string command = "printf '%s' '" + c.in + "' | " QV_BIN_DIR "/keyecho " + c.mode;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
