// Raw input, and restoring the terminal on every way out.
#include "term/tty.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace {

struct termios saved_mode;             // the mode found at the first start
struct termios raw_mode;
volatile sig_atomic_t have_saved = 0;  // saved_mode is valid
volatile sig_atomic_t raw_wanted = 0;  // the program runs in raw input (also while stopped)
volatile sig_atomic_t raw_now = 0;     // the terminal is in raw input at this moment
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t resized = 0;
bool handlers_installed = false;
bool ctrl_c_key = false;  // term_tty_ctrl_c_as_key

TermTtyHook restore_hook = nullptr;
TermTtyHook resume_hook = nullptr;
TermTtyHook resize_hook = nullptr;

const int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Signal-safe: only the restore hook and tcsetattr. The hook runs whether or not
// input was raw, since the display on standard output may need it all the same.
void put_back_mode() {
  if (restore_hook) restore_hook();
  if (!raw_now) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  raw_now = 0;
}

void enter_raw() {
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode) == 0) raw_now = 1;
}

// The end of the program: the terminal back as found, unread keys discarded (also
// when raw input ended earlier: keys typed for the program are not the shell's).
void finish() {
  put_back_mode();
  raw_wanted = 0;
  if (have_saved) tcflush(STDIN_FILENO, TCIFLUSH);
}

void at_exit() { finish(); }

// Ends the program by `sig` with its default action, so that the parent sees the
// signal (a shell: status 128 + the signal's number) and a script stops as it expects.
void end_by(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // only if the default action did not end the program
}

// An ending signal or a crash: the terminal back, then the signal's own end.
void on_ending_signal(int sig) {
  finish();
  end_by(sig);
}

void on_stop(int) {
  int saved_errno = errno;
  put_back_mode();
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Stopped here until SIGCONT.
  sigprocmask(SIG_BLOCK, &set, nullptr);
  struct sigaction sa = {};
  sa.sa_handler = on_stop;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  if (raw_wanted) enter_raw();
  resumed = 1;
  errno = saved_errno;
}

void on_continue(int) {
  int saved_errno = errno;
  // Stopped by SIGSTOP rather than Ctrl-Z: the shell may have reset the terminal.
  if (raw_wanted && have_saved) enter_raw();
  resumed = 1;
  errno = saved_errno;
}

void on_resize(int) { resized = 1; }

void handle(int sig, void (*fn)(int)) {
  struct sigaction sa = {};
  sa.sa_handler = fn;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int s : ENDING_SIGNALS) sigaddset(&sa.sa_mask, s);
  sigaction(sig, &sa, nullptr);
}

void install_handlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  atexit(at_exit);
  for (int s : ENDING_SIGNALS) {
    struct sigaction old;
    // A signal the caller's parent chose to ignore (nohup) stays ignored.
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    handle(s, on_ending_signal);
  }
  for (int s : CRASH_SIGNALS) handle(s, on_ending_signal);
  handle(SIGTSTP, on_stop);
  handle(SIGCONT, on_continue);
  handle(SIGWINCH, on_resize);
}

void make_raw_mode() {
  raw_mode = saved_mode;
  raw_mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                             ICRNL | IXON | IXOFF);
  raw_mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw_mode.c_lflag |= ISIG;
  raw_mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw_mode.c_cflag |= CS8;
  raw_mode.c_cc[VMIN] = 1;
  raw_mode.c_cc[VTIME] = 0;
  raw_mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw_mode.c_cc[VINTR] = ctrl_c_key ? _POSIX_VDISABLE : saved_mode.c_cc[VINTR];
}

}  // namespace

int term_tty_start() {
  install_handlers();
  if (raw_now) return 1;
  if (!isatty(STDIN_FILENO)) return 0;
  if (!have_saved) {
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return 0;
    make_raw_mode();
    have_saved = 1;
  }
  raw_wanted = 1;
  enter_raw();
  return raw_now ? 1 : 0;
}

void term_tty_stop() {
  raw_wanted = 0;
  put_back_mode();
}

int term_tty_is_raw() { return raw_now ? 1 : 0; }

void term_tty_ctrl_c_as_key(int on) {
  ctrl_c_key = on != 0;
  if (!have_saved) return;
  raw_mode.c_cc[VINTR] = ctrl_c_key ? _POSIX_VDISABLE : saved_mode.c_cc[VINTR];
  if (raw_now) enter_raw();
}

TermTtyHook term_tty_on_restore(TermTtyHook hook) {
  TermTtyHook old = restore_hook;
  restore_hook = hook;
  return old;
}

TermTtyHook term_tty_on_resume(TermTtyHook hook) {
  TermTtyHook old = resume_hook;
  resume_hook = hook;
  return old;
}

TermTtyHook term_tty_on_resize(TermTtyHook hook) {
  TermTtyHook old = resize_hook;
  resize_hook = hook;
  return old;
}

int term_tty_poll_events() {
  int events = 0;
  if (resumed) {
    resumed = 0;
    events |= TERM_EVENT_RESUMED;
    if (resume_hook) resume_hook();
  }
  if (resized) {
    resized = 0;
    events |= TERM_EVENT_RESIZED;
    if (resize_hook) resize_hook();
  }
  return events;
}
