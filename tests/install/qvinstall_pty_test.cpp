// The built qvinstall on an 80 x 25 pseudo-terminal, used with the mouse alone (SGR
// reports written to the terminal), and the terminal's mouse tracking switched off on
// every way out: a save, a signal, Ctrl-Z (and on again after it), the end of input.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "pty_job.h"
#include "scratch_dir.h"

namespace {

using namespace std::chrono_literals;

const std::string MOUSE_ON = "\x1b[?1002h\x1b[?1006h";
const std::string MOUSE_OFF = "\x1b[?1006l\x1b[?1002l";

// qvinstall in the current folder with TERM and QV_MOUSE as given, standard input the
// terminal or /dev/null.
PtyJob start(const char* term = "xterm-256color", const char* qv_mouse = nullptr,
             bool input_from_null = false) {
  return pty_job_start([=] {
    if (input_from_null) dup2(open("/dev/null", O_RDONLY), 0);
    setenv("TERM", term, 1);
    if (qv_mouse) setenv("QV_MOUSE", qv_mouse, 1);
    else unsetenv("QV_MOUSE");
    unsetenv("QVCFG");
    execl(QV_BIN_DIR "/qvinstall", "qvinstall", static_cast<char*>(nullptr));
  });
}

// The exit status once the program has ended (PTY_PATIENCE at most), with all it wrote read.
int finish(PtyJob& r) {
  int status = 0;
  pid_t done = 0;
  auto end = std::chrono::steady_clock::now() + PTY_PATIENCE;
  while ((done = waitpid(r.shell, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
    pty_read_some(r, 100ms);
  }
  if (done == 0) {
    kill(r.job, SIGKILL);
    waitpid(r.shell, &status, 0);
    ADD_FAILURE() << "qvinstall did not end";
  }
  close(r.slave);
  while (pty_read_some(r, 100ms)) {
  }
  close(r.master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A click (press and release, the left button unless given) at a 0-based screen cell,
// as SGR reports.
std::string click(int col, int row, int button = 0) {
  char text[64];
  snprintf(text, sizeof text, "\x1b[<%d;%d;%dM\x1b[<%d;%d;%dm", button, col + 1, row + 1, button,
           col + 1, row + 1);
  return text;
}

// Tracking is on at some point and off after the last time it was switched on.
void expect_switched_off_at_the_end(const std::string& out) {
  size_t on = out.rfind(MOUSE_ON);
  ASSERT_NE(on, std::string::npos) << "mouse tracking was never asked for";
  EXPECT_NE(out.find(MOUSE_OFF, on), std::string::npos) << "left on at the end";
}

class QvinstallOnATerminal : public ::testing::Test {
 protected:
  void SetUp() override { write_bytes("qv.cfg", config); }
  ScratchDir dir;
  const std::string config = "% modem\r\nBaud=2400\r\nPort=1\r\n";
};

// COM Parameter, Baud Rate, 9600, the right button back, End Installation, Save Setup.
TEST_F(QvinstallOnATerminal, MouseAloneSavesTheChange) {
  PtyJob r = start();
  ASSERT_TRUE(pty_wait_for(r, "Main Menu"));
  EXPECT_NE(r.out.find(MOUSE_ON), std::string::npos);
  pty_type(r, click(5, 3) + click(13, 6) + click(23, 12) + click(60, 20, 2) + click(5, 17) +
              click(13, 19));
  EXPECT_EQ(finish(r), 0);
  EXPECT_EQ(read_bytes("qv.cfg"), "% modem\r\nBaud=9600\r\nPort=1\r\n");
  expect_switched_off_at_the_end(r.out);
}

TEST_F(QvinstallOnATerminal, EndingSignalsSwitchTrackingOff) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    PtyJob r = start();
    ASSERT_TRUE(pty_wait_for(r, "Main Menu"));
    pty_type(r, click(5, 3));  // the COM menu open
    ASSERT_TRUE(pty_wait_for(r, "COM Para"));
    kill(r.job, sig);
    EXPECT_EQ(finish(r), 1);
    expect_switched_off_at_the_end(r.out);
    EXPECT_EQ(read_bytes("qv.cfg"), config);
  }
}

TEST_F(QvinstallOnATerminal, CtrlZSwitchesTrackingOffAndResumeOnAgain) {
  PtyJob r = start();
  ASSERT_TRUE(pty_wait_for(r, "Main Menu"));
  pty_type(r, "\x1a");
  ASSERT_TRUE(pty_wait_for(r, MOUSE_OFF));
  ASSERT_TRUE(pty_wait_state(r.job, 'T'));
  kill(r.job, SIGCONT);
  ASSERT_TRUE(pty_wait_for(r, MOUSE_ON)) << "not asked for again after the resume";
  pty_type(r, click(5, 17) + click(13, 20));  // End Installation, Abort
  EXPECT_EQ(finish(r), 1);
  expect_switched_off_at_the_end(r.out);
  EXPECT_EQ(read_bytes("qv.cfg"), config);
}

TEST_F(QvinstallOnATerminal, EndOfInputSwitchesTrackingOff) {
  PtyJob r = start("xterm", nullptr, true);
  EXPECT_EQ(finish(r), 1);
  expect_switched_off_at_the_end(r.out);
}

// Not on the Linux console, nor when the user says QV_MOUSE=0; the keys work as ever.
TEST_F(QvinstallOnATerminal, NoTrackingWhereNotWanted) {
  struct Case {
    const char* term;
    const char* qv_mouse;
  };
  for (const Case& c : {Case{"linux", nullptr}, Case{"xterm-256color", "0"}}) {
    SCOPED_TRACE(std::string(c.term) + (c.qv_mouse ? " QV_MOUSE=0" : ""));
    PtyJob r = start(c.term, c.qv_mouse);
    ASSERT_TRUE(pty_wait_for(r, "Main Menu"));
    pty_type(r, "\x1b[F\r\x1b[B\r");  // End, Enter, Down, Enter: Abort
    EXPECT_EQ(finish(r), 1);
    EXPECT_EQ(r.out.find("\x1b[?1002"), std::string::npos);
    EXPECT_EQ(r.out.find("\x1b[?1006"), std::string::npos);
  }
}

}  // namespace
