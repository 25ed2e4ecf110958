// The ending signals held over a save.
#include "dos/dossignal.h"

#include <csignal>
#include <initializer_list>

namespace {

int depth = 0;
sigset_t before;

sigset_t ending() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
  return set;
}

}  // namespace

void dos_signals_hold() {
  if (depth++ > 0) return;
  sigset_t set = ending();
  sigprocmask(SIG_BLOCK, &set, &before);
}

void dos_signals_release() {
  if (depth == 0 || --depth > 0) return;
  // What was blocked before the first hold stays blocked.
  sigprocmask(SIG_SETMASK, &before, nullptr);
}
