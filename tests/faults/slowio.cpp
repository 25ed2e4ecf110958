// Preloaded into a program under test: every write to a regular file, every fsync and
// every rename first sleeps QV_SLOW_US microseconds (default 3000), so that a save takes
// long enough for a kill at a random moment to land inside it.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void pause_a_little() {
  static long us = [] {
    const char* v = getenv("QV_SLOW_US");
    return v ? atol(v) : 3000L;
  }();
  if (us > 0) usleep(static_cast<useconds_t>(us));
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) pause_a_little();
  return real(fd, buf, n);
}

extern "C" int fsync(int fd) {
  static auto real = next<int (*)(int)>("fsync");
  pause_a_little();
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static auto real = next<int (*)(const char*, const char*)>("rename");
  pause_a_little();
  return real(from, to);
}
