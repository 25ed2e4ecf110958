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
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "pty_job.h"

namespace {

using namespace std::chrono_literals;

// keyecho in the given mode, ESCDELAY as given (or unset), without core files.
struct KeyJob : PtyJob {
  bool raw_at_end = true;  // the terminal's mode once the job has ended
};

KeyJob start(const char* mode, const char* esc_delay = nullptr) {
  KeyJob j;
  static_cast<PtyJob&>(j) = pty_job_start([mode, esc_delay] {
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (esc_delay) setenv("ESCDELAY", esc_delay, 1);
    else unsetenv("ESCDELAY");
    execl(QV_BIN_DIR "/keyecho", "keyecho", mode, static_cast<char*>(nullptr));
  });
  return j;
}

bool is_raw(int fd);

// Waits for the end of the job; the terminal's mode is looked at before the master
// side closes (which hangs the terminal up).
int finish(KeyJob& j) {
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

TEST(Tty, RawInputDecodesKeysAndExitRestores) {
  KeyJob j = start("keys");
  ASSERT_TRUE(pty_wait_for(j, "ready"));
  struct termios t;
  tcgetattr(j.slave, &t);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  EXPECT_TRUE(t.c_lflag & ISIG);   // Ctrl-C and Ctrl-Z still signal
  EXPECT_TRUE(t.c_oflag & OPOST);  // printf's "\n" still starts a line
  EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));

  pty_type(j, "a\r\x1b[A\x1b[1;5D\x1bOS\x13");
  ASSERT_TRUE(pty_wait_for(j, "1F13\r\n")) << j.out;
  EXPECT_EQ(j.out, "ready\r\n1E61\r\n1C0D\r\n4800\r\n7300\r\n3E00\r\n1F13\r\n");  // no echo

  pty_type(j, "q");
  EXPECT_TRUE(pty_wait_for(j, "[restore]"));
  EXPECT_EQ(finish(j), 0);
  EXPECT_FALSE(j.raw_at_end);
}

TEST(Tty, UnreadInputIsDiscardedAtExit) {
  KeyJob j = start("keys");
  ASSERT_TRUE(pty_wait_for(j, "ready"));
  pty_type(j, "qleft over");
  ASSERT_TRUE(pty_wait_for(j, "[restore]"));
  int status = 0;
  waitpid(j.shell, &status, 0);
  int pending = -1;
  ioctl(j.slave, FIONREAD, &pending);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(finish(j), 0);
  EXPECT_FALSE(j.raw_at_end);
}

// The program then ends by the same signal, so that its shell sees 128 + the signal.
TEST(Tty, EndingSignalsRestoreTheTerminalAndEndByTheSignal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    KeyJob j = start("keys");
    ASSERT_TRUE(pty_wait_for(j, "ready"));
    ASSERT_TRUE(is_raw(j.slave));
    kill(j.job, sig);
    EXPECT_TRUE(pty_wait_for(j, "[restore]"));
    EXPECT_EQ(finish(j), 128 + sig);
    EXPECT_FALSE(j.raw_at_end);
  }
}

TEST(Tty, CrashesRestoreTheTerminalAndStillCrash) {
  KeyJob j = start("keys");
  ASSERT_TRUE(pty_wait_for(j, "ready"));
  kill(j.job, SIGSEGV);
  EXPECT_TRUE(pty_wait_for(j, "[restore]"));
  EXPECT_EQ(finish(j), 128 + SIGSEGV);  // the shell saw the job end by the signal
  EXPECT_FALSE(j.raw_at_end);
}

TEST(Tty, CtrlCFromTheKeyboardEndsTheProgram) {
  KeyJob j = start("keys");
  ASSERT_TRUE(pty_wait_for(j, "ready"));
  pty_type(j, "\x03");
  EXPECT_TRUE(pty_wait_for(j, "[restore]"));
  EXPECT_EQ(finish(j), 128 + SIGINT);
  EXPECT_FALSE(j.raw_at_end);
}

TEST(Tty, CtrlZSuspendsRestoredAndResumesRaw) {
  KeyJob j = start("keys");
  ASSERT_TRUE(pty_wait_for(j, "ready"));
  pty_type(j, "\x1a");  // Ctrl-Z from the keyboard
  ASSERT_TRUE(pty_wait_for(j, "[restore]"));
  ASSERT_TRUE(pty_wait_state(j.job, 'T'));
  EXPECT_FALSE(is_raw(j.slave));

  kill(j.job, SIGCONT);
  ASSERT_TRUE(pty_wait_for(j, "[resume]")) << j.out;
  EXPECT_TRUE(is_raw(j.slave));
  pty_type(j, "x");
  EXPECT_TRUE(pty_wait_for(j, "2D78"));

  struct winsize ws = {30, 100, 0, 0};
  ioctl(j.master, TIOCSWINSZ, &ws);  // the job gets SIGWINCH
  EXPECT_TRUE(pty_wait_for(j, "[resize]"));
  pty_type(j, "q");
  EXPECT_EQ(finish(j), 0);
}

// A lone Esc waits ESCDELAY milliseconds for the rest of a sequence.
TEST(Tty, LoneEscWaitsForEscDelay) {
  {
    // A long wait (the longest there is, so that a loaded machine stays within it):
    // Esc then x within it is Alt+X.
    KeyJob j = start("keys", "10000");
    ASSERT_TRUE(pty_wait_for(j, "ready"));
    pty_type(j, "\x1b");
    std::this_thread::sleep_for(100ms);
    pty_type(j, "x");
    EXPECT_TRUE(pty_wait_for(j, "2D00\r\n")) << j.out;
    pty_type(j, "q");
    finish(j);
  }
  {
    KeyJob j = start("keys", "30");  // a short wait: the Esc is a key of its own
    ASSERT_TRUE(pty_wait_for(j, "ready"));
    pty_type(j, "\x1b");
    EXPECT_TRUE(pty_wait_for(j, "011B\r\n")) << j.out;  // without waiting for more
    pty_type(j, "[A");
    EXPECT_TRUE(pty_wait_for(j, "1E41\r\n")) << j.out;
    EXPECT_NE(j.out.find("011B\r\n1A5B\r\n1E41"), std::string::npos) << j.out;
    pty_type(j, "q");
    finish(j);
  }
}

// Keys and mouse reports with a time limit: the time runs out only while no sequence is
// under way, a report split across reads is one report, and term_read_key passes
// reports over.
TEST(Tty, InputWithATimeLimit) {
  // ESCDELAY the longest there is, so that a loaded machine stays within it below.
  KeyJob j = start("input", "10000");
  ASSERT_TRUE(pty_wait_for(j, "ready"));
  ASSERT_TRUE(pty_wait_for(j, "timeout\r\n")) << j.out;
  j.out.clear();
  pty_type(j, "\x1b[<0;");
  // Past the 300 ms but within ESCDELAY: the rest of the report is still waited for.
  std::this_thread::sleep_for(450ms);
  pty_type(j, "12;7Mx");
  ASSERT_TRUE(pty_wait_for(j, "2D78\r\n")) << j.out;
  std::string got = j.out.substr(0, j.out.find("2D78"));
  // A slow machine may have run out of time once more before the report was typed.
  if (got.rfind("timeout\r\n", 0) == 0) got.erase(0, 9);
  EXPECT_EQ(got, "mouse 0 0 11,6\r\n") << j.out;
  pty_type(j, "q");
  EXPECT_EQ(finish(j), 0);

  KeyJob k = start("keys");
  ASSERT_TRUE(pty_wait_for(k, "ready"));
  pty_type(k, "\x1b[<0;12;7M\x1b[M !!\x1b[<0;12;7mx");
  ASSERT_TRUE(pty_wait_for(k, "2D78\r\n")) << k.out;
  EXPECT_EQ(k.out, "ready\r\n2D78\r\n");
  pty_type(k, "q");
  EXPECT_EQ(finish(k), 0);
}

bool wait_raw(int fd) {
  auto end = std::chrono::steady_clock::now() + PTY_PATIENCE;
  while (!is_raw(fd)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(Tty, GetchGivesZeroThenTheScanCode) {
  KeyJob j = start("getch");
  ASSERT_TRUE(wait_raw(j.slave));  // the first dos_getch switched to raw input
  pty_type(j, "A\x1b[B\x1b[24~");
  ASSERT_TRUE(pty_wait_for(j, "134\r\n")) << j.out;
  pty_type(j, "\x03");  // Ctrl-C signals as soon as it is typed
  ASSERT_TRUE(pty_wait_for(j, "[restore]")) << j.out;
  EXPECT_EQ(finish(j), 128 + SIGINT);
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
