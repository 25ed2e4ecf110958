// Runs a command with its standard output thrown away and prints its wall-clock
// time in seconds and its peak resident memory in kilobytes:
//
//   bench_run <program> [args...]   ->   "<seconds> <peak_kb> <exit status>"
//
// With --threads first, it prints instead the most threads the command had at once,
// looked at every 200 microseconds while it runs (a run of its own: the looking would
// disturb the time):
//
//   bench_run --threads <program> [args...]   ->   "<threads> <exit status>"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t start(char** argv) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The "Threads:" count of /proc/<pid>/status, 0 when it cannot be read.
int threads_of(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  FILE* f = fopen(path, "r");
  if (f == nullptr) return 0;
  char line[256];
  int threads = 0;
  while (fgets(line, sizeof line, f) != nullptr) {
    if (sscanf(line, "Threads: %d", &threads) == 1) break;
  }
  fclose(f);
  return threads;
}

int count_threads(char** argv) {
  pid_t pid = start(argv);
  if (pid < 0) {
    perror("bench_run");
    return 1;
  }
  int most = 0, status = 0;
  const timespec pause = {0, 200 * 1000};
  while (waitpid(pid, &status, WNOHANG) == 0) {
    int now = threads_of(pid);
    if (now > most) most = now;
    nanosleep(&pause, nullptr);
  }
  printf("%d %d\n", most, exit_status(status));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "--threads") == 0) return count_threads(argv + 2);
  if (argc < 2) {
    fprintf(stderr, "usage: bench_run [--threads] <program> [args...]\n");
    return 2;
  }
  timespec begin, end;
  clock_gettime(CLOCK_MONOTONIC, &begin);
  pid_t pid = start(argv + 1);
  int status = 0;
  rusage usage = {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) {
    perror("bench_run");
    return 1;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  double seconds = static_cast<double>(end.tv_sec - begin.tv_sec) +
                   static_cast<double>(end.tv_nsec - begin.tv_nsec) / 1e9;
  printf("%.4f %ld %d\n", seconds, usage.ru_maxrss, exit_status(status));
  return 0;
}
