#pragma once
// The real terminal's input mode, and the handling of exits and signals around it.
//
// term_tty_start() switches a terminal on standard input to raw input: keys arrive
// one by one, unechoed, unchanged (Enter as CR, Ctrl-S and Ctrl-Q as keys); Ctrl-C
// still interrupts and Ctrl-Z still suspends, Ctrl-\ is a key. Output processing is
// kept, so "\n" printed with printf still starts a new line.
//
// From the first term_tty_start() on, the terminal is restored on every way out:
// normal exit and exit() with any status, SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT,
// and crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT); after a signal the program
// ends by that same signal with its default action, so that a shell sees status
// 128 + the signal's number. At exit, keys typed but not read are
// discarded so they do not spill into the shell. Ctrl-Z (SIGTSTP) restores the
// terminal, stops the program, and on SIGCONT puts raw input back.
//
// Hooks, each one function (setting one replaces the previous, null removes it; the
// setter returns the previous one so a caller can chain):
// - restore: runs just before the terminal's mode is put back, at exit, before the
//   program stops for Ctrl-Z, and on the signals above. It may run inside a signal
//   handler, so it must only do what is safe there: write(2) of bytes prepared
//   beforehand (reset colours, show the cursor, leave the alternate screen). It runs
//   whether or not standard input was a terminal, and may run more than once (a
//   term_tty_stop() and then the exit), so it must be harmless when repeated.
// - resume: runs after the program continues from Ctrl-Z (raw input is back): repaint.
// - resize: runs after the terminal changed its size (SIGWINCH).
// Resume and resize run in normal program context, never in a signal handler: from
// term_tty_poll_events(), which term_read_key() calls while it waits for a key; a
// program busy elsewhere can call it too.

using TermTtyHook = void (*)();

// Installs the exit and signal handling (once) and, when standard input is a
// terminal, switches it to raw input. 1 when in raw input now, 0 when standard input
// is not a terminal. Calling it again is harmless; after term_tty_stop() it switches
// to raw input again.
int term_tty_start();

// Puts the terminal's mode back as found (running the restore hook first). Harmless
// when not started.
void term_tty_stop();

// 1 while standard input is a terminal in raw input.
int term_tty_is_raw();
// With 1, Ctrl-C in raw input is a key (03h) for the program to read, not an interrupt;
// with 0 it interrupts again. SIGINT sent from outside ends the program as before
// either way. Kept for later starts too.
void term_tty_ctrl_c_as_key(int on);

TermTtyHook term_tty_on_restore(TermTtyHook hook);
TermTtyHook term_tty_on_resume(TermTtyHook hook);
TermTtyHook term_tty_on_resize(TermTtyHook hook);

// What term_tty_poll_events() ran.
constexpr int TERM_EVENT_RESUMED = 0x01;
constexpr int TERM_EVENT_RESIZED = 0x02;

// Runs the resume and resize hooks for what happened since the last call; returns
// the TERM_EVENT_ bits of what happened (0 when nothing did).
int term_tty_poll_events();
