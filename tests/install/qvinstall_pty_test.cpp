// The built qvinstall on an 80 x 25 pseudo-terminal, used with the mouse alone (SGR
// reports written to the terminal), and the terminal's mouse tracking switched off and
// the shell's screen given back (the alternate screen left) on every way out: a save, a
// signal, Ctrl-Z (and both on again after it), the end of input.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
const std::string ALT_ON = "\x1b[?1049h";
const std::string ALT_OFF = "\x1b[?1049l";

// qvinstall in the current folder with TERM and QV_MOUSE as given, standard input the
// terminal or /dev/null.
PtyJob start(const char* term = "xterm-256color", const char* qv_mouse = nullptr,
             bool input_from_null = false, const char* qv_altscreen = nullptr) {
  return pty_job_start([=] {
    struct rlimit no_core = {0, 0};  // SIGQUIT would dump one
    setrlimit(RLIMIT_CORE, &no_core);
    if (input_from_null) dup2(open("/dev/null", O_RDONLY), 0);
    setenv("TERM", term, 1);
    if (qv_mouse) setenv("QV_MOUSE", qv_mouse, 1);
    else unsetenv("QV_MOUSE");
    if (qv_altscreen) setenv("QV_ALTSCREEN", qv_altscreen, 1);
    else unsetenv("QV_ALTSCREEN");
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
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A click (press and release, the left button unless given) at a 0-based screen cell,
// as SGR reports.
std::string click(int col, int row, int button = 0) {
  char text[64];
  snprintf(text, sizeof text, "\x1b[<%d;%d;%dM\x1b[<%d;%d;%dm", button, col + 1, row + 1, button,
           col + 1, row + 1);
  return text;
}

// Mouse tracking and the alternate screen are on at some point and off after the last
// time each was switched on; the alternate screen is entered once per stretch on it.
void expect_switched_off_at_the_end(const std::string& out) {
  size_t on = out.rfind(MOUSE_ON);
  ASSERT_NE(on, std::string::npos) << "mouse tracking was never asked for";
  EXPECT_NE(out.find(MOUSE_OFF, on), std::string::npos) << "left on at the end";
  size_t alt = out.rfind(ALT_ON);
  ASSERT_NE(alt, std::string::npos) << "the alternate screen was never entered";
  EXPECT_NE(out.find(ALT_OFF, alt), std::string::npos) << "the shell's screen not given back";
}

int count(const std::string& out, const std::string& what) {
  int n = 0;
  for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) n++;
  return n;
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

// ... and end the program by the same signal, as the shell then sees it (128 + N).
TEST_F(QvinstallOnATerminal, EndingSignalsSwitchTrackingOff) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    PtyJob r = start();
    ASSERT_TRUE(pty_wait_for(r, "Main Menu"));
    pty_type(r, click(5, 3));  // the COM menu open
    ASSERT_TRUE(pty_wait_for(r, "COM Para"));
    kill(r.job, sig);
    EXPECT_EQ(finish(r), 128 + sig);
    expect_switched_off_at_the_end(r.out);
    EXPECT_EQ(read_bytes("qv.cfg"), config);
  }
}

TEST_F(QvinstallOnATerminal, CtrlZSwitchesTrackingOffAndResumeOnAgain) {
  PtyJob r = start();
  ASSERT_TRUE(pty_wait_for(r, "Main Menu"));
  r.out.clear();
  pty_type(r, "\x1a");
  ASSERT_TRUE(pty_wait_for(r, ALT_OFF));  // the last of the restore bytes
  EXPECT_NE(r.out.find(MOUSE_OFF), std::string::npos);
  ASSERT_TRUE(pty_wait_state(r.job, 'T'));
  r.out.clear();
  kill(r.job, SIGCONT);
  ASSERT_TRUE(pty_wait_for(r, "Main Menu")) << "not repainted after the resume";
  EXPECT_NE(r.out.find(MOUSE_ON), std::string::npos) << "not asked for again after the resume";
  EXPECT_EQ(count(r.out, ALT_ON), 1) << "the alternate screen not entered again, or twice";
  EXPECT_LT(r.out.find(ALT_ON), r.out.find("Main Menu"));
  pty_type(r, click(5, 17) + click(13, 20));  // End Installation, Abort
  EXPECT_EQ(finish(r), 1);
  expect_switched_off_at_the_end(r.out);
  EXPECT_EQ(count(r.out, ALT_ON), 1);
  EXPECT_EQ(count(r.out, ALT_OFF), 1) << "a second switch back moves the shell's cursor";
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

// The Linux console has no alternate screen; QV_ALTSCREEN=0 keeps the last picture.
TEST_F(QvinstallOnATerminal, NoAlternateScreenWhereNotWanted) {
  struct Case {
    const char* term;
    const char* qv_altscreen;
  };
  for (const Case& c : {Case{"linux", nullptr}, Case{"xterm-256color", "0"}}) {
    SCOPED_TRACE(std::string(c.term) + (c.qv_altscreen ? " QV_ALTSCREEN=0" : ""));
    PtyJob r = start(c.term, nullptr, false, c.qv_altscreen);
    ASSERT_TRUE(pty_wait_for(r, "Main Menu"));
    pty_type(r, "\x1b[F\r\x1b[B\r");  // End, Enter, Down, Enter: Abort
    EXPECT_EQ(finish(r), 1);
    EXPECT_EQ(r.out.find("\x1b[?1049"), std::string::npos);
  }
}

// A failed save's message comes after the switch back, on the shell's screen, with a
// line end; the files stay as they were.
TEST_F(QvinstallOnATerminal, ClosingMessageFollowsTheSwitchBack) {
  ASSERT_EQ(mkdir("qv.fon", 0755), 0);  // the save stops before it writes anything
  PtyJob r = start();
  ASSERT_TRUE(pty_wait_for(r, "Main Menu"));
  pty_type(r, "\x1b[F\r\r");  // End Installation, Save Setup
  EXPECT_EQ(finish(r), 1);
  size_t back = r.out.rfind(ALT_OFF);
  ASSERT_NE(back, std::string::npos);
  const std::string message = "qvinstall: cannot save qv.fon: not a regular file\r\n";
  EXPECT_EQ(r.out.find(message), back + ALT_OFF.size()) << r.out.substr(back);
  EXPECT_EQ(read_bytes("qv.cfg"), config);
}

}  // namespace
